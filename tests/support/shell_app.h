// A fixture for tests of the program shell: scripted services, the bundled
// language file and trade-log template in a fresh program folder, a Qt
// application on the offscreen platform, the program's values and hooks back at
// their start, and the main window closed afterwards.
#pragma once

#include <filesystem>
#include <string>

#include "simulator/shared/setup_record.h"
#include "tests/support/chart_control_app.h"

namespace kesto::testing {

class ShellAppTest : public ChartControlAppTest {
protected:
  void SetUp() override;
  void TearDown() override;

  // Copies a bundled sample market data file into `folder` (relative to the
  // program folder) under `name` (the sample's own name when empty); its path.
  std::filesystem::path copySample(const std::string& sample, const std::string& folder,
                                   const std::string& name = "");
  // A fresh setup with its data folder in the program folder and every start tip
  // hidden, so that opening data shows only Trading Setup.
  SetupRecord setupWithoutStartTips() const;
  // The program started on a copy of the bundled sample `sample` (in "Data"),
  // after a setup with every start tip hidden; Trading Setup is left as the
  // services answer it.
  void startOnSample(const std::string& sample);
  // The setup record the setup file holds now.
  SetupRecord setupOnDisk() const;
  // Writes `setup` as the setup file, as an earlier run left it.
  void writeSetup(const SetupRecord& setup) const;
};

}  // namespace kesto::testing
