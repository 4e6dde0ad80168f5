#include "tests/support/qt_application.h"

#include <QApplication>
#include <cstdlib>

namespace kesto::testing {

void ensureQtApplication() {
  if (QApplication::instance() != nullptr) return;
  // Without a display the tests still run on the offscreen platform.
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int argc = 1;
  static char name[] = "tarvento_tests";
  static char* argv[] = {name, nullptr};
  // Lives until the process ends; Qt tears it down after the tests have run.
  static QApplication* application = new QApplication(argc, argv);
  (void)application;
}

}  // namespace kesto::testing
