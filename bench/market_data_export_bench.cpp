// Exporting a year of one-minute bars (260 days of 1440 minutes, none flat) in
// the one-minute and the tick layout to a file on local disk, beside a plain
// write and flush of the same bytes (to a new file then renamed, and over an
// existing file): the export should be bound by the writing.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "platform/dates/julian_date.h"
#include "platform/files/file_util.h"
#include "platform/services/scripted_services.h"
#include "simulator/app/market_data_export.h"
#include "simulator/shared/app_services.h"

namespace {

namespace fs = std::filesystem;

class ExportYear {
public:
  // The program folder (with the language file) is where the chart control is built.
  ExportYear() : m_services(fs::path(TARVENTO_PLOTVANE_LIBRARY).parent_path()) {
    kesto::setAppServices(&m_services);
    m_folder = fs::temp_directory_path() /
               ("tarvento-export-bench-" + std::to_string(std::random_device{}()));
    fs::create_directories(m_folder);
    m_program.Instrument.Symbol = "ES";
    m_program.Instrument.TickNumerator = 1;
    m_program.Instrument.TickDenominator = 4;
    m_program.Instrument.HasVolume = true;
    kesto::MarketData& market = m_program.Market;
    std::mt19937 random(7);
    std::uniform_int_distribution<int> step(-4, 4);
    float price = 1500.0f;
    int days = 0;
    for (int ordinal = 2; days < 260; ++ordinal) {
      const double midnight = platform::ToJulianDate(2013, 1, 1, 0, 0, 0) + (ordinal - 1);
      const platform::DateParts date = platform::JulianToDateParts(midnight + 0.5);
      const double weekday = std::fmod(std::floor(midnight + 0.5) + 1.0, 7.0);  // 0 Sunday
      if (weekday == 0.0 || weekday == 6.0) continue;
      ++days;
      for (int minute = 1; minute <= 1440; ++minute) {
        kesto::MinuteRecord r;
        r.Date = platform::ToJulianDate(date.m_year, date.m_month, date.m_day, 0, minute, 0);
        r.Open = price;
        price += 0.25f * static_cast<float>(step(random));
        if (price < 100.0f) price = 100.0f;
        r.Close = price;
        r.High = std::max(r.Open, r.Close) + 0.5f;
        r.Low = std::min(r.Open, r.Close) - 0.25f;
        r.Volume = 100 + minute % 900;
        market.MinuteRecords.push_back(r);
      }
    }
    market.MinuteCount = static_cast<std::int32_t>(market.MinuteRecords.size());
    market.LastYearFirstDay = platform::ToJulianDate(2013, 1, 2, 0, 0, 0);
    market.LastDay = platform::ToJulianDate(2013, 12, 31, 0, 0, 0);
  }
  ~ExportYear() {
    kesto::setAppServices(nullptr);
    std::error_code ignored;
    fs::remove_all(m_folder, ignored);
  }

  // One export; the bytes written.
  std::uintmax_t exportOnce(kesto::ExportLayout layout) {
    const fs::path path = m_folder / "export.csv";
    m_services.answerNextSaveDialog(path);
    m_services.clearMessages();
    kesto::ExportMarketData(layout, m_program, m_services,
                            [] { return std::make_unique<kesto::NoProgressReport>(); });
    return fs::file_size(path);
  }

  const fs::path& folder() const { return m_folder; }
  platform::ScriptedServices& services() { return m_services; }

private:
  platform::ScriptedServices m_services;
  fs::path m_folder;
  kesto::Program m_program;
};

ExportYear& year() {
  static ExportYear y;
  return y;
}

void exportLayout(benchmark::State& state, kesto::ExportLayout layout) {
  ExportYear& data = year();
  std::uintmax_t bytes = 0;
  for (auto _ : state) bytes = data.exportOnce(layout);
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
  state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
}

// The same bytes handed to the system in one write and flushed to the disk: to a
// new file then renamed over the export's name, as the export finishes, or over
// the bytes of the existing file of that name.
enum class Anchor { NewFileRenamed, ExistingFile };

bool writeAllBytes(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (written <= 0) return false;
    done += static_cast<std::size_t>(written);
  }
  return true;
}

void writeSameBytes(benchmark::State& state, kesto::ExportLayout layout, Anchor anchor) {
  year().exportOnce(layout);
  const fs::path path = year().folder() / "export.csv";
  const std::string bytes = platform::readFileBytes(path).value();
  const fs::path temporary = year().folder() / "export.csv.new";
  const bool fresh = anchor == Anchor::NewFileRenamed;
  for (auto _ : state) {
    const int fd = fresh ? ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644)
                         : ::open(path.c_str(), O_WRONLY);
    const bool written = fd >= 0 && writeAllBytes(fd, bytes) && ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    if (!written || (fresh && ::rename(temporary.c_str(), path.c_str()) != 0)) {
      state.SkipWithError("the plain write failed");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes.size()) * state.iterations());
  state.counters["file_MB"] = static_cast<double>(bytes.size()) / 1e6;
}

void BM_ExportOneMinuteYear(benchmark::State& state) {
  exportLayout(state, kesto::ExportLayout::OneMinute);
}
void BM_WriteOneMinuteBytesToNewFile(benchmark::State& state) {
  writeSameBytes(state, kesto::ExportLayout::OneMinute, Anchor::NewFileRenamed);
}
void BM_WriteOneMinuteBytesOverFile(benchmark::State& state) {
  writeSameBytes(state, kesto::ExportLayout::OneMinute, Anchor::ExistingFile);
}
void BM_ExportTickYear(benchmark::State& state) { exportLayout(state, kesto::ExportLayout::Tick); }
void BM_WriteTickBytesToNewFile(benchmark::State& state) {
  writeSameBytes(state, kesto::ExportLayout::Tick, Anchor::NewFileRenamed);
}
void BM_WriteTickBytesOverFile(benchmark::State& state) {
  writeSameBytes(state, kesto::ExportLayout::Tick, Anchor::ExistingFile);
}

// The CPU time is the whole process's, the export's writer thread included.
#define EXPORT_BENCHMARK(name) \
  BENCHMARK(name)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()
EXPORT_BENCHMARK(BM_ExportOneMinuteYear);
EXPORT_BENCHMARK(BM_WriteOneMinuteBytesToNewFile);
EXPORT_BENCHMARK(BM_WriteOneMinuteBytesOverFile);
EXPORT_BENCHMARK(BM_ExportTickYear);
EXPORT_BENCHMARK(BM_WriteTickBytesToNewFile);
EXPORT_BENCHMARK(BM_WriteTickBytesOverFile);

}  // namespace
