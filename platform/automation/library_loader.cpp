/*
 * Turns a ProgID into a live control in stages: the registry gives a library path, the library
 * gives a class factory, and the factory makes one instance. Both creation functions empty the
 * caller's ControlHandle first and fill it only at the end, with the instance and a shared hold on
 * its library. A stage that fails on the way returns its code and, when the caller passed a detail
 * string, a text for it.
 */
#include "platform/automation/library_loader.h"

#include <dlfcn.h>

#include "platform/automation/registry.h"

namespace platform::automation {

namespace {

void setDetail(std::string* detail, std::string text) {
  if (detail != nullptr) *detail = std::move(text);
}

// Gives null when the symbol is not exported, so each caller tests the pointer before calling
// through it.
template <typename Fn>
Fn entryPoint(const LoadedLibrary& library, const char* name) {
  return reinterpret_cast<Fn>(library.symbol(name));
}

}  // namespace

std::shared_ptr<LoadedLibrary> LoadedLibrary::open(const std::filesystem::path& path,
                                                   std::string* error) {
  // Clears an earlier loader error, so that the text read after a failed dlopen belongs to this
  // call.
  dlerror();
  // RTLD_NOW makes an unresolved function fail the load here instead of at its first call;
  // RTLD_LOCAL keeps the library's symbols from resolving references in libraries loaded later.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* reason = dlerror();
    setDetail(error, reason != nullptr ? reason : "cannot load " + path.string());
    return nullptr;
  }
  // The constructor is private, so std::make_shared could not call it.
  return std::shared_ptr<LoadedLibrary>(new LoadedLibrary(handle, path));
}

LoadedLibrary::~LoadedLibrary() {
  // A library without this export is always closed. Any answer but kOk keeps the handle's
  // reference, and so the library stays mapped.
  const auto canUnloadNow = entryPoint<DllCanUnloadNowFn>(*this, kDllCanUnloadNow);
  // A library whose objects still live (a leaked instance, a locked server) stays.
  if (canUnloadNow != nullptr && canUnloadNow() != kOk) return;
  dlclose(m_handle);
}

void* LoadedLibrary::symbol(const char* name) const { return dlsym(m_handle, name); }

namespace {

using FactoryHandle = std::unique_ptr<ClassFactory, ReleaseObject>;

// Loads the library and asks it for the class object of `classId`.
HResult loadClassFactory(const std::filesystem::path& libraryPath, std::string_view classId,
                         std::shared_ptr<LoadedLibrary>& library, FactoryHandle& factory,
                         std::string* detail) {
  std::string error;
  library = LoadedLibrary::open(libraryPath, &error);
  if (!library) {
    setDetail(detail, error);
    return kLibraryNotFound;
  }
  const auto getClassObject = entryPoint<DllGetClassObjectFn>(*library, kDllGetClassObject);
  if (getClassObject == nullptr) {
    setDetail(detail, libraryPath.string() + " has no class objects");
    return kErrorInLibrary;
  }
  const std::string classText(classId);
  ClassFactory* rawFactory = nullptr;
  const HResult hr = getClassObject(classText.c_str(), &rawFactory);
  if (failed(hr) || rawFactory == nullptr) {
    setDetail(detail, "the library does not serve the class " + classText);
    // A success code with a null factory must not reach the caller as success, so it becomes
    // kClassNotAvailable; a real failure keeps its own code.
    return failed(hr) ? hr : kClassNotAvailable;
  }
  factory.reset(rawFactory);
  return kOk;
}

}  // namespace

HResult createControlFromLibrary(const std::filesystem::path& libraryPath, std::string_view classId,
                                 ControlHandle& control, std::string* detail) {
  control.reset();
  std::shared_ptr<LoadedLibrary> library;
  FactoryHandle factory;
  HResult hr = loadClassFactory(libraryPath, classId, library, factory, detail);
  if (failed(hr)) return hr;
  ControlObject* object = nullptr;
  hr = factory->createInstance(&object);
  // The factory is needed for one instance only, and is released while the library is still held.
  factory.reset();
  if (failed(hr) || object == nullptr) {
    setDetail(detail, "the class factory made no instance");
    return failed(hr) ? hr : kUnexpected;
  }
  control = ControlHandle(std::move(library), object);
  return kOk;
}

HResult checkClassObject(const std::filesystem::path& libraryPath, std::string_view classId,
                         std::string* detail) {
  // Declared before the factory and so destroyed after it: releasing the factory runs code inside
  // the library.
  std::shared_ptr<LoadedLibrary> library;
  FactoryHandle factory;
  return loadClassFactory(libraryPath, classId, library, factory, detail);
}

HResult createControl(std::string_view progId, const std::filesystem::path& registryPath,
                      ControlHandle& control, std::string* detail) {
  control.reset();
  Registry registry;
  try {
    registry = Registry::read(registryPath);
  } catch (const std::exception& error) {
    setDetail(detail, error.what());
    // An unreadable registry file shares its code with an unknown ProgID; only the detail differs.
    // An absent file reads as an empty registry and fails at the lookup below.
    return kClassNotRegistered;
  }
  const std::optional<std::string> classId = classIdOfProgId(registry, progId);
  if (!classId) {
    setDetail(detail, std::string(progId) + " is not registered");
    return kClassNotRegistered;
  }
  const std::optional<std::filesystem::path> library = serverPathOfClass(registry, *classId);
  if (!library) {
    setDetail(detail, "no library is registered for " + *classId);
    return kClassNotRegistered;
  }
  return createControlFromLibrary(*library, *classId, control, detail);
}

HResult registerLibrary(const std::filesystem::path& path, bool registering, std::string* detail) {
  std::string error;
  const std::shared_ptr<LoadedLibrary> library = LoadedLibrary::open(path, &error);
  if (!library) {
    setDetail(detail, error);
    return kLibraryNotFound;
  }
  const auto entry = entryPoint<DllRegisterServerFn>(
      *library, registering ? kDllRegisterServer : kDllUnregisterServer);
  if (entry == nullptr) {
    setDetail(detail, path.string() + " cannot register itself");
    return kErrorInLibrary;
  }
  // The library's own code is passed on as it is, without a detail text even when it is a failure.
  return entry();
}

}  // namespace platform::automation
