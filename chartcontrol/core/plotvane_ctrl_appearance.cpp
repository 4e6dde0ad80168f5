// Appearance settings of the series that need the control's panels.
#include <filesystem>
#include <optional>
#include <string>

#include "chartcontrol/core/chart_panel.h"
#include "chartcontrol/core/chart_series.h"
#include "chartcontrol/core/plotvane_ctrl.h"
#include "chartcontrol/core/series_names.h"
#include "platform/services/help_viewer.h"
#include "platform/services/services.h"

namespace plotvane {

void CPlotvaneCtrl::SetSeriesColor(const std::string& name, std::int32_t color) {
  const std::string lower = LowerName(name);
  const std::size_t close = lower.find(".close");
  // Text must stand before ".close" for the price colour to follow: "abc.close" matches at 3 and
  // counts, a bare ".close" matches at 0 and does not. This happens even when no series has the
  // name.
  if (close != std::string::npos && close > 0) m_priceColor = color;
  for (const std::unique_ptr<ChartPanel>& panel : m_panels) {
    // Series on panels that are not visible keep their old colour.
    if (!panel->m_visible) continue;
    for (int i = 0; i < panel->SeriesCount(); ++i) {
      ChartSeries& series = *panel->SeriesAt(i);
      if (NameEquals(series.m_name, name)) series.m_color = color;
    }
  }
  ApplyMemberTail(kTailUpdate | kTailChanged | kTailModified);
}

void CPlotvaneCtrl::OpenHelpTopic(const std::string& fileName, std::int32_t topic) {
  const bool absolute = fileName.starts_with("/") || fileName.find(":\\") != std::string::npos;
  std::filesystem::path folder;
  if (!absolute) {
    const std::optional<std::filesystem::path> programFolder = platform::runningProgramFolder();
    if (!programFolder) return;
    folder = *programFolder;
  }
  const platform::HelpRequest request{platform::resolveHelpPath(fileName, folder), topic};
  if (!platform::helpViewer().show(request)) {
    ShowMessageBox("No help viewer is available to show topic " + std::to_string(topic) +
                       " of the help file " + request.path + ".",
                   platform::kMbOkOnly | platform::kMbInformation, "Help");
  }
}

}  // namespace plotvane
