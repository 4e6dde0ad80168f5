#include "simulator/charts/dispatch_chart_calls.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <exception>
#include <limits>
#include <string_view>
#include <utility>

#include "chartcontrol/typelib/plotvane_typelib.h"
#include "platform/services/services.h"
#include "platform/text/ascii_case.h"
#include "platform/text/same_bytes.h"

namespace kesto {

namespace automation = platform::automation;
namespace dispid = plotvane::typelib::dispid;
using automation::Variant;

namespace {

// Dates held: every real date lies far inside, where a bar of a minute still
// moves a date.
constexpr double kLatestHeldDate = 0x1p32;
// Volumes held: whole numbers, each and their sum small enough that adding them
// to a bar's whole volume one by one or at once gives the same sum.
constexpr double kLargestHeldVolume = 0x1p32;
constexpr double kLargestHeldVolumeSum = 0x1p40;

bool HoldsAsciiPart(std::string_view name, std::string_view lowerPart) {
  return platform::asciiLowerCase(name).find(lowerPart) != std::string::npos;
}

bool IsAscii(std::string_view name) {
  for (const char c : name) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

bool SameBits(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

}  // namespace

DispatchChartCalls::DispatchChartCalls(automation::Dispatch& control) : m_control(control) {
  m_seriesValueArgs.reserve(kNamedSlots);
}

bool DispatchChartCalls::call(automation::DispId member, automation::InvokeKind kind,
                              std::span<const Variant> args, Variant* result) {
  automation::HResult hr = automation::kOk;
  try {
    hr = m_control.invoke(member, kind, args, result, &m_exception);
  } catch (const platform::ProgramEnded&) {
    throw;
  } catch (const std::exception& error) {
    // A control should answer with a code; one that throws is ignored all the same.
    noteFailure(member, automation::kFail, error.what());
    return false;
  }
  if (automation::succeeded(hr)) return true;
  noteFailure(member, hr == automation::kException ? m_exception.scode : hr,
              hr == automation::kException ? m_exception.description : std::string());
  return false;
}

void DispatchChartCalls::noteFailure(automation::DispId member, automation::HResult code,
                                     std::string description) {
  ++m_failureCount;
  if (m_failures.size() < kNotedFailures) {
    m_failures.push_back({member, code, std::move(description)});
  }
}

DispatchChartCalls::SeriesValueArgs& DispatchChartCalls::seriesValueArgs(const std::string& name,
                                                                         double julianDate,
                                                                         double value) {
  SeriesValueArgs* args = nullptr;
  for (SeriesValueArgs& slot : m_seriesValueArgs) {
    if (platform::SameBytes(slot[0].stringValue(), name)) {
      args = &slot;
      break;
    }
  }
  if (args == nullptr) {
    if (m_seriesValueArgs.size() < kNamedSlots) {
      args = &m_seriesValueArgs.emplace_back();
    } else {
      args = &m_seriesValueArgs[m_nextSlot];
      m_nextSlot = (m_nextSlot + 1) % kNamedSlots;
    }
    (*args)[0] = Variant(name);
  }
  (*args)[1] = Variant(julianDate);
  (*args)[2] = Variant(value);
  return *args;
}

void DispatchChartCalls::appendTo(automation::DispId member, const std::string& name,
                                  double julianDate, double value) {
  call(member, automation::kInvokeMethod, seriesValueArgs(name, julianDate, value));
}

void DispatchChartCalls::beforeOtherCall() {
  sendHeld();
  // The call may change the bar the held ticks go to.
  m_held.hasSentPrice = false;
  m_held.sentPriceBounds = false;
}

void DispatchChartCalls::AppendValueAsTick(const std::string& name, double julianDate,
                                           double value) {
  if (m_held.active) {
    sendHeld();
    // A tick from elsewhere (a fill's price) goes as it comes; the next ticks of
    // the feed start their date afresh.
    m_held.date = std::numeric_limits<double>::quiet_NaN();
  }
  appendTo(dispid::AppendValueAsTick, name, julianDate, value);
}

void DispatchChartCalls::AppendFeedTick(const std::string& closeSeries,
                                        const std::string* volumeSeries, double julianDate,
                                        double price, double volume) {
  HeldTicks& held = m_held;
  if (!held.active || !platform::SameBytes(closeSeries, held.closeSeries) ||
      (volumeSeries != nullptr && !platform::SameBytes(*volumeSeries, held.volumeSeries))) {
    ChartCalls::AppendFeedTick(closeSeries, volumeSeries, julianDate, price, volume);
    return;
  }
  if (!(julianDate == held.date)) startDate(julianDate);
  const bool dateHeld = std::fabs(julianDate) < kLatestHeldDate;

  if (dateHeld && held.pricesSent >= pricesSentFirst() && std::isfinite(price) &&
      price != plotvane::typelib::dtNullValue) {
    // Ties keep the earlier price, as the chart's own comparisons do; prices go
    // up and down at random, so this is worked out without branches.
    held.high = std::max(held.high, price);
    held.low = std::min(held.low, price);
    held.last = price;
    ++held.prices;
    held.pending = true;
  } else {
    sendHeld();
    ++held.pricesSent;
    appendTo(dispid::AppendValueAsTick, closeSeries, julianDate, price);
    // From here on the date's bar holds this price between its low and high.
    held.sentPrice = price;
    held.hasSentPrice = true;
    held.sentPriceBounds = dateHeld && held.pricesSent >= pricesSentFirst() &&
                           std::isfinite(price) && price != plotvane::typelib::dtNullValue;
  }
  if (volumeSeries == nullptr) return;

  // Within the bound the cast to a whole number is exact or cuts a fraction off.
  if (dateHeld && held.pricesSent >= pricesSentFirst() && std::fabs(volume) <= kLargestHeldVolume &&
      volume == static_cast<double>(static_cast<std::int64_t>(volume)) &&
      std::fabs(held.volume + volume) <= kLargestHeldVolumeSum) {
    held.volume = held.hasVolume ? held.volume + volume : volume;
    held.hasVolume = true;
    held.pending = true;
  } else {
    sendHeld();
    appendTo(dispid::AppendValueAsTick, *volumeSeries, julianDate, volume);
  }
}

void DispatchChartCalls::startDate(double julianDate) {
  HeldTicks& held = m_held;
  sendHeld();
  // Nothing held empties a series: the close series has a bar from now on.
  if (held.pricesSent > 0) held.seriesHasBar = true;
  held.date = julianDate;
  held.pricesSent = 0;
  held.hasSentPrice = false;
  held.sentPriceBounds = false;
}

void DispatchChartCalls::HoldTicks(const std::string& closeSeries,
                                   const std::string& volumeSeries) {
  sendHeld();
  // The chart takes a series' ticks as prices when its name holds ".close" and as
  // volumes when it holds ".volume"; a name holding both, or letters whose case
  // the chart may fold otherwise, is sent tick by tick.
  m_held.active = IsAscii(closeSeries) && IsAscii(volumeSeries) &&
                  !HoldsAsciiPart(closeSeries, ".volume") &&
                  !HoldsAsciiPart(volumeSeries, ".close");
  m_held.closeSeries = closeSeries;
  m_held.volumeSeries = volumeSeries;
  m_held.date = std::numeric_limits<double>::quiet_NaN();
  m_held.pricesSent = 0;
  m_held.seriesHasBar = false;
  m_held.hasSentPrice = false;
  m_held.sentPriceBounds = false;
}

void DispatchChartCalls::ReleaseTicks() {
  sendHeld();
  m_held.active = false;
}

void DispatchChartCalls::sendGathered() {
  HeldTicks& held = m_held;
  held.pending = false;
  if (held.prices > 0) {
    // A highest not above the price sent before (or a lowest not below it) leaves
    // the bar's high (low) as it is; a price equal to the one sent just before it
    // changes nothing. Something goes all the same when no volume follows, as the
    // ticks themselves would have reached the chart after the bar's first.
    const auto sendPrice = [&](double price) {
      appendTo(dispid::AppendValueAsTick, held.closeSeries, held.date, price);
      held.sentPrice = price;
      held.hasSentPrice = true;
      held.sentPriceBounds = true;
    };
    const bool bounded = held.sentPriceBounds;
    bool sent = false;
    if (!(bounded && held.high <= held.sentPrice)) {
      sendPrice(held.high);
      sent = true;
    }
    if (!(bounded && held.low >= held.sentPrice) &&
        !(held.hasSentPrice && SameBits(held.low, held.sentPrice))) {
      sendPrice(held.low);
      sent = true;
    }
    if (!(held.hasSentPrice && SameBits(held.last, held.sentPrice)) || (!sent && !held.hasVolume)) {
      sendPrice(held.last);
    }
    held.prices = 0;
    held.high = -std::numeric_limits<double>::infinity();
    held.low = std::numeric_limits<double>::infinity();
  }
  if (held.hasVolume) {
    appendTo(dispid::AppendValueAsTick, held.volumeSeries, held.date, held.volume);
    held.hasVolume = false;
    held.volume = 0.0;
  }
}

void DispatchChartCalls::AppendValue(const std::string& name, double julianDate, double value) {
  beforeOtherCall();
  appendTo(dispid::AppendValue, name, julianDate, value);
}

void DispatchChartCalls::Update() {
  beforeOtherCall();
  call(dispid::Update, automation::kInvokeMethod, {});
}

void DispatchChartCalls::AddSymbolObject(std::int32_t panel, double value, std::int32_t record,
                                         std::int32_t symbolType, const std::string& key,
                                         const std::string& text) {
  beforeOtherCall();
  m_symbolArgs[0] = Variant(panel);
  m_symbolArgs[1] = Variant(value);
  m_symbolArgs[2] = Variant(record);
  m_symbolArgs[3] = Variant(symbolType);
  m_symbolArgs[4] = Variant(key);
  m_symbolArgs[5] = Variant(text);
  call(dispid::AddSymbolObject, automation::kInvokeMethod, m_symbolArgs);
}

void DispatchChartCalls::RemoveSymbolObject(const std::string& key) {
  beforeOtherCall();
  m_keyArgs[0] = Variant(key);
  call(dispid::RemoveSymbolObject, automation::kInvokeMethod, m_keyArgs);
}

bool DispatchChartCalls::HasSymbolObject(const std::string& key) {
  sendHeld();
  m_selectableArgs[0] = Variant(plotvane::typelib::otBuySymbolObject);
  m_selectableArgs[1] = Variant(key);
  const std::span<const Variant> args(m_selectableArgs.data(), 2);
  if (!call(dispid::GetObjectStartValue, automation::kInvokeMethod, args, &m_result)) return false;
  // The member is declared Double; a key that no marker has gives the null value.
  return m_result.kind() == automation::VariantKind::Double &&
         m_result.doubleValue() != plotvane::typelib::dtNullValue;
}

void DispatchChartCalls::SetObjectSelectable(std::int32_t objectType, const std::string& key,
                                             bool selectable) {
  beforeOtherCall();
  m_selectableArgs[0] = Variant(objectType);
  m_selectableArgs[1] = Variant(key);
  m_selectableArgs[2] = Variant::boolean(selectable);
  call(dispid::ObjectSelectable, automation::kInvokePropertyPut, m_selectableArgs);
}

std::int32_t DispatchChartCalls::RecordCount() {
  beforeOtherCall();
  if (!call(dispid::RecordCount, automation::kInvokePropertyGet, {}, &m_result)) return 0;
  // The member is declared Long, so a successful get holds one.
  return m_result.kind() == automation::VariantKind::Long ? m_result.longValue() : 0;
}

void DispatchChartCalls::ResetZoom() {
  beforeOtherCall();
  call(dispid::ResetZoom, automation::kInvokeMethod, {});
}

void DispatchChartCalls::SetMaxDisplayRecords(std::int32_t records) {
  beforeOtherCall();
  m_valueArgs[0] = Variant(records);
  call(dispid::MaxDisplayRecords, automation::kInvokePropertyPut, m_valueArgs);
}

void DispatchChartCalls::SetIgnoreSeriesLengthErrors(bool ignore) {
  beforeOtherCall();
  m_valueArgs[0] = Variant::boolean(ignore);
  call(dispid::IgnoreSeriesLengthErrors, automation::kInvokePropertyPut, m_valueArgs);
}

void DispatchChartCalls::SetBarStartTime(double julianDate) {
  beforeOtherCall();
  m_valueArgs[0] = Variant(julianDate);
  call(dispid::BarStartTime, automation::kInvokePropertyPut, m_valueArgs);
}

void DispatchChartCalls::ResetYScale(std::int32_t panel) {
  beforeOtherCall();
  m_valueArgs[0] = Variant(panel);
  call(dispid::ResetYScale, automation::kInvokeMethod, m_valueArgs);
}

}  // namespace kesto
