// A control's persisted properties as its container keeps them: an ordered list of
// (name, value) entries, since a control may exchange one name more than once,
// and the exchange that fills the list or reads it back.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/variant.h"

namespace platform::automation {

class PropertyBag {
public:
  struct Entry {
    std::string name;
    Variant value;
    friend bool operator==(const Entry&, const Entry&) = default;
  };

  void write(std::string_view name, Variant value);
  const std::vector<Entry>& entries() const { return m_entries; }
  // The position of the first entry at or after `from` whose name matches without
  // regard to case, or -1.
  int find(std::string_view name, std::size_t from = 0) const;
  void clear();

  // The version of the control's property layout that wrote the entries (0.0 when
  // none was written).
  void setVersion(int major, int minor) {
    m_versionMajor = major;
    m_versionMinor = minor;
  }
  int versionMajor() const { return m_versionMajor; }
  int versionMinor() const { return m_versionMinor; }

private:
  std::vector<Entry> m_entries;
  int m_versionMajor = 0;
  int m_versionMinor = 0;
};

// One pass of a control over its persisted members: saving appends each member to
// a bag; loading reads each from a bag (the next entry of that name after the one
// read last, else the first of that name; the default when there is none or its
// value does not convert); resetting gives every member its default.
class PropertyExchange {
public:
  static PropertyExchange saving(PropertyBag& bag) { return {Direction::Save, &bag, nullptr}; }
  static PropertyExchange loading(const PropertyBag& bag) {
    return {Direction::Load, nullptr, &bag};
  }
  static PropertyExchange resetting() { return {Direction::Reset, nullptr, nullptr}; }

  // True when the members receive values (loading or resetting).
  bool isLoading() const { return m_direction != Direction::Save; }

  void exchangeVersion(int major, int minor);
  // Colours are signed 32-bit values, so that -1 survives.
  void exchangeColor(std::string_view name, std::int32_t& member, std::int32_t defaultValue);
  void exchangeLong(std::string_view name, std::int32_t& member, std::int32_t defaultValue);
  void exchangeBool(std::string_view name, bool& member, bool defaultValue);
  void exchangeDouble(std::string_view name, double& member, double defaultValue);
  void exchangeString(std::string_view name, std::string& member, std::string_view defaultValue);

private:
  enum class Direction { Save, Load, Reset };
  PropertyExchange(Direction direction, PropertyBag* out, const PropertyBag* in)
      : m_direction(direction), m_out(out), m_in(in) {}

  // Saves `value`, or reads the stored value as `type` into `value` (the default
  // when there is none); returns false when `value` holds the default to apply.
  bool exchange(std::string_view name, ValueType type, Variant& value);

  Direction m_direction;
  PropertyBag* m_out;
  const PropertyBag* m_in;
  std::size_t m_cursor = 0;
};

}  // namespace platform::automation
