// A rewind or fast forward made while the replay stands paused, through the
// control panel's own buttons: the book it puts back is the book at its target,
// and the replay's catch-up to the target changes nothing in it. After a rewind
// no tick of the catch-up tests an order; a fast forward tests them only on the
// ticks after the one where the replay stood. No chart control takes part: the
// charts record what they are sent.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/dates/julian_date.h"
#include "simulator/files/language_table.h"
#include "simulator/files/setup_file.h"
#include "simulator/replay/frm_control_panel.h"
#include "simulator/replay/frm_rewind_ff.h"
#include "simulator/replay/rewind_ff.h"
#include "simulator/shared/app_services.h"
#include "simulator/trading/market_requests.h"
#include "simulator/trading/order_engine.h"
#include "tests/simulator/replay/session_market.h"
#include "tests/support/qt_application.h"
#include "tests/support/recording_chart_calls.h"
#include "tests/support/scripted_app.h"

namespace kesto {
namespace {

// Scripted services whose draws can be held at one value: a draw in [0.2, 0.4)
// gives every move of the price a two-tick spread, one below 0.2 a one-tick
// spread.
class HeldDrawServices : public platform::ScriptedServices {
public:
  void holdDraw(std::optional<double> draw) { m_draw = draw; }
  double random() override { return m_draw ? *m_draw : ScriptedServices::random(); }

private:
  std::optional<double> m_draw;
};

// Minute `n` of the session of Wednesday 14 March 2012, from 9:30.
MinuteRecord marchMinute(int n, float open, float high, float low, float close) {
  MinuteRecord minute;
  minute.Date = platform::ToJulianDate(2012, 3, 14, 9, 30 + n, 0);
  minute.Open = open;
  minute.High = high;
  minute.Low = low;
  minute.Close = close;
  minute.Volume = 10;
  return minute;
}

TicketOrderEntry orderOfTicket(bool buy, TicketOrderType type, const char* contracts,
                               const char* stop, const char* limit) {
  TicketOrderEntry order;
  order.Buy = buy;
  order.Type = type;
  order.NoOfContracts = contracts;
  order.StopValue = stop;
  order.LmtValue = limit;
  return order;
}

class PausedCatchUpTest : public testing::ScriptedAppTest {
protected:
  void SetUp() override {
    ScriptedAppTest::SetUp();
    testing::ensureQtApplication();
    m_draws.setProgramFolder(folder());
    setAppServices(&m_draws);
    useBundledLanguageFile();
    program() = Program{};
    testing::fillSessionMarket(program());
    SetDefaultSetup(program().Setup, folder().string());
    program().Setup.ChartBarInterval = {3, 5, 15, 200};
    program().Instrument.UnitName = "contracts";
    program().Instrument.MaxContracts = 100;
  }

  void TearDown() override {
    m_panel.reset();
    program() = Program{};
    ScriptedAppTest::TearDown();
  }

  // The control panel over a session of `minutes`, played intraday-only (a
  // minute whose high equals its low is played and paced like any other).
  void usePanel(std::vector<MinuteRecord> minutes) {
    MarketData& market = program().Market;
    market.MinuteRecords = std::move(minutes);
    market.MinuteCount = static_cast<std::int32_t>(market.MinuteRecords.size());
    SessionWindows windows;
    windows.LoadHistory = [](const std::string&) {
      program().Session.SessionFirstIndex = 1;
      program().Session.SessionLastIndex = program().Market.MinuteCount;
    };
    windows.Charts = [this] { return m_charts.set(); };
    ReplayHooks hooks;
    hooks.IntradayMode = [] { return true; };
    // The rewind as the program applies it, to charts that need no rebuilding;
    // a target given as a tick count replaces the one of the dialog's time.
    hooks.ApplyRewFF = [this] {
      RewindCharts charts;
      charts.loadHistory = [](const std::string&, const std::function<void(int)>&) {};
      ApplyRewFF(program(), m_draws, charts);
      if (m_targetTick) program().Session.FastForwardTarget = *m_targetTick;
    };
    m_panel = std::make_unique<frm_control_panel>(program(), m_draws, windows, hooks);
    m_panel->InitControlPanelDates();
  }

  QPushButton* button(const char* name) const { return m_panel->findChild<QPushButton*>(name); }
  SessionState& session() { return program().Session; }
  TradeBook& book() { return program().Trades; }

  // Play on a panel paused beforehand: the session stands at its first tick.
  void playPaused() {
    button("CommandPause")->click();
    button("CommandPlay")->click();
    ASSERT_TRUE(session().IsPaused);
    ASSERT_EQ(session().ResumeTick, 1);
  }

  // Continue, and Pause in the wait after tick `tick` - 1: the replay stands at
  // tick `tick`, which it has not played.
  void continueToPauseAt(std::int32_t tick) {
    m_draws.onProcessEvents([this, tick](int) {
      if (!session().IsPaused && session().TickCounter == tick - 1) {
        button("CommandPause")->click();
      }
    });
    button("CommandCont")->click();
    m_draws.onProcessEvents({});
    ASSERT_TRUE(session().IsPaused);
    ASSERT_EQ(session().ResumeTick, tick);
  }

  // RW/FF while paused to tick `target` itself: the dialog's OK puts the book
  // back to it, and the session goes there at once and pauses.
  void rewindPausedToTick(std::int32_t target) {
    m_targetTick = target;
    m_panel->Engine().hooks().rewindDialog = [this, target] {
      RewindTradeBook(program(), m_panel->Engine().orders(), target);
      session().RewindRequested = true;
      return true;
    };
    button("CommandRewFF")->click();
    ASSERT_TRUE(session().IsPaused);
    ASSERT_FALSE(session().RewindRequested);
    ASSERT_EQ(session().ResumeTick, target + 1);
  }

  std::int32_t fillMarkers() const {
    return static_cast<std::int32_t>(m_charts.callsTo("AddSymbolObject").size());
  }

  HeldDrawServices m_draws;
  testing::RecordingCharts m_charts;
  std::unique_ptr<frm_control_panel> m_panel;
  std::optional<std::int32_t> m_targetTick;
};

// ---------------------------------------------------------------------------
// The day's reproducers.

// ES from 1375.00 down to 1370.25 in eight minutes, ten minutes in all, every
// high at its minute's open. A sell stop-limit 3, stop 1374.25, limit 1375.00,
// placed on the opening quote (bid 1375.00) is triggered at tick 3, where the
// price falls to 1374.25, and can never fill: after tick 1 no price is 1375.00
// but the high of tick 8, reached from below (the bid a tick or two under it).
class StopLimitCatchUpTest : public PausedCatchUpTest {
protected:
  void SetUp() override {
    PausedCatchUpTest::SetUp();
    const float opens[] = {1375.00f, 1374.50f, 1373.75f, 1373.25f, 1372.50f,
                           1372.00f, 1371.25f, 1370.75f, 1370.25f, 1370.25f};
    std::vector<MinuteRecord> minutes;
    for (int n = 0; n < 10; ++n) {
      const float open = opens[n];
      const float close = n < 7 ? opens[n + 1] : 1370.25f;
      minutes.push_back(marchMinute(n, open, open, close - 0.25f, close));
    }
    usePanel(std::move(minutes));
    playPaused();
    ASSERT_EQ(session().CurrentBid, 1375.00);
    OrderTicketEntry ticket;
    ticket.Order1 = orderOfTicket(false, TicketOrderType::StopLimit, "3", "1374.25", "1375.00");
    ASSERT_TRUE(SubmitOrderTicket(program(), ticket));
  }

  void expectTriggeredAndUnfilled(const char* when) {
    SCOPED_TRACE(when);
    const PendingOrder& order = book().pendingOrders.row(1);
    EXPECT_TRUE(order.isLive());
    EXPECT_TRUE(order.Triggered);
    EXPECT_FALSE(book().executedTrades.row(1).isLive());
    EXPECT_EQ(book().OrderCounter, 1);
    EXPECT_EQ(LiveNetPosition(book()), 0);
    EXPECT_EQ(book().ExecutedListText, "");
    EXPECT_EQ(fillMarkers(), 0);
  }
};

TEST_F(StopLimitCatchUpTest, RewoundWhilePausedFrom69To54TheTriggeredOrderStaysUnfilled) {
  continueToPauseAt(69);
  expectTriggeredAndUnfilled("paused at tick 69");
  rewindPausedToTick(54);
  expectTriggeredAndUnfilled("after the catch-up to tick 54");
  // Played on to the day's end, it never fills.
  button("CommandCont")->click();
  ASSERT_FALSE(session().IsPlaying);
  EXPECT_FALSE(book().executedTrades.row(1).isLive());
  EXPECT_EQ(LiveNetPosition(book()), 0);
}

TEST_F(StopLimitCatchUpTest, FastForwardedWhilePausedFrom40To60TheTriggeredOrderStaysUnfilled) {
  continueToPauseAt(40);
  expectTriggeredAndUnfilled("paused at tick 40");
  rewindPausedToTick(60);
  expectTriggeredAndUnfilled("after the catch-up to tick 60");
}

// An MIT Buy 1 @ 99.90 on a market of 0.05 ticks that stands at 100.00 but for
// minute 3, whose eighth tick (tick 38) falls to its low of 99.85: the ask is
// 99.90 with a one-tick spread, 99.95 with a two-tick one. Played with two-tick
// spreads the order does not fill; rewound from tick 80 to tick 51 while the
// spreads are one tick, the catch-up's quote at tick 38 must not fill it either.
TEST_F(PausedCatchUpTest, AnMitOrderLiveAtItsTargetIsNotFilledOnARedrawnQuote) {
  InstrumentSpec& instrument = program().Instrument;
  instrument.TickNumerator = 1;
  instrument.TickDenominator = 20;
  instrument.TickSize = 0.05;
  // A hundredth above the grid, so that every tick lands on the step below.
  std::vector<MinuteRecord> minutes;
  for (int n = 0; n < 10; ++n) {
    minutes.push_back(n == 3 ? marchMinute(n, 100.01f, 100.36f, 99.86f, 100.11f)
                             : marchMinute(n, 100.01f, 100.01f, 100.01f, 100.01f));
  }
  usePanel(std::move(minutes));
  m_draws.holdDraw(0.3);
  playPaused();
  OrderTicketEntry ticket;
  ticket.Order1 = orderOfTicket(true, TicketOrderType::MarketIfTouched, "1", "0", "99.90");
  ASSERT_TRUE(SubmitOrderTicket(program(), ticket));

  continueToPauseAt(80);
  ASSERT_TRUE(book().pendingOrders.row(1).isLive());
  ASSERT_FALSE(book().executedTrades.row(1).isLive());

  m_draws.holdDraw(0.0);
  rewindPausedToTick(51);
  EXPECT_TRUE(book().pendingOrders.row(1).isLive());
  EXPECT_FALSE(book().executedTrades.row(1).isLive());
  EXPECT_EQ(LiveNetPosition(book()), 0);
  EXPECT_EQ(fillMarkers(), 0);
  EXPECT_EQ(book().OrderCounter, 1);
}

// ---------------------------------------------------------------------------
// Random trading scripts with paused rewinds and fast forwards, checked against
// a model of the book built only from what the trader did and when.
//
// The market: 80 minutes from 9:30, their prices within half a point of 100 up
// to 9:49 and of 95 from 9:50 (tick 201) on, so every bid and ask lies within
// two ticks of that: bids of 99.00 or more and asks of 99.50 or more up to tick
// 200, bids of 95.50 or less and asks of 96.00 or less from tick 201 on. The
// orders the trader places, each behaving the same whatever the spreads:
enum class ScriptOrder {
  FarLimit,       // buy limit 50: never fills
  FarStop,        // buy stop 200: never triggers
  DipLimit,       // buy limit 96: fills on its first tick from tick 201 on
  TrapStopLimit,  // sell stop 97 limit 99: triggered on its first tick from
                  // 201 on, never fills; placed only before tick 201
  QuickLimit,     // sell limit 99: fills on its first tick when that is before
                  // tick 201, never from tick 201 on
};

std::vector<MinuteRecord> twoLevelMinutes() {
  std::vector<MinuteRecord> minutes;
  for (int n = 0; n < 80; ++n) {
    const float base = n < 20 ? 100.0f : 95.0f;
    const float close = n % 2 == 0 ? base + 0.25f : base - 0.25f;
    minutes.push_back(marchMinute(n, base, base + 0.5f, base - 0.5f, close));
  }
  return minutes;
}

constexpr std::int32_t kLowerLevelTick = 201;

class ScriptBookModel {
public:
  struct OrderState {
    bool live = false;
    bool filled = false;
    bool triggered = false;
  };

  // An order placed on tick `placed` (in the wait after it, or while the replay
  // stood paused there), examined first on tick `first`.
  void place(std::int32_t placed, std::int32_t first, ScriptOrder kind) {
    m_orders.push_back({placed, first, kind});
  }
  void cancel(std::int32_t tick, std::int32_t number) { m_cancels.push_back({tick, number}); }
  // A rewind to `target` forgets what the trader did after it.
  void rewind(std::int32_t target) {
    std::erase_if(m_orders, [&](const Placed& o) { return o.placed > target; });
    std::erase_if(m_cancels, [&](const Cancel& c) { return c.tick > target; });
  }

  // The orders placed by the end of tick `tick`, numbered in the order placed.
  std::int32_t placedBy(std::int32_t tick) const {
    return static_cast<std::int32_t>(std::count_if(
        m_orders.begin(), m_orders.end(), [&](const Placed& o) { return o.placed <= tick; }));
  }

  OrderState at(std::int32_t number, std::int32_t tick) const {
    const Placed& order = m_orders.at(static_cast<std::size_t>(number - 1));
    std::optional<std::int32_t> cancelled;
    for (const Cancel& c : m_cancels) {
      if (c.number == number) cancelled = c.tick;
    }
    std::optional<std::int32_t> fill;
    std::optional<std::int32_t> trigger = order.first;
    switch (order.kind) {
      case ScriptOrder::FarLimit: break;
      case ScriptOrder::FarStop: trigger.reset(); break;
      case ScriptOrder::DipLimit: fill = std::max(order.first, kLowerLevelTick); break;
      case ScriptOrder::TrapStopLimit: trigger = std::max(order.first, kLowerLevelTick); break;
      case ScriptOrder::QuickLimit:
        if (order.first < kLowerLevelTick) fill = order.first;
        break;
    }
    OrderState state;
    state.filled = fill && *fill <= tick && !(cancelled && *cancelled < *fill);
    state.live = !state.filled && !(cancelled && *cancelled <= tick);
    state.triggered = state.live && trigger && *trigger <= tick;
    return state;
  }

private:
  struct Placed {
    std::int32_t placed;
    std::int32_t first;
    ScriptOrder kind;
  };
  struct Cancel {
    std::int32_t tick;
    std::int32_t number;
  };
  std::vector<Placed> m_orders;
  std::vector<Cancel> m_cancels;
};

class RandomCatchUpScriptTest : public PausedCatchUpTest,
                                public ::testing::WithParamInterface<std::uint32_t> {
protected:
  // The ticket of one scripted order.
  static OrderTicketEntry scriptTicket(ScriptOrder kind) {
    OrderTicketEntry ticket;
    switch (kind) {
      case ScriptOrder::FarLimit:
        ticket.Order1 = orderOfTicket(true, TicketOrderType::Limit, "1", "0", "50");
        break;
      case ScriptOrder::FarStop:
        ticket.Order1 = orderOfTicket(true, TicketOrderType::Stop, "1", "200", "0");
        break;
      case ScriptOrder::DipLimit:
        ticket.Order1 = orderOfTicket(true, TicketOrderType::Limit, "2", "0", "96");
        break;
      case ScriptOrder::TrapStopLimit:
        ticket.Order1 = orderOfTicket(false, TicketOrderType::StopLimit, "3", "97", "99");
        break;
      case ScriptOrder::QuickLimit:
        ticket.Order1 = orderOfTicket(false, TicketOrderType::Limit, "1", "0", "99");
        break;
    }
    return ticket;
  }

  // Places an order of a kind drawn from `draw` on tick `tick`, examined first
  // on `first`; a stop-limit sell only where its stop lies under the bid.
  void placeDrawn(std::mt19937& draw, std::int32_t tick, std::int32_t first,
                  const std::string& when) {
    auto kind = static_cast<ScriptOrder>(std::uniform_int_distribution<int>(0, 4)(draw));
    if (kind == ScriptOrder::TrapStopLimit && tick >= kLowerLevelTick) kind = ScriptOrder::FarStop;
    ASSERT_TRUE(SubmitOrderTicket(program(), scriptTicket(kind))) << when;
    m_model.place(tick, first, kind);
  }

  void expectBookAsModel(std::int32_t tick, const std::string& when) {
    const std::int32_t placed = m_model.placedBy(tick);
    ASSERT_EQ(book().OrderCounter, placed) << when;
    for (std::int32_t n = 1; n <= placed + 2; ++n) {
      const std::string order = when + ", order " + std::to_string(n);
      const PendingOrder& pending = book().pendingOrders.row(n);
      const bool filled = book().executedTrades.row(n).isLive();
      if (n > placed) {
        EXPECT_FALSE(pending.isLive()) << order;
        EXPECT_FALSE(filled) << order;
        continue;
      }
      const ScriptBookModel::OrderState state = m_model.at(n, tick);
      EXPECT_EQ(pending.isLive(), state.live) << order;
      EXPECT_EQ(filled, state.filled) << order;
      if (state.live) {
        EXPECT_EQ(pending.Triggered, state.triggered) << order;
      }
    }
  }

  // RW/FF while paused to minute `minute` of the session through the dialog.
  void rewindPausedToMinute(int minute) {
    const int minuteOfDay = 9 * 60 + 30 + minute;
    const std::string hour = std::to_string(minuteOfDay / 60);
    const std::string minuteText = std::to_string(minuteOfDay % 60);
    m_draws.onModalDialog([hour, minuteText](platform::ModalDialog& shown) {
      if (auto* dialog = dynamic_cast<frm_ContinuousTrading_RewFF*>(&shown)) {
        dialog->HourList()->setEditText(QString::fromStdString(hour));
        dialog->MinuteList()->setEditText(QString::fromStdString(minuteText));
      }
    });
    m_draws.scriptNextDialog({{}, {"CommandOK"}, platform::kAnswerOk});
    button("CommandRewFF")->click();
    m_draws.onModalDialog({});
  }

  ScriptBookModel m_model;
};

TEST_P(RandomCatchUpScriptTest, EveryPausedRewindOrFastForwardLeavesTheBookAsTheTraderLeftIt) {
  usePanel(twoLevelMinutes());
  std::mt19937 draw(GetParam());
  m_draws.seedRandom(GetParam());
  const auto upTo = [&](int last) { return std::uniform_int_distribution<int>(0, last)(draw); };
  constexpr int kLastTradingMinute = 74;

  // The trader acts in the wait after the first tick of minute `next`.
  int next = 1 + upTo(3);
  int rewindsLeft = 2 + upTo(2);
  bool pauseToRewind = false;
  bool finished = false;
  std::int32_t rewinds = 0;
  std::int32_t forwards = 0;
  m_draws.onProcessEvents([&](int) {
    const SessionState& s = session();
    if (s.IsPaused || RewindUnderway(s) || s.TickCounter <= s.FastForwardTarget ||
        s.TickCounter != 10 * next + 1) {
      return;
    }
    const std::int32_t tick = s.TickCounter;
    const std::string when = "tick " + std::to_string(tick);
    if (next > kLastTradingMinute && rewindsLeft == 0) {
      finished = true;
      button("CommandPause")->click();
      return;
    }
    const int action = upTo(9);
    if (rewindsLeft > 0 && (action < 3 || next > kLastTradingMinute)) {
      pauseToRewind = true;
      button("CommandPause")->click();
      return;
    }
    next += 1 + upTo(4);
    std::vector<std::int32_t> live;
    for (std::int32_t n = 1; n <= m_model.placedBy(tick); ++n) {
      if (m_model.at(n, tick).live) live.push_back(n);
    }
    if (action < 5 && !live.empty()) {
      const std::int32_t number =
          live[static_cast<std::size_t>(upTo(static_cast<int>(live.size()) - 1))];
      m_panel->Engine().orders().CancelOrderWithPartner(number);
      m_model.cancel(tick, number);
      return;
    }
    placeDrawn(draw, tick, tick + 1, when);
  });

  button("CommandPlay")->click();
  while (!finished) {
    ASSERT_TRUE(session().IsPaused);
    ASSERT_TRUE(pauseToRewind);
    pauseToRewind = false;
    const std::int32_t stood = session().ResumeTick;
    const std::string at = "paused at tick " + std::to_string(stood);
    expectBookAsModel(stood - 1, at);
    if (upTo(1) == 1) placeDrawn(draw, stood, stood, at + ", placed while paused");

    // Back to a minute at or before the one it stands in, or forward to a later
    // one; each script does both.
    const int stoodMinute = (stood - 2) / 10;
    bool back = upTo(1) == 0;
    if (rewindsLeft == 1 && rewinds == 0) back = true;
    if (rewindsLeft == 1 && forwards == 0) back = false;
    if (stoodMinute >= kLastTradingMinute) back = true;
    const int target =
        back ? upTo(stoodMinute) : stoodMinute + 1 + upTo(kLastTradingMinute - stoodMinute - 1);
    const std::int32_t targetTick = 10 * target;
    ASSERT_EQ(targetTick < stood - 1, back);
    (back ? rewinds : forwards) += 1;
    m_model.rewind(targetTick);
    next = target + 1 + upTo(3);
    --rewindsLeft;
    rewindPausedToMinute(target);
    const std::string caught =
        at + ", RW/FF to tick " + std::to_string(targetTick) + ", after the catch-up";
    ASSERT_TRUE(session().IsPaused) << caught;
    ASSERT_EQ(session().ResumeTick, targetTick + 1) << caught;
    expectBookAsModel(targetTick, caught);
    if (upTo(1) == 1) placeDrawn(draw, targetTick + 1, targetTick + 1, caught + ", placed");
    button("CommandCont")->click();
  }
  m_draws.onProcessEvents({});
  ASSERT_TRUE(session().IsPaused);
  expectBookAsModel(session().ResumeTick - 1, "at the script's end");
  EXPECT_GE(rewinds, 1);
  EXPECT_GE(forwards, 1);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomCatchUpScriptTest, ::testing::Range(1u, 41u));

}  // namespace
}  // namespace kesto
