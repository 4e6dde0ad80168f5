/*
 * Builds the control's registry entries as lists of keys and values, then writes or removes them
 * in the registry file. Registering and unregistering walk the same two lists, so a key added to a
 * list is also removed again without further code. The library's path goes into values only; the
 * keys come from fixed names and identity constants. The type library goes first in both
 * directions, and each list is a separate file update with its own failure code.
 */
#include "chartcontrol/host/plotvane_registration.h"

#include <string>

#include "chartcontrol/typelib/plotvane_identity.h"
#include "chartcontrol/typelib/plotvane_typelib.h"

namespace plotvane {

namespace automation = platform::automation;
using automation::RegistryEntry;

namespace {

// The separator goes in only once the key has text, so "CLSID" and an id are joined by one
// backslash, and leading empty parts leave no stray one.
std::string join(std::initializer_list<std::string_view> parts) {
  std::string key;
  for (const std::string_view part : parts) {
    if (!key.empty()) key += '\\';
    key += part;
  }
  return key;
}

std::vector<RegistryEntry> interfaceEntries(std::string_view interfaceId, std::string_view name) {
  const std::string key = join({"Interface", interfaceId});
  return {
      {key, std::string(name)},
      {join({key, "TypeLib"}), std::string(kTypeLibraryId)},
      {join({key, "TypeLib", "Version"}), std::string(kTypeLibraryVersion)},
  };
}

automation::HResult writeEntries(const std::filesystem::path& registryFile,
                                 const std::vector<RegistryEntry>& entries, bool registering,
                                 automation::HResult failure) {
  // The whole list goes through one update call, whose result stands for all its entries; on
  // removal only the keys are used and the values are ignored.
  const bool written = automation::updateRegistryFile(
      registryFile,
      [&](automation::Registry& registry) {
        for (const RegistryEntry& entry : entries) {
          if (registering) {
            registry.set(entry.key, entry.value);
          } else {
            registry.remove(entry.key);
          }
        }
      },
      nullptr);
  return written ? automation::kOk : failure;
}

}  // namespace

std::vector<RegistryEntry> TypeLibraryEntries(const std::filesystem::path& libraryPath) {
  const std::string library = join({"TypeLib", kTypeLibraryId, kTypeLibraryVersion});
  std::vector<RegistryEntry> entries = {
      {library, std::string(typelib::kLibraryName)},
      {join({library, "0", "linux"}), libraryPath.string()},
      {join({library, "FLAGS"}), "2"},  // a library of controls
      {join({library, "HELPDIR"}), libraryPath.parent_path().string()},
  };
  // The loop keeps the returned temporary vector alive, so its strings can be moved out; with
  // three entries for each interface the list ends at 4 + 3 + 3 = 10.
  for (auto&& entry : interfaceEntries(kDispatchInterfaceId, typelib::kDispatchInterfaceName)) {
    entries.push_back(std::move(entry));
  }
  for (auto&& entry : interfaceEntries(kEventInterfaceId, typelib::kEventInterfaceName)) {
    entries.push_back(std::move(entry));
  }
  return entries;
}

// Class and ProgID point at each other, so either can be looked up from the other. Empty values
// belong to keys such as Control and Insertable, whose presence alone is the mark.
std::vector<RegistryEntry> ControlClassEntries(const std::filesystem::path& libraryPath) {
  const std::string cls = join({"CLSID", kClassId});
  const std::string progId(typelib::kProgId);
  return {
      {cls, std::string(typelib::kClassName)},
      {join({cls, "Control"}), ""},
      {join({cls, "Insertable"}), ""},
      {join({cls, "InprocServer32"}), libraryPath.string()},
      {join({cls, "InprocServer32", "ThreadingModel"}), std::string(kThreadingModel)},
      {join({cls, "MiscStatus"}), "0"},
      {join({cls, "MiscStatus", "1"}), std::to_string(kMiscStatus)},
      {join({cls, "ProgID"}), progId},
      {join({cls, "ToolboxBitmap32"}),
       libraryPath.string() + ", " + std::to_string(kToolboxBitmapResource)},
      {join({cls, "TypeLib"}), std::string(kTypeLibraryId)},
      {join({cls, "Version"}), std::string(kTypeLibraryVersion)},
      {progId, std::string(typelib::kClassName)},
      {automation::progIdClassKey(progId), std::string(kClassId)},
      {join({progId, "Insertable"}), ""},
  };
}

automation::HResult RegisterControlServer(const std::filesystem::path& registryFile,
                                          const std::filesystem::path& libraryPath) {
  if (const automation::HResult hr = writeEntries(registryFile, TypeLibraryEntries(libraryPath),
                                                  true, automation::kRegisterTypeLibraryFailed);
      automation::failed(hr)) {
    return hr;
  }
  // Reached only once the type library's entries are written; a failure here leaves those in the
  // file.
  return writeEntries(registryFile, ControlClassEntries(libraryPath), true,
                      automation::kRegisterClassFailed);
}

automation::HResult UnregisterControlServer(const std::filesystem::path& registryFile) {
  // The keys do not depend on where the library lies.
  const std::filesystem::path anyPath;
  // The empty path affects values alone, which removal does not read.
  if (const automation::HResult hr = writeEntries(registryFile, TypeLibraryEntries(anyPath), false,
                                                  automation::kRegisterTypeLibraryFailed);
      automation::failed(hr)) {
    return hr;
  }
  return writeEntries(registryFile, ControlClassEntries(anyPath), false,
                      automation::kRegisterClassFailed);
}

}  // namespace plotvane
