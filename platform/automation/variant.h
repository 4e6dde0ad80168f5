// The values that cross the automation boundary, and their coercion to the type a
// member declares. Text is UTF-8; dates travel as Julian days in doubles.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/automation/hresult.h"

namespace platform::automation {

// What a variant holds; the order is that of the alternatives in Variant.
enum class VariantKind : std::uint8_t { Empty, Short, Long, Double, String, Bool, DoubleArray };

// The type a member declares for a parameter, a property or a result. Colours,
// handles, pixel positions and enumerations are declared Long (signed 32-bit, so a
// colour of -1 survives).
enum class ValueType : std::uint8_t {
  Empty,
  Short,
  Long,
  Double,
  String,
  Bool,
  Variant,
  DoubleArray
};

class Variant {
public:
  Variant() = default;
  Variant(std::int16_t value) : m_value(value) {}
  Variant(std::int32_t value) : m_value(value) {}
  Variant(double value) : m_value(value) {}
  Variant(std::string value) : m_value(std::move(value)) {}
  Variant(std::string_view value) : m_value(std::string(value)) {}
  Variant(const char* value) : m_value(std::string(value)) {}
  Variant(std::vector<double> values) : m_value(std::move(values)) {}
  // Booleans are made explicitly, so that no pointer or integer becomes one by accident.
  static Variant boolean(bool value) {
    Variant v;
    v.m_value = value;
    return v;
  }

  VariantKind kind() const { return static_cast<VariantKind>(m_value.index()); }
  bool isEmpty() const { return kind() == VariantKind::Empty; }

  // Each accessor expects the variant to hold that kind (coercion makes sure of it
  // before a member sees its arguments); another kind throws std::bad_variant_access.
  std::int16_t shortValue() const { return std::get<std::int16_t>(m_value); }
  std::int32_t longValue() const { return std::get<std::int32_t>(m_value); }
  double doubleValue() const { return std::get<double>(m_value); }
  const std::string& stringValue() const { return std::get<std::string>(m_value); }
  bool boolValue() const { return std::get<bool>(m_value); }
  const std::vector<double>& doubles() const { return std::get<std::vector<double>>(m_value); }
  // The automation form of a boolean: -1 for true, 0 for false.
  std::int16_t automationBool() const { return boolValue() ? -1 : 0; }

  friend bool operator==(const Variant&, const Variant&) = default;

private:
  std::variant<std::monostate, std::int16_t, std::int32_t, double, std::string, bool,
               std::vector<double>>
      m_value;
};

// True when a value of this kind reaches a member declared `type` unchanged. The
// types up to Bool are numbered as the kinds are; a call checks each argument
// here, so the check is worked out rather than switched on.
constexpr bool matchesType(VariantKind kind, ValueType type) {
  static_assert(static_cast<int>(ValueType::Bool) == static_cast<int>(VariantKind::Bool));
  if (type == ValueType::Variant) return true;
  if (type == ValueType::DoubleArray) return kind == VariantKind::DoubleArray;
  return static_cast<int>(type) <= static_cast<int>(ValueType::Bool) &&
         static_cast<int>(kind) == static_cast<int>(type);
}

// Converts `value` to the declared `type` into `out`. Numbers convert among
// themselves (doubles to integers round half to even; out of range is kOverflow);
// a boolean counts as -1 or 0; a string converts when it reads as a number in the
// C locale (blanks around it allowed), or as "True"/"False" for a boolean; Empty
// becomes 0, "" or false. Anything else is kTypeMismatch. A value reaching a
// boolean is true when non-zero.
HResult coerce(const Variant& value, ValueType type, Variant& out);

// The text of a number in the C locale, up to 15 significant digits.
std::string numberText(double value);

}  // namespace platform::automation
