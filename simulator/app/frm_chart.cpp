/*
 * Keeps a chart control in an off-screen window for callers that need its methods and not its
 * picture, and sees to the control's registration. Every use goes through Plotvane1(), which
 * creates the control on demand. Registration has to come before that, because creation looks the
 * ProgID up in the registry file.
 */
#include "simulator/app/frm_chart.h"

#include <array>
#include <cstdint>
#include <cstdio>

#include "chartcontrol/typelib/plotvane_typelib.h"
#include "platform/automation/library_loader.h"
#include "simulator/shared/app_services.h"

namespace kesto {

namespace automation = platform::automation;

namespace {

// Always eight hexadecimal digits: a code of 1 reads "0x00000001", whose ten characters and end
// mark fit the buffer.
std::string codeText(automation::HResult hr) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(hr));
  return text;
}

// True when the ProgID leads to a library that loads and gives the control's
// class object: any other library (or file) at that place is as good as none.
bool progIdLeadsToLibrary(const std::filesystem::path& registryPath) {
  // A registry that cannot be read counts as no registration, so the caller goes on to register
  // instead of failing.
  try {
    const automation::Registry registry = automation::Registry::read(registryPath);
    const auto classId = automation::classIdOfProgId(registry, plotvane::typelib::kProgId);
    if (!classId) return false;
    const auto library = automation::serverPathOfClass(registry, *classId);
    std::error_code error;
    if (!library || !std::filesystem::is_regular_file(*library, error)) return false;
    return automation::succeeded(automation::checkClassObject(*library, *classId));
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

frm_Chart::frm_Chart(std::filesystem::path registryPath)
    : m_registryPath(std::move(registryPath)), m_plotvane1(this) {
  m_plotvane1.setServices([] { return &appServices(); });
  // Keeps the window off the screen even if something calls show() on it.
  setAttribute(Qt::WA_DontShowOnScreen);
  resize(640, 480);
}

frm_Chart::~frm_Chart() { m_plotvane1.close(); }

void frm_Chart::Load() {
  // A failed creation leaves no control behind, so the next call tries again.
  if (IsLoaded()) return;
  // Sized first, so that the control's window is created in an area of full size.
  m_plotvane1.area()->resize(size());
  std::string detail;
  const automation::HResult hr =
      m_plotvane1.create(plotvane::typelib::kProgId, m_registryPath, nullptr, &detail);
  if (automation::failed(hr)) {
    throw automation::AutomationError(
        hr, "The chart control cannot be created: " + detail + " (" + codeText(hr) + ")");
  }
}

// The reference belongs to the control and ends with it, so callers fetch it anew for each use.
automation::Dispatch& frm_Chart::Plotvane1() {
  Load();
  return m_plotvane1.dispatch();
}

void frm_Chart::ShowHelp(const std::filesystem::path& helpFile, int topic) {
  const std::array<automation::Variant, 2> args{automation::Variant(helpFile.string()),
                                                automation::Variant(std::int32_t{topic})};
  automation::invokeOrThrow(Plotvane1(), plotvane::typelib::dispid::ShowHelp,
                            automation::kInvokeMethod, args, "ShowHelp");
}

namespace {
// Not owned; whoever destroys the window has to set this to null.
frm_Chart* g_chartHelper = nullptr;
}  // namespace

frm_Chart* ChartHelperWindow() { return g_chartHelper; }
void SetChartHelperWindow(frm_Chart* window) { g_chartHelper = window; }

bool RegisterChartControlIfNeeded(platform::Services& services) {
  const std::filesystem::path registryPath = automation::Registry::defaultPath();
  if (progIdLeadsToLibrary(registryPath)) return true;
  const std::filesystem::path library = services.programFolder() / kChartControlLibrary;
  std::string detail;
  const automation::HResult hr = automation::registerLibrary(library, true, &detail);
  // A success code alone is not enough: the ProgID is followed again, and only a library that then
  // loads counts as registered.
  if (automation::succeeded(hr) && progIdLeadsToLibrary(registryPath)) return true;
  std::string text = "The chart control could not be registered from " + library.string() + ".";
  if (!detail.empty()) text += "\n" + detail;
  text += "\n(" + codeText(hr) + ")";
  services.messageBox(text, platform::kMbOkOnly | platform::kMbCritical, "Tarvento");
  return false;
}

}  // namespace kesto
