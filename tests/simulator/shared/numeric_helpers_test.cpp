/*
 * Checks rounding, money and commission helpers at the points where binary doubles or integer
 * limits could give a wrong result. Early tests work on plain doubles: rounding to int with a
 * message box on overflow, then rounding to cents or four decimals. Later ones work on Decimal8
 * and Money, which hold whole numbers of small units, so their results are compared exactly as
 * integers. AmountToCents appears on both sides, taking a double or a Money.
 */
#include "simulator/shared/numeric_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <stdexcept>

#include "tests/support/scripted_app.h"

namespace kesto {
namespace {

using NumericHelpersTest = testing::ScriptedAppTest;

// Negative input separates floor from truncation: -2.5 goes down to -3 and up to -2. Both ends of
// the 32-bit range are still valid results and must raise no message.
TEST_F(NumericHelpersTest, RoundDownAndUpAreFloorAndCeiling) {
  struct Case {
    double x;
    int down;
    int up;
  };
  const Case cases[] = {{3.0, 3, 3},   {-0.1, -1, 0},  {3.5, 3, 4},     {2.5, 2, 3},
                        {-2.5, -3, -2}, {0.0, 0, 0},   {2147483647.0, 2147483647, 2147483647},
                        {-2147483648.0, -2147483648, -2147483648}};
  for (const Case& c : cases) {
    EXPECT_EQ(RoundDown(c.x), c.down) << c.x;
    EXPECT_EQ(RoundUp(c.x), c.up) << c.x;
  }
  EXPECT_TRUE(m_services.messages().empty());
}

TEST_F(NumericHelpersTest, OverflowShowsItsBoxAndGivesZero) {
  EXPECT_EQ(RoundDown(3e9), 0);
  EXPECT_EQ(RoundUp(-3e9), 0);
  // The ceiling is 2147483648, one past the largest int, so the check has to look at the rounded
  // value and not just at the input.
  EXPECT_EQ(RoundUp(2147483647.5), 0);
  ASSERT_EQ(m_services.messages().size(), 3u);
  EXPECT_EQ(m_services.messages()[0].title, "Round Down");
  EXPECT_EQ(m_services.messages()[1].title, "Round Up");
  EXPECT_EQ(m_services.messages()[0].style, platform::kMbInformation);
}

TEST(NumericHelpers, PickOneOfTwoReturnsTheSecondOnEquality) {
  // 0.0 and -0.0 compare equal, so the sign bit is the one way to see which argument came back.
  const double a = 0.0;
  const double b = -0.0;
  EXPECT_TRUE(std::signbit(BiggerOfTwoDbl(a, b)));
  EXPECT_TRUE(std::signbit(SmallerOfTwo(a, b)));
  EXPECT_EQ(BiggerOfTwoDbl(-1, -2), -1);
  EXPECT_EQ(SmallerOfTwo(-1, -2), -2);
}

struct MoneyCase {
  const char* helper;
  // This pointer type also picks the double overload of AmountToCents when the cases are built.
  double (*apply)(double);
  double x;
  double expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// MoneyCase; failing cases are then listed as a call such as RoundUpToCents(2.341).
void PrintTo(const MoneyCase& c, std::ostream* os) { *os << c.helper << "(" << c.x << ")"; }

class MoneyHelpers : public ::testing::TestWithParam<MoneyCase> {};

TEST_P(MoneyHelpers, RoundToTheirStepWithoutDrift) {
  const MoneyCase& c = GetParam();
  const double result = c.apply(c.x);
  EXPECT_DOUBLE_EQ(result, c.expected) << c.helper << "(" << c.x << ")";
  // EXPECT_DOUBLE_EQ treats -0 and 0 as equal, so the sign needs its own check: the plain ceiling
  // of -0.001 in cents is -0.
  EXPECT_FALSE(std::signbit(result) && result == 0.0) << c.helper << " gave -0";
}

// The helpers need a small tolerance before rounding: 100 * 0.29 is 28.999999999999996, which a
// bare floor would turn into 0.28. TruncateTo2Decimals goes towards negative infinity, not towards
// zero, so -1.234 gives -1.24. The 3e9 case shows that RoundDown4Decimals is not bound to the int
// range that limits RoundDown.
INSTANTIATE_TEST_SUITE_P(
    Cases, MoneyHelpers,
    ::testing::Values(
        // Rounding up to cents towards positive infinity.
        MoneyCase{"RoundUpToCents", RoundUpToCents, 2.341, 2.35},
        MoneyCase{"RoundUpToCents", RoundUpToCents, 1.231, 1.24},
        MoneyCase{"RoundUpToCents", RoundUpToCents, -1.231, -1.23},
        MoneyCase{"RoundUpToCents", RoundUpToCents, 0.001, 0.01},
        MoneyCase{"RoundUpToCents", RoundUpToCents, -0.001, 0.0},
        MoneyCase{"RoundUpToCents", RoundUpToCents, 2.5, 2.5},
        // Whole cents that binary doubles hold a hair above or below.
        MoneyCase{"RoundUpToCents", RoundUpToCents, 1.10, 1.10},
        MoneyCase{"AmountToCents", AmountToCents, -2.34, -2.34},
        MoneyCase{"AmountToCents", AmountToCents, 0.1 + 0.2, 0.30},
        MoneyCase{"AmountToCents", AmountToCents, 123456789.07, 123456789.07},
        MoneyCase{"AmountToCents", AmountToCents, 123456789.071, 123456789.08},
        MoneyCase{"TruncateTo2Decimals", TruncateTo2Decimals, 0.29, 0.29},
        MoneyCase{"TruncateTo2Decimals", TruncateTo2Decimals, 12.349, 12.34},
        MoneyCase{"TruncateTo2Decimals", TruncateTo2Decimals, -1.234, -1.24},
        MoneyCase{"TruncateTo2Decimals", TruncateTo2Decimals, -0.005, -0.01},
        MoneyCase{"TruncateTo2Decimals", TruncateTo2Decimals, -0.0, 0.0},
        MoneyCase{"RoundDown4Decimals", RoundDown4Decimals, 0.57, 0.57},
        MoneyCase{"RoundDown4Decimals", RoundDown4Decimals, 1.01999, 1.0199},
        MoneyCase{"RoundDown4Decimals", RoundDown4Decimals, 3e9, 3e9}));

// At every magnitude an amount a tenth of a step past a whole step is rounded in
// the helper's direction, and a whole number of steps comes back unchanged.
TEST(NumericHelpers, MoneyToleranceStaysBelowATenthOfAStep) {
  struct Helper {
    const char* name;
    double (*apply)(double);
    double step;
    bool up;
  };
  const Helper helpers[] = {{"RoundUpToCents", RoundUpToCents, 0.01, true},
                            {"TruncateTo2Decimals", TruncateTo2Decimals, 0.01, false},
                            {"RoundDown4Decimals", RoundDown4Decimals, 0.0001, false}};
  for (const Helper& h : helpers) {
    for (double whole = 1.0; whole <= 1e16; whole *= 10.0) {
      SCOPED_TRACE(::testing::Message() << h.name << " at " << whole);
      EXPECT_EQ(h.apply(whole), whole);
      EXPECT_EQ(h.apply(-whole), -whole);
      const double past = h.up ? whole + h.step / 10.0 : whole - h.step / 10.0;
      // At 1e14 neighbouring doubles are 1/64 apart, so adding 0.001 changes nothing and there is
      // no direction left to test.
      if (past == whole) continue;  // a tenth of a step is below the double's resolution
      const double result = h.apply(past);
      // Comparing with past, not whole, catches too wide a tolerance: 1.001 rounded up to cents
      // must not fall back to 1.00.
      if (h.up) {
        EXPECT_GE(result, past);
      } else {
        EXPECT_LE(result, past);
      }
    }
  }
  EXPECT_EQ(RoundUpToCents(1e13), 1e13);
}

TEST(NumericHelpers, TradeCommissionIsPerContractPlusPerTrade) {
  // 3 contracts at 2.5 are 7.5, plus 1.25 once for the trade.
  EXPECT_DOUBLE_EQ(TradeCommission(3, 2.5, 1.25), 8.75);
  EXPECT_DOUBLE_EQ(TradeCommission(1, 0, 0), 0.0);
}

// Prices, point values and commissions as typed or quoted are held to eight
// decimals, their products exactly in units of 10^-16 dollars, and amounts are
// rounded up to cents only when shown.
TEST(NumericHelpers, MoneyIsExactAndRoundedUpToCentsWhenShown) {
  // One dollar is 10^16 units, the product of two eight-decimal scales. The expected values
  // multiply before they divide, so integer division drops nothing.
  constexpr WideUnits kDollar = Money::kUnitsPerDollar;
  EXPECT_EQ(PriceValue(Decimal8::nearest(1.2704), Decimal8::whole(100000)).units(),
            127'040 * kDollar);
  EXPECT_EQ(PriceValue(Decimal8::nearest(130.000125), Decimal8::whole(1000)).units(),
            130'000'125 * kDollar / 1000);
  // 0.0000125 * 2000 is 0.025 dollars, a fortieth of a dollar.
  EXPECT_EQ(PriceValue(Decimal8::nearest(0.0000125), Decimal8::whole(2000)).units(), kDollar / 40);
  // 26.37 reais at 0.57771 dollars: 15.2342127 dollars.
  EXPECT_EQ(PriceValue(Decimal8::nearest(26.37), Decimal8::nearest(0.57771)).units(),
            152'342'127 * kDollar / 10'000'000);
  // 100 * 0.125 + 0.005 is 12.505 dollars; the half cent is kept here and not rounded away.
  EXPECT_EQ(TradeCommissionMoney(100, 0.125, 0.005).units(), 12'505 * kDollar / 1000);
  EXPECT_EQ(TradeCommissionMoney(1000, 0.005, 0).units(), 5 * kDollar);
  EXPECT_EQ(TradeCommissionMoney(3, 0.0000005, 0).units(), 15 * kDollar / 10'000'000);

  struct Case {
    WideUnits units;
    double shown;
  };
  constexpr WideUnits kCent = kDollar / 100;
  // Rounding goes towards positive infinity from the very first unit: one unit above zero already
  // shows as a cent, while one below shows as 0. So 234.1 cents give 2.35 and -234.1 cents give
  // -2.34.
  const Case cases[] = {{1, 0.01},
                        {-1, 0.0},
                        {-12 * kCent - kCent / 2, -0.12},
                        {234 * kCent + kCent / 10, 2.35},
                        {-234 * kCent - kCent / 10, -2.34},
                        {232'968'000 * kCent, 2329680},
                        {-13'000'025 * kCent, -130000.25},
                        {-217'218 * kCent - kCent * 96 / 100, -2172.18}};
  for (const Case& c : cases) {
    const double shown = AmountToCents(Money::fromUnits(c.units));
    EXPECT_EQ(shown, c.shown) << static_cast<double>(c.units);
    EXPECT_FALSE(shown == 0.0 && std::signbit(shown)) << static_cast<double>(c.units) << " gave -0";
  }
}

// A double nearest to a value of eight decimals is held as that value, however
// large the value's whole part; a ninth decimal is rounded to the nearest.
TEST(NumericHelpers, ValuesOfEightDecimalsAreHeldAsTheyAreWritten) {
  struct Case {
    double value;
    std::int64_t units;
  };
  // The last two rows have more than eight decimals: 0.1234567861 is 12,345,678.61 units and
  // becomes 12,345,679, while 1e-9 is a tenth of a unit and becomes 0.
  const Case cases[] = {{0.57771, 57'771'000},
                        {0.00000005, 5},
                        {-0.0000005, -50},
                        {0.01223456, 1'223'456},
                        {99999.99999999, 9'999'999'999'999},
                        {12345678.12345678, 1'234'567'812'345'678},
                        {0.1234567861, 12'345'679},
                        {1e-9, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(Decimal8::nearest(c.value).units(), c.units) << c.value;
    // Money is finer than Decimal8 by a factor of 10^8, yet fromAmount rounds to the same eight
    // decimals. The product is formed in WideUnits because the largest cases would overflow 64
    // bits.
    EXPECT_EQ(Money::fromAmount(c.value).units(), c.units * WideUnits{Decimal8::kUnitsPerOne})
        << c.value;
  }
  // The way back must give the identical double, hence EXPECT_EQ and no tolerance.
  EXPECT_EQ(Decimal8::nearest(0.57771).value(), 0.57771);
  EXPECT_EQ(Money::fromAmount(47827.8104).amount(), 47827.8104);
  EXPECT_EQ(Money::fromAmount(-2172.1896).amount(), -2172.1896);
}

TEST(NumericHelpers, SharesOfAmountsRoundToHundredthsInTheirDirection) {
  EXPECT_EQ(HundredthsDown(-5, 1000), -0.01);  // -0.005
  // A negative divisor must round like a negative dividend, since the direction depends on the
  // sign of the quotient.
  EXPECT_EQ(HundredthsDown(5, -1000), -0.01);
  EXPECT_EQ(HundredthsUp(-5, 1000), 0.0);
  EXPECT_EQ(HundredthsUp(12'349, 1000), 12.35);
  EXPECT_EQ(HundredthsDown(12'349, 1000), 12.34);
  // The quotient is -3.5. C++ integer division truncates it to -3, which suits the ceiling but is
  // one too high for the floor.
  EXPECT_EQ(CeilDiv(7, -2), -3);
  EXPECT_EQ(FloorDiv(7, -2), -4);
}

TEST(NumericHelpers, MoneyBeyondItsRangeIsAnOverflow) {
  // 1e23 dollars would be 10^39 units, beyond the 2^127 limit of a signed 128-bit integer.
  EXPECT_THROW(Money::fromAmount(1e23), std::overflow_error);
  EXPECT_THROW(Money::fromAmount(std::nan("")), std::overflow_error);
  // 1e11 needs 10^19 units, more than 2^63 (about 9.22 * 10^18); the 1e10 accepted below needs
  // 10^18.
  EXPECT_THROW(Decimal8::nearest(1e11), std::overflow_error);
  EXPECT_THROW(Decimal8::nearest(std::nan("")), std::overflow_error);
  EXPECT_FALSE(Decimal8::holds(std::nan("")));
  EXPECT_TRUE(Decimal8::holds(1e10));
  // Doubling 2^126 gives 2^127, one more than the largest signed 128-bit value, so this is the
  // smallest power of two whose double overflows.
  const Money large = Money::fromUnits(WideUnits{1} << 126);
  EXPECT_THROW(large + large, std::overflow_error);
  // Three are subtracted because -2^127 is itself a valid signed 128-bit value; the third step
  // leaves the range for certain.
  EXPECT_THROW(-large - large - large, std::overflow_error);
  EXPECT_THROW(large.times(2), std::overflow_error);
  EXPECT_EQ(large.times(-1), -large);
  // The factors multiply to exactly 2^127 and must be refused, while the next line's -2^126 fits
  // and must come back exactly.
  EXPECT_THROW(CheckedProduct(WideUnits{1} << 64, WideUnits{1} << 63), std::overflow_error);
  EXPECT_EQ(CheckedProduct(WideUnits{1} << 63, -(WideUnits{1} << 63)), -(WideUnits{1} << 126));
  // 100000 is 10^13 units; times 2^40 that is about 1.1 * 10^25, far past 64 bits.
  EXPECT_THROW(Decimal8::whole(100000).times(std::int64_t{1} << 40), std::overflow_error);
}

}  // namespace
}  // namespace kesto
