// The main window's children built over memory that still holds old bytes, as a
// fresh block from the allocator may: a child window's frame hands the events of
// its client area to the window's event filter from the start, while the window
// is still making its controls (colouring the client area sends one), so a
// filter must never read a control the window has not made yet. Under the
// undefined-behaviour checks a filter that compares an event's target with such
// a control stops the program.
#include <gtest/gtest.h>

#include <QMdiArea>
#include <cstring>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "simulator/app/trading_info_windows.h"
#include "simulator/chart_windows/chart_window.h"
#include "simulator/chart_windows/daily_sma.h"
#include "simulator/replay/frm_control_panel.h"
#include "simulator/shared/program.h"
#include "simulator/trading/frm_quote.h"
#include "simulator/trading/frm_stats.h"
#include "simulator/trading/frm_trade_log.h"
#include "simulator/trading/frm_trade_log_daily.h"
#include "tests/support/shell_app.h"

namespace kesto {
namespace {

// The byte the address sanitizer's allocator fills fresh blocks with.
constexpr unsigned char kOldByte = 0xbe;

// Makes a `Window` over memory filled with old bytes, hands it to `use` and takes
// it down again.
template <typename Window, typename... Args>
void buildOverOldBytes(const std::function<void(Window&)>& use, Args&&... args) {
  void* memory = ::operator new(sizeof(Window));
  std::memset(memory, kOldByte, sizeof(Window));
  auto* window = new (memory) Window(std::forward<Args>(args)...);
  if (use) use(*window);
  window->~Window();
  ::operator delete(memory);
}

class ChildWindowsTest : public testing::ShellAppTest {};

TEST_F(ChildWindowsTest, EachIsBuiltWithoutItsFiltersReadingControlsNotYetMade) {
  struct Case {
    const char* what;
    std::function<void()> build;
  };
  // Each window is shown and resized once built: its filters then see their
  // controls.
  const auto shown = [](QWidget& window) {
    window.show();
    window.resize(window.width() + 40, window.height() + 30);
  };
  const std::vector<Case> cases = {
      {"quote", [&] { buildOverOldBytes<frm_quote>(shown); }},
      {"results", [&] { buildOverOldBytes<frm_stats>(shown); }},
      {"today's trading activity", [&] { buildOverOldBytes<frm_Trade_Log>(shown); }},
      {"daily trade log", [&] { buildOverOldBytes<frm_Trade_Log_Daily>(shown, 20000, 10000); }},
      {"control panel",
       [&] {
         buildOverOldBytes<frm_control_panel>(shown, program(), m_services, SessionWindows{},
                                              ReplayHooks{});
       }},
      {"chart", [&] { buildOverOldBytes<ChartWindow>({}, 1, folder() / "registry.txt"); }},
      {"daily SMA calculator", [&] { buildOverOldBytes<frm_Studies_DailySMA>(shown, nullptr); }},
      {"stocks trading", [&] { buildOverOldBytes<TradingInfoWindow>(shown, TradingInfo::Stocks); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.build();
  }
}

}  // namespace
}  // namespace kesto
