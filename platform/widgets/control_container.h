// The container site: holds one control in an area widget that the host places in
// its own window. It gives the control its ambient values (run mode, the host's
// locale), keeps the control's modified flag, hands it its persisted properties
// and takes them back, and routes its events to the host's sinks.
#pragma once

#include <QPointer>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/library_loader.h"

class QWidget;

namespace platform::automation {

class ControlContainer final : public ControlSite {
public:
  // The area widget is created as a child of `parent` (or without a parent) and is
  // owned by the container.
  explicit ControlContainer(QWidget* parent = nullptr);
  ~ControlContainer();
  ControlContainer(const ControlContainer&) = delete;
  ControlContainer& operator=(const ControlContainer&) = delete;

  // Creates the control by ProgID through the registry file and activates it.
  HResult create(std::string_view progId, const std::filesystem::path& registryPath,
                 const PropertyBag* properties = nullptr, std::string* detail = nullptr);
  // Activates a control created elsewhere: the site, then its persisted properties
  // (the bag, else their defaults), then its window inside the area.
  HResult activate(ControlHandle control, const PropertyBag* properties = nullptr);
  // Disconnects the sinks and releases the control (its window goes with it).
  void close();

  QWidget* area() const { return m_area; }
  ControlObject* control() const { return m_control.get(); }
  // The control's dispatch interface; only valid while a control is held.
  Dispatch& dispatch() const { return *m_control.get(); }

  // Routes the control's events to `sink` until close().
  HResult advise(Dispatch& sink);
  // The persisted properties as the control writes them.
  HResult saveProperties(PropertyBag& bag, bool clearDirty = true);

  // Where the control's message boxes and dialogs go: the services `provider`
  // gives at the time, so that the host may install others meanwhile.
  void setServices(Services* (*provider)()) { m_services = provider; }
  // Pins the locale given to the control; by default it is the program's current one.
  void setTextLocale(const TextLocale& locale);
  bool isModified() const { return m_modified; }

  bool ambientUserMode() const override { return m_userMode; }
  const TextLocale& ambientTextLocale() const override;
  void setModifiedFlag(bool modified) override { m_modified = modified; }
  Services* ambientServices() const override {
    return m_services != nullptr ? m_services() : nullptr;
  }

private:
  QPointer<QWidget> m_area;
  ControlHandle m_control;
  std::vector<std::uint32_t> m_cookies;
  Services* (*m_services)() = nullptr;
  bool m_userMode = true;
  bool m_modified = false;
  bool m_hasLocale = false;
  TextLocale m_locale;
};

}  // namespace platform::automation
