/*
 * Points the registry variable at a file in a fresh folder while the sandbox lives, then restores
 * the environment and deletes the folder.
 */
#include "tests/support/registry_sandbox.h"

#include <cstdlib>

#include "platform/automation/registry.h"
#include "tests/support/scripted_app.h"

namespace kesto::testing {

namespace {
constexpr const char* kVariable = platform::automation::Registry::kPathVariable;
}

RegistrySandbox::RegistrySandbox()
    : m_folder(makeTemporaryFolder("tarvento-registry")),
      m_registryFile(m_folder / "config" / "registry.txt") {
  // The old value is copied before setenv, which may invalidate the pointer from getenv; an unset
  // variable leaves m_previous empty.
  if (const char* previous = std::getenv(kVariable); previous != nullptr) m_previous = previous;
  setenv(kVariable, m_registryFile.c_str(), 1);
}

RegistrySandbox::~RegistrySandbox() {
  if (m_previous) {
    setenv(kVariable, m_previous->c_str(), 1);
  } else {
    unsetenv(kVariable);
  }
  std::error_code ignored;
  std::filesystem::remove_all(m_folder, ignored);
}

std::filesystem::path plotvaneLibraryPath() { return TARVENTO_PLOTVANE_LIBRARY; }

}  // namespace kesto::testing
