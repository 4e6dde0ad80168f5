#include "bench/bench_support.h"

#include <malloc.h>
#include <unistd.h>

#include <QApplication>
#include <array>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "chartcontrol/typelib/plotvane_typelib.h"
#include "platform/automation/library_loader.h"
#include "platform/automation/registry.h"
#include "simulator/trading/order_book.h"

namespace benchsupport {

namespace {

// TARVENTO_BENCH_HEAP=kept: the heap keeps what is freed. Large blocks come
// from the heap rather than from pages mapped for them, and freed space is not
// handed back to the system, so a side that allocates its arrays afresh on
// every call reuses pages already in use instead of faulting new ones; what
// both sides of a pair then measure is their work, not the kernel's. Set before
// any benchmark allocates, and noted in the run's context.
[[maybe_unused]] const bool kHeapChosen = [] {
  const char* heap = std::getenv("TARVENTO_BENCH_HEAP");
  const bool kept = heap != nullptr && std::strcmp(heap, "kept") == 0;
  if (kept) {
    // The largest threshold the heap accepts: every array of the benchmarks fits below it.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, INT_MAX);
  }
  benchmark::AddCustomContext("heap", kept ? "kept" : "default");
  return true;
}();

}  // namespace

void placeTenRestingOrders(kesto::Program& program, double price) {
  for (int n = 1; n <= 10; ++n) {
    kesto::PendingOrder order;
    order.Contracts = 1;
    order.Side = n % 2 == 0 ? "Buy" : "Sell";
    order.OrderNumber = n;
    const bool buy = order.Side == "Buy";
    if (n <= 4) {
      order.OrderType = "Lmt";
      order.LimitPrice = buy ? price * 0.5 : price * 1.5;
      order.StopPrice = buy ? 0 : 999999;
    } else {
      order.OrderType = "Stop";
      order.StopPrice = buy ? price * 1.5 : price * 0.5;
      order.LimitPrice = buy ? 999999 : 0;
    }
    program.Trades.OrderCounter = n;
    kesto::StorePendingOrder(program.Trades, order, program.Instrument.Symbol);
  }
}

namespace automation = platform::automation;

void addFiveAverages(platform::automation::Dispatch& control, const std::string& source) {
  namespace automation = platform::automation;
  namespace dispid = plotvane::typelib::dispid;
  using automation::Variant;
  struct Average {
    std::int32_t code;
    const char* key;
    std::int16_t periods;
  };
  constexpr std::array<Average, 5> kAverages{{
      {plotvane::typelib::indSimpleMovingAverage, "SMA20", 20},
      {plotvane::typelib::indExponentialMovingAverage, "EMA50", 50},
      {plotvane::typelib::indWeightedMovingAverage, "WMA30", 30},
      {plotvane::typelib::indTimeSeriesMovingAverage, "TSMA14", 14},
      {plotvane::typelib::indLinearRegressionForecast, "LRF30", 30},
  }};
  for (const Average& average : kAverages) {
    const Variant key{std::string(average.key)};
    const std::array<Variant, 4> add{Variant(average.code), key, Variant(std::int32_t{0}),
                                     Variant::boolean(false)};
    control.invoke(dispid::AddIndicatorSeries, automation::kInvokeMethod, add, nullptr, nullptr);
    const std::array<Variant, 3> column{key, Variant(std::int16_t{1}), Variant(source)};
    control.invoke(dispid::IndPropStr, automation::kInvokePropertyPut, column, nullptr, nullptr);
    const std::array<Variant, 3> periods{key, Variant(std::int16_t{2}), Variant(average.periods)};
    control.invoke(dispid::IndPropInt, automation::kInvokePropertyPut, periods, nullptr, nullptr);
  }
  control.invoke(dispid::Update, automation::kInvokeMethod, {}, nullptr, nullptr);
}

void ensureApplication() {
  if (QApplication::instance() != nullptr) return;
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int argc = 1;
  static char name[] = "tarvento_bench";
  static char* argv[] = {name, nullptr};
  static QApplication* application = new QApplication(argc, argv);
  (void)application;
}

ControlRegistry::ControlRegistry(const std::string& name) {
  const std::filesystem::path library = TARVENTO_PLOTVANE_LIBRARY;
  m_folder = std::filesystem::temp_directory_path() /
             ("tarvento-" + name + "-" + std::to_string(getpid()));
  std::filesystem::create_directories(m_folder);
  setenv(automation::Registry::kPathVariable, file().c_str(), 1);
  m_ok = !automation::failed(automation::registerLibrary(library, true));
}

ControlRegistry::~ControlRegistry() {
  std::error_code ignored;
  if (!m_folder.empty()) std::filesystem::remove_all(m_folder, ignored);
}

}  // namespace benchsupport
