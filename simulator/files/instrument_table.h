// The instrument table: which instrument a market data file holds, told by the
// symbol at the front of its name ("ES-Jun-2012.tv1" holds ES), with the fixed
// contract terms of 24 futures contracts and 21 currency pairs, and stocks
// recognised by a prefix ("_IBM-..." in US dollars, "BS_PETR4-..." in reais).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "simulator/shared/instrument_spec.h"

namespace kesto {

// The currencies of the setup's exchange rates, in the setup's order; None marks
// a value that is already in US dollars.
// clang-format off
enum class RateCurrency : int {
  AUD, BRL, CAD, CHF, CZK, DKK, EUR, GBP, HKD, JPY, NZD, SEK, SGD, TWD, USD, ZAR,
  None
};
// clang-format on
inline constexpr int kExchangeRateCount = 16;

// The setup values the instrument depends on, taken when the file is opened.
struct InstrumentSettings {
  // US-dollar value of one unit of each currency, in RateCurrency order.
  std::array<double, kExchangeRateCount> exchangeRates = {
      1.0733, 0.5777, 1.012,  1.0944, 0.5335, 0.17829, 1.3206, 1.583,
      0.1289, 0.0122, 0.8293, 0.1497, 0.7992, 0.034,   1.0,    0.1333};
  // 0 or 1: one more decimal on the value scales.
  int yScalePrecision = 1;

  double rate(RateCurrency currency) const {
    return currency == RateCurrency::None ? 1.0 : exchangeRates[static_cast<std::size_t>(currency)];
  }
};

enum class InstrumentKind { Futures, Currency, Stock };

// One row of the table. Money values are factor x rate of the named currency.
struct InstrumentRow {
  const char* symbol;  // as listed, upper case
  InstrumentKind kind;
  const char* caption;  // the caption, or nullptr when it is a numbered text
  int captionText;
  std::int32_t maxContracts;
  bool hasVolume;
  std::int32_t pointFactor;
  RateCurrency pointRate;
  std::int32_t tickNumerator;
  std::int32_t tickDenominator;
  double tickSize;
  int decimalsOffset;     // currencies: Decimals = yScalePrecision + this
  std::int32_t contractFactor;  // currencies: the contract's value, for the description
  RateCurrency contractRate;
};

// The 45 rows, in the order they are tried.
std::span<const InstrumentRow> InstrumentTable();

// The row whose symbol equals `symbol` as listed, all lower case, or with only
// its first character upper case; nullptr when none does.
const InstrumentRow* FindInstrumentRow(std::string_view symbol);

// The symbol of a market data file's name: the part before its first "-".
// Nothing when the name has no "-" or the symbol holds "/", "\" or ".".
std::optional<std::string> SymbolFromFileName(std::string_view fileTitle);

// An instrument's price grid: prices are whole multiples of numerator / denominator.
struct TickGrid {
  std::int32_t numerator = 0;
  std::int32_t denominator = 1;
};

// The grid of the instrument a market data file's name names; nothing when it
// names none. Shows no message and needs no language text.
std::optional<TickGrid> TickGridOfFile(std::string_view fileTitle);

struct IdentifiedInstrument {
  InstrumentSpec spec;
  std::string mainWindowCaption;
};

// The instrument a file name names, with every field and text filled; nothing
// when the name names none. PriceStep keeps `previousPriceStep` when Decimals is
// outside 0 to 6. Shows no message.
std::optional<IdentifiedInstrument> DescribeInstrument(std::string_view fileTitle,
                                                       const InstrumentSettings& settings,
                                                       double previousPriceStep);

// Identifies the instrument of the file `fileTitle` (name without folder). When
// recognised, `spec` and `mainWindowCaption` are replaced and the result is true.
// Otherwise the unknown-instrument message is shown, both stay as they were and
// the result is false.
bool IdentifyInstrument(const std::string& fileTitle, const InstrumentSettings& settings,
                        InstrumentSpec& spec, std::string& mainWindowCaption);

}  // namespace kesto
