/*
 * Pins down how a value of one type turns into another and which of two failures is reported when
 * it can't. A table of cases drives a single parameterised test that coerces each value and
 * compares the status and, on success, the result. Separate tests cover which types match without
 * conversion, the numeric form of booleans and the digits kept when a number becomes text. The
 * dividing line for failures is that a number out of range overflows, while something that is no
 * number for the target mismatches.
 */
#include "platform/automation/variant.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <ostream>
#include <string>

namespace platform::automation {
namespace {

struct CoercionCase {
  // Also the source of the test's name, so it must be unique within the table even after
  // punctuation is replaced.
  const char* what;
  Variant value;
  ValueType type;
  HResult expected;
  // Cases that fail leave this empty, and the test does not look at it.
  Variant result;  // when it succeeds
};

// GoogleTest finds this through the namespace of its argument. Without it, a failing case would be
// printed as raw bytes.
void PrintTo(const CoercionCase& c, std::ostream* out) { *out << c.what; }

// Test names may hold only letters, digits and underscores, so "2.5 rounds down" becomes
// "2_5_rounds_down". Two descriptions that differ only in punctuation would end up with the same
// name.
std::string caseName(const ::testing::TestParamInfo<CoercionCase>& info) {
  std::string name;
  for (const char* p = info.param.what; *p != '\0'; ++p) {
    // The cast matters because std::isalnum is undefined for negative values, which a plain char
    // can have.
    name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  }
  return name;
}

class VariantCoercion : public ::testing::TestWithParam<CoercionCase> {};

// "0." followed by 330 zeros and "1": far below the smallest double.
const std::string kTinyDecimal = "0." + std::string(330, '0') + "1";

TEST_P(VariantCoercion, ConvertsToTheDeclaredType) {
  const CoercionCase& c = GetParam();
  Variant out;
  EXPECT_EQ(coerce(c.value, c.type, out), c.expected) << c.what;
  // After a failure only the status is compared, so nothing here fixes what the output then holds.
  if (succeeded(c.expected)) {
    EXPECT_EQ(out, c.result) << c.what;
  }
}

const std::vector<double> kSeries{1.5, 2.5};

// Halves go to the even neighbour, so 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. Text headed for
// an integer is read as a number first: "1e3" gives 1000, and "99999999999" overflows because it
// is a number but too large, while "12abc" mismatches because it is none. NaN counts as an
// overflow. True is -1 as a number but "True" as text, and the way back from text accepts "True"
// and "false" as well as digits, but not "yes".
INSTANTIATE_TEST_SUITE_P(
    Table, VariantCoercion,
    ::testing::Values(
        // Integers among themselves.
        CoercionCase{"long to short", Variant(5), ValueType::Short, kOk, Variant(std::int16_t{5})},
        CoercionCase{"short minimum", Variant(-32768), ValueType::Short, kOk,
                     Variant(std::int16_t{-32768})},
        CoercionCase{"short too large", Variant(40000), ValueType::Short, kOverflow, {}},
        CoercionCase{"short too small", Variant(-32769), ValueType::Short, kOverflow, {}},
        CoercionCase{"short to long", Variant(std::int16_t{-7}), ValueType::Long, kOk, Variant(-7)},
        // Doubles to integers round half to even.
        CoercionCase{"2.5 rounds down", Variant(2.5), ValueType::Long, kOk, Variant(2)},
        CoercionCase{"3.5 rounds up", Variant(3.5), ValueType::Long, kOk, Variant(4)},
        CoercionCase{"-2.5 rounds up", Variant(-2.5), ValueType::Long, kOk, Variant(-2)},
        CoercionCase{"2.4999 rounds down", Variant(2.4999), ValueType::Long, kOk, Variant(2)},
        CoercionCase{"long too large", Variant(3e9), ValueType::Long, kOverflow, {}},
        CoercionCase{"long minimum", Variant(-2147483648.0), ValueType::Long, kOk,
                     Variant(std::numeric_limits<std::int32_t>::min())},
        CoercionCase{"not a number", Variant(std::nan("")), ValueType::Long, kOverflow, {}},
        // Booleans count as -1 and 0 where a number is declared.
        CoercionCase{"true to long", Variant::boolean(true), ValueType::Long, kOk, Variant(-1)},
        CoercionCase{"true to double", Variant::boolean(true), ValueType::Double, kOk,
                     Variant(-1.0)},
        CoercionCase{"false to short", Variant::boolean(false), ValueType::Short, kOk,
                     Variant(std::int16_t{0})},
        // A value reaching a boolean is true when non-zero.
        CoercionCase{"1 to bool", Variant(1), ValueType::Bool, kOk, Variant::boolean(true)},
        CoercionCase{"2 to bool", Variant(2), ValueType::Bool, kOk, Variant::boolean(true)},
        CoercionCase{"0 to bool", Variant(0), ValueType::Bool, kOk, Variant::boolean(false)},
        CoercionCase{"half to bool", Variant(0.5), ValueType::Bool, kOk, Variant::boolean(true)},
        CoercionCase{"text 0 to bool", Variant("0"), ValueType::Bool, kOk, Variant::boolean(false)},
        CoercionCase{"True to bool", Variant("True"), ValueType::Bool, kOk, Variant::boolean(true)},
        CoercionCase{"false with blanks", Variant(" false "), ValueType::Bool, kOk,
                     Variant::boolean(false)},
        CoercionCase{"yes is no boolean", Variant("yes"), ValueType::Bool, kTypeMismatch, {}},
        // Numeric strings in the C locale, whatever the user's locale.
        CoercionCase{"decimal point", Variant("12.5"), ValueType::Double, kOk, Variant(12.5)},
        CoercionCase{"blanks around", Variant(" 42 "), ValueType::Long, kOk, Variant(42)},
        CoercionCase{"plus sign", Variant("+7"), ValueType::Long, kOk, Variant(7)},
        CoercionCase{"exponent", Variant("1e3"), ValueType::Long, kOk, Variant(1000)},
        CoercionCase{"decimal comma", Variant("1,5"), ValueType::Double, kTypeMismatch, {}},
        CoercionCase{"empty text", Variant(""), ValueType::Long, kTypeMismatch, {}},
        CoercionCase{"words", Variant("abc"), ValueType::Double, kTypeMismatch, {}},
        CoercionCase{"infinity spelled", Variant("inf"), ValueType::Double, kTypeMismatch, {}},
        CoercionCase{"trailing junk", Variant("12abc"), ValueType::Long, kTypeMismatch, {}},
        CoercionCase{"text too large", Variant("99999999999"), ValueType::Long, kOverflow, {}},
        // Beyond a double: a tiny decimal is 0, a huge one overflows.
        CoercionCase{"tiny decimal", Variant(kTinyDecimal), ValueType::Double, kOk, Variant(0.0)},
        CoercionCase{"huge exponent", Variant("1e400"), ValueType::Long, kOverflow, {}},
        // Empty becomes the type's zero.
        CoercionCase{"empty to long", Variant(), ValueType::Long, kOk, Variant(0)},
        CoercionCase{"empty to text", Variant(), ValueType::String, kOk, Variant("")},
        CoercionCase{"empty to bool", Variant(), ValueType::Bool, kOk, Variant::boolean(false)},
        // Numbers to text in the C locale.
        CoercionCase{"double to text", Variant(0.1), ValueType::String, kOk, Variant("0.1")},
        CoercionCase{"long to text", Variant(-1), ValueType::String, kOk, Variant("-1")},
        CoercionCase{"bool to text", Variant::boolean(true), ValueType::String, kOk,
                     Variant("True")},
        // Arrays go only where an array or any value is declared.
        CoercionCase{"array to long", Variant(kSeries), ValueType::Long, kTypeMismatch, {}},
        CoercionCase{"array to variant", Variant(kSeries), ValueType::Variant, kOk,
                     Variant(kSeries)},
        CoercionCase{"long to array", Variant(3), ValueType::DoubleArray, kTypeMismatch, {}}),
    caseName);

// Which values reach a member unchanged: only a value of the declared type, and
// any value where a variant is declared.
TEST(Variant, OnlyTheDeclaredTypeOrAVariantMatches) {
  // This list and the next run in parallel: the value at each position has exactly the type at the
  // same position. A new kind has to be added to both at the same place.
  const Variant values[] = {Variant(),    Variant(std::int16_t{1}), Variant(2),      Variant(3.5),
                            Variant("x"), Variant::boolean(true),   Variant(kSeries)};
  const ValueType types[] = {ValueType::Empty,      ValueType::Short,  ValueType::Long,
                             ValueType::Double,     ValueType::String, ValueType::Bool,
                             ValueType::DoubleArray};
  for (std::size_t v = 0; v < std::size(values); ++v) {
    // A variant accepts even the empty value.
    EXPECT_TRUE(matchesType(values[v].kind(), ValueType::Variant)) << v;
    for (std::size_t t = 0; t < std::size(types); ++t) {
      // Only pairs on the diagonal match. A Short does not match a Long, although coerce would
      // convert it without loss, so matching is stricter than convertibility.
      EXPECT_EQ(matchesType(values[v].kind(), types[t]), v == t) << v << " " << t;
    }
  }
}

TEST(Variant, BooleanTravelsAsMinusOne) {
  // Automation represents true as -1, with all bits set, where C++ would give 1.
  EXPECT_EQ(Variant::boolean(true).automationBool(), -1);
  EXPECT_EQ(Variant::boolean(false).automationBool(), 0);
}

TEST(Variant, NumberTextKeepsFifteenDigits) {
  // Rounding to fifteen digits drops the error of the binary sum, so the text shows what a user
  // would have typed.
  EXPECT_EQ(numberText(0.1 + 0.2), "0.3");  // 0.30000000000000004 at full precision
  // All nine digits appear, with no exponent and no trailing decimal point.
  EXPECT_EQ(numberText(-987654321.0), "-987654321");
}

}  // namespace
}  // namespace platform::automation
