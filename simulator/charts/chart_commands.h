// The arithmetic and the texts behind the chart windows' commands, study menus
// and popups, apart from the windows that run them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "platform/text/locale_text.h"

namespace kesto {

// The Top Studies entries that are no indicators of the control.
inline constexpr int kDarvasBoxesEntry = 101;
inline constexpr int kDailySmaEntry = 103;
// The symbol type of the user's markers: the exit symbol.
inline constexpr std::int32_t kMarkerSymbolType = 3;
// The last record a horizontal line reaches.
inline constexpr std::int32_t kHorizontalLineEnd = 2000;
// The shared interval of the press-Pause hints, in whole seconds.
inline constexpr std::int64_t kHintIntervalSeconds = 5;

// Records one Scroll Left or Scroll Right moves: three tenths of the records
// shown, a half to the even number (100: 30, 140: 42, 220: 66, 20: 6).
std::int32_t ScrollAmount(std::int32_t recordsShown);

// Records shown after Compress Horizontal (40 more) and Expand Horizontal (40
// fewer); nothing where the command does nothing (above 200 and below 50).
std::optional<std::int32_t> CompressedRecords(std::int32_t recordsShown);
std::optional<std::int32_t> ExpandedRecords(std::int32_t recordsShown);
// Ticks per division after Compress Vertical (20 more) and Expand Vertical (20
// fewer, never below 20).
std::int32_t CompressedTicks(std::int32_t ticksPerDivision);
std::int32_t ExpandedTicks(std::int32_t ticksPerDivision);

// The name Save Bitmap proposes: symbol, month, day and year without leading
// zeros, joined by "-", and ".bmp" (ES-3-7-2012.bmp).
std::string BitmapFileName(const std::string& symbol, const platform::CalendarDate& date);

// The value typed into the horizontal-line or Darvas box: every "," read as ".",
// then the leading number; 0 when there is none or it is too large to hold.
double TypedBoxValue(std::string_view answer);
// The price typed into the horizontal-line box: blanks passed over, every ","
// read as ".", and then the whole text a finite number; nothing otherwise.
std::optional<double> TypedLinePrice(std::string_view answer);
// Whether an answer holds nothing but blanks.
bool IsBlankAnswer(std::string_view answer);

// The Darvas stop percentage from an accepted answer: values outside 0 to 1 are
// replaced by the proposed .01.
double DarvasStopPercentOf(std::string_view answer);

// Whether `name` is one of the price group's series (the symbol's open, high,
// low, close or volume), letter case aside.
bool IsPriceGroupSeries(const std::string& symbol, std::string_view name);

// Whether a press-Pause hint is due: more than five whole seconds since the last.
bool HintDue(std::int64_t nowMs, std::int64_t lastHintMs);

// A study's series name: the menu caption, a blank and its number.
std::string StudyKey(const std::string& caption, std::int32_t number);

// The keys of the drawings a chart window has handed out. A key asked for again
// is numbered on (" 2", " 3", ...) until it is one the window has not issued, so
// that every drawing of the window has its own key (letter case aside).
class ObjectKeys {
public:
  std::string Issue(const std::string& key);
  bool Issued(std::string_view key) const;
  void Clear() { m_issued.clear(); }

private:
  std::unordered_set<std::string> m_issued;
};

}  // namespace kesto
