#include "simulator/charts/dispatch_chart_calls.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <functional>
#include <iomanip>
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "chartcontrol/typelib/plotvane_typelib.h"
#include "platform/widgets/control_container.h"
#include "simulator/replay/replay_loop.h"
#include "simulator/trading/order_book.h"
#include "tests/simulator/replay/minute_bars.h"
#include "tests/support/chart_control_app.h"
#include "tests/support/recording_chart_calls.h"

namespace kesto {
namespace {

namespace automation = platform::automation;
namespace typelib = plotvane::typelib;
namespace dispid = typelib::dispid;
using automation::Variant;

// ---------------------------------------------------------------------------
// Against a dispatch interface that records each call and answers as told.

struct InvokedCall {
  automation::DispId id = 0;
  automation::InvokeKind kind = automation::kInvokeMethod;
  std::vector<Variant> args;
};

class RecordingDispatch final : public automation::Dispatch {
public:
  automation::HResult idOfName(std::string_view, automation::DispId*) override {
    ++nameLookups;
    return automation::kUnknownName;
  }
  automation::HResult invoke(automation::DispId id, automation::InvokeKind kind,
                             std::span<const Variant> args, Variant* result,
                             automation::ExceptionInfo* exception) override {
    calls.push_back({id, kind, std::vector<Variant>(args.begin(), args.end())});
    if (const auto answer = answers.find(id); answer != answers.end()) {
      return answer->second(result, exception);
    }
    if (result != nullptr && id == dispid::RecordCount) *result = Variant(std::int32_t{42});
    return automation::kOk;
  }

  std::vector<InvokedCall> calls;
  int nameLookups = 0;
  std::map<automation::DispId,
           std::function<automation::HResult(Variant*, automation::ExceptionInfo*)>>
      answers;
};

// The kind of variant a parameter of that declared type travels in.
automation::VariantKind kindOf(typelib::VarType type) {
  switch (type) {
    case typelib::VarType::Short: return automation::VariantKind::Short;
    case typelib::VarType::Double: return automation::VariantKind::Double;
    case typelib::VarType::String: return automation::VariantKind::String;
    case typelib::VarType::Bool: return automation::VariantKind::Bool;
    case typelib::VarType::Long:
    case typelib::VarType::Color:
    case typelib::VarType::Handle:
    case typelib::VarType::XPixels:
    case typelib::VarType::YPixels:
    case typelib::VarType::Enum: return automation::VariantKind::Long;
    case typelib::VarType::Empty:
    case typelib::VarType::Variant: break;
  }
  return automation::VariantKind::Empty;
}

// Every call the replay makes is one the control declares: a method called as a
// method, a property put with its index arguments and the value last, each
// argument of its declared type, so that the control never has to convert one.
TEST(DispatchChartCallsDeclarations, EveryCallMatchesTheMemberTheControlDeclares) {
  struct Case {
    const char* what;
    std::function<void(ChartCalls&)> make;
    automation::DispId id;
    automation::InvokeKind kind;
    std::vector<Variant> args;
  };
  const Case cases[] = {
      {"AppendValueAsTick",
       [](ChartCalls& c) { c.AppendValueAsTick("ES.close", 2455995.5, 101.25); },
       dispid::AppendValueAsTick,
       automation::kInvokeMethod,
       {Variant("ES.close"), Variant(2455995.5), Variant(101.25)}},
      {"AppendValue",
       [](ChartCalls& c) { c.AppendValue("ES.volume", 2455995.25, 17.0); },
       dispid::AppendValue,
       automation::kInvokeMethod,
       {Variant("ES.volume"), Variant(2455995.25), Variant(17.0)}},
      {"Update", [](ChartCalls& c) { c.Update(); }, dispid::Update, automation::kInvokeMethod, {}},
      {"AddSymbolObject",
       [](ChartCalls& c) {
         c.AddSymbolObject(0, 99.75, 31, typelib::soSellSymbolObject, "Trade 7",
                           "Sold 2 at 99.75 after a long wait");
       },
       dispid::AddSymbolObject,
       automation::kInvokeMethod,
       {Variant(std::int32_t{0}), Variant(99.75), Variant(std::int32_t{31}),
        Variant(std::int32_t{typelib::soSellSymbolObject}), Variant("Trade 7"),
        Variant("Sold 2 at 99.75 after a long wait")}},
      {"RemoveSymbolObject",
       [](ChartCalls& c) { c.RemoveSymbolObject("Trade 6"); },
       dispid::RemoveSymbolObject,
       automation::kInvokeMethod,
       {Variant("Trade 6")}},
      {"ObjectSelectable",
       [](ChartCalls& c) { c.SetObjectSelectable(typelib::otBuySymbolObject, "Trade 8", false); },
       dispid::ObjectSelectable,
       automation::kInvokePropertyPut,
       {Variant(std::int32_t{typelib::otBuySymbolObject}), Variant("Trade 8"),
        Variant::boolean(false)}},
      {"RecordCount",
       [](ChartCalls& c) { EXPECT_EQ(c.RecordCount(), 42); },
       dispid::RecordCount,
       automation::kInvokePropertyGet,
       {}},
      {"ResetZoom",
       [](ChartCalls& c) { c.ResetZoom(); },
       dispid::ResetZoom,
       automation::kInvokeMethod,
       {}},
      {"MaxDisplayRecords",
       [](ChartCalls& c) { c.SetMaxDisplayRecords(250); },
       dispid::MaxDisplayRecords,
       automation::kInvokePropertyPut,
       {Variant(std::int32_t{250})}},
      {"IgnoreSeriesLengthErrors",
       [](ChartCalls& c) { c.SetIgnoreSeriesLengthErrors(true); },
       dispid::IgnoreSeriesLengthErrors,
       automation::kInvokePropertyPut,
       {Variant::boolean(true)}},
      {"BarStartTime",
       [](ChartCalls& c) { c.SetBarStartTime(2455995.895833); },
       dispid::BarStartTime,
       automation::kInvokePropertyPut,
       {Variant(2455995.895833)}},
      {"ResetYScale",
       [](ChartCalls& c) { c.ResetYScale(0); },
       dispid::ResetYScale,
       automation::kInvokeMethod,
       {Variant(std::int32_t{0})}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingDispatch control;
    DispatchChartCalls calls(control);
    c.make(calls);
    ASSERT_EQ(control.calls.size(), 1u);
    const InvokedCall& made = control.calls[0];
    EXPECT_EQ(made.id, c.id);
    EXPECT_EQ(made.kind, c.kind);
    EXPECT_EQ(made.args, c.args);
    EXPECT_EQ(control.nameLookups, 0);
    EXPECT_EQ(calls.failureCount(), 0);

    const typelib::MemberInfo* member = typelib::FindMember(made.id);
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(member->name, c.what);
    std::vector<automation::VariantKind> declared;
    for (const typelib::ParamInfo& param : member->params) declared.push_back(kindOf(param.type));
    if (made.kind == automation::kInvokePropertyPut) declared.push_back(kindOf(member->type));
    const bool isMethod = member->kind == typelib::MemberKind::Method;
    EXPECT_EQ(isMethod, made.kind == automation::kInvokeMethod);
    ASSERT_EQ(made.args.size(), declared.size());
    for (std::size_t i = 0; i < declared.size(); ++i) {
      EXPECT_EQ(made.args[i].kind(), declared[i]) << "argument " << i;
    }
  }
}

// The argument arrays are kept per series name: names that come back, and more
// names than are kept, still reach the control with their own dates and values.
TEST(DispatchChartCallsArguments, EachAppendCarriesItsOwnNameDateAndValue) {
  RecordingDispatch control;
  DispatchChartCalls calls(control);
  std::vector<InvokedCall> expected;
  for (int round = 0; round < 3; ++round) {
    for (int n = 0; n < 11; ++n) {
      const std::string name = "SYMBOL" + std::to_string(n) + (n % 2 == 0 ? ".close" : ".volume");
      const double date = 2455995.0 + round + n / 1440.0;
      const double value = 100.0 + n + round * 0.25;
      if (n % 3 == 0) {
        calls.AppendValue(name, date, value);
        expected.push_back({dispid::AppendValue, automation::kInvokeMethod, {}});
      } else {
        calls.AppendValueAsTick(name, date, value);
        expected.push_back({dispid::AppendValueAsTick, automation::kInvokeMethod, {}});
      }
      expected.back().args = {Variant(name), Variant(date), Variant(value)};
    }
  }
  ASSERT_EQ(control.calls.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(control.calls[i].id, expected[i].id);
    EXPECT_EQ(control.calls[i].args, expected[i].args);
  }
}

// Display calls that fail are passed over, whatever the way they fail, and noted.
TEST(DispatchChartCallsFailures, AFailingCallIsIgnoredAndNoted) {
  struct Case {
    const char* what;
    std::function<automation::HResult(Variant*, automation::ExceptionInfo*)> answer;
    automation::HResult noted;
    std::string description;
  };
  const Case cases[] = {
      {"member not bound",
       [](Variant*, automation::ExceptionInfo*) { return automation::kMemberNotFound; },
       automation::kMemberNotFound, ""},
      {"member's own error",
       [](Variant*, automation::ExceptionInfo* exception) {
         exception->scode = automation::controlError(380);
         exception->description = "Invalid property value";
         return automation::kException;
       },
       automation::controlError(380), "Invalid property value"},
      {"a control that throws",
       [](Variant*, automation::ExceptionInfo*) -> automation::HResult {
         throw std::runtime_error("out of chart memory");
       },
       automation::kFail, "out of chart memory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingDispatch control;
    for (automation::DispId id :
         {dispid::AddSymbolObject, dispid::RecordCount, dispid::MaxDisplayRecords}) {
      control.answers[id] = c.answer;
    }
    DispatchChartCalls calls(control);
    calls.AddSymbolObject(0, 101.5, 12, typelib::soBuySymbolObject, "Trade 1", "Bought 1 at 101.5");
    EXPECT_EQ(calls.RecordCount(), 0);
    calls.SetMaxDisplayRecords(100);
    calls.AppendValueAsTick("ES.close", 2455995.5, 101.5);  // not failing: not noted
    EXPECT_EQ(control.calls.size(), 4u);
    ASSERT_EQ(calls.failureCount(), 3);
    const std::vector<DispatchChartCalls::CallFailure>& failures = calls.failures();
    ASSERT_EQ(failures.size(), 3u);
    EXPECT_EQ(failures[0].member, dispid::AddSymbolObject);
    EXPECT_EQ(failures[1].member, dispid::RecordCount);
    EXPECT_EQ(failures[2].member, dispid::MaxDisplayRecords);
    for (const DispatchChartCalls::CallFailure& failure : failures) {
      EXPECT_EQ(failure.code, c.noted);
      EXPECT_EQ(failure.description, c.description);
    }
  }
}

TEST(DispatchChartCallsFailures, ASessionOfFailuresIsCountedWithoutGrowingTheLog) {
  RecordingDispatch control;
  control.answers[dispid::RemoveSymbolObject] = [](Variant*, automation::ExceptionInfo*) {
    return automation::kMemberNotFound;
  };
  DispatchChartCalls calls(control);
  const int fills = static_cast<int>(DispatchChartCalls::kNotedFailures) * 3;
  for (int n = 1; n <= fills; ++n) calls.RemoveSymbolObject("Trade " + std::to_string(n));
  EXPECT_EQ(calls.failureCount(), fills);
  EXPECT_EQ(calls.failures().size(), DispatchChartCalls::kNotedFailures);
}

// ---------------------------------------------------------------------------
// Ticks held during a fast forward, against the recording interface. Each call
// is written out as the control must receive it.

class HeldTicksTest : public ::testing::Test {
protected:
  static constexpr double kDay1 = 2455995.0 + 1.0 / 1440.0;
  static constexpr double kDay2 = 2455995.0 + 2.0 / 1440.0;

  void feed(double date, double price, double volume) {
    m_calls.AppendFeedTick(m_close, &m_volume, date, price, volume);
  }
  InvokedCall tick(const std::string& name, double date, double value) const {
    return {dispid::AppendValueAsTick,
            automation::kInvokeMethod,
            {Variant(name), Variant(date), Variant(value)}};
  }
  InvokedCall price(double date, double value) const { return tick(m_close, date, value); }
  InvokedCall volume(double date, double value) const { return tick(m_volume, date, value); }
  void expectCalls(const std::vector<InvokedCall>& expected) {
    ASSERT_EQ(m_control.calls.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(m_control.calls[i].id, expected[i].id);
      EXPECT_EQ(m_control.calls[i].args, expected[i].args);
    }
  }

  const std::string m_close = "ES.close";
  const std::string m_volume = "ES.volume";
  RecordingDispatch m_control;
  DispatchChartCalls m_calls{m_control};
};

// A minute's ticks reach the chart as its first prices, then the highest, lowest
// and last of the rest and their summed volume, as soon as any other call comes.
TEST_F(HeldTicksTest, TheFeedIsFoldedIntoItsHighLowLastAndVolume) {
  m_calls.HoldTicks(m_close, m_volume);
  // Nothing is known of the series yet: the first two prices and the volume
  // between them go as they come.
  feed(kDay1, 100.25, 7);
  feed(kDay1, 100.75, 3);
  feed(kDay1, 100.5, 4);
  feed(kDay1, 101.0, 2);
  feed(kDay1, 100.0, 5);
  feed(kDay1, 100.5, 6);
  expectCalls({price(kDay1, 100.25), volume(kDay1, 7), price(kDay1, 100.75)});

  EXPECT_EQ(m_calls.RecordCount(), 42);
  std::vector<InvokedCall> expected = {
      price(kDay1, 100.25), volume(kDay1, 7),    price(kDay1, 100.75), price(kDay1, 101.0),
      price(kDay1, 100.0),  price(kDay1, 100.5), volume(kDay1, 20)};
  expected.push_back({dispid::RecordCount, automation::kInvokePropertyGet, {}});
  expectCalls(expected);

  // The series has its bar now: of the next minute only the first price goes
  // as it comes. Equal prices are sent once.
  feed(kDay2, 99.5, 1);
  feed(kDay2, 99.75, 2);
  feed(kDay2, 99.75, 3);
  m_calls.ReleaseTicks();
  expected.push_back(price(kDay2, 99.5));
  expected.push_back(price(kDay2, 99.75));
  expected.push_back(volume(kDay2, 6));
  expectCalls(expected);

  // Released, every tick goes as it comes.
  feed(kDay2, 99.25, 4);
  expected.push_back(price(kDay2, 99.25));
  expected.push_back(volume(kDay2, 4));
  expectCalls(expected);
}

// A minute whose first price is its highest (or lowest) sends no other highest
// (lowest): the bar already holds the first price between its low and high, and
// the last price sets its close. A minute of one price sends it once, and once
// more when no volume follows, so that a call still reaches the chart after the
// bar's first.
TEST_F(HeldTicksTest, PricesOnTheFirstPricesSideOfTheBarAreNotSent) {
  struct Case {
    const char* name;
    std::vector<double> prices;
    bool withVolume;
    std::vector<double> sent;  // after the first price
  };
  const Case cases[] = {
      {"first highest", {100.0, 99.5, 99.75, 99.25, 99.5}, true, {99.25, 99.5}},
      {"first lowest", {100.0, 100.5, 100.25}, true, {100.5, 100.25}},
      {"first highest, last lowest", {100.0, 99.75, 99.5}, true, {99.5}},
      {"one price", {100.0, 100.0, 100.0}, true, {}},
      {"one price without volume", {100.0, 100.0, 100.0}, false, {100.0}},
      {"first in the middle", {100.0, 100.5, 99.5, 100.0}, true, {100.5, 99.5, 100.0}},
      {"a tick either side", {100.0, 100.25, 99.75, 100.0}, true, {100.25, 99.75, 100.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_control.calls.clear();
    m_calls.HoldTicks(m_close, m_volume);
    // The series gets its bar from the minute before.
    feed(kDay1, 100.0, 1);
    feed(kDay1, 100.0, 1);
    m_calls.RecordCount();
    const std::size_t before = m_control.calls.size();
    double volumes = 0.0;
    for (std::size_t i = 0; i < c.prices.size(); ++i) {
      const double volume = static_cast<double>(i + 1);
      m_calls.AppendFeedTick(m_close, c.withVolume ? &m_volume : nullptr, kDay2, c.prices[i],
                             volume);
      volumes += volume;
    }
    m_calls.ReleaseTicks();
    std::vector<InvokedCall> expected(
        m_control.calls.begin(), m_control.calls.begin() + static_cast<std::ptrdiff_t>(before));
    expected.push_back(price(kDay2, c.prices.front()));
    for (const double sent : c.sent) expected.push_back(price(kDay2, sent));
    if (c.withVolume) expected.push_back(volume(kDay2, volumes));
    expectCalls(expected);
  }
}

// A price that is no number, a volume with a fraction and a tick from elsewhere
// go as they come, after what was gathered before them.
TEST_F(HeldTicksTest, WhatCannotBeFoldedExactlyGoesInItsPlace) {
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  m_calls.HoldTicks(m_close, m_volume);
  feed(kDay1, 100, 1);
  feed(kDay1, 101, 2.5);
  feed(kDay1, kInfinity, 1);
  feed(kDay1, 102, 1);
  m_calls.AppendValueAsTick(m_close, kDay1, 103);  // a fill's price
  feed(kDay1, 104, 1);
  m_calls.ReleaseTicks();
  expectCalls({price(kDay1, 100), volume(kDay1, 1), price(kDay1, 101), volume(kDay1, 2.5),
               price(kDay1, kInfinity), price(kDay1, 102), volume(kDay1, 2), price(kDay1, 103),
               price(kDay1, 104), volume(kDay1, 1)});
}

// A symbol whose own name holds ".volume" or ".close" gives series that a chart
// may take both ways: nothing of theirs is held.
TEST_F(HeldTicksTest, NamesTheChartCouldTakeBothWaysAreNotHeld) {
  for (const std::string symbol : {"X.VOLUME", "Y.Close", "Z\xc3\x89"}) {
    SCOPED_TRACE(symbol);
    m_control.calls.clear();
    const std::string close = symbol + ".close";
    const std::string volume = symbol + ".volume";
    m_calls.HoldTicks(close, volume);
    for (int n = 0; n < 4; ++n) m_calls.AppendFeedTick(close, &volume, kDay1, 100 + n, 1);
    EXPECT_EQ(m_control.calls.size(), 8u);
    m_calls.ReleaseTicks();
    EXPECT_EQ(m_control.calls.size(), 8u);
  }
}

// ---------------------------------------------------------------------------
// Through real chart controls, loaded by ProgID from the registry as the program
// loads them, each holding the price group of the replayed symbol.

using testing::kFirstMinuteDate;
using testing::minuteBar;
constexpr double kMaxJitter = 99e-8;  // the largest share of its price a tick is raised by

// Whether `shown` is `price` raised by the jitter (within the rounding of the sum).
::testing::AssertionResult IsJittered(double shown, double price) {
  const double share = (shown - price) / price;
  if (share > 0.0 && share <= kMaxJitter * (1.0 + 1e-9)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << std::setprecision(17) << shown << " is not " << price << " raised by the jitter";
}

// Minutes that move up and down around 100, none flat, with varying volume.
std::vector<MinuteRecord> movingMinutesWithVolume(std::int32_t count) {
  std::vector<MinuteRecord> minutes;
  for (std::int32_t n = 1; n <= count; ++n) {
    const float base = 100.0f + static_cast<float>(n % 7) * 0.5f;
    const float close = n % 2 == 0 ? base + 0.75f : base - 0.5f;
    minutes.push_back(minuteBar(n, base, base + 1.0f + static_cast<float>(n % 3) * 0.25f,
                                base - 1.0f, close, static_cast<float>(20 + n % 11)));
  }
  return minutes;
}

class ReplayIntoChartControlsTest : public testing::ChartControlAppTest {
protected:
  static constexpr int kCharts = 3;

  void SetUp() override {
    ChartControlAppTest::SetUp();
    if (HasFatalFailure()) return;
    m_host = std::make_unique<QWidget>();
    m_host->resize(640, 480);
    startAfresh();
  }

  void TearDown() override {
    closeCharts();
    m_host.reset();
    ChartControlAppTest::TearDown();
  }

  void closeCharts() {
    m_engine.reset();
    m_calls.clear();
    m_containers.clear();
  }

  // New chart controls, a new program state and no calls recorded: the state of
  // a program that has just loaded its chart windows for a Play.
  void startAfresh() {
    closeCharts();
    m_chart4.clear();
    m_services.clearMessages();
    for (int n = 0; n < kCharts; ++n) {
      auto container = std::make_unique<automation::ControlContainer>(m_host.get());
      container->area()->resize(640, 480);
      std::string detail;
      ASSERT_EQ(container->create(typelib::kProgId, m_sandbox.registryFile(), nullptr, &detail),
                automation::kOk)
          << detail;
      m_calls.push_back(std::make_unique<DispatchChartCalls>(container->dispatch()));
      m_containers.push_back(std::move(container));
    }

    m_program = Program{};
    InstrumentSpec& instrument = m_program.Instrument;
    instrument.Symbol = "ES";
    instrument.UnitName = "contracts";
    instrument.TickNumerator = 1;
    instrument.TickDenominator = 4;
    instrument.TickSize = 0.25;
    instrument.HasVolume = true;
    SessionState& session = m_program.Session;
    session.IsPlaying = true;
    session.SpeedStep = 270;
    session.PaceDelaySeconds = 0.01;
    setMinutes(movingMinutesWithVolume(30));
  }

  void setMinutes(std::vector<MinuteRecord> minutes) {
    m_program.Market.MinuteRecords = std::move(minutes);
    m_program.Market.MinuteCount = static_cast<std::int32_t>(m_program.Market.MinuteRecords.size());
    m_program.Session.SessionFirstIndex = 1;
    m_program.Session.SessionLastIndex = m_program.Market.MinuteCount;
  }

  automation::Dispatch& control(int chart) {
    return m_containers.at(static_cast<std::size_t>(chart - 1))->dispatch();
  }
  DispatchChartCalls& calls(int chart) { return *m_calls.at(static_cast<std::size_t>(chart - 1)); }

  Variant invoke(int chart, automation::DispId id, automation::InvokeKind kind,
                 std::vector<Variant> args = {}) {
    Variant result;
    automation::ExceptionInfo exception;
    EXPECT_EQ(control(chart).invoke(id, kind, args, &result, &exception), automation::kOk)
        << "member " << id << " of chart " << chart << ": " << exception.description;
    return result;
  }

  // The chart as a chart window prepares it before the replay: the symbol's price
  // group in one panel, its volume in the panel below, bars of `interval` minutes
  // from the session's first minute. A minute is stamped with its end; the bars
  // begin half a minute before the first stamp, so that no stamp falls on the
  // boundary between two bars.
  void prepareChart(int chart, std::int32_t interval) {
    const std::string& symbol = m_program.Instrument.Symbol;
    const Variant panel = invoke(chart, dispid::AddChartPanel, automation::kInvokeMethod);
    for (const char* field : {".open", ".high", ".low", ".close"}) {
      invoke(chart, dispid::AddSeries, automation::kInvokeMethod,
             {Variant(symbol + field), Variant(std::int32_t{typelib::stCandleChart}), panel});
    }
    const Variant volumePanel = invoke(chart, dispid::AddChartPanel, automation::kInvokeMethod);
    invoke(
        chart, dispid::AddSeries, automation::kInvokeMethod,
        {Variant(symbol + ".volume"), Variant(std::int32_t{typelib::stVolumeChart}), volumePanel});
    invoke(chart, dispid::BarInterval, automation::kInvokePropertyPut, {Variant(interval)});
    invoke(chart, dispid::BarStartTime, automation::kInvokePropertyPut,
           {Variant(m_program.Market.Minute(1).Date - 0.5 / 1440.0)});
  }

  ReplayEngine& engine() {
    if (!m_engine) {
      m_engine = std::make_unique<ReplayEngine>(
          m_program, m_services, ChartSet(&calls(1), &calls(2), &calls(3), &m_chart4.chart(4)));
    }
    return *m_engine;
  }

  std::vector<std::uint64_t> chartBits(int chart);

  // `bars` bars of `interval` minutes ending half a minute before the first
  // minute, every field of a bar at 100 plus its distance from the first minute.
  void appendHistory(int chart, int bars, std::int32_t interval) {
    const double firstMinute = m_program.Market.Minute(1).Date;
    for (int bar = bars; bar >= 1; --bar) {
      const double date = firstMinute - (0.5 + bar * interval) / 1440.0;
      for (const char* field : {".open", ".high", ".low", ".close", ".volume"}) {
        calls(chart).AppendValue(m_program.Instrument.Symbol + field, date, 100.0 + bar);
      }
    }
  }

  // A buy stop for one contract, examined from tick `firstExaminedTick` on.
  void placeBuyStop(double stop, std::int32_t firstExaminedTick) {
    TradeBook& book = m_program.Trades;
    PendingOrder order;
    order.Contracts = 1;
    order.Side = "Buy";
    order.OrderNumber = ++book.OrderCounter;
    order.LimitPrice = 999999;
    order.StopPrice = stop;
    order.OrderType = "Stop";
    order.FirstExaminedTick = firstExaminedTick;
    StorePendingOrder(book, order, "ES");
  }

  double value(int chart, const std::string& field, std::int32_t record) {
    return invoke(chart, dispid::GetValue, automation::kInvokeMethod,
                  {Variant(m_program.Instrument.Symbol + field), Variant(record)})
        .doubleValue();
  }
  std::int32_t recordCount(int chart) {
    return invoke(chart, dispid::RecordCount, automation::kInvokePropertyGet).longValue();
  }

  // The bar of `chart` holding minutes first..last (1-based) against the ticks
  // the replay made of them: prices raised by the jitter, volumes by 1 to 10 a tick.
  void expectBar(int chart, std::int32_t record, std::int32_t first, std::int32_t last) {
    SCOPED_TRACE("chart " + std::to_string(chart) + " bar " + std::to_string(record));
    const InstrumentSpec& instrument = m_program.Instrument;
    double open = 0.0;
    double close = 0.0;
    double high = -1e300;
    double low = 1e300;
    double volume = 0.0;
    for (std::int32_t minute = first; minute <= last; ++minute) {
      const MinuteTicks ticks = SynthesizeMinuteTicks(
          m_program.Market.Minute(minute), instrument.TickNumerator, instrument.TickDenominator);
      if (minute == first) open = ticks.front().Price;
      close = ticks.back().Price;
      for (const TickRow& tick : ticks) {
        high = std::max(high, tick.Price);
        low = std::min(low, tick.Price);
        volume += tick.Volume;
      }
    }
    const auto expectJittered = [&](const char* field, double price) {
      EXPECT_TRUE(IsJittered(value(chart, field, record), price)) << field;
    };
    expectJittered(".open", open);
    expectJittered(".high", high);
    expectJittered(".low", low);
    expectJittered(".close", close);
    const double ticksFed = 10.0 * (last - first + 1);
    const double shownVolume = value(chart, ".volume", record);
    EXPECT_GE(shownVolume, volume + ticksFed);
    EXPECT_LE(shownVolume, volume + 10.0 * ticksFed);
  }

  Program m_program;
  std::unique_ptr<QWidget> m_host;
  std::vector<std::unique_ptr<automation::ControlContainer>> m_containers;
  std::vector<std::unique_ptr<DispatchChartCalls>> m_calls;
  testing::RecordingCharts m_chart4;
  std::unique_ptr<ReplayEngine> m_engine;
};

TEST_F(ReplayIntoChartControlsTest, EveryChartBuildsTheBarsOfItsIntervalFromTheTicks) {
  struct Case {
    const char* what;
    std::array<std::int32_t, kCharts> intervals;
    bool fastForward;
  };
  const Case cases[] = {
      {"one-minute bars", {1, 1, 1}, false},
      {"the usual intervals", {3, 5, 15}, false},
      {"intervals that leave a part bar", {2, 7, 60}, false},
      {"a fast forward through the day", {1, 4, 15}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    startAfresh();
    for (int chart = 1; chart <= kCharts; ++chart) prepareChart(chart, c.intervals[chart - 1]);
    const std::int32_t minutes = m_program.Market.MinuteCount;
    if (c.fastForward) m_program.Session.FastForwardTarget = minutes * 10;

    engine().RunPlayLoop();

    EXPECT_FALSE(m_program.Session.IsPlaying);
    EXPECT_EQ(m_program.Session.TickCounter, minutes * 10);
    EXPECT_TRUE(m_services.messages().empty());
    for (int chart = 1; chart <= kCharts; ++chart) {
      const std::int32_t interval = c.intervals[chart - 1];
      const std::int32_t bars = (minutes + interval - 1) / interval;
      EXPECT_EQ(recordCount(chart), bars) << "chart " << chart;
      if (interval == 1) {
        // The last value of the close series is the last tick's price, jittered.
        const double last = value(chart, ".close", bars);
        const double lastTick =
            SynthesizeMinuteTicks(m_program.Market.Minute(minutes), 1, 4).back().Price;
        EXPECT_TRUE(IsJittered(last, lastTick));
      }
      for (std::int32_t bar = 1; bar <= bars; ++bar) {
        expectBar(chart, bar, (bar - 1) * interval + 1, std::min(bar * interval, minutes));
      }
      EXPECT_EQ(calls(chart).failureCount(), 0) << "chart " << chart;
    }
    // Chart 4 shows daily bars: no tick reaches it.
    EXPECT_TRUE(m_chart4.callsTo("AppendValueAsTick").empty());
  }
}

// A fill puts its price into the current bar of every chart and a marker on chart
// 1. The marker members may be missing from the control; their failure does not
// stop the replay or the booking of the trade.
TEST_F(ReplayIntoChartControlsTest, AFillReachesTheChartsAndAFailingMarkerIsPassedOver) {
  std::vector<MinuteRecord> minutes;
  for (std::int32_t n = 1; n <= 10; ++n) {
    if (n == 4) {
      minutes.push_back(minuteBar(n, 100, 103, 100, 102.5, 30));
    } else {
      minutes.push_back(minuteBar(n, 100, 100.5, 99.5, 100, 20));
    }
  }
  setMinutes(minutes);
  for (int chart = 1; chart <= kCharts; ++chart) prepareChart(chart, 1);
  TradeBook& book = m_program.Trades;
  placeBuyStop(102, 1);
  m_program.Session.FastForwardTarget = 100;

  engine().RunPlayLoop();

  EXPECT_FALSE(m_program.Session.IsPlaying);
  const ExecutedTrade& fill = book.executedTrades.row(1);
  ASSERT_TRUE(fill.isLive());
  EXPECT_EQ(fill.FillTime, double{minutes[3].Date});
  for (int chart = 1; chart <= kCharts; ++chart) {
    SCOPED_TRACE(chart);
    EXPECT_GE(value(chart, ".high", 4), fill.FillPrice);
    EXPECT_LE(value(chart, ".low", 4), fill.FillPrice);
  }
  EXPECT_EQ(m_chart4.callsTo("AppendValueAsTick").size(), 1u);
  // Only the marker members of chart 1 may have failed.
  for (const DispatchChartCalls::CallFailure& failure : calls(1).failures()) {
    EXPECT_TRUE(failure.member == dispid::AddSymbolObject ||
                failure.member == dispid::RemoveSymbolObject ||
                failure.member == dispid::ObjectSelectable)
        << "member " << failure.member;
  }
  EXPECT_EQ(calls(2).failureCount(), 0);
  EXPECT_EQ(calls(3).failureCount(), 0);
}

// Every record of every series of the three charts, dates and values as bits,
// and the window of records shown.
std::vector<std::uint64_t> ReplayIntoChartControlsTest::chartBits(int chart) {
  std::vector<std::uint64_t> bits;
  const std::int32_t records = recordCount(chart);
  bits.push_back(static_cast<std::uint64_t>(records));
  for (const automation::DispId window : {dispid::FirstVisibleRecord, dispid::LastVisibleRecord}) {
    bits.push_back(static_cast<std::uint64_t>(
        invoke(chart, window, automation::kInvokePropertyGet).longValue()));
  }
  for (const char* field : {".open", ".high", ".low", ".close", ".volume"}) {
    const Variant name(m_program.Instrument.Symbol + field);
    for (std::int32_t record = 1; record <= records; ++record) {
      for (const automation::DispId member : {dispid::GetJDate, dispid::GetValue}) {
        bits.push_back(std::bit_cast<std::uint64_t>(
            invoke(chart, member, automation::kInvokeMethod, {name, Variant(record)})
                .doubleValue()));
      }
    }
  }
  return bits;
}

// A fast forward gathers each minute's ticks and sends the chart only as many
// as change it: the charts end bit for bit as when the same day is played tick
// by tick, with a fill's price fed between the ticks, series with bars and
// without, a first bar that the first minute lies beyond, and six passes.
TEST_F(ReplayIntoChartControlsTest, AFastForwardLeavesTheChartsAsPlayingTheDayDoes) {
  struct Case {
    const char* what;
    std::array<std::int32_t, kCharts> intervals;
    int historyBars;         // bars appended before the replay
    double barStartMinutes;  // the first bar's start, in minutes before the first minute
    bool realTime;
  };
  const Case cases[] = {
      {"one-minute bars", {1, 1, 1}, 0, 0.5, false},
      {"the usual intervals after some history", {3, 5, 15}, 12, 0.5, false},
      {"intervals that leave a part bar", {2, 7, 60}, 0, 0.5, false},
      {"a first bar that the first minute lies beyond", {3, 4, 5}, 0, 10.25, false},
      {"six passes a minute", {1, 3, 5}, 0, 0.5, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::array<std::vector<std::uint64_t>, kCharts> played;
    for (const bool fastForward : {false, true}) {
      startAfresh();
      m_services.seedRandom(0x2468);
      m_program.Session.RealTimeMode = c.realTime;
      const double firstMinute = m_program.Market.Minute(1).Date;
      for (int chart = 1; chart <= kCharts; ++chart) {
        const std::int32_t interval = c.intervals[chart - 1];
        prepareChart(chart, interval);
        invoke(chart, dispid::BarStartTime, automation::kInvokePropertyPut,
               {Variant(firstMinute - c.barStartMinutes / 1440.0)});
        appendHistory(chart, c.historyBars, interval);
      }
      // Bought at the first tick of minute 4 at or above 102, on every chart.
      TradeBook& book = m_program.Trades;
      placeBuyStop(102, 31);
      std::vector<MinuteRecord> minutes = movingMinutesWithVolume(30);
      minutes[3] = minuteBar(4, 100, 103, 100, 102.5, 30);
      setMinutes(minutes);
      if (fastForward) m_program.Session.FastForwardTarget = 30 * 10;

      engine().RunPlayLoop();

      ASSERT_TRUE(book.executedTrades.row(1).isLive());
      EXPECT_EQ(m_program.Session.TickCounter, 300);
      for (int chart = 1; chart <= kCharts; ++chart) {
        SCOPED_TRACE("chart " + std::to_string(chart));
        EXPECT_EQ(calls(chart).failureCount(), 0);
        if (!fastForward) {
          played[static_cast<std::size_t>(chart - 1)] = chartBits(chart);
        } else {
          EXPECT_EQ(chartBits(chart), played[static_cast<std::size_t>(chart - 1)]);
        }
      }
    }
  }
}

// Ticks fed held into one chart control and one by one into another leave both
// alike bit for bit: into series without bars, whose first bar starts before
// the first tick's bar, and into series with bars.
TEST_F(ReplayIntoChartControlsTest, HeldTicksLeaveAChartAsTheTicksOneByOne) {
  struct Case {
    const char* what;
    double barStartMinutes;  // before the first minute
    int historyBars;
  };
  const Case cases[] = {
      {"a first bar that the first minute lies beyond", 10.25, 0},
      {"a first bar that holds the first minute", 0.5, 0},
      {"series with bars", 0.5, 3},
  };
  // Prices on a quarter grid with repeats and ties; whole volumes and one with a
  // fraction.
  const double prices[] = {100.25, 100.5,  100.0, 100.5, 101.0,  100.75, 100.0,
                           101.0,  100.25, 100.5, 99.75, 100.25, 100.25, 100.0};
  const double volumes[] = {7, 3, 4, 2, 5, 6, 1, 8, 2.5, 9, 3, 1, 4};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    startAfresh();
    const std::string& symbol = m_program.Instrument.Symbol;
    const std::string close = symbol + ".close";
    const std::string volume = symbol + ".volume";
    const double firstMinute = m_program.Market.Minute(1).Date;
    for (int chart = 1; chart <= 2; ++chart) {
      prepareChart(chart, 3);
      invoke(chart, dispid::BarStartTime, automation::kInvokePropertyPut,
             {Variant(firstMinute - c.barStartMinutes / 1440.0)});
      appendHistory(chart, c.historyBars, 3);
    }
    calls(2).HoldTicks(close, volume);
    int n = 0;
    for (std::int32_t minute = 1; minute <= 7; ++minute) {
      const double date = m_program.Market.Minute(minute).Date;
      for (int tick = 0; tick < 10; ++tick, ++n) {
        const double price = prices[n % std::size(prices)];
        const double tickVolume = volumes[n % std::size(volumes)];
        for (int chart = 1; chart <= 2; ++chart) {
          calls(chart).AppendFeedTick(close, tick % 4 == 3 ? nullptr : &volume, date, price,
                                      tickVolume);
          if (minute == 5 && tick == 6) calls(chart).AppendValueAsTick(close, date, 101.75);
        }
      }
    }
    calls(2).ReleaseTicks();
    EXPECT_EQ(chartBits(2), chartBits(1));
    EXPECT_GT(recordCount(1), c.historyBars + 1);
  }
}

// Whatever the fast forward shows between its ticks sees every tick fed so far.
TEST_F(ReplayIntoChartControlsTest, TheFastForwardsProgressSeesTheChartsAsFed) {
  for (int chart = 1; chart <= kCharts; ++chart) prepareChart(chart, 1);
  m_program.Session.FastForwardTarget = 300;
  int seen = 0;
  const auto lookAtChart1 = [&] {
    const SessionState& session = m_program.Session;
    const std::int32_t minute = (session.TickCounter + 9) / 10;
    const int tick = session.TickCounter - (minute - 1) * 10;
    ASSERT_EQ(recordCount(1), minute);
    const MinuteTicks ticks = SynthesizeMinuteTicks(m_program.Market.Minute(minute), 1, 4);
    EXPECT_TRUE(
        IsJittered(value(1, ".close", minute), ticks[static_cast<std::size_t>(tick - 1)].Price))
        << "tick " << session.TickCounter;
    ++seen;
  };
  engine().hooks().setProgressValue = [&](int) { lookAtChart1(); };
  engine().hooks().closeProgressWindow = lookAtChart1;

  engine().RunPlayLoop();

  // The bar shows first (at 1 %), then at every 3 ticks and once more as it closes.
  EXPECT_GT(seen, 90);
}

TEST_F(ReplayIntoChartControlsTest, TheZoomMembersReachTheControl) {
  prepareChart(1, 1);
  DispatchChartCalls& chart = calls(1);
  chart.SetMaxDisplayRecords(57);
  chart.SetIgnoreSeriesLengthErrors(true);
  EXPECT_EQ(invoke(1, dispid::MaxDisplayRecords, automation::kInvokePropertyGet).longValue(), 57);
  EXPECT_TRUE(
      invoke(1, dispid::IgnoreSeriesLengthErrors, automation::kInvokePropertyGet).boolValue());
  chart.SetIgnoreSeriesLengthErrors(false);
  EXPECT_FALSE(
      invoke(1, dispid::IgnoreSeriesLengthErrors, automation::kInvokePropertyGet).boolValue());
  for (int minute = 1; minute <= 3; ++minute) {
    chart.AppendValueAsTick("ES.close", m_program.Market.Minute(minute).Date, 100.0 + minute);
  }
  chart.ResetZoom();
  chart.Update();
  EXPECT_EQ(chart.RecordCount(), 3);
  EXPECT_EQ(chart.failureCount(), 0);
}

}  // namespace
}  // namespace kesto
