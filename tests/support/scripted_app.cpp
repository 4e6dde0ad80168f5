#include "tests/support/scripted_app.h"

#include <random>

#include "simulator/shared/app_services.h"

namespace kesto::testing {

std::filesystem::path makeTemporaryFolder(const std::string& prefix) {
  std::random_device device;
  for (;;) {
    const auto candidate = std::filesystem::temp_directory_path() /
                           (prefix + "-" + std::to_string(device()));
    if (std::filesystem::create_directory(candidate)) return candidate;
  }
}

void ScriptedAppTest::SetUp() {
  m_folder = makeTemporaryFolder("tarvento-test");
  m_services.setProgramFolder(m_folder);
  setAppServices(&m_services);
}

void ScriptedAppTest::TearDown() {
  setAppServices(nullptr);
  std::error_code ignored;
  std::filesystem::permissions(m_folder, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(m_folder, ignored);
}

}  // namespace kesto::testing
