#include "bench/bench_support.h"

#include <unistd.h>

#include <QApplication>
#include <cstdlib>

#include "platform/automation/library_loader.h"
#include "platform/automation/registry.h"
#include "simulator/trading/order_book.h"

namespace benchsupport {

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
