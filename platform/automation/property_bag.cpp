/*
 * Stores a control's properties in order and moves them between the bag and the control's members.
 * The typed exchange methods share one pattern: wrap the member in a Variant, pass it through
 * exchange, put the default in its place when that returns false, and assign it back unless
 * saving. A control can therefore list its members once for all three directions.
 */
#include "platform/automation/property_bag.h"

namespace platform::automation {

namespace {

// Folds only the letters A to Z; other bytes must match exactly.
bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

void PropertyBag::write(std::string_view name, Variant value) {
  m_entries.push_back({std::string(name), std::move(value)});
}

int PropertyBag::find(std::string_view name, std::size_t from) const {
  for (std::size_t i = from; i < m_entries.size(); ++i) {
    if (sameName(m_entries[i].name, name)) return static_cast<int>(i);
  }
  return -1;
}

void PropertyBag::clear() {
  m_entries.clear();
  m_versionMajor = 0;
  m_versionMinor = 0;
}

void PropertyExchange::exchangeVersion(int major, int minor) {
  if (m_direction == Direction::Save) m_out->setVersion(major, minor);
}

bool PropertyExchange::exchange(std::string_view name, ValueType type, Variant& value) {
  switch (m_direction) {
    // Written even when the member equals its default; returning true keeps the caller from
    // substituting that default.
    case Direction::Save: m_out->write(name, value); return true;
    case Direction::Reset: return false;
    case Direction::Load: {
      // For entries A, B, A, the first read of A takes position 0 and the second, searching from
      // 1, takes position 2. A third finds nothing from 3 on and starts over at 0.
      int position = m_in->find(name, m_cursor);
      if (position < 0) position = m_in->find(name);
      if (position < 0) return false;
      // Advanced before the conversion, so an entry whose value does not convert is still passed
      // over by the next read of its name.
      m_cursor = static_cast<std::size_t>(position) + 1;
      Variant typed;
      if (failed(coerce(m_in->entries()[static_cast<std::size_t>(position)].value, type, typed))) {
        return false;
      }
      value = std::move(typed);
      return true;
    }
  }
  return false;
}

void PropertyExchange::exchangeColor(std::string_view name, std::int32_t& member,
                                     std::int32_t defaultValue) {
  exchangeLong(name, member, defaultValue);
}

void PropertyExchange::exchangeLong(std::string_view name, std::int32_t& member,
                                    std::int32_t defaultValue) {
  Variant value(member);
  if (!exchange(name, ValueType::Long, value)) value = Variant(defaultValue);
  if (isLoading()) member = value.longValue();
}

void PropertyExchange::exchangeBool(std::string_view name, bool& member, bool defaultValue) {
  Variant value = Variant::boolean(member);
  if (!exchange(name, ValueType::Bool, value)) value = Variant::boolean(defaultValue);
  if (isLoading()) member = value.boolValue();
}

void PropertyExchange::exchangeDouble(std::string_view name, double& member, double defaultValue) {
  Variant value(member);
  if (!exchange(name, ValueType::Double, value)) value = Variant(defaultValue);
  if (isLoading()) member = value.doubleValue();
}

void PropertyExchange::exchangeString(std::string_view name, std::string& member,
                                      std::string_view defaultValue) {
  Variant value(member);
  if (!exchange(name, ValueType::String, value)) value = Variant(defaultValue);
  if (isLoading()) member = value.stringValue();
}

}  // namespace platform::automation
