// The chart control library's module: the class factory of the control and the
// four entry points that hosts and installers call by name.
#include <dlfcn.h>

#include <atomic>
#include <filesystem>
#include <string_view>

#include "chartcontrol/control/plotvane_ctrl.h"
#include "chartcontrol/host/plotvane_registration.h"
#include "chartcontrol/typelib/plotvane_identity.h"
#include "platform/automation/control_object.h"
#include "platform/automation/registry.h"

namespace plotvane {

namespace automation = platform::automation;

namespace {

// One count covers both factory references and server locks; it is atomic because hosts may change
// it from several threads.
std::atomic<int> s_serverLocks{0};

// One factory for the whole library; it lives as long as the library is loaded.
class PlotvaneClassFactory final : public automation::ClassFactory {
public:
  // The out pointer is cleared before construction, so a failure past the null test leaves the
  // caller with null, and exceptions become result codes instead of crossing into the host.
  automation::HResult createInstance(automation::ControlObject** object) override {
    if (object == nullptr) return automation::kPointer;
    *object = nullptr;
    try {
      *object = new CPlotvaneCtrl();
      return automation::kOk;
    } catch (const std::bad_alloc&) {
      return automation::kOutOfMemory;
    } catch (...) {
      return automation::kUnexpected;
    }
  }
  automation::HResult lockServer(bool lock) override {
    s_serverLocks += lock ? 1 : -1;
    return automation::kOk;
  }
  // Gives back the hold that DllGetClassObject took; the factory is a static object, so nothing is
  // deleted.
  void release() override { --s_serverLocks; }
  void addHold() { ++s_serverLocks; }
};

PlotvaneClassFactory s_factory;

// The path of this library file, as the dynamic loader knows it.
std::filesystem::path libraryPath() {
  Dl_info info{};
  // Asking about an address inside this library makes dladdr name this file rather than the host's
  // executable; a return of 0 means no match.
  if (dladdr(reinterpret_cast<const void*>(&libraryPath), &info) == 0 ||
      info.dli_fname == nullptr) {
    return {};
  }
  std::error_code error;
  // The loader's name may be relative, so it is resolved against the current directory; this
  // overload reports failure through the error code, and the loader's name is then kept.
  const std::filesystem::path path = std::filesystem::absolute(info.dli_fname, error);
  return error ? std::filesystem::path(info.dli_fname) : path;
}

}  // namespace

}  // namespace plotvane

#define PLOTVANE_EXPORT extern "C" __attribute__((visibility("default")))

PLOTVANE_EXPORT platform::automation::HResult DllGetClassObject(
    const char* classId, platform::automation::ClassFactory** factory) {
  namespace automation = platform::automation;
  if (factory == nullptr) return automation::kPointer;
  *factory = nullptr;
  if (classId == nullptr || std::string_view(classId) != plotvane::kClassId) {
    return automation::kClassNotAvailable;
  }
  // The hold is taken before the pointer is handed out, and the caller owes one release() for each
  // successful call.
  plotvane::s_factory.addHold();
  *factory = &plotvane::s_factory;
  return automation::kOk;
}

PLOTVANE_EXPORT platform::automation::HResult DllCanUnloadNow() {
  // Both counts must be 0, so a host that has released its factory but still keeps a control gets
  // kFalse.
  return plotvane::CPlotvaneCtrl::LiveCount() == 0 && plotvane::s_serverLocks.load() == 0
             ? platform::automation::kOk
             : platform::automation::kFalse;
}

PLOTVANE_EXPORT platform::automation::HResult DllRegisterServer() {
  try {
    const std::filesystem::path library = plotvane::libraryPath();
    if (library.empty()) return platform::automation::kRegisterTypeLibraryFailed;
    return plotvane::RegisterControlServer(platform::automation::Registry::defaultPath(), library);
  } catch (...) {
    return platform::automation::kRegisterTypeLibraryFailed;
  }
}

PLOTVANE_EXPORT platform::automation::HResult DllUnregisterServer() {
  try {
    return plotvane::UnregisterControlServer(platform::automation::Registry::defaultPath());
  } catch (...) {
    return platform::automation::kRegisterTypeLibraryFailed;
  }
}
