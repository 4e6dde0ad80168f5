// The account the trading tests value: an E-mini-like futures contract (50 per
// point, 12.50 a tick, 5 % margin) on a starting balance of 50,000, with gains
// and losses shown in their own colours; and a fixture for trading windows on
// that account.
#pragma once

#include <QMdiArea>
#include <cstdint>
#include <memory>

#include "simulator/shared/program.h"
#include "simulator/shared/session_state.h"
#include "tests/support/shell_app.h"

namespace kesto::testing {

inline constexpr std::int32_t kGain = BgrColor(192, 255, 192);
inline constexpr std::int32_t kLoss = BgrColor(255, 224, 192);

inline void setFuturesAccount(Program& program) {
  InstrumentSpec& instrument = program.Instrument;
  instrument.UnitName = "contracts";
  instrument.PointValue = Decimal8::whole(50);
  instrument.TickValue = 12.5;
  instrument.MarginFactor = 0.05;
  program.Setup.StartingBalance = 50000;
  program.Session.GainColor = kGain;
  program.Session.LossColor = kLoss;
}

// The contract traded: ES with a tick of 0.25, one contract by default and at
// most 1000, quoted 100 bid and 100.25 ask at minute record 100 of a session of
// 500.
inline void setEsQuote(Program& program) {
  InstrumentSpec& instrument = program.Instrument;
  instrument.Symbol = "ES";
  instrument.MaxContracts = 1000;
  instrument.DefaultQuantity = 1;
  instrument.TickNumerator = 1;
  instrument.TickDenominator = 4;
  instrument.TickSize = 0.25;
  SessionState& session = program.Session;
  session.SessionFirstIndex = 1;
  session.SessionLastIndex = 500;
  session.CurrentMinuteIndex = 100;
  session.CurrentBid = 100;
  session.CurrentAsk = 100.25;
}

// The program shell with the futures account, and an MDI area the test's
// windows load into (closed before the shell).
class FuturesAccountWindowTest : public ShellAppTest {
protected:
  void SetUp() override {
    ShellAppTest::SetUp();
    if (HasFatalFailure()) return;
    m_area = std::make_unique<QMdiArea>();
    setFuturesAccount(program());
  }

  void TearDown() override {
    m_area.reset();
    ShellAppTest::TearDown();
  }

  // Made once the test has its application; its windows go with it.
  std::unique_ptr<QMdiArea> m_area;
};

}  // namespace kesto::testing
