/*
 * Builds the lookup indexes of an interface description and carries out calls through the
 * functions bound to it. The description turns its member list into two indexes of positions, one
 * by identifier and one sorted by name; the table keeps each binding at its member's position, so
 * one slot number leads to signature and handlers. A call goes from identifier to slot, through
 * access, count and type checks to the handler, and its result is fitted to the declared type
 * before the tail runs. Tables point to their description, which must outlive them.
 */
#include "platform/automation/dispatch_table.h"

#include <algorithm>
#include <new>
#include <stdexcept>

namespace platform::automation {

// Where one name is a prefix of the other, the shorter sorts first: "Get" comes before "GetItem".
// The name index is sorted and searched with this same order, so a change here affects both.
int CompareNoCase(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const char x = lower(a[i]);
    const char y = lower(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

namespace {

// The arguments that had to be converted for one call, made only when needed.
class ConvertedArguments {
public:
  ConvertedArguments() {}  // the storage stays uninitialised
  ConvertedArguments(const ConvertedArguments&) = delete;
  ConvertedArguments& operator=(const ConvertedArguments&) = delete;
  ~ConvertedArguments() {
    // Bit i of m_made stands for slot i, and the shift brings each bit down in turn. With 101 in
    // binary, slots 0 and 2 are destroyed and slot 1, never constructed, is left alone.
    for (std::size_t i = 0; m_made != 0; ++i, m_made >>= 1) {
      if (m_made & 1u) slot(i)->~Variant();
    }
  }
  Variant& make(std::size_t i) {
    Variant* value = new (slot(i)) Variant();
    // Set only after construction, so the destructor never touches a slot that holds no object.
    // Each index may be made once, since a second make would overwrite a live value.
    m_made |= 1u << i;
    return *value;
  }

private:
  Variant* slot(std::size_t i) {
    return reinterpret_cast<Variant*>(m_storage + i * sizeof(Variant));
  }

  alignas(Variant) unsigned char m_storage[DispatchTableBase::kMaxArguments * sizeof(Variant)];
  std::uint32_t m_made = 0;
};

}  // namespace

// Names are held as views, so their text must outlive the description. An empty list leaves the
// identifier index empty, and every lookup then fails.
InterfaceDescription::InterfaceDescription(std::vector<MemberSignature> members)
    : m_members(std::move(members)) {
  if (m_members.empty()) return;
  const auto [lowest, highest] = std::minmax_element(
      m_members.begin(), m_members.end(),
      [](const MemberSignature& a, const MemberSignature& b) { return a.id < b.id; });
  m_lowestId = lowest->id;
  // Computed in 64 bits, since the distance between two extreme identifiers can overflow 32.
  // Identifiers -3 to 5 give a span of 9, with identifier 0 at index 3; unused indexes keep -1.
  const std::int64_t span = static_cast<std::int64_t>(highest->id) - m_lowestId + 1;
  if (span > 1 << 20) throw std::invalid_argument("member identifiers too far apart");
  m_slotById.assign(static_cast<std::size_t>(span), -1);
  for (std::size_t i = 0; i < m_members.size(); ++i) {
    int& slot = m_slotById[static_cast<std::size_t>(m_members[i].id - m_lowestId)];
    if (slot >= 0) throw std::invalid_argument("member identifier used twice");
    slot = static_cast<int>(i);
    // One place is reserved for the new value of a put, so a member of any kind may have at most
    // 11 parameters.
    if (m_members[i].params.size() + 1 > DispatchTableBase::kMaxArguments) {
      throw std::invalid_argument("member with too many parameters");
    }
  }
  m_slotsByName.resize(m_members.size());
  for (std::size_t i = 0; i < m_members.size(); ++i) m_slotsByName[i] = static_cast<int>(i);
  std::sort(m_slotsByName.begin(), m_slotsByName.end(), [this](int a, int b) {
    return CompareNoCase(m_members[static_cast<std::size_t>(a)].name,
                         m_members[static_cast<std::size_t>(b)].name) < 0;
  });
}

HResult InterfaceDescription::idOfName(std::string_view name, DispId* id) const {
  if (id == nullptr) return kPointer;
  const auto it = std::lower_bound(
      m_slotsByName.begin(), m_slotsByName.end(), name, [this](int slot, std::string_view key) {
        return CompareNoCase(m_members[static_cast<std::size_t>(slot)].name, key) < 0;
      });
  // The search stops at the first name not less than the key, which may be a different name, hence
  // the equality test. On failure *id is left untouched.
  if (it == m_slotsByName.end() ||
      CompareNoCase(m_members[static_cast<std::size_t>(*it)].name, name) != 0) {
    return kUnknownName;
  }
  *id = m_members[static_cast<std::size_t>(*it)].id;
  return kOk;
}

DispatchTableBase::DispatchTableBase(const InterfaceDescription& description, std::string source,
                                     TailHandler applyTail)
    : m_description(&description),
      m_source(std::move(source)),
      m_applyTail(applyTail),
      m_bindings(description.members().size()) {
  for (std::size_t i = 0; i < m_bindings.size(); ++i) {
    const MemberSignature& member = description.members()[i];
    Binding& binding = m_bindings[i];
    binding.access = member.access;
    binding.type = member.type;
    // The description allows no more parameters than a call can carry.
    binding.paramCount = static_cast<std::uint8_t>(member.params.size());
    std::copy(member.params.begin(), member.params.end(), binding.params.begin());
  }
}

// Throws while the table is being set up, so a wrong identifier shows there and not at the first
// call.
DispatchTableBase::Binding& DispatchTableBase::bindingFor(DispId id) {
  const int slot = m_description->slotOf(id);
  if (slot < 0) throw std::invalid_argument("binding for a member the interface lacks");
  return m_bindings[static_cast<std::size_t>(slot)];
}

bool DispatchTableBase::isBound(DispId id, InvokeKind kind) const {
  const int slot = m_description->slotOf(id);
  if (slot < 0) return false;
  const Binding& binding = m_bindings[static_cast<std::size_t>(slot)];
  if (kind & kInvokePropertyPut) return binding.put != nullptr;
  if (kind & kInvokePropertyGet) return binding.get != nullptr;
  // A property getter also answers a method call, as in invokeOn.
  return binding.method != nullptr || binding.get != nullptr;
}

HResult DispatchTableBase::invokeOn(void* target, DispId id, InvokeKind kind,
                                    std::span<const Variant> args, Variant* result,
                                    ExceptionInfo* exception) const {
  // A failed call leaves no value behind that could pass for a result.
  if (result != nullptr && !result->isEmpty()) *result = Variant();
  const int slot = m_description->slotOf(id);
  if (slot < 0) return kMemberNotFound;
  const Binding& member = m_bindings[static_cast<std::size_t>(slot)];

  Handler handler = nullptr;
  std::size_t expected = member.paramCount;
  bool runsTail = false;
  // The kind is tested as bits, and put wins when several are set.
  if (kind & kInvokePropertyPut) {
    if (member.access == MemberAccess::Method) return kMemberNotFound;
    if (member.access == MemberAccess::ReadOnlyProperty) {
      // Refused from the description alone, whatever is bound.
      if (exception != nullptr) {
        exception->scode = kSetNotSupported;
        exception->description.clear();
        exception->source = m_source;
        exception->argumentIndex = -1;
      }
      return kException;
    }
    handler = member.put;
    expected += 1;
    runsTail = true;
  } else if (member.access == MemberAccess::Method) {
    if (!(kind & kInvokeMethod)) return kMemberNotFound;
    handler = member.method;
    runsTail = true;
  } else {
    if (!(kind & (kInvokePropertyGet | kInvokeMethod))) return kMemberNotFound;
    handler = member.get;
  }
  if (handler == nullptr) return kMemberNotFound;
  // This check also bounds the loop below, which reads args and fills items up to expected.
  if (args.size() != expected) return kBadParamCount;

  // Left uninitialised: most calls convert nothing, and clearing buffers would cost
  // more than the rest of the call.
  std::array<const Variant*, kMaxArguments> items;
  ConvertedArguments converted;
  for (std::size_t i = 0; i < expected; ++i) {
    // For a put, the index past the parameters is the new value. With one index parameter,
    // expected is 2: args[0] is matched against params[0] and args[1] against the property's type.
    const ValueType type = i < member.paramCount ? member.params[i] : member.type;
    if (matchesType(args[i].kind(), type)) {
      items[i] = &args[i];
      continue;
    }
    // The converted copy lives in `converted` until the function returns, so the pointer in items
    // stays valid during the handler, and the caller's argument is not altered.
    Variant& typed = converted.make(i);
    const HResult hr = coerce(args[i], type, typed);
    if (failed(hr)) {
      if (exception != nullptr) {
        exception->scode = hr;
        exception->description.clear();
        exception->source = m_source;
        exception->argumentIndex = static_cast<int>(i);
      }
      return hr;
    }
    items[i] = &typed;
  }

  Variant unused;
  // Handlers always get a variant to write to, even when the caller wants no result.
  Variant& out = result != nullptr ? *result : unused;
  const auto report = [&](HResult scode, const char* text) {
    // Drops whatever the handler wrote before it failed.
    out = Variant();
    if (exception != nullptr) {
      exception->scode = scode;
      exception->description = text;
      exception->source = m_source;
      exception->argumentIndex = -1;
    }
    return kException;
  };
  try {
    handler(target, CallArgs(items.data(), expected), out);
    if ((kind & kInvokePropertyPut) != 0 || member.type == ValueType::Empty) {
      // A put, or a member declared without a result, hands back an empty variant whatever the
      // handler stored.
      if (!out.isEmpty()) out = Variant();
    } else if (member.type != ValueType::Variant && !matchesType(out.kind(), member.type)) {
      Variant typed;
      // The handler has already run by now, so its effects remain although the call reports
      // kException; the tail is skipped.
      if (failed(coerce(out, member.type, typed))) return report(kFail, "result of the wrong type");
      out = std::move(typed);
    }
    // Kept inside the try, so an exception from the tail also becomes a failed call and clears the
    // result. A tail of 0 means there is nothing to run.
    if (runsTail && member.tail != 0) m_applyTail(target, member.tail);
    return kOk;
  } catch (const AutomationError& error) {
    // Caught ahead of std::exception, its base, which would replace the member's code with kFail.
    return report(error.scode(), error.what());
  } catch (const std::bad_alloc&) {
    // Bypasses report, whose string copies could allocate again; the exception record is not
    // filled in.
    out = Variant();
    return kOutOfMemory;
  } catch (const std::exception& error) {
    return report(kFail, error.what());
  } catch (...) {
    out = Variant();
    return kUnexpected;
  }
}

}  // namespace platform::automation
