/*
 * Takes one control through its life: site, properties, window and event sinks, then the same
 * undone by close(). Both ways in begin with close(), and a failed activation ends with it, so a
 * control is held either fully active or not at all.
 */
#include "platform/widgets/control_container.h"

#include <QWidget>

namespace platform::automation {

ControlContainer::ControlContainer(QWidget* parent) : m_area(new QWidget(parent)) {}

ControlContainer::~ControlContainer() {
  close();
  // The QPointer is null if the parent has already deleted the area; deleting null does nothing.
  delete m_area.data();
}

HResult ControlContainer::create(std::string_view progId, const std::filesystem::path& registryPath,
                                 const PropertyBag* properties, std::string* detail) {
  close();
  ControlHandle control;
  const HResult hr = createControl(progId, registryPath, control, detail);
  if (failed(hr)) return hr;
  return activate(std::move(control), properties);
}

HResult ControlContainer::activate(ControlHandle control, const PropertyBag* properties) {
  close();
  if (!control) return kPointer;
  m_control = std::move(control);
  m_modified = false;
  m_control->setClientSite(this);
  HResult hr = properties != nullptr ? m_control->load(*properties) : m_control->initNew();
  if (succeeded(hr)) hr = m_control->createWindow(m_area);
  if (failed(hr)) close();
  return hr;
}

void ControlContainer::close() {
  if (!m_control) return;
  // The cookies mean something only to this control, so they are given back while it is still
  // held.
  for (const std::uint32_t cookie : m_cookies) m_control->unadvise(cookie);
  m_cookies.clear();
  m_control->destroyWindow();
  m_control->setClientSite(nullptr);
  m_control.reset();
}

HResult ControlContainer::advise(Dispatch& sink) {
  if (!m_control) return kUnexpected;
  std::uint32_t cookie = 0;
  const HResult hr = m_control->advise(&sink, &cookie);
  if (succeeded(hr)) m_cookies.push_back(cookie);
  return hr;
}

HResult ControlContainer::saveProperties(PropertyBag& bag, bool clearDirty) {
  if (!m_control) return kUnexpected;
  return m_control->save(bag, clearDirty);
}

void ControlContainer::setTextLocale(const TextLocale& locale) {
  m_locale = locale;
  m_hasLocale = true;
}

// Looked up at each call, so an unpinned container follows later changes of the program's locale.
const TextLocale& ControlContainer::ambientTextLocale() const {
  return m_hasLocale ? m_locale : currentTextLocale();
}

}  // namespace platform::automation
