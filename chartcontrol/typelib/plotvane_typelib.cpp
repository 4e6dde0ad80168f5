#include "chartcontrol/typelib/plotvane_typelib.h"

namespace plotvane::typelib {

std::span<const MemberInfo> Members() { return {}; }
const MemberInfo* FindMember(std::int32_t) { return nullptr; }
const MemberInfo* FindMemberByName(std::string_view) { return nullptr; }
std::span<const EventInfo> Events() { return {}; }
const EventInfo* FindEvent(std::int32_t) { return nullptr; }
std::span<const EnumInfo> Enumerations() { return {}; }
const EnumInfo* FindEnumeration(std::string_view) { return nullptr; }

}  // namespace plotvane::typelib
