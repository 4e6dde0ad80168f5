// Table-driven dispatch: an interface described once as data (identifier, name,
// access, types), and a binding of identifiers to the functions of one class. The
// table checks what the description decides (unknown member, read-only put, method
// versus property, argument count, argument types) before it looks at a binding,
// coerces the arguments to their declared types, calls the bound function and turns
// whatever it throws into a result code. A call by identifier does no name lookup
// and allocates nothing unless an argument needs converting.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/automation/dispatch.h"

namespace platform::automation {

// Compares two names without regard to the case of ASCII letters, as member and
// registry names are compared: negative, zero or positive.
int CompareNoCase(std::string_view a, std::string_view b);


enum class MemberAccess : std::uint8_t { Method, Property, ReadOnlyProperty };

struct MemberSignature {
  DispId id = 0;
  std::string_view name;
  MemberAccess access = MemberAccess::Method;
  ValueType type = ValueType::Empty;  // the property's type or the method's result
  std::vector<ValueType> params;      // in call order; a property's index parameters
};

// The members of one interface: by identifier in constant time, by name without
// regard to case.
class InterfaceDescription {
public:
  explicit InterfaceDescription(std::vector<MemberSignature> members);

  std::span<const MemberSignature> members() const { return m_members; }
  const MemberSignature* find(DispId id) const {
    const int slot = slotOf(id);
    return slot < 0 ? nullptr : &m_members[static_cast<std::size_t>(slot)];
  }
  // The member's position in members(), or -1.
  int slotOf(DispId id) const {
    const std::int64_t offset = static_cast<std::int64_t>(id) - m_lowestId;
    if (offset < 0 || offset >= static_cast<std::int64_t>(m_slotById.size())) return -1;
    return m_slotById[static_cast<std::size_t>(offset)];
  }
  HResult idOfName(std::string_view name, DispId* id) const;

private:
  std::vector<MemberSignature> m_members;
  DispId m_lowestId = 0;
  std::vector<int> m_slotById;
  std::vector<int> m_slotsByName;  // sorted by name without regard to case
};

// The arguments a bound function receives, already of their declared types.
class CallArgs {
public:
  CallArgs(const Variant* const* items, std::size_t count) : m_items(items), m_count(count) {}
  std::size_t size() const { return m_count; }
  const Variant& operator[](std::size_t i) const { return *m_items[i]; }

  std::int16_t shortAt(std::size_t i) const { return (*this)[i].shortValue(); }
  std::int32_t longAt(std::size_t i) const { return (*this)[i].longValue(); }
  double doubleAt(std::size_t i) const { return (*this)[i].doubleValue(); }
  const std::string& stringAt(std::size_t i) const { return (*this)[i].stringValue(); }
  bool boolAt(std::size_t i) const { return (*this)[i].boolValue(); }

private:
  const Variant* const* m_items;
  std::size_t m_count;
};

// The untyped core of DispatchTable; use DispatchTable<Target>.
class DispatchTableBase {
public:
  // The most arguments a call can carry (parameters, plus the value of a put).
  static constexpr std::size_t kMaxArguments = 12;

  using Handler = void (*)(void* target, const CallArgs& args, Variant& result);
  using TailHandler = void (*)(void* target, std::uint32_t tail);

  const InterfaceDescription& description() const { return *m_description; }
  HResult idOfName(std::string_view name, DispId* id) const {
    return m_description->idOfName(name, id);
  }
  // Whether a member has a function bound to it for that kind of call.
  bool isBound(DispId id, InvokeKind kind) const;

protected:
  struct Binding {
    Handler method = nullptr;
    Handler get = nullptr;
    Handler put = nullptr;
    std::uint32_t tail = 0;  // what follows a successful put or method call
    // The member's signature, copied beside its functions so that a call reads one
    // record rather than following the description's lists.
    MemberAccess access = MemberAccess::Method;
    ValueType type = ValueType::Empty;
    std::uint8_t paramCount = 0;
    std::array<ValueType, kMaxArguments> params{};
  };

  DispatchTableBase(const InterfaceDescription& description, std::string source,
                    TailHandler applyTail);

  Binding& bindingFor(DispId id);
  HResult invokeOn(void* target, DispId id, InvokeKind kind, std::span<const Variant> args,
                   Variant* result, ExceptionInfo* exception) const;

private:
  const InterfaceDescription* m_description;
  std::string m_source;
  TailHandler m_applyTail;
  std::vector<Binding> m_bindings;  // parallel to the description's members
};

// Binds the members of `Target`. A bound function is a member function or a free
// function taking the target first; it is called as f(target, args, result) or,
// for puts that return nothing, f(target, args) where the new value is the last
// argument. A tail (bits of the target's choosing) is handed to
// Target::ApplyMemberTail after the put or method call returns normally.
template <typename Target>
class DispatchTable : public DispatchTableBase {
public:
  DispatchTable(const InterfaceDescription& description, std::string source)
      : DispatchTableBase(description, std::move(source), &applyTail) {}

  template <auto Fn>
  DispatchTable& bindMethod(DispId id, std::uint32_t tail = 0) {
    Binding& binding = bindingFor(id);
    binding.method = &thunk<Fn>;
    binding.tail = tail;
    return *this;
  }
  template <auto Fn>
  DispatchTable& bindGet(DispId id) {
    bindingFor(id).get = &thunk<Fn>;
    return *this;
  }
  template <auto Fn>
  DispatchTable& bindPut(DispId id, std::uint32_t tail = 0) {
    Binding& binding = bindingFor(id);
    binding.put = &thunk<Fn>;
    binding.tail = tail;
    return *this;
  }

  HResult invoke(Target& target, DispId id, InvokeKind kind, std::span<const Variant> args,
                 Variant* result, ExceptionInfo* exception) const {
    return invokeOn(&target, id, kind, args, result, exception);
  }

private:
  template <auto Fn>
  static void thunk(void* target, const CallArgs& args, Variant& result) {
    Target& object = *static_cast<Target*>(target);
    if constexpr (std::is_invocable_v<decltype(Fn), Target&, const CallArgs&, Variant&>) {
      std::invoke(Fn, object, args, result);
    } else {
      std::invoke(Fn, object, args);
    }
  }
  static void applyTail(void* target, std::uint32_t tail) {
    if constexpr (requires(Target & t) { t.ApplyMemberTail(std::uint32_t{}); }) {
      static_cast<Target*>(target)->ApplyMemberTail(tail);
    }
  }
};

}  // namespace platform::automation
