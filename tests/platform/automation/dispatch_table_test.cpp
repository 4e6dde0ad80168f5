/*
 * Checks how a call given as member number, kind and untyped arguments becomes a typed call on a
 * C++ object, and how each failure comes back. A static description declares the members, a static
 * table binds handlers to them, and the fixture sends each invocation to its own target. The tests
 * then read the result, the exception record and the traces that handlers leave in the target.
 * Description and table are built once and shared by the tests, so state that changes belongs in
 * the fixture.
 */
#include "platform/automation/dispatch_table.h"

#include <gtest/gtest.h>

#include <array>
#include <map>

namespace platform::automation {
namespace {

constexpr ValueType Empty = ValueType::Empty;
constexpr ValueType String = ValueType::String;
constexpr ValueType Double = ValueType::Double;
constexpr ValueType Long = ValueType::Long;
constexpr ValueType Short = ValueType::Short;
constexpr ValueType Bool = ValueType::Bool;

// A small interface with one member of each shape the table handles.
namespace id {
constexpr DispId Echo = 1;     // method String (String, Double, Long)
constexpr DispId Flag = 2;     // property Bool
constexpr DispId Count = 3;    // read-only Long, bound get and put
constexpr DispId Colour = 4;   // property Long (a colour)
constexpr DispId Item = 5;     // indexed property String (Long index)
constexpr DispId Fail = 6;     // method (Long how)
constexpr DispId Unbound = 7;  // method never bound
constexpr DispId Name = 8;     // read-only indexed property String (Long), never bound
constexpr DispId Touch = 9;    // method with a tail
constexpr DispId Small = 10;   // method (Short)
// The identifiers have gaps and this one is negative, so a lookup can't use them as an index. The
// failure cases try 99, past the highest, and -1, which falls in a gap.
constexpr DispId About = -552;
}  // namespace id

// Each row gives identifier, name, access, result type and argument types. For a property the
// result type is the value's type and the list holds only its indexes, so a put takes one argument
// more than the list: Item takes a Long and then a String. The static is built on first use.
const InterfaceDescription& testInterface() {
  static const InterfaceDescription description({
      {id::About, "AboutBox", MemberAccess::Method, Empty, {}},
      {id::Echo, "Echo", MemberAccess::Method, String, {String, Double, Long}},
      {id::Flag, "Flag", MemberAccess::Property, Bool, {}},
      {id::Count, "Count", MemberAccess::ReadOnlyProperty, Long, {}},
      {id::Colour, "Colour", MemberAccess::Property, Long, {}},
      {id::Item, "Item", MemberAccess::Property, String, {Long}},
      {id::Fail, "Fail", MemberAccess::Method, Empty, {Long}},
      {id::Unbound, "Unbound", MemberAccess::Method, Empty, {}},
      {id::Name, "Name", MemberAccess::ReadOnlyProperty, String, {Long}},
      {id::Touch, "Touch", MemberAccess::Method, Empty, {}},
      {id::Small, "Small", MemberAccess::Method, Long, {Short}},
  });
  return description;
}

struct Target {
  int flag = 0;  // stored the way a control keeps a BOOL member: 1 or 0
  std::int32_t colour = 0;
  // Stays 0 as long as the table refuses puts on the read-only member.
  int countPuts = 0;
  std::map<std::int32_t, std::string> items;
  std::uint32_t tails = 0;
  int touches = 0;

  // No handler here calls this. The table does, with the number given as the last argument of a
  // binding. The bits are combined, so a test sees which tails ran but not how often.
  void ApplyMemberTail(std::uint32_t tail) { tails |= tail; }
};

void echo(Target&, const CallArgs& args, Variant& result) {
  result = Variant(args.stringAt(0) + "|" + numberText(args.doubleAt(1)) + "|" +
                   std::to_string(args.longAt(2)));
}
void getFlag(Target& t, const CallArgs&, Variant& result) { result = Variant::boolean(t.flag); }
// Any true value is stored as 1, so a put of 5 leaves 1 here.
void putFlag(Target& t, const CallArgs& args) { t.flag = args.boolAt(0) ? 1 : 0; }
void getCount(Target&, const CallArgs&, Variant& result) { result = Variant(3); }
void putCount(Target& t, const CallArgs&) { ++t.countPuts; }
void getColour(Target& t, const CallArgs&, Variant& result) { result = Variant(t.colour); }
void putColour(Target& t, const CallArgs& args) { t.colour = args.longAt(0); }
// Reading an index that was never put inserts an empty string and returns it, so it doesn't fail.
void getItem(Target& t, const CallArgs& args, Variant& result) {
  result = Variant(t.items[args.longAt(0)]);
}
// The index is argument 0 and the value follows it as argument 1.
void putItem(Target& t, const CallArgs& args) { t.items[args.longAt(0)] = args.stringAt(1); }
// Takes one of three ways out, so that the table meets a standard exception, a thrown value that
// is no exception class, and an error carrying its own code. It never returns normally.
void fail(Target&, const CallArgs& args, Variant&) {
  switch (args.longAt(0)) {
    case 0: throw std::runtime_error("plain failure");
    case -1: throw 42;
    default: throw AutomationError(controlError(args.longAt(0)), "Not all series are same length");
  }
}
void touch(Target& t, const CallArgs&, Variant&) { ++t.touches; }
// The product is an int, so the cast is needed to make a Short. The table then has to convert it
// to the Long that the description declares.
void small(Target&, const CallArgs& args, Variant& result) {
  result = Variant(std::int16_t(args.shortAt(0) * 2));  // Short, declared Long
}

// Handlers are template arguments, and the optional number after the identifier is the tail. Count
// gets a put although it is declared read-only, while Unbound and Name get no handler at all, so
// the refusals can be tested with and without a binding.
const DispatchTable<Target>& testTable() {
  static const DispatchTable<Target> table = [] {
    DispatchTable<Target> t(testInterface(), "TestSource");
    // Fail has tail 1 although its handler always throws, so a 1 in the target's tails would mean
    // that a tail ran after a failed call.
    t.bindMethod<&echo>(id::Echo)
        .bindGet<&getFlag>(id::Flag)
        .bindPut<&putFlag>(id::Flag)
        .bindGet<&getCount>(id::Count)
        .bindPut<&putCount>(id::Count)
        .bindGet<&getColour>(id::Colour)
        .bindPut<&putColour>(id::Colour, 16)
        .bindGet<&getItem>(id::Item)
        .bindPut<&putItem>(id::Item)
        .bindMethod<&fail>(id::Fail, 1)
        .bindMethod<&touch>(id::Touch, 2 | 8)
        .bindMethod<&small>(id::Small);
    return t;
  }();
  return table;
}

class DispatchTableTest : public ::testing::Test {
protected:
  // Clears the record too, so an argument index or text from an earlier call can't be mistaken for
  // a new one. The target is not reset: values put by one call are still there for the next in the
  // same test.
  HResult call(DispId member, InvokeKind kind, std::vector<Variant> args) {
    result = Variant(-12345);  // must be replaced or cleared by every call
    exception = {};
    return testTable().invoke(target, member, kind, args, &result, &exception);
  }

  Target target;
  Variant result;
  ExceptionInfo exception;
};

TEST_F(DispatchTableTest, NamesResolveWithoutRegardToCase) {
  for (const char* name : {"Echo", "echo", "ECHO", "aboutbox", "ITEM"}) {
    DispId found = 0;
    EXPECT_EQ(testTable().idOfName(name, &found), kOk) << name;
  }
  DispId found = 0;
  ASSERT_EQ(testTable().idOfName("colour", &found), kOk);
  EXPECT_EQ(found, id::Colour);
  ASSERT_EQ(testTable().idOfName("AboutBox", &found), kOk);
  EXPECT_EQ(found, id::About);

  // A failed lookup must leave the caller's variable alone, which the odd start value makes
  // visible.
  found = 77;
  EXPECT_EQ(testTable().idOfName("Colours", &found), kUnknownName);
  EXPECT_EQ(testTable().idOfName("", &found), kUnknownName);
  EXPECT_EQ(found, 77);
  EXPECT_EQ(testTable().idOfName("Echo", nullptr), kPointer);
}

TEST_F(DispatchTableTest, MethodCoercesItsArgumentsInCallOrder) {
  ASSERT_EQ(call(id::Echo, kInvokeMethod, {Variant("MSFT.close"), Variant(2), Variant("3")}), kOk);
  EXPECT_EQ(result, Variant("MSFT.close|2|3"));
  // A method with a result may also be asked for as a get.
  ASSERT_EQ(call(id::Echo, InvokeKind(kInvokeMethod | kInvokePropertyGet),
                 {Variant(7), Variant(0.5), Variant(2.5)}),
            kOk);
  // 2.5 becomes 2 because halves round to the even neighbour.
  EXPECT_EQ(result, Variant("7|0.5|2"));
}

TEST_F(DispatchTableTest, StandardFailures) {
  struct Case {
    const char* what;
    DispId member;
    InvokeKind kind;
    std::vector<Variant> args;
    HResult expected;
    // Zero-based position of the argument that would not convert, or -1 when the failure concerns
    // no single argument.
    int argumentIndex;
  };
  // The put on a method passes four arguments, the right number for three parameters and a value,
  // so it is the kind of call that is refused and not the count. The put without a value gives
  // Item its index only, one short of two. 70000 is a valid Long but exceeds the Short limit of
  // 32767, so it overflows instead of mismatching.
  const Case cases[] = {
      {"unknown identifier", 99, kInvokeMethod, {}, kMemberNotFound, -1},
      {"identifier between the declared ones", -1, kInvokeMethod, {}, kMemberNotFound, -1},
      {"unbound member", id::Unbound, kInvokeMethod, {}, kMemberNotFound, -1},
      {"too few arguments",
       id::Echo,
       kInvokeMethod,
       {Variant("a"), Variant(1.0)},
       kBadParamCount,
       -1},
      {"too many arguments",
       id::Echo,
       kInvokeMethod,
       {Variant("a"), Variant(1.0), Variant(1), Variant(1)},
       kBadParamCount,
       -1},
      {"put on a method",
       id::Echo,
       kInvokePropertyPut,
       {Variant("a"), Variant(1.0), Variant(1), Variant(1)},
       kMemberNotFound,
       -1},
      {"get of a method without result", id::Touch, kInvokePropertyGet, {}, kMemberNotFound, -1},
      {"put without the value", id::Item, kInvokePropertyPut, {Variant(1)}, kBadParamCount, -1},
      {"words for a number",
       id::Echo,
       kInvokeMethod,
       {Variant("a"), Variant("x"), Variant(1)},
       kTypeMismatch,
       1},
      {"too large for a short", id::Small, kInvokeMethod, {Variant(70000)}, kOverflow, 0},
      {"array for a long",
       id::Colour,
       kInvokePropertyPut,
       {Variant(std::vector<double>{1.0})},
       kTypeMismatch,
       0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(call(c.member, c.kind, c.args), c.expected) << c.what;
    EXPECT_EQ(exception.argumentIndex, c.argumentIndex) << c.what;
    // The result is cleared even when no handler ran, so a caller can't read a stale value after a
    // failure.
    EXPECT_TRUE(result.isEmpty()) << c.what;
  }
}

TEST_F(DispatchTableTest, ReadOnlyPutIsRefusedBeforeAnyBinding) {
  // Bound put on a read-only member: refused, and the put is never reached.
  ASSERT_EQ(call(id::Count, kInvokePropertyPut, {Variant(5)}), kException);
  // The refusal travels as an exception record: the call returns kException and the specific code
  // is in scode, unlike the plain statuses of the standard failures.
  EXPECT_EQ(exception.scode, hresult(0x800A017F));
  EXPECT_EQ(exception.description, "");
  EXPECT_EQ(exception.source, "TestSource");
  EXPECT_EQ(target.countPuts, 0);
  // No binding at all, and arguments that would not even convert: the same refusal.
  ASSERT_EQ(call(id::Name, kInvokePropertyPut, {Variant("x"), Variant(std::vector<double>{})}),
            kException);
  // The array could not become a String, yet no type mismatch is reported, so access is checked
  // before the arguments are converted.
  EXPECT_EQ(exception.scode, kSetNotSupported);
  EXPECT_EQ(exception.description, "");
  // The get still works.
  ASSERT_EQ(call(id::Count, kInvokePropertyGet, {}), kOk);
  EXPECT_EQ(result, Variant(3));
}

TEST_F(DispatchTableTest, BooleanIsStoredAsOneAndReadAsMinusOne) {
  ASSERT_EQ(call(id::Flag, kInvokePropertyPut, {Variant(5)}), kOk);
  // 5 is converted to true, the handler stores 1, and the get below turns that into -1.
  EXPECT_EQ(target.flag, 1);
  ASSERT_EQ(call(id::Flag, kInvokePropertyGet, {}), kOk);
  EXPECT_EQ(result.automationBool(), -1);
  Variant asNumber;
  ASSERT_EQ(coerce(result, Long, asNumber), kOk);
  EXPECT_EQ(asNumber, Variant(-1));

  // Text counts by its numeric value, so "0" is false although the string is not empty.
  ASSERT_EQ(call(id::Flag, kInvokePropertyPut, {Variant("0")}), kOk);
  EXPECT_EQ(target.flag, 0);
  ASSERT_EQ(call(id::Flag, kInvokeMethod, {}), kOk);  // a get asked for as a call
  EXPECT_EQ(result, Variant::boolean(false));
}

TEST_F(DispatchTableTest, ColourMinusOneSurvives) {
  // The same value as Long, Double, Short, text and true. Each has to arrive as the Long -1, which
  // would be lost if the colour were cut to 24 bits on its way.
  for (const Variant& none : {Variant(-1), Variant(-1.0), Variant(std::int16_t{-1}), Variant("-1"),
                              Variant::boolean(true)}) {
    // Without this reset, a put that did nothing would pass on the -1 left by the previous round.
    target.colour = 0;
    ASSERT_EQ(call(id::Colour, kInvokePropertyPut, {none}), kOk);
    ASSERT_EQ(call(id::Colour, kInvokePropertyGet, {}), kOk);
    EXPECT_EQ(result, Variant(-1));
  }
}

TEST_F(DispatchTableTest, IndexedPropertyTakesItsIndexFirstAndTheValueLast) {
  ASSERT_EQ(call(id::Item, kInvokePropertyPut, {Variant(3), Variant("abc")}), kOk);
  // Both arguments are converted: 4.0 becomes index 4, and the number 12.5 becomes the text
  // "12.5".
  ASSERT_EQ(call(id::Item, kInvokePropertyPut, {Variant(4.0), Variant(12.5)}), kOk);
  ASSERT_EQ(call(id::Item, kInvokePropertyGet, {Variant("3")}), kOk);
  EXPECT_EQ(result, Variant("abc"));
  EXPECT_EQ(target.items[4], "12.5");
}

TEST_F(DispatchTableTest, ErrorsBecomeExceptionRecordsAndNeverEscape) {
  ASSERT_EQ(call(id::Fail, kInvokeMethod, {Variant(1279)}), kException);
  // 1279 is 0x4FF, which controlError places in the low word of 0x800A0000.
  EXPECT_EQ(exception.scode, hresult(0x800A04FF));
  EXPECT_EQ(exception.description, "Not all series are same length");
  EXPECT_EQ(exception.source, "TestSource");

  ASSERT_EQ(call(id::Fail, kInvokeMethod, {Variant(0)}), kException);
  // A standard exception has no code of its own, so it gets the general kFail and keeps its text
  // as the description.
  EXPECT_EQ(exception.scode, kFail);
  EXPECT_EQ(exception.description, "plain failure");

  // A thrown int offers neither code nor text, so the call returns a plain status instead of
  // kException.
  EXPECT_EQ(call(id::Fail, kInvokeMethod, {Variant(-1)}), kUnexpected);
  EXPECT_TRUE(result.isEmpty());
}

TEST_F(DispatchTableTest, TailFollowsOnlyACompletedPutOrCall) {
  ASSERT_EQ(call(id::Touch, kInvokeMethod, {}), kOk);
  EXPECT_EQ(target.tails, 2u | 8u);
  // Tails accumulate in the target, so they are cleared before each new check.
  target.tails = 0;
  ASSERT_EQ(call(id::Colour, kInvokePropertyGet, {}), kOk);
  EXPECT_EQ(target.tails, 0u);
  ASSERT_EQ(call(id::Colour, kInvokePropertyPut, {Variant(9)}), kOk);
  EXPECT_EQ(target.tails, 16u);
  target.tails = 0;
  // The handler throws before the call completes, so tail 1 is skipped.
  ASSERT_EQ(call(id::Fail, kInvokeMethod, {Variant(1003)}), kException);
  EXPECT_EQ(target.tails, 0u);
}

TEST_F(DispatchTableTest, ResultTakesTheDeclaredType) {
  ASSERT_EQ(call(id::Small, kInvokeMethod, {Variant(21)}), kOk);
  // The handler leaves a Short 42, while the value expected here is a Long.
  EXPECT_EQ(result, Variant(42));
  // A put and a call without result leave nothing behind.
  ASSERT_EQ(call(id::Touch, kInvokeMethod, {}), kOk);
  EXPECT_TRUE(result.isEmpty());
  // The caller may want neither result nor exception record.
  const std::array<Variant, 1> args{Variant(1355)};
  // Both output pointers may be null. The status alone still tells the caller that the handler
  // failed.
  EXPECT_EQ(testTable().invoke(target, id::Fail, kInvokeMethod, args, nullptr, nullptr),
            kException);
}

// The two names differ, so the shared identifier is the only reason for the refusal.
TEST(InterfaceDescription, RefusesIdentifiersUsedTwice) {
  EXPECT_THROW(InterfaceDescription({{1, "A", MemberAccess::Method, Empty, {}},
                                     {1, "B", MemberAccess::Method, Empty, {}}}),
               std::invalid_argument);
}

}  // namespace
}  // namespace platform::automation
