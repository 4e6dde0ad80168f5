// The replay's chart calls made on a real chart control through its dispatch
// interface: every member called by identifier with argument arrays built once
// and refilled in place, so a tick costs no name lookup and, in the steady state,
// no allocation. All of these calls only serve the display, so a failing call is
// ignored: it is counted and noted, and the replay goes on.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "platform/automation/dispatch.h"
#include "platform/automation/variant.h"
#include "simulator/seams/chart_calls.h"

namespace kesto {

class DispatchChartCalls final : public ChartCalls {
public:
  // One failed call: the member, its result code and the member's own text.
  struct CallFailure {
    platform::automation::DispId member = 0;
    platform::automation::HResult code = platform::automation::kOk;
    std::string description;
  };
  // Failures noted in detail; later ones are only counted.
  static constexpr std::size_t kNotedFailures = 64;

  // The control must outlive this object.
  explicit DispatchChartCalls(platform::automation::Dispatch& control);

  void AppendValueAsTick(const std::string& name, double julianDate, double value) override;
  void AppendFeedTick(const std::string& closeSeries, const std::string* volumeSeries,
                      double julianDate, double price, double volume) override;
  void AppendValue(const std::string& name, double julianDate, double value) override;
  void Update() override;
  void AddSymbolObject(std::int32_t panel, double value, std::int32_t record,
                       std::int32_t symbolType, const std::string& key,
                       const std::string& text) override;
  void RemoveSymbolObject(const std::string& key) override;
  bool HasSymbolObject(const std::string& key) override;
  void SetObjectSelectable(std::int32_t objectType, const std::string& key,
                           bool selectable) override;
  // 0 when the control cannot say.
  std::int32_t RecordCount() override;
  void ResetZoom() override;
  void SetMaxDisplayRecords(std::int32_t records) override;
  void SetIgnoreSeriesLengthErrors(bool ignore) override;
  void SetBarStartTime(double julianDate) override;
  void ResetYScale(std::int32_t panel) override;
  // Gathers nothing when one of the two names could name a series that takes
  // ticks both as a price and as a volume.
  void HoldTicks(const std::string& closeSeries, const std::string& volumeSeries) override;
  void ReleaseTicks() override;

  std::int64_t failureCount() const { return m_failureCount; }
  // The first kNotedFailures failures, in call order.
  const std::vector<CallFailure>& failures() const { return m_failures; }

private:
  // Series names whose argument arrays are kept; a replay uses two per chart
  // (close and volume), the fill markers none.
  static constexpr std::size_t kNamedSlots = 8;
  using SeriesValueArgs = std::array<platform::automation::Variant, 3>;

  // Calls the member and notes a failure; true when the call succeeded.
  bool call(platform::automation::DispId member, platform::automation::InvokeKind kind,
            std::span<const platform::automation::Variant> args,
            platform::automation::Variant* result = nullptr);
  void noteFailure(platform::automation::DispId member, platform::automation::HResult code,
                   std::string description);
  // The (name, date, value) arguments with the name already in place.
  SeriesValueArgs& seriesValueArgs(const std::string& name, double julianDate, double value);
  void appendTo(platform::automation::DispId member, const std::string& name, double julianDate,
                double value);
  // Sends what is gathered and begins gathering the ticks of another date.
  void startDate(double julianDate);
  // Sends the gathered ticks, if any.
  void sendHeld() {
    if (m_held.pending) sendGathered();
  }
  void sendGathered();
  // Sends the gathered ticks before a call other than the feed's.
  void beforeOtherCall();
  // How many price ticks of a date go as they come before the rest is gathered.
  int pricesSentFirst() const { return m_held.seriesHasBar ? 1 : 2; }

  // The ticks of one date gathered while held. The first price tick of a date
  // goes to the chart as it comes: it starts the date's bar if the series has
  // bars but none for the date, so that every later tick of the date falls into
  // a bar that is there. Those later ticks only raise its high, lower its low
  // and set its close, which their highest, lowest and last do alike, and add
  // whole volumes, which their sum does exactly. Into a series without bars the
  // first tick opens one at the chart's bar start time, which the date may lie
  // beyond, and the second then opens the date's own: until the chart has been
  // sent a price tick while held, the first two price ticks of a date and the
  // volume between them go as they come.
  struct HeldTicks {
    bool active = false;
    bool pending = false;  // something is gathered
    std::string closeSeries;
    std::string volumeSeries;
    double date = 0.0;
    bool seriesHasBar = false;
    int pricesSent = 0;  // price ticks of `date` sent as they came
    int prices = 0;      // price ticks gathered
    double high = -std::numeric_limits<double>::infinity();
    double low = std::numeric_limits<double>::infinity();
    double last = 0.0;
    // The price sent last into the date's bar, and whether the bar's high is
    // known to be at least it and its low at most it (a number that orders,
    // sent once the date has its bar): gathered prices on its side of it then
    // change nothing but the close.
    double sentPrice = 0.0;
    bool hasSentPrice = false;
    bool sentPriceBounds = false;
    bool hasVolume = false;
    double volume = 0.0;
  };

  platform::automation::Dispatch& m_control;
  HeldTicks m_held;
  std::vector<SeriesValueArgs> m_seriesValueArgs;
  std::size_t m_nextSlot = 0;  // the slot a new name takes once all are in use
  std::array<platform::automation::Variant, 6> m_symbolArgs;
  std::array<platform::automation::Variant, 1> m_keyArgs;
  std::array<platform::automation::Variant, 3> m_selectableArgs;
  std::array<platform::automation::Variant, 1> m_valueArgs;
  platform::automation::Variant m_result;
  platform::automation::ExceptionInfo m_exception;
  std::int64_t m_failureCount = 0;
  std::vector<CallFailure> m_failures;
};

}  // namespace kesto
