// A fixture for tests that create real chart controls by their program id: the
// scripted services with the bundled language file, a Qt application on the
// offscreen platform, and a private registry holding the chart control the
// build made.
#pragma once

#include "tests/support/registry_sandbox.h"
#include "tests/support/scripted_app.h"

namespace kesto::testing {

class ChartControlAppTest : public ScriptedAppTest {
protected:
  // A fixture that sets up more checks HasFatalFailure() after calling this.
  void SetUp() override;

  RegistrySandbox m_sandbox;
};

}  // namespace kesto::testing
