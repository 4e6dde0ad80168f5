// The program values the chart window tests load their windows with: the default
// setup in `folder`, bar intervals 3, 5, 15 and daily, and the E-mini future with
// volume.
#pragma once

#include <filesystem>

#include "simulator/charts/chart_state.h"
#include "simulator/shared/program.h"
#include "simulator/shell/setup_file.h"

namespace kesto::testing {

inline void SetUpChartWindowProgram(const std::filesystem::path& folder) {
  program() = Program{};
  chartWindows() = ChartWindowsState{};
  Program& prog = program();
  SetDefaultSetup(prog.Setup, (folder / "Data" / "").string());
  prog.Setup.ChartBarInterval = {3, 5, 15, 200};
  prog.Setup.ChartTicksPerDiv = {100, 120, 140, 2000};
  prog.Startup.SessionStartDate = {2012, 5, 14};
  InstrumentSpec& instrument = prog.Instrument;
  instrument.Symbol = "ES";
  instrument.InstrumentCaption = "E-mini S&P 500";
  instrument.Decimals = 2;
  instrument.PriceStep = 0.25;
  instrument.TickNumerator = 1;
  instrument.TickDenominator = 4;
  instrument.HasVolume = true;
  instrument.IsFutures = true;
}

}  // namespace kesto::testing
