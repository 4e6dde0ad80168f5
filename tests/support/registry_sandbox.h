// A private component registry for one test: a registry file in a fresh temporary
// folder, named by TARVENTO_REGISTRY for as long as the sandbox lives, so that
// libraries register themselves there and hosts look there.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace kesto::testing {

class RegistrySandbox {
public:
  RegistrySandbox();
  ~RegistrySandbox();
  RegistrySandbox(const RegistrySandbox&) = delete;
  RegistrySandbox& operator=(const RegistrySandbox&) = delete;

  const std::filesystem::path& folder() const { return m_folder; }
  const std::filesystem::path& registryFile() const { return m_registryFile; }

private:
  std::filesystem::path m_folder;
  std::filesystem::path m_registryFile;
  std::optional<std::string> m_previous;
};

// The chart control library as the build made it.
std::filesystem::path plotvaneLibraryPath();

}  // namespace kesto::testing
