// A chart control for the chart windows' tests: it records every call as one
// line ("put SeriesColor ES.close 65280", "call AddChartPanel"), checks each
// call against the member the control declares (kind, argument count and
// argument types), and answers from a table the test fills.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "chartcontrol/typelib/plotvane_typelib.h"
#include "platform/automation/dispatch.h"
#include "platform/automation/variant.h"

namespace kesto::testing {

// Lets a chart window's code run through the automation interface with no real control behind it.
// The caller gets an id from idOfName and passes it to invoke, which checks the arguments, records
// the line and then fails or answers by the member's name. A test fills answers and failures
// before the calls they are to affect and reads calls or callsOf afterwards. Nothing here clears
// the three tables, so the recorded lines pile up for the object's whole life.
class FakeChartDispatch final : public platform::automation::Dispatch {
public:
  using Variant = platform::automation::Variant;
  using Answer = std::function<Variant(std::span<const Variant> args)>;

  platform::automation::HResult idOfName(std::string_view name,
                                         platform::automation::DispId* id) override {
    // An unknown name is reported by the return code alone, with no test failure, and the caller's
    // id stays as it was.
    const auto* member = plotvane::typelib::FindMemberByName(name);
    if (member == nullptr) return platform::automation::kUnknownName;
    *id = member->dispid;
    return platform::automation::kOk;
  }

  platform::automation::HResult invoke(platform::automation::DispId id,
                                       platform::automation::InvokeKind kind,
                                       std::span<const Variant> args, Variant* result,
                                       platform::automation::ExceptionInfo* exception) override {
    const auto* member = plotvane::typelib::FindMember(id);
    if (member == nullptr) {
      // An id the type library does not hold fails the test without stopping it; the caller gets
      // an error code and no line is recorded.
      ADD_FAILURE() << "no member " << id;
      return platform::automation::kMemberNotFound;
    }
    const std::string name(member->name);
    // A mismatch becomes a test failure and nothing more: a fatal check in checkDeclaration leaves
    // that function only, so the call is still recorded and answered below.
    checkDeclaration(*member, kind, args);
    std::string line = kind == platform::automation::kInvokePropertyPut   ? "put "
                       : kind == platform::automation::kInvokePropertyGet ? "get "
                                                                          : "call ";
    line += name;
    for (const Variant& arg : args) {
      line += ' ';
      line += text(arg);
    }
    // Recorded before the failure lookup, so a call that is made to fail appears in the list too.
    calls.push_back(line);
    if (const auto failure = failures.find(name); failure != failures.end()) {
      if (exception != nullptr) {
        // The failure's number is added to the base, so 13 gives 0x800A000D.
        exception->scode =
            platform::automation::hresult(0x800A0000u + static_cast<unsigned>(failure->second));
        exception->description = name;
        exception->description += " failed";
      }
      return platform::automation::kException;
    }
    // A failure listed for the same member wins, as it has already returned. With a null result
    // the answer function is not run at all.
    if (const auto answer = answers.find(name); answer != answers.end() && result != nullptr) {
      *result = answer->second(args);
    } else if (result != nullptr) {
      *result = Variant();
    }
    return platform::automation::kOk;
  }

  // The recorded lines of the calls on `member` only.
  std::vector<std::string> callsOf(const std::string& member) const {
    // In "put SeriesColor ES.close 65280" the blanks at 3 and 15 enclose the 11 characters of the
    // member. A call without arguments has no second blank, so the name runs to the end of the
    // line. Whole names are compared, so a longer name that begins with the wanted one is left
    // out.
    std::vector<std::string> lines;
    for (const std::string& line : calls) {
      const auto blank = line.find(' ');
      const auto end = line.find(' ', blank + 1);
      if (line.substr(blank + 1, end == std::string::npos ? std::string::npos : end - blank - 1) ==
          member) {
        lines.push_back(line);
      }
    }
    return lines;
  }

  static std::string text(const Variant& value) {
    using platform::automation::VariantKind;
    switch (value.kind()) {
      case VariantKind::Empty: return "<empty>";
      case VariantKind::Short: return std::to_string(value.shortValue());
      case VariantKind::Long: return std::to_string(value.longValue());
      case VariantKind::Double: {
        // The stream keeps its default six significant digits: 1234567.0 is recorded as
        // 1.23457e+06, and an expected line has to be written that way.
        std::ostringstream out;
        out << value.doubleValue();
        return out.str();
      }
      case VariantKind::String: return value.stringValue();
      case VariantKind::Bool: return value.boolValue() ? "true" : "false";
      case VariantKind::DoubleArray: return "<array>";
    }
    return "?";
  }

  std::vector<std::string> calls;
  std::map<std::string, Answer> answers;
  // Members that fail with the control's error number.
  std::map<std::string, int> failures;

private:
  // Several declared types share one kind, so a Color and a Handle are both checked as Long. Empty
  // means that checkDeclaration accepts whatever kind arrives.
  static platform::automation::VariantKind kindOf(plotvane::typelib::VarType type) {
    using platform::automation::VariantKind;
    using plotvane::typelib::VarType;
    switch (type) {
      case VarType::Short: return VariantKind::Short;
      case VarType::Double: return VariantKind::Double;
      case VarType::String: return VariantKind::String;
      case VarType::Bool: return VariantKind::Bool;
      case VarType::Long:
      case VarType::Color:
      case VarType::Handle:
      case VarType::XPixels:
      case VarType::YPixels:
      case VarType::Enum: return VariantKind::Long;
      case VarType::Empty:
      case VarType::Variant: break;
    }
    return VariantKind::Empty;
  }

  static void checkDeclaration(const plotvane::typelib::MemberInfo& member,
                               platform::automation::InvokeKind kind,
                               std::span<const Variant> args) {
    using plotvane::typelib::MemberKind;
    const std::string name(member.name);
    std::vector<plotvane::typelib::VarType> expected;
    for (const auto& param : member.params) expected.push_back(param.type);
    if (member.kind == MemberKind::Method) {
      EXPECT_EQ(kind, platform::automation::kInvokeMethod) << name << " is a method";
    } else if (kind == platform::automation::kInvokePropertyPut) {
      EXPECT_FALSE(plotvane::typelib::IsReadOnly(member.kind)) << name << " is read-only";
      // A put carries the new value after the member's own parameters: with one String parameter
      // and the type Color it needs a String, then a Long.
      expected.push_back(member.type);
    } else {
      EXPECT_EQ(kind, platform::automation::kInvokePropertyGet) << name << " is a property";
    }
    // The counts must agree before the loop, which reads both lists by the same index.
    ASSERT_EQ(args.size(), expected.size()) << name;
    for (std::size_t i = 0; i < args.size(); ++i) {
      const auto wanted = kindOf(expected[i]);
      if (wanted == platform::automation::VariantKind::Empty) continue;
      EXPECT_EQ(args[i].kind(), wanted) << name << " argument " << i;
    }
  }
};

}  // namespace kesto::testing
