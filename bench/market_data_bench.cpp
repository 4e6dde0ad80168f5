// Opening a market data file: one year of one-minute bars (260 days of 1440
// minutes, about 10 MB) read with the program's reader.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "simulator/files/market_data_file.h"
#include "tools/marketgen/market_generator.h"
#include "tools/marketgen/tv1_writer.h"

namespace {

// The file, written once for the whole run and removed at its end.
class YearOfMinutes {
public:
  YearOfMinutes() {
    // The random suffix gives each run its own folder, so the destructor can remove the whole tree
    // without touching another run's file.
    m_folder = std::filesystem::temp_directory_path() /
               ("tarvento-bench-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(m_folder);
    m_path = m_folder / "ES-Dec-2012.tv1";
    const auto market =
        marketgen::GenerateMarket(*marketgen::ProfileForSymbol("ES"), {{2012, 12, 31}, 260, 1});
    marketgen::WriteTv1File(m_path, market.days, market.minutes);
    // Taken after the write, so the throughput is based on the real length on disk.
    m_size = std::filesystem::file_size(m_path);
  }
  ~YearOfMinutes() {
    // With an error code, a failed removal is ignored instead of throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
  }

  const std::filesystem::path& path() const { return m_path; }
  std::uintmax_t size() const { return m_size; }

private:
  std::filesystem::path m_folder;
  std::filesystem::path m_path;
  std::uintmax_t m_size = 0;
};

const YearOfMinutes& yearOfMinutes() {
  // Built on the first call and kept until exit, since the library may enter the benchmark
  // function several times.
  static const YearOfMinutes file;
  return file;
}

void BM_ReadMarketDataFile(benchmark::State& state) {
  // Fetched before the loop so that generating the file is not timed.
  const YearOfMinutes& file = yearOfMinutes();
  for (auto _ : state) {
    // New objects each pass, so no records carry over; their construction and destruction are
    // timed too.
    kesto::MarketData data;
    kesto::DataFileReader reader;
    reader.OpenDataFile(file.path());
    reader.ReadDataFileHeader(data);
    reader.ReadDayRecords(data);
    reader.ReadMinuteRecords(data);
    benchmark::DoNotOptimize(data.MinuteRecords.data());
  }
  // Ten passes over a 10 MB file count as 100 MB.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(file.size()));
}
BENCHMARK(BM_ReadMarketDataFile)->Unit(benchmark::kMillisecond);

}  // namespace
