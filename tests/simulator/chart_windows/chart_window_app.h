// A fixture for tests of real chart windows on real chart controls, reached
// through a private registry: the program reset to the default setup with bars
// of 3, 5, 15 and 200 minutes and the ES futures instrument, and an MDI area
// the windows load into. Everything is reset again afterwards.
#pragma once

#include <QMdiArea>
#include <memory>

#include "simulator/chart_windows/chart_window.h"
#include "simulator/charts/chart_state.h"
#include "simulator/files/setup_file.h"
#include "simulator/shared/program.h"
#include "tests/support/chart_control_app.h"

namespace kesto::testing {

class ChartWindowAppTest : public ChartControlAppTest {
protected:
  void SetUp() override {
    ChartControlAppTest::SetUp();
    if (HasFatalFailure()) return;
    program() = Program{};
    chartWindows() = ChartWindowsState{};
    Program& prog = program();
    SetDefaultSetup(prog.Setup, (folder() / "Data" / "").string());
    prog.Setup.ChartBarInterval = {3, 5, 15, 200};
    InstrumentSpec& instrument = prog.Instrument;
    instrument.Symbol = "ES";
    instrument.InstrumentCaption = "E-mini S&P 500";
    instrument.Decimals = 2;
    instrument.PriceStep = 0.25;
    instrument.TickNumerator = 1;
    instrument.TickDenominator = 4;
    instrument.HasVolume = true;
    instrument.IsFutures = true;
    m_area = std::make_unique<QMdiArea>();
    m_area->resize(1000, 800);
  }

  void TearDown() override {
    program().ClosingAllowed = true;
    m_area.reset();
    program() = Program{};
    chartWindows() = ChartWindowsState{};
    ChartControlAppTest::TearDown();
  }

  // Chart window `number`, made and loaded into the area.
  ChartWindow& load(int number) {
    auto* window = new ChartWindow(number, m_sandbox.registryFile());
    window->Load(*m_area);
    return *window;
  }

  std::unique_ptr<QMdiArea> m_area;
};

}  // namespace kesto::testing
