#include "simulator/trading/account_valuation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>

#include "platform/dates/julian_date.h"
#include "platform/text/locale_text.h"
#include "simulator/files/language_table.h"
#include "simulator/shared/app_services.h"
#include "simulator/shared/numeric_helpers.h"
#include "simulator/shared/typed_number.h"

namespace kesto {

namespace {

// The profit in ticks as shown: the gross profit over the exact tick value
// (tick numerator × point value / tick denominator), rounded up to hundredths.
// Without a tick value, or beyond the exact range, the quotient is left to the
// doubles.
double ProfitTicksShown(const AccountFigures& figures, const InstrumentSpec& instrument) {
  const WideUnits denominator =
      static_cast<WideUnits>(instrument.TickNumerator) * Money::of(instrument.PointValue).units();
  WideUnits numerator = 0;
  if (denominator != 0 && instrument.TickDenominator > 0 &&
      TryProduct((figures.ProfitLoss + figures.CommissionTotal).units(),
                 instrument.TickDenominator * WideUnits{100}, numerator)) {
    return static_cast<double>(CeilDiv(numerator, denominator)) / 100.0 + 0.0;
  }
  return RoundUpToCents(figures.ProfitTicks);
}

// The most a quantity box can hold for its amount to be worked out exactly.
constexpr double kMostExactQuantity = 1e9;

// The amount of a trade of `quantity` at the mid, rounded up to cents; exact for
// any quantity up to a thousand million, in doubles beyond.
double QuantityAmountShown(const SessionState& session, const InstrumentSpec& instrument,
                           double quantity) {
  if (std::fabs(quantity) <= kMostExactQuantity) {
    const WideUnits bidAndAsk =
        static_cast<WideUnits>(Decimal8::nearest(session.CurrentBid).units()) +
        Decimal8::nearest(session.CurrentAsk).units();
    // (bid + ask) × point value × quantity × 100, in units of 10^-24 dollars.
    WideUnits amount = 0;
    if (TryProduct(bidAndAsk, instrument.PointValue.units(), amount) &&
        TryProduct(amount, Decimal8::nearest(quantity).units(), amount) &&
        TryProduct(amount, 100, amount)) {
      return static_cast<double>(
                 CeilDiv(amount, 2 * Money::kUnitsPerDollar * Decimal8::kUnitsPerOne)) /
                 100.0 +
             0.0;
    }
  }
  return RoundUpToCents((session.CurrentBid + session.CurrentAsk) / 2 * quantity *
                        instrument.PointValue.value());
}

}  // namespace

AccountFigures ValueAccount(const TradeBook& book, const SessionState& session,
                            const InstrumentSpec& instrument, const SetupRecord& setup) {
  AccountFigures figures;
  // Prices times signed contracts, in hundred-millionths; the point value is
  // applied to the sum once. A held price times a contract count stays below
  // 2^94, so no sum of the table's rows leaves WideUnits.
  WideUnits signedPrices = 0;
  std::int64_t contractsTraded = 0;
  std::int64_t fills = 0;
  const std::int32_t last = std::min(book.OrderCounter, ExecutedTradeTable::kLastRow);
  for (std::int32_t n = 1; n <= last; ++n) {
    const ExecutedTrade& trade = book.executedTrades.row(n);
    if (!trade.isLive()) continue;
    const std::int64_t signedContracts =
        static_cast<std::int64_t>(trade.Contracts) * trade.Direction;
    signedPrices +=
        static_cast<WideUnits>(Decimal8::nearest(trade.FillPrice).units()) * signedContracts;
    figures.NetPosition += trade.Contracts * trade.Direction;
    contractsTraded += trade.Contracts;
    ++fills;
  }
  const Money fillSum = Money::product(signedPrices, instrument.PointValue);
  figures.CommissionTotal =
      CommissionRule::FromSetup(setup.CommissionPerContract, setup.CommissionPerTrade)
          .ForTrades(contractsTraded, fills);
  const double valuationPrice = figures.NetPosition > 0 ? session.CurrentAsk : session.CurrentBid;
  const Money gross = fillSum - PriceValue(Decimal8::nearest(valuationPrice), instrument.PointValue)
                                    .times(figures.NetPosition);
  figures.ProfitLoss = gross - figures.CommissionTotal;
  if (figures.NetPosition == 0) {
    figures.TradeValue = Money{};
    figures.MarginRequired = -figures.ProfitLoss;
  } else {
    figures.TradeValue = fillSum.abs() - figures.ProfitLoss;
    // |margin factor × S|, in units of 10^-24 dollars, rounded up to a unit.
    WideUnits share =
        CheckedProduct(fillSum.units(), Decimal8::nearest(instrument.MarginFactor).units());
    if (share < 0) share = -share;
    figures.MarginRequired =
        Money::fromUnits(CeilDiv(share, Decimal8::kUnitsPerOne)) - figures.ProfitLoss;
  }
  figures.ProfitTicks = gross.amount() / instrument.TickValue;
  return figures;
}

std::string ClockText(double julianDate) {
  const platform::DateParts parts = platform::JulianToDateParts(julianDate);
  char text[16];
  std::snprintf(text, sizeof text, " %d:%02d", parts.m_hour, parts.m_minute);
  return text;
}

std::string QuotePriceText(double price) {
  return platform::formatGeneralNumber(std::nearbyint(price * 1e6) / 1e6);
}

double AccountStartingBalance(const SessionState& session, const SetupRecord& setup) {
  return session.SessionStartingBalance.value_or(setup.StartingBalance);
}

AccountDisplays AccountDisplayTexts(const AccountFigures& figures, const SessionState& session,
                                    const InstrumentSpec& instrument, const SetupRecord& setup,
                                    std::string_view quantityText) {
  AccountDisplays d;
  const Money start = Money::fromAmount(AccountStartingBalance(session, setup));
  const Money balance = start + figures.ProfitLoss;
  d.CurrentTicksDisplay = platform::formatGeneralNumber(ProfitTicksShown(figures, instrument));
  d.CurrentValueDisplay = platform::formatGeneralNumber(AmountToCents(figures.ProfitLoss));
  d.AccountBalanceDisplay = platform::formatGeneralNumber(AmountToCents(balance));
  // With no starting balance there is nothing to return on.
  d.PercentageReturnDisplay = platform::formatGeneralNumber(
      start == Money{}
          ? 0.0
          : HundredthsDown(CheckedProduct(figures.ProfitLoss.units(), 100), start.units()));
  d.CurrentValueBidDisplay = QuotePriceText(session.CurrentBid);
  d.CurrentValueAskDisplay = QuotePriceText(session.CurrentAsk);
  d.CurrentValueLastDisplay = QuotePriceText(session.CurrentLast);
  d.currentMarginDisplay = platform::formatGeneralNumber(AmountToCents(figures.MarginRequired));
  d.TotalValueDisplay = platform::formatGeneralNumber(AmountToCents(figures.TradeValue));
  d.LongDisplay = std::to_string(-static_cast<std::int64_t>(figures.NetPosition));
  d.CommissionDisplay = platform::formatGeneralNumber(AmountToCents(figures.CommissionTotal));
  d.Value = platform::formatGeneralNumber(
      QuantityAmountShown(session, instrument, LeadingNumber(quantityText)));
  d.TimeBox = ClockText(session.CurrentTickTime);
  d.currentMarginBackColor =
      balance < figures.MarginRequired ? session.LossColor : session.GainColor;
  d.CurrentValueBackColor = figures.ProfitLoss < Money{} ? session.LossColor : session.GainColor;
  return d;
}

AccountDisplays ValueAndDescribeAccount(Program& program, std::string_view quantityText) {
  try {
    program.Trades.Account =
        ValueAccount(program.Trades, program.Session, program.Instrument, program.Setup);
    return AccountDisplayTexts(program.Trades.Account, program.Session, program.Instrument,
                               program.Setup, quantityText);
  } catch (const platform::ProgramEnded&) {
    throw;
  } catch (const std::exception&) {
  }
  appServices().messageBox(Lexo_RTString(kTextValuationFailed) + program.Instrument.UnitName +
                               Lexo_RTString(kTextValuationFailedOf) + "\r\n" +
                               Lexo_RTString(kTextValuationProgramEnds),
                           platform::kMbOkOnly, "");
  EndProgram(1);
}

}  // namespace kesto
