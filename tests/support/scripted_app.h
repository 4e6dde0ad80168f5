// A test fixture base that installs scripted services as the program's services,
// gives each test its own empty program folder, pins the number and date text
// to English (United States) and starts with no language table loaded.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/services/scripted_services.h"

namespace kesto::testing {

class ScriptedAppTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  const std::filesystem::path& folder() const { return m_folder; }
  // Puts the program's own LANGUAGE.DAT into the program folder, so texts load.
  void useBundledLanguageFile();
  // Makes every text of the program folder's LANGUAGE.DAT longer by `suffix`, as a
  // language with longer words than English has them, and unloads the table.
  void lengthenLanguageTexts(const std::string& suffix);

  platform::ScriptedServices m_services;

private:
  std::filesystem::path m_folder;
};

// A fresh empty folder under the system's temporary folder, removed by the caller.
std::filesystem::path makeTemporaryFolder(const std::string& prefix);

}  // namespace kesto::testing
