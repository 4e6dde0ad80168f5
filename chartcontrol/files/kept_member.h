// A member of a part of the chart and the field of its file record that keeps it,
// both ways: one list of them per record says what a save writes and what a load
// takes back, so the two cannot drift apart.
#pragma once

#include <tuple>
#include <type_traits>

namespace plotvane {

// A flag kept in a number (or a number in a flag) is 1 or 0 when it is taken back.
template <typename Record, typename Owner, typename Field, typename Member>
struct KeptMember {
  Field Record::*field;
  Member Owner::*member;
};

// Spelled out for the compilers that do not deduce an aggregate's arguments.
template <typename Record, typename Owner, typename Field, typename Member>
KeptMember(Field Record::*, Member Owner::*) -> KeptMember<Record, Owner, Field, Member>;

template <typename To, typename From>
void KeepValue(To& to, const From& from) {
  if constexpr (std::is_same_v<To, From>) {
    to = from;
  } else {
    to = static_cast<To>(from);
  }
}

template <typename Record, typename Owner, typename... Members>
void PutMembers(Record& record, const Owner& owner, const std::tuple<Members...>& members) {
  std::apply([&](const auto&... m) { (KeepValue(record.*m.field, owner.*m.member), ...); },
             members);
}

template <typename Record, typename Owner, typename... Members>
void TakeMembers(Owner& owner, const Record& record, const std::tuple<Members...>& members) {
  std::apply([&](const auto&... m) { (KeepValue(owner.*m.member, record.*m.field), ...); },
             members);
}

}  // namespace plotvane
