// The contract between a control that lives in a loadable library and the host
// window that holds it: the control's object (its dispatch interface, events,
// persistence and window), the host's site (ambient values and the modified
// flag), the library's class factory and its four exported entry points. Only
// these abstract classes and plain values cross the library boundary; the
// library frees what it made.
#pragma once

#include <cstdint>

#include "platform/automation/dispatch.h"
#include "platform/automation/property_bag.h"
#include "platform/text/locale_text.h"

class QWidget;

namespace platform {
class Services;
}

namespace platform::automation {

// What the host offers the control it holds.
class ControlSite {
public:
  // True in run mode (the host's program runs), false while a form is designed.
  virtual bool ambientUserMode() const = 0;
  // The host's number and date conventions, for every text the control makes.
  virtual const TextLocale& ambientTextLocale() const = 0;
  // The control's persisted state changed (true) or was saved (false).
  virtual void setModifiedFlag(bool modified) = 0;
  // The host's message boxes and dialogs, for those the control shows; null when
  // the host offers none and the control shows its own.
  virtual Services* ambientServices() const { return nullptr; }

protected:
  ~ControlSite() = default;
};

class ControlObject : public Dispatch {
public:
  // Ends the host's hold on the object; the library destroys it.
  virtual void release() = 0;

  // The site stays owned by the host and must outlive the object or be replaced
  // by null first.
  virtual void setClientSite(ControlSite* site) = 0;
  // Persisted properties: their defaults, or the values of a bag the host kept.
  virtual HResult initNew() = 0;
  virtual HResult load(const PropertyBag& bag) = 0;
  virtual HResult save(PropertyBag& bag, bool clearDirty) = 0;
  virtual bool isDirty() const = 0;

  // Creates the control's window as a child of `parent`, which the host places in
  // its own window; the window follows the parent's size changes from then on.
  virtual HResult createWindow(QWidget* parent) = 0;
  // The control's window, or null before createWindow and after destroyWindow.
  virtual QWidget* window() const = 0;
  virtual void destroyWindow() = 0;

  // The events of the control go to `sink` until it is unadvised.
  virtual HResult advise(Dispatch* sink, std::uint32_t* cookie) = 0;
  virtual HResult unadvise(std::uint32_t cookie) = 0;

protected:
  ~ControlObject() = default;
};

class ClassFactory {
public:
  virtual HResult createInstance(ControlObject** object) = 0;
  // Keeps the library loaded while locked.
  virtual HResult lockServer(bool lock) = 0;
  virtual void release() = 0;

protected:
  ~ClassFactory() = default;
};

// Releases a control or factory object (for std::unique_ptr).
struct ReleaseObject {
  template <typename T>
  void operator()(T* object) const {
    if (object != nullptr) object->release();
  }
};

// The entry points a control library exports with C linkage. Class identifiers are
// the registry's brace-enclosed text form.
using DllRegisterServerFn = HResult (*)();
using DllUnregisterServerFn = HResult (*)();
using DllGetClassObjectFn = HResult (*)(const char* classId, ClassFactory** factory);
using DllCanUnloadNowFn = HResult (*)();

inline constexpr const char* kDllRegisterServer = "DllRegisterServer";
inline constexpr const char* kDllUnregisterServer = "DllUnregisterServer";
inline constexpr const char* kDllGetClassObject = "DllGetClassObject";
inline constexpr const char* kDllCanUnloadNow = "DllCanUnloadNow";

}  // namespace platform::automation
