/*
 * Starts the scripted services, language file and Qt before registering the built chart control; a
 * failed registration stops the set-up and reports its detail.
 */
#include "tests/support/chart_control_app.h"

#include <string>

#include "platform/automation/library_loader.h"
#include "tests/support/qt_application.h"

namespace kesto::testing {

void ChartControlAppTest::SetUp() {
  ScriptedAppTest::SetUp();
  useBundledLanguageFile();
  ensureQtApplication();
  std::string detail;
  ASSERT_EQ(platform::automation::registerLibrary(plotvaneLibraryPath(), true, &detail),
            platform::automation::kOk)
      << detail;
}

}  // namespace kesto::testing
