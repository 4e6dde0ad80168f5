/*
 * Turns the title of a market data file into the settings and display texts of the instrument it
 * holds. The part before the first dash is the symbol; it is looked up in a constant table of
 * futures and currency pairs, and failing that is tried as a stock by its prefix.
 * DescribeInstrument builds the whole result in a fresh object from the table row, the currency
 * rates and the scale precision. IdentifyInstrument wraps it, reports an unknown symbol to the
 * user and replaces the caller's instrument only on success. TickGridOfFile takes the same path
 * for callers that need just the tick.
 */
#include "simulator/files/instrument_table.h"

#include <algorithm>
#include <cctype>

#include "platform/services/services.h"
#include "platform/text/ascii_case.h"
#include "platform/text/locale_text.h"
#include "simulator/files/language_table.h"
#include "simulator/shared/app_services.h"
#include "simulator/shared/numeric_helpers.h"

namespace kesto {

namespace {

using K = InstrumentKind;
using R = RateCurrency;

// clang-format off
constexpr InstrumentRow kRows[] = {
    // symbol, kind, caption, caption text, max contracts, volume, point value,
    // tick numerator / denominator, tick size, decimals offset, contract value
    {"TF", K::Futures, "e-mini russell 2000", 0, 1000, false, 100, R::None, 1, 100, 0.01, 0, 0, R::None},
    {"FGBL", K::Futures, "Euro bund futures", 0, 1000, false, 1000, R::EUR, 1, 100, 0.01, 0, 0, R::None},
    {"ZB", K::Futures, "U.S. treasury bond 30 year", 0, 1000, false, 1000, R::None, 125, 100000, 0.00125, 0, 0, R::None},
    {"ZN", K::Futures, "U.S. treasury note 10 year", 0, 1000, false, 1000, R::None, 125, 1000000, 0.000125, 0, 0, R::None},
    {"ZF", K::Futures, "U.S. treasury note 5 year", 0, 1000, false, 1000, R::None, 125, 10000000, 0.0000125, 0, 0, R::None},
    {"ZT", K::Futures, "U.S. treasury note 2 year", 0, 1000, false, 2000, R::None, 125, 10000000, 0.0000125, 0, 0, R::None},
    {"IND", K::Futures, "Bovespa Futures", 0, 1000, false, 1, R::BRL, 5, 1, 5, 0, 0, R::None},
    {"CL", K::Futures, nullptr, 1142, 1000, true, 1000, R::None, 1, 100, 0.01, 0, 0, R::None},
    {"RB", K::Futures, "RBOB Gasoline Futures", 0, 1000, true, 420, R::None, 1, 100, 0.01, 0, 0, R::None},
    {"NG", K::Futures, "Natural Gas Futures", 0, 1000, true, 1000, R::None, 1, 100, 0.01, 0, 0, R::None},
    {"NK", K::Futures, nullptr, 1144, 1000, false, 5, R::None, 5, 1, 5, 0, 0, R::None},
    {"ES", K::Futures, nullptr, 1146, 200, true, 50, R::None, 25, 100, 0.25, 0, 0, R::None},
    {"SPX", K::Futures, nullptr, 1148, 200, false, 50, R::None, 25, 100, 0.25, 0, 0, R::None},
    {"NQ", K::Futures, nullptr, 1150, 1000, true, 20, R::None, 25, 100, 0.25, 0, 0, R::None},
    {"NDX", K::Futures, nullptr, 1152, 1000, false, 20, R::None, 5, 10, 0.5, 0, 0, R::None},
    {"QCN", K::Futures, nullptr, 1154, 1000, false, 20, R::None, 5, 10, 0.5, 0, 0, R::None},
    {"YM", K::Futures, nullptr, 1156, 1000, false, 5, R::None, 1, 1, 1, 0, 0, R::None},
    {"INDU", K::Futures, nullptr, 1158, 1000, false, 5, R::None, 1, 1, 1, 0, 0, R::None},
    {"ER", K::Futures, nullptr, 1160, 1000, true, 100, R::None, 1, 10, 0.1, 0, 0, R::None},
    {"DA", K::Futures, nullptr, 1162, 1000, true, 25, R::EUR, 5, 10, 0.5, 0, 0, R::None},
    {"FT", K::Futures, nullptr, 1164, 1000, false, 10, R::GBP, 5, 10, 0.5, 0, 0, R::None},
    {"TI", K::Futures, nullptr, 1166, 1000, false, 100, R::None, 1, 10, 0.1, 0, 0, R::None},
    {"SV", K::Futures, nullptr, 1168, 1000, false, 10, R::SGD, 1, 1, 1, 0, 0, R::None},
    {"HSM", K::Futures, nullptr, 1172, 1000, false, 10, R::HKD, 1, 1, 1, 0, 0, R::None},
    {"BP", K::Currency, nullptr, 1174, 1000, false, 62500, R::None, 1, 10000, 0.0003, 3, 62500, R::GBP},
    {"JY", K::Currency, nullptr, 1176, 1000, false, 125000, R::None, 1, 10000, 0.0003, 3, 125000 * 100, R::JPY},
    {"6E", K::Currency, "EuroGLOBEX", 0, 1000, false, 125000, R::None, 1, 10000, 0.0003, 3, 125000, R::EUR},
    {"EC", K::Currency, nullptr, 1178, 1000, true, 125000, R::None, 1, 10000, 0.0003, 3, 125000, R::EUR},
    {"EURUSD", K::Currency, "Spot FX EUR-USD", 0, 1000, false, 100000, R::None, 1, 10000, 0.0003, 3, 100000, R::EUR},
    {"USDCHF", K::Currency, "Spot FX USD-CHF", 0, 1000, false, 100000, R::CHF, 1, 10000, 0.0003, 3, 100000, R::None},
    {"GBPUSD", K::Currency, "Spot FX GBP-USD", 0, 1000, false, 100000, R::None, 1, 10000, 0.0004, 3, 100000, R::GBP},
    {"USDJPY", K::Currency, "Spot FX USD-JPY", 0, 1000, false, 100000, R::JPY, 1, 100, 0.03, 1, 100000, R::None},
    {"AUDUSD", K::Currency, "Spot FX AUD-USD", 0, 1000, false, 100000, R::None, 1, 10000, 0.0004, 3, 100000, R::AUD},
    {"USDCAD", K::Currency, "Spot FX USD-CAD", 0, 1000, false, 100000, R::CAD, 1, 10000, 0.0004, 3, 100000, R::None},
    {"EURCHF", K::Currency, "Spot FX EUR-CHF", 0, 1000, false, 100000, R::CHF, 1, 10000, 0.0004, 3, 100000, R::EUR},
    {"EURJPY", K::Currency, "Spot FX EUR-JPY", 0, 1000, false, 100000, R::JPY, 1, 100, 0.04, 1, 100000, R::EUR},
    {"EURGBP", K::Currency, "Spot FX EUR-GBP", 0, 1000, false, 100000, R::GBP, 1, 10000, 0.0004, 3, 100000, R::EUR},
    {"GBPJPY", K::Currency, "Spot FX GBP-JPY", 0, 1000, false, 70000, R::JPY, 1, 100, 0.09, 1, 70000, R::GBP},
    {"GBPCHF", K::Currency, "Spot FX GBP-CHF", 0, 1000, false, 70000, R::CHF, 1, 10000, 0.0009, 3, 70000, R::GBP},
    {"AUDJPY", K::Currency, "Spot FX AUD-JPY", 0, 1000, false, 100000, R::JPY, 1, 100, 0.01, 1, 100000, R::AUD},
    {"USDSEK", K::Currency, "Spot FX USD-SEK", 0, 1000, false, 100000, R::SEK, 1, 10000, 0.0004, 3, 100000, R::None},
    {"EURCAD", K::Currency, "Spot FX EUR-CAD", 0, 1000, false, 100000, R::CAD, 1, 10000, 0.0004, 3, 100000, R::EUR},
    {"NZDUSD", K::Currency, "Spot FX NZD-USD", 0, 1000, false, 100000, R::None, 1, 10000, 0.0004, 3, 100000, R::NZD},
    {"USDZAR", K::Currency, "Spot FX USD-ZAR", 0, 1000, false, 100000, R::ZAR, 1, 10000, 0.0004, 3, 100000, R::None},
    {"CHFJPY", K::Currency, "Spot FX CHF-JPY", 0, 1000, false, 100000, R::JPY, 1, 100, 0.09, 1, 100000, R::CHF},
};
// clang-format on
static_assert(std::size(kRows) == 45);

constexpr int kTextMoneyPrefix = 1181;
constexpr int kTextCaptionLead = 1182;
constexpr int kTextFuturesCaptionTick = 1184;
constexpr int kTextCaptionTail = 1186;
constexpr int kTextDescriptionLead = 1188;
constexpr int kTextDescriptionTick = 1190;
constexpr int kTextFuturesTickValue = 1192;
constexpr int kTextCurrencyCaptionTick = 1194;
constexpr int kTextTickValue = 1196;
constexpr int kTextContractValue = 1198;
constexpr int kTextContracts = 1180;
constexpr int kTextShares = 1200;
constexpr int kTextUnknownInstrument1 = 1204;
constexpr int kTextUnknownInstrument2 = 1206;
constexpr int kTextUnknownInstrument3 = 1208;

// Futures and currency margins, and the stock defaults.
constexpr double kFuturesMargin = 0.05;
constexpr double kCurrencyMargin = 0.01;
constexpr double kStockMargin = 0.25;
constexpr std::int32_t kStockMaxShares = 100000;
constexpr std::int32_t kStockDefaultShares = 1000;

// Lower-cases the whole text before raising its first letter, so "FGBL" becomes "Fgbl". A leading
// digit stays as it is: "6E" becomes "6e", the same as its lower-case form. The cast to unsigned
// char is required because std::toupper is undefined for negative values.
std::string capitalised(std::string_view text) {
  std::string out = platform::asciiLowerCase(text);
  if (!out.empty()) out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
  return out;
}

// Gives the price step for a number of decimals, for example 0.01 for 2. Outside 0 to 6 there is
// no entry to read, so the step passed in as `previous` is kept.
double priceStepOf(int decimals, double previous) {
  static constexpr double kSteps[] = {1, 0.1, 0.01, 0.001, 0.0001, 0.00001, 0.000001};
  if (decimals < 0 || decimals > 6) return previous;
  return kSteps[decimals];
}

// Fields of a futures contract or currency pair from its row.
void fillFromRow(const InstrumentRow& row, const InstrumentSettings& settings,
                 InstrumentSpec& spec) {
  // A row has either a fixed caption or the number of a language text; a null caption selects the
  // text, so a new row must fill one of the two.
  spec.InstrumentCaption = row.caption != nullptr ? row.caption : Lexo_RTString(row.captionText);
  spec.MaxContracts = row.maxContracts;
  spec.HasVolume = row.hasVolume;
  // The point value is the rate of the row's currency times the row's factor. With a EUR rate of
  // 1.1, FGBL gets 1.1 × 1000 = 1100. The rate is rounded to a Decimal8 first, so the
  // multiplication starts from that rounded rate.
  spec.PointValue = Decimal8::nearest(settings.rate(row.pointRate)).times(row.pointFactor);
  spec.TickNumerator = row.tickNumerator;
  spec.TickDenominator = row.tickDenominator;
  // Copied from the row because it cannot be derived from the tick fraction: the two agree for the
  // futures but differ for most currency pairs. BP has a tick of 1/10000 and a TickSize of 0.0003.
  spec.TickSize = row.tickSize;
  spec.DefaultQuantity = 1;
  spec.UnitName = Lexo_RTString(kTextContracts);
  spec.IsFutures = row.kind == InstrumentKind::Futures;
  spec.IsCurrency = row.kind == InstrumentKind::Currency;
  spec.IsStock = false;
  if (spec.IsFutures) {
    spec.MarginFactor = kFuturesMargin;
    // The row's decimalsOffset is not read for futures; changing it there has no effect.
    spec.Decimals = settings.yScalePrecision + 1;
  } else {
    spec.MarginFactor = kCurrencyMargin;
    // At a scale precision of 1, EURUSD (offset 3) gets 4 decimals and USDJPY (offset 1) gets 2. A
    // precision of 4 would give EURUSD 7 decimals, which is beyond the steps priceStepOf knows, so
    // the previous price step would stay.
    spec.Decimals = settings.yScalePrecision + row.decimalsOffset;
  }
  // Works from the tick fraction and the point value assigned above, so it has to follow them.
  spec.TickValue =
      TickValueMoney(spec.TickNumerator, spec.TickDenominator, spec.PointValue).amount();
}

// Stocks are quoted in cents.
constexpr TickGrid kStockGrid{.numerator = 1, .denominator = 100};

bool isDollarStock(std::string_view symbol) { return symbol.starts_with("_"); }
// Only these two spellings count; "Bs_" is not a stock prefix. Neither one starts with an
// underscore, so a symbol can never match both stock tests.
bool isRealStock(std::string_view symbol) {
  return symbol.starts_with("BS_") || symbol.starts_with("bs_");
}

// A stock by its prefix: "_" in US dollars, "BS_" or "bs_" in Brazilian reais.
bool fillStock(const std::string& symbol, const InstrumentSettings& settings,
               InstrumentSpec& spec) {
  // The prefix is dropped from the caption only: "_XYZ" and "BS_XYZ" both show as "XYZ", while
  // spec.Symbol, set by the caller, keeps the prefix.
  std::string caption;
  if (isDollarStock(symbol)) {
    spec.PointValue = Decimal8::whole(1);
    caption = symbol.substr(1);
  } else if (isRealStock(symbol)) {
    // One real of price movement on one share is worth the BRL rate, so the tick value below
    // follows that rate.
    spec.PointValue = Decimal8::nearest(settings.rate(RateCurrency::BRL));
    caption = symbol.substr(3);
  } else {
    // Nothing has been written to `spec` at this point; a symbol that is no stock leaves it
    // unchanged.
    return false;
  }
  spec.InstrumentCaption = caption;
  spec.IsStock = true;
  spec.IsFutures = false;
  spec.IsCurrency = false;
  spec.MaxContracts = kStockMaxShares;
  spec.DefaultQuantity = kStockDefaultShares;
  spec.MarginFactor = kStockMargin;
  spec.HasVolume = true;
  spec.TickNumerator = kStockGrid.numerator;
  spec.TickDenominator = kStockGrid.denominator;
  spec.TickSize = 0.01;
  spec.UnitName = Lexo_RTString(kTextShares);
  spec.Decimals = settings.yScalePrecision + 1;
  spec.TickValue =
      TickValueMoney(spec.TickNumerator, spec.TickDenominator, spec.PointValue).amount();
  return true;
}

}  // namespace

// The span refers to constant data that lives as long as the program, so callers may keep it.
std::span<const InstrumentRow> InstrumentTable() { return kRows; }

// Searches the table from the top and returns a pointer into it, which stays valid for the whole
// run and must not be freed. Stocks are not in the table, so null means "no future or currency
// pair", not yet "unknown".
const InstrumentRow* FindInstrumentRow(std::string_view symbol) {
  // Only the three spellings count: "ES", "es" and "Es" select ES, "eS" nothing.
  for (const InstrumentRow& row : kRows) {
    const std::string_view listed = row.symbol;
    if (symbol == listed || symbol == platform::asciiLowerCase(listed) ||
        symbol == capitalised(listed)) {
      return &row;
    }
  }
  return nullptr;
}

// Needs no rates or settings and shows no box for an unknown symbol. A title starting "ES-" gives
// 25/100, one starting "_XYZ-" gives 1/100. The table is asked before the stock prefixes, as in
// DescribeInstrument; keep the two in the same order so that they agree on a file's tick.
std::optional<TickGrid> TickGridOfFile(std::string_view fileTitle) {
  const std::optional<std::string> symbol = SymbolFromFileName(fileTitle);
  if (!symbol) return std::nullopt;
  if (const InstrumentRow* row = FindInstrumentRow(*symbol)) {
    return TickGrid{row->tickNumerator, row->tickDenominator};
  }
  if (isDollarStock(*symbol) || isRealStock(*symbol)) return kStockGrid;
  return std::nullopt;
}

// Only the first dash counts, so "ES-a-b" gives "ES". A title that starts with a dash gives an
// empty symbol, not nothing; the lookups here then turn it down, as it matches neither a row nor a
// stock prefix.
std::optional<std::string> SymbolFromFileName(std::string_view fileTitle) {
  const std::size_t dash = fileTitle.find('-');
  if (dash == std::string_view::npos) return std::nullopt;
  const std::string_view symbol = fileTitle.substr(0, dash);
  // The symbol names series and chart template files: no folders, no extensions.
  if (symbol.find_first_of("/\\.") != std::string_view::npos) return std::nullopt;
  return std::string(symbol);
}

// Returns nothing for a title without a usable symbol or with an unknown one, and leaves telling
// the user to the caller. `previousPriceStep` is used only when the number of decimals has no step
// of its own.
std::optional<IdentifiedInstrument> DescribeInstrument(std::string_view fileTitle,
                                                       const InstrumentSettings& settings,
                                                       double previousPriceStep) {
  const std::optional<std::string> symbol = SymbolFromFileName(fileTitle);
  if (!symbol) return std::nullopt;

  IdentifiedInstrument result;
  // An alias into the result: whatever the fill functions write here is returned with it.
  InstrumentSpec& spec = result.spec;
  spec.Symbol = *symbol;
  const InstrumentRow* row = FindInstrumentRow(*symbol);
  // The table wins over the stock prefixes. For a stock `row` stays null, so the code below may
  // use it only where a row is certain.
  if (row != nullptr) {
    fillFromRow(*row, settings, spec);
  } else if (!fillStock(*symbol, settings, spec)) {
    return std::nullopt;
  }
  // Has to wait until a fill function has set Decimals.
  spec.PriceStep = priceStepOf(spec.Decimals, previousPriceStep);

  // Shows the tick fraction, not TickSize, so EURUSD is described by 1/10000 and not by 0.0003.
  // Without the casts the integer division would turn 25/100 into 0.
  const std::string tick = platform::formatGeneralNumber(static_cast<double>(spec.TickNumerator) /
                                                         static_cast<double>(spec.TickDenominator));
  // The four-decimal rounding is for the texts alone; spec.TickValue keeps the amount it was
  // given.
  const std::string value = platform::formatGeneralNumber(RoundDown4Decimals(
      TickValueMoney(spec.TickNumerator, spec.TickDenominator, spec.PointValue)));
  const auto text = [](int n) { return Lexo_RTString(n); };
  const std::string& caption = spec.InstrumentCaption;
  // The fill functions set exactly one of the three kind flags, so the last branch is left to
  // stocks.
  if (spec.IsFutures) {
    result.mainWindowCaption = text(kTextCaptionLead) + caption + text(kTextFuturesCaptionTick) +
                               tick + " (" + text(kTextMoneyPrefix) + value +
                               text(kTextCaptionTail);
    spec.InstrumentDescription = text(kTextDescriptionLead) + caption + text(kTextDescriptionTick) +
                                 tick + text(kTextFuturesTickValue) + text(kTextMoneyPrefix) +
                                 value;
  } else if (spec.IsCurrency) {
    // `row` cannot be null here, since only fillFromRow sets IsCurrency. The value is the contract
    // currency's rate times the row's factor: with a EUR rate of 1.25, EC comes to 1.25 × 125000 =
    // 156250.
    const Money contractValue =
        Money::of(Decimal8::nearest(settings.rate(row->contractRate))).times(row->contractFactor);
    result.mainWindowCaption = text(kTextCaptionLead) + caption + text(kTextCurrencyCaptionTick) +
                               tick + " (" + text(kTextMoneyPrefix) + value +
                               text(kTextCaptionTail);
    spec.InstrumentDescription = text(kTextDescriptionLead) + caption + text(kTextDescriptionTick) +
                                 tick + text(kTextTickValue) + value + "." + "\r\n" +
                                 text(kTextContractValue) + text(kTextMoneyPrefix) +
                                 platform::formatGeneralNumber(AmountToCents(contractValue)) + ".";
  } else {
    // A stock's window caption carries neither tick nor tick value; those appear only in its
    // description.
    result.mainWindowCaption = text(kTextCaptionLead) + caption;
    spec.InstrumentDescription = text(kTextDescriptionLead) + caption + text(kTextDescriptionTick) +
                                 tick + text(kTextTickValue) + text(kTextMoneyPrefix) + value + ".";
  }
  return result;
}

// On failure it shows one box and returns false with `spec` and `mainWindowCaption` untouched, so
// the previous instrument stays in force.
bool IdentifyInstrument(const std::string& fileTitle, const InstrumentSettings& settings,
                        InstrumentSpec& spec, std::string& mainWindowCaption) {
  // The old price step is handed over because the new spec starts out fresh and could not
  // otherwise fall back on it.
  std::optional<IdentifiedInstrument> found =
      DescribeInstrument(fileTitle, settings, spec.PriceStep);
  if (!found) {
    appServices().messageBox(Lexo_RTString(kTextUnknownInstrument1) + "\r\n" +
                                 Lexo_RTString(kTextUnknownInstrument2) + "\r\n" +
                                 Lexo_RTString(kTextUnknownInstrument3),
                             platform::kMbOkOnly, "");
    return false;
  }
  // The whole spec is replaced, so apart from that price step no field of the previous instrument
  // survives.
  spec = std::move(found->spec);
  mainWindowCaption = std::move(found->mainWindowCaption);
  return true;
}

}  // namespace kesto
