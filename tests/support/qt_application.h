// The one QApplication of the test process, made on first need, for tests that
// create widgets (with QT_QPA_PLATFORM=offscreen they need no display).
#pragma once

namespace kesto::testing {

void ensureQtApplication();

}  // namespace kesto::testing
