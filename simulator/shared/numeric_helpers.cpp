#include "simulator/shared/numeric_helpers.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "simulator/shared/app_services.h"

namespace kesto {

namespace {

std::int32_t overflow(const char* title) {
  appServices().messageBox("Overflow", platform::kMbOkOnly | platform::kMbInformation, title);
  return 0;
}

// Amounts are scaled to whole steps (cents, or hundredths of a cent) before they
// are rounded. Binary doubles put 1.10 at 110.00000000000001 cents, which must
// not round up to 111; so a scaled value that lies within a millionth of a step
// (plus a few units in the last place of large amounts) of a whole step is taken
// as that whole step. A real part of a step is never that small; the tolerance
// stays below a tenth of a step however large the amount.
constexpr double kMostStepsOnGrid = 0.05;
double tolerance(double scaled) {
  return std::min(1e-6 + std::fabs(scaled) * 1e-15, kMostStepsOnGrid);
}

// An amount that already is a whole number of steps comes back as it is (a large
// one might not survive the division back). Adding 0.0 turns a -0 result into 0.
double ceilToStep(double x, double stepsPerUnit) {
  const double scaled = x * stepsPerUnit;
  if (scaled == std::nearbyint(scaled)) return x + 0.0;
  return std::ceil(scaled - tolerance(scaled)) / stepsPerUnit + 0.0;
}

double floorToStep(double x, double stepsPerUnit) {
  const double scaled = x * stepsPerUnit;
  if (scaled == std::nearbyint(scaled)) return x + 0.0;
  return std::floor(scaled + tolerance(scaled)) / stepsPerUnit + 0.0;
}

}  // namespace

std::int32_t RoundDown(double x) {
  if (!(x >= kInt32Min && x < kInt32Max + 1.0)) return overflow("Round Down");
  return static_cast<std::int32_t>(std::floor(x));
}

std::int32_t RoundUp(double x) {
  if (!(x > kInt32Min - 1.0 && x <= kInt32Max)) return overflow("Round Up");
  return static_cast<std::int32_t>(std::ceil(x));
}

double BiggerOfTwoDbl(double a, double b) { return a > b ? a : b; }
double SmallerOfTwo(double a, double b) { return a < b ? a : b; }

Money TickValueMoney(std::int32_t tickNumerator, std::int32_t tickDenominator,
                     Decimal8 pointValue) {
  if (tickDenominator <= 0) throw std::overflow_error("Division by zero");
  const WideUnits numerator =
      CheckedProduct(Money::of(pointValue).units(), static_cast<WideUnits>(tickNumerator));
  return Money::fromUnits(numerator / tickDenominator);
}

CommissionRule CommissionRule::FromSetup(double commissionPerContract, double commissionPerTrade) {
  return {Decimal8::nearest(commissionPerContract), Decimal8::nearest(commissionPerTrade)};
}

Money CommissionRule::ForTrades(std::int64_t contracts, std::int64_t trades) const {
  const WideUnits hundredMillionths = static_cast<WideUnits>(PerContract.units()) * contracts +
                                      static_cast<WideUnits>(PerTrade.units()) * trades;
  return Money::product(hundredMillionths, Decimal8::whole(1));
}

Money TradeCommissionMoney(std::int32_t contracts, double commissionPerContract,
                           double commissionPerTrade) {
  return CommissionRule::FromSetup(commissionPerContract, commissionPerTrade)
      .ForTrades(contracts, 1);
}

double TradeCommission(std::int32_t contracts, double commissionPerContract,
                       double commissionPerTrade) {
  return TradeCommissionMoney(contracts, commissionPerContract, commissionPerTrade).amount();
}

double AmountToCents(Money amount) {
  return static_cast<double>(CeilDiv(amount.units(), Money::kUnitsPerDollar / 100)) / 100.0 + 0.0;
}

double RoundDown4Decimals(Money amount) {
  return static_cast<double>(FloorDiv(amount.units(), Money::kUnitsPerDollar / 10000)) / 10000.0 +
         0.0;
}

double RoundUpToCents(double x) { return ceilToStep(x, 100.0); }
// An amount typed or stored (of at most eight decimals) is rounded up exactly
// where a double tells its eight decimals apart; a larger one as a double.
double AmountToCents(double x) {
  if (!(std::fabs(x) < 0x1p25)) return RoundUpToCents(x);
  // Hundred-millionths up to cents, in 64 bits.
  constexpr std::int64_t kPerCent = Decimal8::kUnitsPerOne / 100;
  const std::int64_t units = Decimal8::nearest(x).units();
  const std::int64_t cents = units > 0 ? (units + kPerCent - 1) / kPerCent : units / kPerCent;
  return static_cast<double>(cents) / 100.0 + 0.0;
}
double AmountFromDisplay(double x) { return x; }
double RoundDown4Decimals(double x) { return floorToStep(x, 10000.0); }
double TruncateTo2Decimals(double x) { return floorToStep(x, 100.0); }

}  // namespace kesto
