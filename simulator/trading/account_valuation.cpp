#include "simulator/trading/account_valuation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>

#include "platform/dates/julian_date.h"
#include "platform/text/locale_text.h"
#include "simulator/shared/app_services.h"
#include "simulator/shell/language_table.h"
#include "simulator/trading/numeric_helpers.h"
#include "simulator/trading/typed_number.h"

namespace kesto {

namespace {}  // namespace

AccountFigures ValueAccount(const TradeBook& book, const SessionState& session,
                            const InstrumentSpec& instrument, const SetupRecord& setup) {
  AccountFigures figures;
  double fillSum = 0.0;
  // Each trade's commission is charged in whole cents; the day's sum is kept in cents.
  std::int64_t commissionCents = 0;
  const std::int32_t last = std::min(book.OrderCounter, ExecutedTradeTable::kLastRow);
  for (std::int32_t n = 1; n <= last; ++n) {
    const ExecutedTrade& trade = book.executedTrades.row(n);
    if (!trade.isLive()) continue;
    const double cashFlow =
        trade.Contracts * trade.FillPrice * trade.Direction * instrument.PointValue;
    figures.NetPosition += trade.Contracts * trade.Direction;
    figures.ProfitLoss += cashFlow;
    fillSum += cashFlow;
    commissionCents += TradeCommissionCents(trade.Contracts, setup.CommissionPerContract,
                                            setup.CommissionPerTrade);
  }
  figures.CommissionTotal = CentsToAmount(commissionCents);
  const double valuationPrice = figures.NetPosition > 0 ? session.CurrentAsk : session.CurrentBid;
  figures.ProfitLoss = figures.ProfitLoss - figures.CommissionTotal -
                       figures.NetPosition * valuationPrice * instrument.PointValue;
  if (figures.NetPosition == 0) {
    figures.TradeValue = 0.0;
    figures.MarginRequired = -figures.ProfitLoss;
  } else {
    figures.TradeValue = std::fabs(fillSum) - figures.ProfitLoss;
    figures.MarginRequired = std::fabs(instrument.MarginFactor * fillSum) - figures.ProfitLoss;
  }
  figures.ProfitTicks = (figures.CommissionTotal + figures.ProfitLoss) / instrument.TickValue;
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
  const double start = AccountStartingBalance(session, setup);
  const double balance = start + figures.ProfitLoss;
  d.CurrentTicksDisplay = platform::formatGeneralNumber(RoundUpToCents(figures.ProfitTicks));
  d.CurrentValueDisplay = platform::formatGeneralNumber(AmountToCents(figures.ProfitLoss));
  d.AccountBalanceDisplay = platform::formatGeneralNumber(AmountToCents(balance));
  // With no starting balance there is nothing to return on.
  d.PercentageReturnDisplay =
      start == 0.0
          ? platform::formatGeneralNumber(0.0)
          : platform::formatGeneralNumber(TruncateTo2Decimals(figures.ProfitLoss * 100 / start));
  d.CurrentValueBidDisplay = QuotePriceText(session.CurrentBid);
  d.CurrentValueAskDisplay = QuotePriceText(session.CurrentAsk);
  d.CurrentValueLastDisplay = QuotePriceText(session.CurrentLast);
  d.currentMarginDisplay = platform::formatGeneralNumber(AmountToCents(figures.MarginRequired));
  d.TotalValueDisplay = platform::formatGeneralNumber(AmountToCents(figures.TradeValue));
  d.LongDisplay = std::to_string(-static_cast<std::int64_t>(figures.NetPosition));
  d.CommissionDisplay = platform::formatGeneralNumber(AmountToCents(figures.CommissionTotal));
  const double quantity = LeadingNumber(quantityText);
  d.Value = platform::formatGeneralNumber(RoundUpToCents((session.CurrentBid + session.CurrentAsk) /
                                                         2 * quantity * instrument.PointValue));
  d.TimeBox = ClockText(session.CurrentTickTime);
  d.currentMarginBackColor =
      balance < figures.MarginRequired ? session.LossColor : session.GainColor;
  d.CurrentValueBackColor = figures.ProfitLoss < 0 ? session.LossColor : session.GainColor;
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
