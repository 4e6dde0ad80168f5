// Creating a control the way a host does: its ProgID looked up in the registry,
// the library that serves its class loaded by path, the library's class factory,
// one instance. The handle keeps the library loaded while the instance lives.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/automation/control_object.h"

namespace platform::automation {

// A shared library loaded by path. It is unloaded when the last holder lets go,
// unless its DllCanUnloadNow says that objects of it still live.
class LoadedLibrary {
public:
  // Nothing, with the loader's reason in `error`, when the library cannot be loaded.
  static std::shared_ptr<LoadedLibrary> open(const std::filesystem::path& path, std::string* error);
  ~LoadedLibrary();
  LoadedLibrary(const LoadedLibrary&) = delete;
  LoadedLibrary& operator=(const LoadedLibrary&) = delete;

  // The address of an exported symbol, or null.
  void* symbol(const char* name) const;
  const std::filesystem::path& path() const { return m_path; }

private:
  LoadedLibrary(void* handle, std::filesystem::path path)
      : m_handle(handle), m_path(std::move(path)) {}
  void* m_handle;
  std::filesystem::path m_path;
};

// One control instance and the library it came from.
class ControlHandle {
public:
  ControlHandle() = default;
  ControlHandle(std::shared_ptr<LoadedLibrary> library, ControlObject* object)
      : m_library(std::move(library)), m_object(object) {}

  explicit operator bool() const { return m_object != nullptr; }
  ControlObject* get() const { return m_object.get(); }
  ControlObject* operator->() const { return m_object.get(); }
  const std::shared_ptr<LoadedLibrary>& library() const { return m_library; }
  // Releases the instance, then the library.
  void reset() {
    m_object.reset();
    m_library.reset();
  }

private:
  std::shared_ptr<LoadedLibrary> m_library;  // declared first: outlives the object
  std::unique_ptr<ControlObject, ReleaseObject> m_object;
};

// Creates an instance of class `classId` from the library at `libraryPath`.
HResult createControlFromLibrary(const std::filesystem::path& libraryPath, std::string_view classId,
                                 ControlHandle& control, std::string* detail = nullptr);

// Whether the library at `libraryPath` loads and gives the class object of
// `classId` (the factory is let go at once): kOk, or the failure createControl
// would meet.
HResult checkClassObject(const std::filesystem::path& libraryPath, std::string_view classId,
                         std::string* detail = nullptr);

// Creates an instance of the class that `progId` names in the registry file
// `registryPath`: kClassNotRegistered when the registry does not know the ProgID
// or its class, kLibraryNotFound when the library does not load, kErrorInLibrary
// when it lacks its entry point, or the factory's own failure.
HResult createControl(std::string_view progId, const std::filesystem::path& registryPath,
                      ControlHandle& control, std::string* detail = nullptr);

// Runs the registration (or unregistration) entry point of the library at `path`.
HResult registerLibrary(const std::filesystem::path& path, bool registering,
                        std::string* detail = nullptr);

}  // namespace platform::automation
