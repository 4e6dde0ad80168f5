// What the benchmarks share: a Qt application on the offscreen platform, a chart
// that only counts what the replay sends it, and the chart control library beside the benchmark
// program registered in a registry of its own, so that controls are made by ProgID as the program
// makes them.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/automation/dispatch.h"
#include "simulator/seams/chart_calls.h"
#include "simulator/shared/program.h"

namespace benchsupport {

void ensureApplication();

// Adds SMA 20, EMA 50, WMA 30, the time-series MA 14 and the linear-regression
// forecast 30 over the series `source` to the price panel (panel 0) of `control`,
// then updates it.
void addFiveAverages(platform::automation::Dispatch& control, const std::string& source);

// Ten resting orders (numbers 1 to 10, limits and stops) so far from `price`
// that no market reaches them: every tick examines them all.
void placeTenRestingOrders(kesto::Program& program, double price);

// A fresh temporary folder holding a registry file in which the library beside
// this program is registered; the registry path variable names it. The folder
// goes when this goes.
class ControlRegistry {
public:
  explicit ControlRegistry(const std::string& name);
  ~ControlRegistry();
  ControlRegistry(const ControlRegistry&) = delete;
  ControlRegistry& operator=(const ControlRegistry&) = delete;

  bool ok() const { return m_ok; }
  std::filesystem::path file() const { return m_folder / "registry.txt"; }

private:
  std::filesystem::path m_folder;
  bool m_ok = false;
};

// Counts the calls and keeps the last value, as a chart control's dispatch
// would take them.
class CountingChartCalls final : public kesto::ChartCalls {
public:
  void AppendValueAsTick(const std::string&, double, double value) override { note(value); }
  void AppendValue(const std::string&, double, double value) override { note(value); }
  void Update() override { ++m_calls; }
  void AddSymbolObject(std::int32_t, double value, std::int32_t, std::int32_t, const std::string&,
                       const std::string&) override {
    note(value);
  }
  void RemoveSymbolObject(const std::string&) override { ++m_calls; }
  void SetObjectSelectable(std::int32_t, const std::string&, bool) override { ++m_calls; }
  std::int32_t RecordCount() override { return static_cast<std::int32_t>(m_calls); }
  void ResetZoom() override { ++m_calls; }
  void SetMaxDisplayRecords(std::int32_t) override { ++m_calls; }
  void SetIgnoreSeriesLengthErrors(bool) override { ++m_calls; }
  void SetBarStartTime(double) override { ++m_calls; }
  void ResetYScale(std::int32_t) override { ++m_calls; }

  std::int64_t calls() const { return m_calls; }

private:
  void note(double value) {
    ++m_calls;
    m_last = value;
    benchmark::DoNotOptimize(m_last);
  }

  std::int64_t m_calls = 0;
  double m_last = 0.0;
};

}  // namespace benchsupport
