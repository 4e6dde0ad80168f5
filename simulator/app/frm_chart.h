// The hidden helper window: a window that is never shown, holding one chart
// control, Plotvane1, created by its ProgID. It serves date conversion (and later
// help) to every part of the program. It loads its control the first time it is
// used and keeps it.
#pragma once

#include <QWidget>
#include <filesystem>
#include <string>

#include "platform/automation/registry.h"
#include "platform/services/services.h"
#include "platform/widgets/control_container.h"

namespace kesto {

// The chart control's library file, beside the program.
inline constexpr const char* kChartControlLibrary = "libPlotvane.so";

class frm_Chart final : public QWidget {
public:
  explicit frm_Chart(
      std::filesystem::path registryPath = platform::automation::Registry::defaultPath());
  ~frm_Chart() override;

  // Creates the control unless it exists. Throws platform::automation::AutomationError
  // with the reason when the control cannot be created.
  void Load();
  bool IsLoaded() const { return m_plotvane1.control() != nullptr; }
  // The control's dispatch interface; loads the window on first use.
  platform::automation::Dispatch& Plotvane1();
  // Opens the help file at a topic through the control's help viewer. Throws
  // platform::automation::AutomationError when the control cannot be had.
  void ShowHelp(const std::filesystem::path& helpFile, int topic);

private:
  std::filesystem::path m_registryPath;
  platform::automation::ControlContainer m_plotvane1;
};

// The program's hidden helper window, installed at start-up; null before.
frm_Chart* ChartHelperWindow();
void SetChartHelperWindow(frm_Chart* window);

// Makes sure the chart control is registered, as an installer would have done:
// when its ProgID does not lead to a library that loads and gives the control's
// class object, registers the library beside the program. A failure is told in a
// message box. Returns whether the control is registered afterwards. The registry
// is the one the environment names (Registry::defaultPath), where the library
// registers itself.
bool RegisterChartControlIfNeeded(platform::Services& services);

}  // namespace kesto
