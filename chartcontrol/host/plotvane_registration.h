// The chart control's entries in the component registry: its type library, its
// class and its ProgID. Registering writes them, unregistering removes exactly
// the keys that registering writes, and registering again gives the same entries.
#pragma once

#include <filesystem>
#include <vector>

#include "platform/automation/hresult.h"
#include "platform/automation/registry.h"

namespace plotvane {

// The type library's entries, for the library file at `libraryPath`.
std::vector<platform::automation::RegistryEntry> TypeLibraryEntries(
    const std::filesystem::path& libraryPath);
// The class's and the ProgID's entries.
std::vector<platform::automation::RegistryEntry> ControlClassEntries(
    const std::filesystem::path& libraryPath);

// Writes the type library's entries, then the class's, to the registry file:
// kRegisterTypeLibraryFailed or kRegisterClassFailed for the first step that
// cannot be written (a type-library failure stops before the class).
platform::automation::HResult RegisterControlServer(const std::filesystem::path& registryFile,
                                                    const std::filesystem::path& libraryPath);
// Removes the type library's entries, then the class's, in the same way.
platform::automation::HResult UnregisterControlServer(const std::filesystem::path& registryFile);

}  // namespace plotvane
