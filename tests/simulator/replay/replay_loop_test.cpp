#include "simulator/replay/replay_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "simulator/replay/rewind_ff.h"
#include "simulator/replay/session_control.h"
#include "simulator/shared/app_services.h"
#include "simulator/trading/order_book.h"
#include "tests/simulator/replay/minute_bars.h"
#include "tests/support/recording_chart_calls.h"
#include "tests/support/scripted_app.h"

namespace kesto {
namespace {

using testing::ChartCall;
using testing::RecordingCharts;

using testing::kFirstMinuteDate;
using testing::minuteBar;

// Scripted services whose random source can be held at one value and whose
// sleeps can be watched.
class ReplayServices : public platform::ScriptedServices {
public:
  void fixRandom(double value) { m_fixed = value; }
  void onSleep(std::function<void()> action) { m_sleepAction = std::move(action); }

  double random() override { return m_fixed ? *m_fixed : ScriptedServices::random(); }
  void sleepMs(int milliseconds) override {
    if (m_sleepAction) m_sleepAction();
    ScriptedServices::sleepMs(milliseconds);
  }

private:
  std::optional<double> m_fixed;
  std::function<void()> m_sleepAction;
};

// Minutes that move up and down around 100, none flat.
std::vector<MinuteRecord> movingMinutes(std::int32_t count) {
  std::vector<MinuteRecord> minutes;
  for (std::int32_t n = 1; n <= count; ++n) {
    const float base = 100.0f + static_cast<float>(n % 5) * 0.5f;
    const float close = n % 2 == 0 ? base + 0.5f : base - 0.5f;
    minutes.push_back(minuteBar(n, base, base + 1.0f, base - 1.0f, close));
  }
  return minutes;
}

class ReplayLoopTest : public testing::ScriptedAppTest {
protected:
  void SetUp() override {
    ScriptedAppTest::SetUp();
    useBundledLanguageFile();
    m_replayServices.setProgramFolder(folder());
    setAppServices(&m_replayServices);
    m_replayServices.fixRandom(0.0);

    InstrumentSpec& instrument = m_program.Instrument;
    instrument.Symbol = "ES";
    instrument.UnitName = "contracts";
    instrument.TickNumerator = 1;
    instrument.TickDenominator = 4;
    instrument.TickSize = 0.25;
    instrument.HasVolume = true;
    m_program.Setup.ChartBarInterval = {3, 5, 15, 200};
    SessionState& session = m_program.Session;
    session.IsPlaying = true;
    session.SpeedStep = 1;
    session.PaceDelaySeconds = 0.01;
    setMinutes(movingMinutes(10), 1, 10);
  }

  void setMinutes(std::vector<MinuteRecord> minutes, std::int32_t first, std::int32_t last) {
    m_program.Market.MinuteRecords = std::move(minutes);
    m_program.Market.MinuteCount = static_cast<std::int32_t>(m_program.Market.MinuteRecords.size());
    m_program.Session.SessionFirstIndex = first;
    m_program.Session.SessionLastIndex = last;
  }

  ReplayEngine& engine() {
    if (!m_engine)
      m_engine = std::make_unique<ReplayEngine>(m_program, m_replayServices, m_charts.set());
    return *m_engine;
  }

  SessionState& session() { return m_program.Session; }

  // The ticks a replay of the same session without any interruption appends.
  std::vector<ChartCall> uninterruptedAppends() {
    Program fresh = m_program;
    fresh.Session.IsPaused = false;
    fresh.Session.ResumeTick = 0;
    fresh.Session.ResumePassTick = 0;
    RecordingCharts charts;
    ReplayServices services;
    services.fixRandom(0.0);
    ReplayEngine reference(fresh, services, charts.set());
    reference.RunPlayLoop();
    return charts.callsTo("AppendValueAsTick");
  }

  void continueReplay() {
    session().IsPaused = false;
    engine().RunPlayLoop();
  }

  // The green bar button: one chart-1 bar without waits, then paused again.
  void barStep() {
    session().BarStepMode = true;
    session().IsPaused = false;
    engine().RunPlayLoop();
    session().BarStepMode = false;
    PauseSession(m_program, engine().hooks());
  }

  // Pauses in the first wait after tick `tick`.
  void pauseAfterTick(std::int32_t tick) {
    m_replayServices.onProcessEvents([this, tick](int) {
      if (session().TickCounter == tick && !session().IsPaused) PauseSession(m_program, {});
    });
  }

  ReplayServices m_replayServices;
  Program m_program;
  RecordingCharts m_charts;
  std::unique_ptr<ReplayEngine> m_engine;
};

TEST_F(ReplayLoopTest, WaitsFallEverySpeedStepProcessedTicksAndOnceMoreAfter270) {
  struct Case {
    std::int32_t speedStep;
    std::vector<std::int32_t> waitTicks;
  };
  std::vector<std::int32_t> everyTick;
  for (std::int32_t t = 1; t <= 300; ++t) everyTick.push_back(t);
  std::vector<std::int32_t> everyTenth;
  for (std::int32_t t = 10; t <= 270; t += 10) everyTenth.push_back(t);
  everyTenth.insert(everyTenth.end(), {271, 281, 291});
  const Case cases[] = {
      {1, everyTick}, {10, everyTenth}, {90, {90, 180, 270, 271}}, {270, {270, 271}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speedStep);
    m_program.Session = SessionState{};
    session().IsPlaying = true;
    session().SpeedStep = c.speedStep;
    session().PaceDelaySeconds = 0.01;
    setMinutes(movingMinutes(30), 1, 30);
    std::vector<std::int32_t> waits;
    m_replayServices.onSleep([&] { waits.push_back(session().TickCounter); });
    engine().RunPlayLoop();
    EXPECT_EQ(waits, c.waitTicks);
    EXPECT_FALSE(session().IsPlaying);
  }
}

TEST_F(ReplayLoopTest, NoWaitsInFlatMinutesBarStepsOrFastForwards) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
    bool waits;
  };
  std::vector<MinuteRecord> flat;
  for (std::int32_t n = 1; n <= 10; ++n) flat.push_back(minuteBar(n, 100, 100, 100, 100));
  const Case cases[] = {
      {"flat minutes", [&] { setMinutes(flat, 1, 10); }, false},
      {"flat minutes of an intraday session",
       [&] {
         setMinutes(flat, 1, 10);
         engine().hooks().IntradayMode = [] { return true; };
       },
       true},
      {"a bar step",
       [&] {
         m_program.Setup.ChartBarInterval[0] = 100;
         session().BarStepMode = true;
         session().ResumeTick = 11;
       },
       false},
      {"a fast forward", [&] { session().FastForwardTarget = 100; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_engine.reset();
    m_charts.clear();
    setMinutes(movingMinutes(10), 1, 10);
    session().BarStepMode = false;
    session().ResumeTick = 0;
    session().FastForwardTarget = 0;
    c.arrange();
    int sleeps = 0;
    m_replayServices.onSleep([&] { ++sleeps; });
    engine().RunPlayLoop();
    EXPECT_EQ(sleeps > 0, c.waits);
  }
  // A flat minute is counted and quoted, but not drawn.
  m_engine.reset();
  m_charts.clear();
  session().FastForwardTarget = 0;
  setMinutes(flat, 1, 10);
  engine().RunPlayLoop();
  EXPECT_EQ(session().TickCounter, 100);
  EXPECT_EQ(session().CurrentBid, 100);
  EXPECT_TRUE(m_charts.callsTo("AppendValueAsTick").empty());
}

TEST_F(ReplayLoopTest, PaceDelayPumpsAndSleepsUntilTheDelayHasPassed) {
  // Each pump of events may take time of its own (a handler's work, an open
  // dialog); the wait is measured from its call and its last sleep is only what
  // remains, so it ends on time, not up to a step late.
  struct Case {
    const char* name;
    std::int64_t start;
    double delaySeconds;
    std::int64_t pumpMs;           // time each pump of events takes
    std::int64_t longPumpMs;       // the first pump's time instead, when not 0
    std::int32_t speedChangePump;  // from this pump on the delay is 0.055 s
    int pumps;
    std::int64_t slept;
  };
  const Case cases[] = {
      {"pumps take no time", 0, 0.4, 0, 0, 0, 40, 400},
      {"a wait across midnight", 86'399'990, 0.4, 0, 0, 0, 40, 400},
      {"pumps of 3 ms: the last sleep is 7 ms", 5'000, 0.4, 3, 0, 0, 31, 307},
      {"pumps of 7 ms in a 25 ms wait", 0, 0.025, 7, 0, 0, 2, 11},
      {"a dialog open past the wait's end", 0, 0.4, 0, 1'000, 0, 1, 0},
      {"a faster speed chosen during the wait", 0, 0.4, 0, 0, 3, 6, 55},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::ScriptedServices services;
    services.setClock(c.start);
    session().PaceDelaySeconds = c.delaySeconds;
    services.onProcessEvents([&](int pump) {
      const std::int64_t spent = pump == 1 && c.longPumpMs != 0 ? c.longPumpMs : c.pumpMs;
      services.setClock(services.monotonicMs() + spent);
      if (c.speedChangePump != 0 && pump == c.speedChangePump) session().PaceDelaySeconds = 0.055;
    });
    ReplayEngine replay(m_program, services, m_charts.set());
    replay.PaceDelay();
    const std::int64_t delayMs = std::llround(session().PaceDelaySeconds * 1000.0);
    EXPECT_EQ(services.pumpCount(), c.pumps);
    EXPECT_EQ(services.sleptMs(), c.slept);
    EXPECT_EQ(services.monotonicMs(), c.start + std::max(delayMs, c.longPumpMs));
  }
}

TEST_F(ReplayLoopTest, PauseThenContinueFeedsEveryTickOnce) {
  session().PaceDelaySeconds = 0.4;
  setMinutes(movingMinutes(3), 1, 3);
  const std::vector<ChartCall> reference = uninterruptedAppends();
  pauseAfterTick(6);
  engine().RunPlayLoop();
  EXPECT_EQ(session().ResumeTick, 7);
  EXPECT_TRUE(session().IsPlaying);
  // Tick 7, where the replay stands, went to the charts at the pause, so that
  // they show the tick of the quote; Continue does not feed it again.
  EXPECT_EQ(m_charts.callsTo("AppendValueAsTick").size(), 7u * 6u);

  m_replayServices.onProcessEvents(nullptr);
  continueReplay();
  EXPECT_FALSE(session().IsPlaying);
  EXPECT_EQ(m_charts.callsTo("AppendValueAsTick"), reference);
}

TEST_F(ReplayLoopTest, EachBarStepReplaysOneChart1Bar) {
  struct Case {
    std::int32_t interval;
    std::int32_t pausedAfterTick;  // 0: Play started paused
    std::vector<std::int32_t> barEnds;
  };
  constexpr std::int32_t F = 5;
  const Case cases[] = {
      {3, 14, {F + 3, F + 6, F + 9}}, {1, 14, {F + 2, F + 3, F + 4}}, {3, 0, {F, F + 3, F + 6}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "interval " << c.interval << ", paused after tick " << c.pausedAfterTick);
    m_engine.reset();
    m_charts.clear();
    m_program.Session = SessionState{};
    session().IsPlaying = true;
    session().PaceDelaySeconds = 0.01;
    m_program.Setup.ChartBarInterval[0] = c.interval;
    setMinutes(movingMinutes(20), F, 20);
    const std::vector<ChartCall> reference = uninterruptedAppends();

    if (c.pausedAfterTick == 0) {
      session().IsPaused = true;
    } else {
      pauseAfterTick(c.pausedAfterTick);
    }
    engine().RunPlayLoop();
    m_replayServices.onProcessEvents(nullptr);
    EXPECT_EQ(session().ResumeTick, c.pausedAfterTick + 1);

    std::vector<std::int32_t> ends;
    for (int press = 0; press < 3; ++press) {
      barStep();
      ends.push_back(session().CurrentMinuteIndex);
      EXPECT_EQ(session().ResumeTick, (session().CurrentMinuteIndex - F + 1) * 10 + 1);
      EXPECT_TRUE(session().IsPaused);
    }
    EXPECT_EQ(ends, c.barEnds);
    const std::vector<ChartCall> fed = m_charts.callsTo("AppendValueAsTick");
    ASSERT_EQ(fed.size(), static_cast<std::size_t>(c.barEnds.back() - F + 1) * 60);
    EXPECT_TRUE(std::equal(fed.begin(), fed.end(), reference.begin()));
  }
}

TEST_F(ReplayLoopTest, AFastForwardFillsRestingOrdersAtThePricesReplayed) {
  std::vector<MinuteRecord> minutes;
  for (std::int32_t n = 1; n <= 10; ++n) {
    if (n == 4) {
      minutes.push_back(minuteBar(n, 100, 103, 100, 102.5));
    } else if (n <= 6) {
      minutes.push_back(minuteBar(n, 100, 100.5, 99.5, 100));
    } else {
      minutes.push_back(minuteBar(n, 101, 101.5, 100.5, 101));
    }
  }
  setMinutes(minutes, 1, 10);
  TradeBook& book = m_program.Trades;
  const auto place = [&](const char* type, double limit, double stop, std::int32_t placedAt) {
    PendingOrder order;
    order.Contracts = 1;
    order.Side = "Buy";
    order.OrderNumber = ++book.OrderCounter;
    order.LimitPrice = limit;
    order.StopPrice = stop;
    order.OrderType = type;
    order.PlacedAtTick = placedAt;
    order.FirstExaminedTick = placedAt + 1;
    StorePendingOrder(book, order, "ES");
  };
  place("Stop", 999999, 102, 5);  // crossed by minute 4 only
  place("Lmt", 99.75, 0, 75);     // met in minutes 1 to 6, placed in minute 8
  session().FastForwardTarget = 60;
  int progressShown = 0;
  int progressClosed = 0;
  engine().hooks().showProgressWindow = [&](const std::string&) { ++progressShown; };
  engine().hooks().closeProgressWindow = [&] { ++progressClosed; };

  engine().RunPlayLoop();

  const ExecutedTrade& stop = book.executedTrades.row(1);
  ASSERT_TRUE(stop.isLive());
  EXPECT_EQ(stop.FillPrice, 102.5);  // the ask of minute 4's third tick
  EXPECT_EQ(stop.FillTime, double{minutes[3].Date});
  EXPECT_FALSE(book.executedTrades.row(2).isLive());
  EXPECT_TRUE(book.pendingOrders.row(2).isLive());
  EXPECT_EQ(progressShown, 1);
  EXPECT_EQ(progressClosed, 1);
}

TEST_F(ReplayLoopTest, RealTimeModeFeedsEachPassOnceAndItsVolumeOnce) {
  session().RealTimeMode = true;
  setMinutes(movingMinutes(3), 1, 3);
  const std::vector<ChartCall> reference = uninterruptedAppends();
  int sleeps = 0;
  m_replayServices.onSleep([&] {
    // The wait after tick 5 of the third pass of minute 2.
    if (++sleeps == 60 + 25) PauseSession(m_program, {});
  });
  engine().RunPlayLoop();
  EXPECT_EQ(session().ResumeTick, 20);
  EXPECT_EQ(session().ResumePassTick, 26);
  m_replayServices.onSleep(nullptr);
  continueReplay();

  const std::vector<ChartCall> fed = m_charts.callsTo("AppendValueAsTick");
  EXPECT_EQ(fed, reference);
  std::size_t volumes = 0;
  for (const ChartCall& call : fed) volumes += call.name == "ES.volume" ? 1 : 0;
  EXPECT_EQ(volumes, 3u * 10u * 3u);
  EXPECT_EQ(fed.size() - volumes, 3u * 60u * 3u);
  EXPECT_EQ(session().TickCounter, 30);
}

// In RT mode each minute plays its ten ticks in six passes and the orders are
// examined on every one. Paused at the sixth tick of minute 2's third pass and
// fast-forwarded from there, the catch-up examines the orders from that very
// tick on: a buy limit far over the market placed while paused fills there, at
// the ask of tick 6 of minute 2 (100.50 reached from the high of 102: bid 100.50,
// ask a tick over it), not on a tick of an earlier pass that had been played.
TEST_F(ReplayLoopTest, InRealTimeModeAFastForwardExaminesOrdersFromThePassWhereTheReplayStood) {
  session().RealTimeMode = true;
  setMinutes(movingMinutes(6), 1, 6);
  int sleeps = 0;
  m_replayServices.onSleep([&] {
    // The wait after tick 5 of the third pass of minute 2.
    if (++sleeps == 60 + 25) PauseSession(m_program, {});
  });
  engine().RunPlayLoop();
  m_replayServices.onSleep(nullptr);
  ASSERT_EQ(session().ResumeTick, 20);
  ASSERT_EQ(session().ResumePassTick, 26);

  TradeBook& book = m_program.Trades;
  PendingOrder order;
  order.Contracts = 1;
  order.Side = "Buy";
  order.OrderNumber = ++book.OrderCounter;
  order.LimitPrice = 1000;
  order.StopPrice = 0;
  order.OrderType = "Lmt";
  order.PlacedAtTick = session().TickCounter;
  order.FirstExaminedTick = FirstExaminableTick(session());
  StorePendingOrder(book, order, "ES");
  // The fast forward to tick 40 as the control panel makes it while paused.
  RewindTradeBook(m_program, engine().orders(), 40);
  session().RewindRequested = true;
  engine().ApplyRewind();
  session().FastForwardTarget = 40;
  session().PauseAtCatchUpEnd = true;
  continueReplay();
  session().PauseAtCatchUpEnd = false;
  ASSERT_TRUE(session().IsPaused);
  ASSERT_EQ(session().ResumeTick, 41);

  const ExecutedTrade& fill = book.executedTrades.row(1);
  ASSERT_TRUE(fill.isLive());
  EXPECT_EQ(fill.FillTick, 20);
  EXPECT_EQ(fill.FillTime, double{m_program.Market.Minute(2).Date});
  EXPECT_EQ(fill.FillPrice, 100.75);
}

TEST_F(ReplayLoopTest, ARewindRestartReplaysUpToTheNewLastMinute) {
  setMinutes(movingMinutes(10), 1, 5);
  bool rewound = false;
  m_replayServices.onProcessEvents([&](int) {
    if (rewound || session().TickCounter != 12) return;
    rewound = true;
    session().SessionLastIndex = 8;  // the rebuilt history ends later
    session().FastForwardTarget = 20;
    session().ResumeTick = 0;
    session().RewindRequested = true;
  });
  engine().RunPlayLoop();
  std::vector<ChartCall> closes;
  for (const ChartCall& call : m_charts.callsTo("AppendValueAsTick")) {
    if (call.chart == 1 && call.name == "ES.close") closes.push_back(call);
  }
  ASSERT_EQ(closes.size(), 12u + 80u);
  EXPECT_EQ(closes.back().date, double{m_program.Market.Minute(8).Date});
  EXPECT_FALSE(session().RewindRequested);
  EXPECT_FALSE(session().IsPlaying);
}

TEST_F(ReplayLoopTest, NoLoopStartsInsideARunningOne) {
  std::optional<std::int32_t> ticksAfterNestedCall;
  m_replayServices.onProcessEvents([&](int) {
    if (session().TickCounter != 3 || ticksAfterNestedCall) return;
    EXPECT_FALSE(CanStartReplay(session()));
    engine().RunPlayLoop();
    ticksAfterNestedCall = session().TickCounter;
  });
  engine().RunPlayLoop();
  EXPECT_EQ(ticksAfterNestedCall, 3);
  EXPECT_TRUE(CanStartReplay(session()));
  EXPECT_EQ(m_charts.callsTo("AppendValueAsTick").size(), 100u * 6u);
}

TEST_F(ReplayLoopTest, AConfirmedStopEndsTheSessionAfterTheNextTick) {
  int questions = 0;
  engine().hooks().endOfDayQuestions = [&] { ++questions; };
  m_replayServices.onProcessEvents([&](int) {
    if (session().TickCounter == 3) session().StopRequested = true;
  });
  engine().RunPlayLoop();
  EXPECT_EQ(questions, 1);
  EXPECT_EQ(session().TickCounter, 4);
  EXPECT_EQ(m_charts.callsTo("AppendValueAsTick").size(), 4u * 6u);
  EXPECT_FALSE(session().IsPlaying);
}

TEST_F(ReplayLoopTest, TheDayEndCloseRunsAtTheLastTicksQuote) {
  PendingOrder order;
  order.Contracts = 2;
  order.Side = "Buy";
  order.OrderNumber = ++m_program.Trades.OrderCounter;
  order.LimitPrice = 999999;
  order.OrderType = "Lmt";
  StorePendingOrder(m_program.Trades, order, "ES");
  session().EodCloseTrades = true;
  engine().RunPlayLoop();
  const ExecutedTrade& close = m_program.Trades.executedTrades.row(2);
  ASSERT_TRUE(close.isLive());
  EXPECT_EQ(close.Side, "Sell");
  EXPECT_EQ(close.Contracts, 2);
  EXPECT_EQ(close.FillPrice, session().CurrentBid);
  EXPECT_EQ(close.FillTime, double{m_program.Market.Minute(10).Date});
  EXPECT_EQ(m_program.Trades.Account.NetPosition, 0);
  EXPECT_EQ(m_replayServices.messages().size(), 1u);
}

// The quote that orders are tested against follows every tick at every speed;
// only the displays wait for a minute's first tick at the speeds of 10, 90 and
// 270 ticks a wait.
TEST_F(ReplayLoopTest, AtEverySpeedTheQuoteFollowsEveryTickAndTheDisplaysTheirOwnTicks) {
  struct Case {
    std::int32_t speedStep;
    int valuations;  // one a display tick, and two as the replay ends
  };
  // Minutes 100/100.5/99.5/100: tick 9 is 99.75 and tick 10 is 100, an uptick.
  for (const Case& c : {Case{1, 40 + 2}, Case{10, 4 + 2}, Case{270, 4 + 2}}) {
    SCOPED_TRACE(c.speedStep);
    std::vector<MinuteRecord> minutes;
    for (std::int32_t n = 1; n <= 4; ++n) minutes.push_back(minuteBar(n, 100, 100.5, 99.5, 100));
    setMinutes(minutes, 1, 4);
    int valuations = 0;
    engine().hooks().UpdateAccountDisplays = [&] { ++valuations; };
    session().IsPlaying = true;
    session().SpeedStep = c.speedStep;
    engine().RunPlayLoop();
    EXPECT_EQ(session().CurrentBid, 99.75);
    EXPECT_EQ(session().CurrentAsk, 100);
    EXPECT_EQ(valuations, c.valuations);
  }
}

// A CL bracket, Buy Lmt 115.25 OCO Sell Lmt 115.50, fills alike at every speed:
// minute 2 reaches 115.53 at its eighth tick only, where the bid is 115.52;
// minute 4 opens at 115.12, under the buy, which the sell has cancelled by then.
TEST_F(ReplayLoopTest, ABracketFillsAlikeAtEverySpeed) {
  InstrumentSpec& instrument = m_program.Instrument;
  instrument.Symbol = "CL";
  instrument.TickNumerator = 1;
  instrument.TickDenominator = 100;
  instrument.TickSize = 0.01;
  const MinuteRecord quiet = minuteBar(1, 115.375f, 115.4375f, 115.3125f, 115.375f);
  std::vector<MinuteRecord> minutes = {
      quiet, minuteBar(2, 115.4375f, 115.53125f, 115.3125f, 115.375f), quiet,
      minuteBar(4, 115.125f, 115.1875f, 115.0625f, 115.125f), quiet};
  for (std::int32_t n = 1; n <= 5; ++n) {
    minutes[static_cast<std::size_t>(n - 1)].Date = minuteBar(n, 0, 0, 0, 0).Date;
  }
  struct Speed {
    const char* name;
    std::int32_t step;
    double delay;
  };
  const Speed speeds[] = {{"1X", 1, 1.0}, {"2X", 1, 0.4}, {"3X", 10, 0.4},
                          {"4X", 90, 0.4}, {"5X", 270, 0.4}};
  for (const Speed& speed : speeds) {
    SCOPED_TRACE(speed.name);
    setMinutes(minutes, 1, 5);
    // A fresh session at each speed.
    ResetSession(m_program, ReplayHooks{});
    m_program.Trades = TradeBook{};
    TradeBook& book = m_program.Trades;
    const auto place = [&](const char* side, double limit, double stop, const char* oco) {
      PendingOrder order;
      order.Contracts = 1;
      order.Side = side;
      order.OrderNumber = ++book.OrderCounter;
      order.LimitPrice = limit;
      order.StopPrice = stop;
      order.OcoMark = oco;
      order.OrderType = "Lmt";
      order.FirstExaminedTick = 1;
      StorePendingOrder(book, order, "CL");
    };
    place("Buy", 115.25, 0, "OCO");
    place("Sell", 115.50, 999999, "");
    session().IsPlaying = true;
    session().SpeedStep = speed.step;
    session().PaceDelaySeconds = speed.delay;

    engine().RunPlayLoop();

    const ExecutedTrade& sell = book.executedTrades.row(2);
    ASSERT_TRUE(sell.isLive());
    EXPECT_EQ(sell.Side, "Sell");
    EXPECT_EQ(std::llround(sell.FillPrice * 100), 11552);
    EXPECT_EQ(sell.FillTime, double{minutes[1].Date});
    EXPECT_FALSE(book.executedTrades.row(1).isLive());
    EXPECT_FALSE(book.pendingOrders.row(1).isLive());
    EXPECT_EQ(book.OrderCounter, 2);
  }
}

// Charts 1 to 3 show the tick the quote stands at: the newest price each was
// given is the quote's last price raised by 51 hundred-millionths (the feed's
// least raise, the draws held at 0), at the replay's minute, and each chart was
// updated after it. Only the log's first `logSize` calls count.
void expectRecordedChartsAtTheQuote(const RecordingCharts& charts, const SessionState& session,
                                    std::size_t logSize, const std::string& when) {
  const std::vector<ChartCall>& log = charts.calls();
  for (int chart = 1; chart <= 3; ++chart) {
    SCOPED_TRACE(when + ", chart " + std::to_string(chart));
    std::optional<std::size_t> lastPrice;
    for (std::size_t i = 0; i < logSize; ++i) {
      if (log[i].chart == chart && log[i].member == "AppendValueAsTick" &&
          log[i].name == "ES.close") {
        lastPrice = i;
      }
    }
    ASSERT_TRUE(lastPrice.has_value());
    EXPECT_DOUBLE_EQ(log[*lastPrice].value,
                     session.CurrentLast + 51.0 / 100000000.0 * session.CurrentLast);
    EXPECT_EQ(log[*lastPrice].date, session.CurrentTickTime);
    bool updated = false;
    for (std::size_t i = *lastPrice + 1; i < logSize; ++i) {
      updated = updated || (log[i].chart == chart && log[i].member == "Update");
    }
    EXPECT_TRUE(updated);
  }
}

// At 5X a chart is updated only on a minute's first tick; wherever the replay
// stops between two of them, charts 1 to 3 show the tick of the quote.
TEST_F(ReplayLoopTest, WhereverTheReplayStopsAtFiveTimesTheChartsShowTheQuotesTick) {
  const auto fresh = [&] {
    m_engine.reset();
    m_charts.clear();
    m_program.Session = SessionState{};
    session().IsPlaying = true;
    session().SpeedStep = 270;
    session().PaceDelaySeconds = 0.4;
    setMinutes(movingMinutes(40), 1, 40);
    m_replayServices.onProcessEvents(nullptr);
  };
  // A rewind to tick 135, the fifth tick of a minute, applied to charts that
  // were cleared for it.
  const auto rewindTo135 = [&] {
    m_charts.clear();
    session().RewindRequested = true;
    engine().ApplyRewind();
    session().FastForwardTarget = 135;
  };

  fresh();
  // Waits fall after ticks 270 and 271: the second is the first tick of a minute.
  pauseAfterTick(271);
  engine().RunPlayLoop();
  ASSERT_TRUE(session().IsPaused);
  ASSERT_EQ(session().ResumeTick, 272);
  expectRecordedChartsAtTheQuote(m_charts, session(), m_charts.calls().size(),
                                 "paused at tick 272");

  m_replayServices.onProcessEvents(nullptr);
  barStep();
  ASSERT_EQ(session().ResumeTick % 10, 1);
  expectRecordedChartsAtTheQuote(m_charts, session(), m_charts.calls().size(),
                                 "at a bar step's end");

  // Paused, a rewind goes to its target at once and pauses there.
  rewindTo135();
  session().PauseAtCatchUpEnd = true;
  continueReplay();
  session().PauseAtCatchUpEnd = false;
  ASSERT_TRUE(session().IsPaused);
  ASSERT_EQ(session().ResumeTick, 136);
  expectRecordedChartsAtTheQuote(m_charts, session(), m_charts.calls().size(),
                                 "paused at the end of a catch-up");

  // Played on, the catch-up's end shows its target until the replay goes on.
  fresh();
  std::optional<std::size_t> caughtUp;
  SessionState atTarget;
  engine().hooks().UpdateAccountDisplays = [&] {
    if (session().TickCounter == 135 && !caughtUp) {
      caughtUp = m_charts.calls().size();
      atTarget = session();
    }
  };
  m_replayServices.onProcessEvents([&](int) {
    if (session().TickCounter == 271 && session().FastForwardTarget == 0) rewindTo135();
  });
  engine().RunPlayLoop();
  ASSERT_TRUE(caughtUp.has_value());
  // Up to the first call of the tick after the target.
  std::size_t next = *caughtUp;
  while (next < m_charts.calls().size() && m_charts.calls()[next].member != "AppendValueAsTick") {
    ++next;
  }
  expectRecordedChartsAtTheQuote(m_charts, atTarget, next, "at the end of a catch-up played on");
}

// A pause asked for in the same wait as a rewind: the replay goes to the
// rewind's target and pauses there, every tick up to it fed once to the
// rebuilt charts, as after a rewind made while paused.
TEST_F(ReplayLoopTest, APauseInTheWaitOfARewindPausesAtTheRewindsTarget) {
  setMinutes(movingMinutes(10), 1, 10);
  const std::vector<ChartCall> reference = uninterruptedAppends();
  bool rewound = false;
  m_replayServices.onProcessEvents([&](int) {
    if (rewound || session().TickCounter != 65) return;
    rewound = true;
    PauseSession(m_program, {});
    m_charts.clear();
    session().RewindRequested = true;
    engine().ApplyRewind();
    session().FastForwardTarget = 30;
  });
  engine().RunPlayLoop();
  ASSERT_TRUE(rewound);
  EXPECT_TRUE(session().IsPaused);
  EXPECT_FALSE(session().RewindRequested);
  EXPECT_EQ(session().ResumeTick, 31);
  // Ticks 1 to 31 once each: six appends a tick.
  const std::vector<ChartCall> fed = m_charts.callsTo("AppendValueAsTick");
  EXPECT_EQ(fed, std::vector<ChartCall>(reference.begin(), reference.begin() + 31 * 6));
}

TEST_F(ReplayLoopTest, BlinkMessageShowsTheHintForAboutASecond) {
  std::vector<std::pair<std::string, bool>> lines;
  engine().hooks().setMessageLine = [&](const std::string& text, bool visible) {
    lines.emplace_back(text, visible);
  };
  session().BlinkText = "hint";
  session().BlinkRequest = true;
  m_replayServices.setClock(86'399'500);  // half a second before midnight
  engine().BlinkMessage();
  m_replayServices.setClock(86'399'900);
  engine().BlinkMessage();
  EXPECT_EQ(lines, (std::vector<std::pair<std::string, bool>>{{"hint", true}}));
  m_replayServices.setClock(86'400'500);
  engine().BlinkMessage();
  EXPECT_FALSE(session().BlinkRequest);
  EXPECT_EQ(lines.back(), (std::pair<std::string, bool>{"", false}));
}

}  // namespace
}  // namespace kesto
