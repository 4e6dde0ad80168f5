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
  instrument.PointValue = 50;
  instrument.TickValue = 12.5;
  instrument.MarginFactor = 0.05;
  program.Setup.StartingBalance = 50000;
  program.Session.GainColor = kGain;
  program.Session.LossColor = kLoss;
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
