// Every persistent setting of the simulator, as one record kept in setupfile.bin,
// and the start values the program sets once at start-up without storing them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/text/locale_text.h"

namespace kesto {

// How a colour is kept in the setup file: a 16-bit value (tag 2) or a 32-bit one
// (tag 3).
enum class ColorTag : std::uint16_t { Int16 = 2, Int32 = 3 };

// A colour in blue-green-red order (red in the low byte) that remembers the width it
// was read with, so that it is written back the same way until a new colour is
// stored.
struct SetupColor {
  std::int32_t bgr = 0;
  ColorTag tag = ColorTag::Int32;

  static constexpr SetupColor wide(std::int32_t bgr) { return {bgr, ColorTag::Int32}; }
  static constexpr SetupColor narrow(std::int16_t bgr) { return {bgr, ColorTag::Int16}; }

  // A colour chosen by the user is always kept as a 32-bit value.
  void store(std::int32_t newBgr) {
    bgr = newBgr;
    tag = ColorTag::Int32;
  }

  friend bool operator==(const SetupColor&, const SetupColor&) = default;
};

// The currencies of `SetupRecord::ExchangeRates`, in the order they are stored.
// clang-format off
enum ExchangeCurrency : int {
  kAud, kBrl, kCad, kChf, kCzk, kDkk, kEur, kGbp,
  kHkd, kJpy, kNzd, kSek, kSgd, kTwd, kUsd, kZar,
  kCurrencyCount
};
// clang-format on
// Their codes, in the same order.
inline constexpr const char* kCurrencyCodes[kCurrencyCount] = {
    "AUD", "BRL", "CAD", "CHF", "CZK", "DKK", "EUR", "GBP",
    "HKD", "JPY", "NZD", "SEK", "SGD", "TWD", "USD", "ZAR"};

// A 16-bit flag of the setup record when true.
inline constexpr std::int16_t kSetupTrue = -1;

// The setup record, fields in file order. Flags stored as 16-bit values hold -1 for
// true and 0 for false; check-box flags are 32-bit values holding 1 when checked.
// Window places are in twips; colours in blue-green-red order. Arrays of four
// hold charts 1 to 4 in that order.
struct SetupRecord {
  std::array<std::int32_t, 4> ChartTicksPerDiv{};
  std::int32_t ShowLastSymbolOnly = 0;
  std::int32_t DisableVolumePanel = 0;
  std::int32_t HideInactivePeriods = 0;
  std::int16_t RestoreLayout = 0;
  std::int32_t SmoothLastPrice = 0;
  std::string LastDataFolder;  // the file system's bytes of the folder path
  std::int32_t AddInstrumentToChart3 = 0;
  std::string ReservedText1;
  std::string ReservedText2;
  std::int16_t Chart2Minimized = 0;
  std::int16_t Chart3Minimized = 0;
  std::int16_t Chart4Minimized = 0;
  std::int16_t TradeLogMinimized = 0;
  std::int16_t DailyLogMinimized = 0;
  std::int16_t IntradayOnly = 0;
  std::int32_t EodSaveChartConfigDefault = 0;
  std::int32_t EodSaveTradesDefault = 0;

  std::int32_t Chart1Top = 0;
  std::int32_t Chart1Left = 0;
  std::int32_t Chart1Height = 0;
  std::int32_t Chart1Width = 0;
  std::int32_t Chart2Top = 0;
  std::int32_t Chart2Left = 0;
  std::int32_t Chart2Height = 0;
  std::int32_t Chart2Width = 0;
  std::int32_t Chart3Top = 0;
  std::int32_t Chart3Left = 0;
  std::int32_t Chart3Height = 0;
  std::int32_t Chart3Width = 0;
  std::int32_t Chart4Top = 0;
  std::int32_t Chart4Left = 0;
  std::int32_t Chart4Height = 0;
  std::int32_t Chart4Width = 0;
  std::int32_t ControlPanelTop = 0;
  std::int32_t ControlPanelLeft = 0;
  std::int32_t QuoteTop = 0;
  std::int32_t QuoteLeft = 0;
  std::int32_t StatsTop = 0;
  std::int32_t StatsLeft = 0;
  std::int32_t TradeLogTop = 0;
  std::int32_t TradeLogLeft = 0;
  std::int32_t TradeLogHeight = 0;
  std::int32_t TradeLogWidth = 0;
  std::int32_t DailyLogTop = 0;
  std::int32_t DailyLogLeft = 0;
  std::int32_t DailyLogHeight = 0;
  std::int32_t DailyLogWidth = 0;

  std::int16_t ReservedFlag = 0;
  std::int32_t HideIntroMessage = 0;
  std::int32_t HideGettingStarted = 0;
  std::int32_t HideNextStep = 0;
  std::int32_t Reserved1 = 0;
  std::int32_t Reserved2 = 0;
  std::int32_t Reserved3 = 0;

  // Fee options of the Trading Setup dialog's hidden frame; they do not change
  // commissions.
  std::int16_t BrFeeByPercent = 0;
  std::int16_t BrFeeFixed = 0;
  std::int16_t BrFeeByTable = 0;
  double BrFeePercent = 0;
  double BrFeeAmount = 0;
  double BrBrokerDiscount = 0;
  double BrCashFeePercent = 0;
  double BrFuturesFeePercent = 0;

  double CommissionPerTrade = 0;     // USD
  double CommissionPerContract = 0;  // USD
  double StartingBalance = 0;        // USD
  std::int32_t YScalePrecision = 0;
  std::array<std::int32_t, 4> ChartBarInterval{};  // minutes

  std::int16_t BackSolid = 0;
  SetupColor BackSolidColor;
  SetupColor BackGradientTopColor;
  SetupColor BackGradientBottomColor;
  std::int16_t InfoPanelSolid = 0;
  SetupColor InfoPanelSolidColor;
  SetupColor InfoPanelTopColor;
  SetupColor InfoPanelBottomColor;
  SetupColor ScaleForeColor;
  SetupColor ScaleBackColor;
  SetupColor ChartGridColor;
  SetupColor UptickColor;
  SetupColor DowntickColor;
  SetupColor PriceSeriesColor;
  SetupColor Series2Color;
  SetupColor LineStudiesColor;
  SetupColor PanelSeparatorColor;
  std::int32_t VolumeUpDownColors = 0;

  std::int16_t ScaleLinear = 0;
  std::int32_t ValueGrid = 0;
  std::int32_t TimeGrid = 0;
  std::int32_t ScaleAlignLeft = 0;
  std::int32_t ShowCrossHair = 0;

  std::int16_t OhlcNarrow = 0;
  std::int32_t OhlcWidth = 0;  // pixels
  std::int16_t KagiPercent = 0;
  double KagiReversalSize = 0;
  double PfBoxSize = 0;  // 0 = automatic
  double PfReversalSize = 0;
  std::int32_t TlbNumberOfLines = 0;
  double RenkoBoxSize = 0;  // 0 = automatic
  std::int16_t CandleNarrow = 0;
  std::int32_t CandleWidth = 0;  // pixels
  std::int16_t CandleFlat = 0;

  std::int32_t SessionStartHour = 0;
  std::int32_t SessionStartMinute = 0;
  std::int32_t SessionEndHour = 0;
  std::int32_t SessionEndMinute = 0;
  std::int32_t SlideHours = 0;
  std::int32_t SlideMinutes = 0;
  std::int16_t SlideAdd = 0;

  // US-dollar value of one unit of each currency, indexed by `ExchangeCurrency`.
  std::array<double, kCurrencyCount> ExchangeRates{};

  friend bool operator==(const SetupRecord&, const SetupRecord&) = default;
};

// Start values of the program that the setup file does not hold.
struct StartupValues {
  std::string DataFolder;  // the file system's bytes, ending with a separator
  platform::CalendarDate SessionStartDate;
  std::int32_t BannerColor = 0;  // blue-green-red
  std::string DataDownloadUrl;
  std::string DataDownloadCaption;
  std::int32_t ScreenWidth = 0;   // twips
  std::int32_t ScreenHeight = 0;  // twips
};

}  // namespace kesto
