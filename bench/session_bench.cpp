// What a session start and a chart window's template cost with real chart
// controls behind dispatch.
//
// LoadHistory: the four chart windows filled with the market as it stood before
// the session's first minute, on the ES sample market (generated as the bundled
// file is and read back with the program's reader), the default setup (bars of
// 3, 5 and 15 minutes, a daily chart 4, inactive periods hidden) and no progress
// window. Once into real controls and once into counting stand-ins, so that the
// history building's own share shows beside the controls'.
//
// RewindAFullDayToItsLastMinute: from the end of a full 24-hour day replayed
// into the four real chart controls, with ten resting orders and a drawing of
// each kind on charts 1 to 3, a rewind to the day's last minute: the book
// rewound, the templates saved, the charts cleared, the history rebuilt and the
// drawings loaded back, and the day fast-forwarded (about 14,390 ticks) up to
// its last minute, which then plays without waits.
//
// GeneralTemplateSaveAndLoad: a chart with a price series, a volume panel and
// three indicators saved as a general template, and the file loaded into a fresh
// chart control followed by the update that calculates the indicators again, the
// members looked up by name as a host does.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <QWidget>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "bench/bench_support.h"
#include "chartcontrol/typelib/plotvane_typelib.h"
#include "platform/automation/dispatch.h"
#include "platform/widgets/control_container.h"
#include "simulator/chart_windows/chart_window.h"
#include "simulator/charts/chart_appearance.h"
#include "simulator/charts/chart_control.h"
#include "simulator/charts/dispatch_chart_calls.h"
#include "simulator/files/market_data_file.h"
#include "simulator/files/setup_file.h"
#include "simulator/replay/replay_loop.h"
#include "simulator/replay/rewind_ff.h"
#include "simulator/replay/session_chart_loading.h"
#include "simulator/shared/app_services.h"
#include "simulator/trading/order_book.h"
#include "simulator/trading/session_hours.h"
#include "tools/marketgen/market_generator.h"
#include "tools/marketgen/tv1_writer.h"

namespace {

using namespace kesto;
using benchsupport::CountingChartCalls;
namespace automation = platform::automation;
namespace dispid = plotvane::typelib::dispid;
namespace typelib = plotvane::typelib;

// A scratch folder of this run, removed at its end.
class ScratchFolder {
public:
  explicit ScratchFolder(const std::string& name)
      : m_path(std::filesystem::temp_directory_path() /
               ("tarvento-" + name + "-" + std::to_string(::getpid()) + "-" +
                std::to_string(std::random_device{}()))) {
    std::filesystem::create_directories(m_path);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return m_path; }

private:
  std::filesystem::path m_path;
};

// The ES sample market: 300 weekdays to Friday 9 March 2012 and the minutes of
// 2012, from the same generator and seed as the bundled ES-Jun-2012.tv1, written
// to a file and read back as the program opens it.
const MarketData& sampleMarket() {
  static const MarketData market = [] {
    const ScratchFolder folder("session-bench-market");
    const std::filesystem::path file = folder.path() / "ES-Jun-2012.tv1";
    const auto generated =
        marketgen::GenerateMarket(*marketgen::ProfileForSymbol("ES"), {{2012, 3, 9}, 300, 11});
    marketgen::WriteTv1File(file, generated.days, generated.minutes);
    MarketData data;
    DataFileReader reader;
    reader.OpenDataFile(file);
    reader.ReadDataFileHeader(data);
    reader.ReadDayRecords(data);
    reader.ReadMinuteRecords(data);
    return data;
  }();
  return market;
}

// The program as a session on the sample market starts with the default setup.
Program sessionProgram(platform::CalendarDate startDate) {
  Program program;
  SetDefaultSetup(program.Setup, "");
  InstrumentSpec& instrument = program.Instrument;
  instrument.Symbol = "ES";
  instrument.HasVolume = true;
  instrument.TickNumerator = 25;
  instrument.TickDenominator = 100;
  instrument.TickSize = 0.25;
  instrument.Decimals = 2;
  instrument.PriceStep = 0.01;
  instrument.IsFutures = true;
  program.Market = sampleMarket();
  program.Hours.IntradayMode = program.Setup.IntradayOnly;
  program.Hours.HideInactiveMode = program.Setup.HideInactivePeriods == 1 ? -1 : 0;
  RoundSessionEnd(program.Setup, program.Hours);
  ComputeSessionWindow(program.Setup, program.Hours);
  program.Startup.SessionStartDate = startDate;
  return program;
}

// The services without a world behind them: a fixed random sequence, a clock
// that never moves, no input, no message ever shown.
class QuietServices final : public platform::Services {
public:
  int messageBox(const std::string&, int, const std::string&) override {
    ++m_messages;
    return platform::kAnswerOk;
  }
  [[noreturn]] void endProgram(int exitCode) override { throw platform::ProgramEnded(exitCode); }
  std::filesystem::path programFolder() const override { return m_folder; }
  std::int64_t monotonicMs() override { return 0; }
  void sleepMs(int) override {}
  void processEvents() override {}
  double random() override { return platform::nextRandom(m_state); }

  int messages() const { return m_messages; }
  // The program folder, where the texts are read from; none by default.
  void setProgramFolder(std::filesystem::path folder) { m_folder = std::move(folder); }

private:
  std::uint32_t m_state = 0x50000;
  int m_messages = 0;
  std::filesystem::path m_folder;
};

// Chart controls as the chart windows hold them: made by ProgID through a
// registry of their own, each in a hidden 800 x 600 host area, and set up as a
// chart window loads its control.
class ControlHost {
public:
  explicit ControlHost(const std::string& name) : m_registry(name) {
    benchsupport::ensureApplication();
    m_host = std::make_unique<QWidget>();
    m_host->resize(800, 600);
  }
  ~ControlHost() {
    m_containers.clear();
    m_host.reset();
  }
  ControlHost(const ControlHost&) = delete;
  ControlHost& operator=(const ControlHost&) = delete;

  // A new control set up as chart `number` of the program's session; null when
  // it cannot be made or set up.
  automation::ControlContainer* add(int number, const Program& program, std::int32_t barInterval) {
    if (!m_registry.ok()) return nullptr;
    auto container = std::make_unique<automation::ControlContainer>(m_host.get());
    container->area()->resize(800, 600);
    if (automation::failed(container->create(typelib::kProgId, m_registry.file()))) return nullptr;
    ChartControl chart(container->dispatch());
    ChartLoadValues values = ChartLoadValuesOf(number, program.Setup, program.Instrument,
                                               program.Startup.SessionStartDate);
    values.BarInterval = barInterval;
    try {
      int step = 0;
      SetUpChartControl(
          chart, values, program.Setup, kNoPriceStyleChecked,
          [&chart] { ArrangePanels(chart, 600.0); }, step);
    } catch (const automation::AutomationError&) {
      return nullptr;
    }
    m_containers.push_back(std::move(container));
    return m_containers.back().get();
  }

  // Closes and drops the control, as a chart window unloads.
  void remove(automation::ControlContainer* container) {
    std::erase_if(m_containers, [container](const auto& held) { return held.get() == container; });
  }

private:
  benchsupport::ControlRegistry m_registry;
  std::unique_ptr<QWidget> m_host;
  std::vector<std::unique_ptr<automation::ControlContainer>> m_containers;
};

// A member called by identifier; false when the call failed.
bool invoke(automation::Dispatch& control, automation::DispId id, automation::InvokeKind kind,
            std::vector<automation::Variant> args, automation::Variant* result = nullptr) {
  return automation::succeeded(control.invoke(id, kind, args, result, nullptr));
}

std::int32_t recordCount(automation::Dispatch& control) {
  automation::Variant count;
  if (!invoke(control, dispid::RecordCount, automation::kInvokePropertyGet, {}, &count)) return -1;
  return count.longValue();
}

// ---------------------------------------------------------------------------
// History loading

constexpr platform::CalendarDate kStartDate{2012, 3, 9};

// The four chart windows' controls of a session on the sample market.
class SessionCharts {
public:
  explicit SessionCharts(Program& program) : m_host("session-bench-history") {
    for (int number = 1; number <= ChartSet::kCount; ++number) {
      automation::ControlContainer* container = m_host.add(
          number, program, program.Setup.ChartBarInterval[static_cast<std::size_t>(number - 1)]);
      if (container == nullptr) return;
      m_controls.push_back(&container->dispatch());
      m_calls.push_back(std::make_unique<DispatchChartCalls>(container->dispatch()));
    }
  }

  bool loaded() const { return m_calls.size() == ChartSet::kCount; }
  ChartSet set() const {
    return ChartSet(m_calls[0].get(), m_calls[1].get(), m_calls[2].get(), m_calls[3].get());
  }
  DispatchChartCalls& chart(int number) {
    return *m_calls.at(static_cast<std::size_t>(number - 1));
  }
  automation::Dispatch& control(int number) {
    return *m_controls.at(static_cast<std::size_t>(number - 1));
  }

  // What the session start does before the history: every series emptied, the
  // drawings gone, the date labels of a real-time chart.
  bool clear() {
    for (automation::Dispatch* control : m_controls) {
      if (!invoke(*control, dispid::ClearAllSeries, automation::kInvokeMethod, {}) ||
          !invoke(*control, dispid::ClearDrawings, automation::kInvokeMethod, {}) ||
          !invoke(*control, dispid::RealTimeXLabels, automation::kInvokePropertyPut,
                  {automation::Variant::boolean(true)})) {
        return false;
      }
    }
    return true;
  }

  std::int64_t failures() const {
    std::int64_t total = 0;
    for (const auto& calls : m_calls) total += calls->failureCount();
    return total;
  }

private:
  ControlHost m_host;
  std::vector<automation::Dispatch*> m_controls;
  std::vector<std::unique_ptr<DispatchChartCalls>> m_calls;
};

HistoryCharts historyCharts(const ChartSet& charts) {
  HistoryCharts history;
  history.charts = charts;
  history.openProgressWindow = [] { return std::make_unique<NoProgressReport>(); };
  return history;
}

// The replay's range that chart 1 fixes: the start day's session.
bool sessionFound(const Program& program) {
  const SessionState& session = program.Session;
  return session.SessionFirstIndex > 0 && session.SessionLastIndex > session.SessionFirstIndex;
}

void LoadHistoryIntoChartControls(benchmark::State& state) {
  Program program = sessionProgram(kStartDate);
  SessionCharts charts(program);
  if (!charts.loaded()) {
    state.SkipWithError("the chart controls could not be made");
    return;
  }
  QuietServices services;
  const HistoryCharts history = historyCharts(charts.set());

  for (auto _ : state) {
    state.PauseTiming();
    const bool cleared = charts.clear();
    state.ResumeTiming();
    if (!cleared) {
      state.SkipWithError("the chart series could not be cleared");
      break;
    }
    LoadHistory(program, services, history, "Loading");
  }
  if (!sessionFound(program)) state.SkipWithError("chart 1 found no session");
  if (services.messages() != 0) state.SkipWithError("the loading reported an error");
  if (charts.failures() != 0) state.SkipWithError("chart calls failed");
  for (int number = 1; number <= ChartSet::kCount; ++number) {
    const std::int32_t records = charts.chart(number).RecordCount();
    state.counters["chart " + std::to_string(number) + " records"] = records;
    if (records <= 0) state.SkipWithError("a chart shows nothing");
  }
}
BENCHMARK(LoadHistoryIntoChartControls)->Unit(benchmark::kMillisecond);

// The same loading into stand-ins: the history building without the controls.
void LoadHistoryIntoCountingCharts(benchmark::State& state) {
  Program program = sessionProgram(kStartDate);
  std::array<CountingChartCalls, ChartSet::kCount> charts;
  QuietServices services;
  const HistoryCharts history =
      historyCharts(ChartSet(&charts[0], &charts[1], &charts[2], &charts[3]));

  for (auto _ : state) LoadHistory(program, services, history, "Loading");
  if (!sessionFound(program)) state.SkipWithError("chart 1 found no session");
  std::int64_t calls = 0;
  for (const CountingChartCalls& chart : charts) calls += chart.calls();
  state.counters["chart calls"] =
      benchmark::Counter(static_cast<double>(calls), benchmark::Counter::kAvgIterations);
}
BENCHMARK(LoadHistoryIntoCountingCharts)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------------------
// General templates

// The members a chart window calls by name for its templates, looked up once.
struct TemplateMembers {
  explicit TemplateMembers(automation::Dispatch& control) {
    ok = lookUp(control, "SaveGeneralTemplate", save) &&
         lookUp(control, "LoadGeneralTemplate", load) && lookUp(control, "Update", update) &&
         lookUp(control, "SeriesCount", seriesCount);
  }
  static bool lookUp(automation::Dispatch& control, std::string_view name, automation::DispId& id) {
    return automation::succeeded(control.idOfName(name, &id));
  }

  bool ok = false;
  automation::DispId save = 0;
  automation::DispId load = 0;
  automation::DispId update = 0;
  automation::DispId seriesCount = 0;
};

// A chart control showing `records` one-minute bars of the sample market's
// traded minutes (flat placeholders left out) with their volume.
automation::ControlContainer* priceChart(ControlHost& host, const Program& program,
                                         std::int32_t records) {
  automation::ControlContainer* container = host.add(1, program, 1);
  if (container == nullptr) return nullptr;
  automation::Dispatch& control = container->dispatch();
  const std::string& symbol = program.Instrument.Symbol;
  std::int32_t appended = 0;
  for (const MinuteRecord& minute : program.Market.MinuteRecords) {
    if (appended == records) break;
    if (isFlatMinute(minute)) continue;
    const std::array<std::pair<const char*, double>, 5> fields{{{".open", minute.Open},
                                                                {".high", minute.High},
                                                                {".low", minute.Low},
                                                                {".close", minute.Close},
                                                                {".volume", minute.Volume}}};
    for (const auto& [field, value] : fields) {
      if (!invoke(control, dispid::AppendValue, automation::kInvokeMethod,
                  {automation::Variant(symbol + field), automation::Variant(minute.Date),
                   automation::Variant(value)})) {
        return nullptr;
      }
    }
    ++appended;
  }
  if (!invoke(control, dispid::Update, automation::kInvokeMethod, {})) return nullptr;
  return recordCount(control) == records ? container : nullptr;
}

// A simple and an exponential moving average over the close in the price panel
// and the linear regression's r-squared in a panel of its own.
bool addIndicators(automation::Dispatch& control, const std::string& symbol) {
  automation::Variant ownPanel;
  if (!invoke(control, dispid::AddChartPanel, automation::kInvokeMethod, {}, &ownPanel)) {
    return false;
  }
  struct Indicator {
    std::int32_t code;
    const char* key;
    std::int16_t periods;
    std::int32_t panel;
  };
  const std::array<Indicator, 3> indicators{{
      {typelib::indSimpleMovingAverage, "SMA20", 20, 0},
      {typelib::indExponentialMovingAverage, "EMA50", 50, 0},
      {typelib::indLinearRegressionRSquared, "RSQ30", 30, ownPanel.longValue()},
  }};
  for (const Indicator& indicator : indicators) {
    const automation::Variant key{std::string(indicator.key)};
    if (!invoke(control, dispid::AddIndicatorSeries, automation::kInvokeMethod,
                {automation::Variant(indicator.code), key, automation::Variant(indicator.panel),
                 automation::Variant::boolean(false)}) ||
        !invoke(
            control, dispid::IndPropStr, automation::kInvokePropertyPut,
            {key, automation::Variant(std::int16_t{1}), automation::Variant(symbol + ".close")}) ||
        !invoke(
            control, dispid::IndPropInt, automation::kInvokePropertyPut,
            {key, automation::Variant(std::int16_t{2}), automation::Variant(indicator.periods)})) {
      return false;
    }
  }
  return invoke(control, dispid::Update, automation::kInvokeMethod, {});
}

std::int32_t seriesCount(automation::Dispatch& control, const TemplateMembers& members) {
  automation::Variant count;
  if (!invoke(control, members.seriesCount, automation::kInvokePropertyGet, {}, &count)) return -1;
  return count.longValue();
}

double millisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

// Saves the chart's template and loads it into a fresh chart of the same
// records, then updates that chart. The fresh chart is made outside the timing.
void GeneralTemplateSaveAndLoad(benchmark::State& state) {
  const auto records = static_cast<std::int32_t>(state.range(0));
  const Program program = sessionProgram(kStartDate);
  ControlHost host("session-bench-template");
  automation::ControlContainer* source = priceChart(host, program, records);
  if (source == nullptr || !addIndicators(source->dispatch(), program.Instrument.Symbol)) {
    state.SkipWithError("the chart could not be built");
    return;
  }
  const TemplateMembers members(source->dispatch());
  if (!members.ok) {
    state.SkipWithError("a template member has no identifier");
    return;
  }
  const std::int32_t expectedSeries = seriesCount(source->dispatch(), members);
  const ScratchFolder folder("session-bench-templates");
  const std::string file = (folder.path() / "ES-chart1.tpl").string();
  const std::array<automation::Variant, 1> fileArg{automation::Variant(file)};

  double saveMs = 0.0;
  double loadMs = 0.0;
  automation::ControlContainer* loaded = nullptr;
  for (auto _ : state) {
    state.PauseTiming();
    if (loaded != nullptr) host.remove(loaded);
    loaded = priceChart(host, program, records);
    state.ResumeTiming();
    if (loaded == nullptr) {
      state.SkipWithError("the fresh chart could not be built");
      break;
    }
    automation::Dispatch& target = loaded->dispatch();

    const auto start = std::chrono::steady_clock::now();
    const bool saved = automation::succeeded(source->dispatch().invoke(
        members.save, automation::kInvokeMethod, fileArg, nullptr, nullptr));
    const auto savedAt = std::chrono::steady_clock::now();
    const bool read = automation::succeeded(
        target.invoke(members.load, automation::kInvokeMethod, fileArg, nullptr, nullptr));
    const bool updated = automation::succeeded(
        target.invoke(members.update, automation::kInvokeMethod, {}, nullptr, nullptr));
    loadMs += millisecondsSince(savedAt);
    saveMs += std::chrono::duration<double, std::milli>(savedAt - start).count();
    if (!saved || !read || !updated) {
      state.SkipWithError("the template could not be saved or loaded");
      break;
    }
  }
  if (loaded != nullptr && seriesCount(loaded->dispatch(), members) != expectedSeries) {
    state.SkipWithError("the loaded chart lacks the indicators");
  }
  const double iterations =
      static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["save ms"] = saveMs / iterations;
  state.counters["load+update ms"] = loadMs / iterations;
  std::error_code ignored;
  state.counters["template bytes"] = static_cast<double>(std::filesystem::file_size(file, ignored));
  state.counters["series"] = expectedSeries;
}
BENCHMARK(GeneralTemplateSaveAndLoad)
    ->Arg(500)
    ->Arg(2000)
    ->Arg(8000)
    ->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------------------
// Rewind

// One drawing of each kind the control makes on a chart: a marker, a text, a
// trend line and a horizontal line. Returns how many it took.
int addDrawings(automation::Dispatch& control, double price, std::int32_t records) {
  const auto ok = [&](automation::DispId id, std::vector<automation::Variant> args) {
    return invoke(control, id, automation::kInvokeMethod, std::move(args));
  };
  using automation::Variant;
  int made = 0;
  made += ok(dispid::AddSymbolObject,
             {Variant(std::int32_t{0}), Variant(price), Variant(records - 5),
              Variant(std::int32_t{typelib::soBuySymbolObject}), Variant("m1"), Variant("marker")})
              ? 1
              : 0;
  made += ok(dispid::AddStaticText,
             {Variant(std::int32_t{0}), Variant("note"), Variant("t1"), Variant(std::int32_t{255}),
              Variant::boolean(true), Variant(std::int32_t{40}), Variant(std::int32_t{40})})
              ? 1
              : 0;
  made += ok(dispid::DrawTrendLine,
             {Variant(std::int32_t{0}), Variant(price - 2), Variant(records - 60),
              Variant(price + 2), Variant(records - 10), Variant("trend")})
              ? 1
              : 0;
  made +=
      ok(dispid::DrawTrendLine, {Variant(std::int32_t{0}), Variant(price), Variant(std::int32_t{1}),
                                 Variant(price), Variant(std::int32_t{2000}), Variant("h")})
          ? 1
          : 0;
  return made;
}

// Sums a phase's processor time (of this thread) and wall time over the
// iterations, reported per iteration in milliseconds.
class PhaseClock {
public:
  void start() {
    m_cpuStart = threadCpuMs();
    m_wallStart = std::chrono::steady_clock::now();
  }
  void stop() {
    m_cpuMs += threadCpuMs() - m_cpuStart;
    m_wallMs += millisecondsSince(m_wallStart);
  }
  void report(benchmark::State& state, const std::string& phase) const {
    const double iterations =
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters[phase + " cpu ms"] = m_cpuMs / iterations;
    state.counters[phase + " ms"] = m_wallMs / iterations;
  }

private:
  static double threadCpuMs() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
  }

  double m_cpuStart = 0.0;
  std::chrono::steady_clock::time_point m_wallStart;
  double m_cpuMs = 0.0;
  double m_wallMs = 0.0;
};

void RewindAFullDayToItsLastMinute(benchmark::State& state) {
  Program program = sessionProgram(kStartDate);
  // Continuous trading from the day's first minute: 1440 minute records.
  program.Setup.IntradayOnly = 0;
  program.Hours.IntradayMode = 0;
  program.Setup.SessionStartHour = 0;
  program.Setup.SessionStartMinute = 1;
  RoundSessionEnd(program.Setup, program.Hours);
  ComputeSessionWindow(program.Setup, program.Hours);
  SessionCharts charts(program);
  if (!charts.loaded()) {
    state.SkipWithError("the chart controls could not be made");
    return;
  }
  const ScratchFolder folder("session-bench-rewind");
  QuietServices services;
  // The texts (the progress caption, the notice) come from the program folder,
  // where the chart control lies.
  services.setProgramFolder(std::filesystem::path(TARVENTO_PLOTVANE_LIBRARY).parent_path());
  setAppServices(&services);
  ReplayEngine engine(program, services, charts.set());
  SessionState& session = program.Session;
  session.PaceDelaySeconds = 0.0;
  LoadHistory(program, services, historyCharts(charts.set()), "Loading");
  benchsupport::placeTenRestingOrders(program,
                                      program.Market.Minute(session.SessionFirstIndex).Open);

  // The whole day, fast-forwarded: the end of the day the rewind starts from.
  session.IsPlaying = true;
  session.FastForwardTarget = INT32_MAX;
  engine.RunPlayLoop();
  session.FastForwardTarget = 0;
  const std::int32_t dayTicks = 10 * (session.SessionLastIndex - session.SessionFirstIndex + 1);

  int drawings = 0;
  for (int number = 1; number <= 3; ++number) {
    drawings +=
        addDrawings(charts.control(number), program.Market.Minute(session.SessionLastIndex).Close,
                    charts.chart(number).RecordCount());
  }

  std::array<std::unique_ptr<ChartControl>, 4> controls;
  RewindCharts rewind;
  for (int number = 1; number <= 4; ++number) {
    controls[static_cast<std::size_t>(number - 1)] =
        std::make_unique<ChartControl>(charts.control(number));
    rewind.controls[static_cast<std::size_t>(number - 1)] =
        controls[static_cast<std::size_t>(number - 1)].get();
  }
  rewind.programFolder = folder.path();
  // The charts show the drawings they save, so each rewind writes and reads them.
  rewind.drawingsLoaded = [](int) { return true; };
  rewind.clearChartValues = [&](int number) {
    for (const char* field : {".open", ".high", ".low", ".close", ".volume"}) {
      invoke(charts.control(number), dispid::ClearValues, automation::kInvokeMethod,
             {automation::Variant(program.Instrument.Symbol + field)});
    }
    invoke(charts.control(number), dispid::Update, automation::kInvokeMethod, {});
  };
  rewind.loadHistory = [&](const std::string& caption,
                           const std::function<void(int)>& loadChartTemplate) {
    HistoryCharts history = historyCharts(charts.set());
    history.loadChartTemplate = loadChartTemplate;
    LoadHistory(program, services, history, caption);
  };

  const int messagesBefore = services.messages();
  std::int32_t target = 0;
  // The rebuild (book, templates, charts, history) and the catch-up apart, in
  // the thread's processor time and in wall time (the files' flushes wait).
  PhaseClock rebuild;
  PhaseClock catchUp;
  for (auto _ : state) {
    rebuild.start();
    BuildRewFFDateList(program);
    ConfirmRewFF(program, engine.orders(), {"23", "60", session.RewFF.LastIndex});
    ApplyRewFF(program, services, rewind);
    rebuild.stop();
    target = session.FastForwardTarget;
    session.IsPlaying = true;
    catchUp.start();
    engine.RunPlayLoop();
    catchUp.stop();
  }
  rebuild.report(state, "rebuild");
  catchUp.report(state, "catch-up");
  state.counters["fast-forward ticks"] = target;
  state.counters["day ticks"] = dayTicks;
  state.counters["drawings"] = drawings;
  state.counters["notices"] = services.messages() - messagesBefore;
  std::int32_t resting = 0;
  for (std::int32_t n = 1; n <= 10; ++n) resting += program.Trades.pendingOrders.row(n).isLive();
  state.counters["resting orders"] = resting;
  if (resting != 10) state.SkipWithError("the resting orders did not survive the rewind");
  if (target < dayTicks - 20) state.SkipWithError("the rewind did not reach the last minute");
  setAppServices(nullptr);
}
BENCHMARK(RewindAFullDayToItsLastMinute)->Unit(benchmark::kMillisecond);

}  // namespace
