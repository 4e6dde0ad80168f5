/*
 * Sets up and takes down the process-wide state a test runs against: the installed services, the
 * text locale and the loaded language table. The folder is made first, because the services are
 * told its path. Both helpers that change LANGUAGE.DAT end by unloading the table.
 */
#include "tests/support/scripted_app.h"

#include <random>
#include <regex>

#include "platform/files/file_util.h"
#include "platform/sanitizer_defaults.h"
#include "platform/text/locale_text.h"
#include "simulator/files/language_table.h"
#include "simulator/shared/app_services.h"

namespace kesto::testing {

std::filesystem::path makeTemporaryFolder(const std::string& prefix) {
  std::random_device device;
  // create_directory returns false when the folder already exists, so a clash draws another
  // number; other errors throw and end the loop.
  for (;;) {
    const auto candidate =
        std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(device()));
    if (std::filesystem::create_directory(candidate)) return candidate;
  }
}

void ScriptedAppTest::SetUp() {
  m_folder = makeTemporaryFolder("tarvento-test");
  m_services.setProgramFolder(m_folder);
  setAppServices(&m_services);
  platform::setCurrentTextLocale(platform::TextLocale::englishUnitedStates());
  UnloadLanguageTable();
}

void ScriptedAppTest::useBundledLanguageFile() {
  std::filesystem::copy_file(std::filesystem::path(TARVENTO_SOURCE_DIR) / "data" / "LANGUAGE.DAT",
                             m_folder / "LANGUAGE.DAT",
                             std::filesystem::copy_options::overwrite_existing);
  UnloadLanguageTable();
}

void ScriptedAppTest::lengthenLanguageTexts(const std::string& suffix) {
  const std::filesystem::path file = m_folder / "LANGUAGE.DAT";
  const std::string language = platform::readFileBytes(file).value();
  // With the suffix "xx", the line S12="Open" becomes S12="Openxx". The suffix is part of the
  // replacement format, so a $ in it would be read as a reference.
  const std::string longer =
      std::regex_replace(language, std::regex("^(S[0-9]+=\"[^\"\\r\\n]*)\"", std::regex::multiline),
                         "$1" + suffix + "\"");
  ASSERT_NE(longer, language);
  platform::writeFileAtomically(file, longer);
  UnloadLanguageTable();
}

void ScriptedAppTest::TearDown() {
  UnloadLanguageTable();
  // The pointer is cleared while m_services still exists.
  setAppServices(nullptr);
  std::error_code ignored;
  std::filesystem::permissions(m_folder, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(m_folder, ignored);
}

}  // namespace kesto::testing
