// tv1gen: writes a synthetic market data file for any instrument the simulator
// knows, the same file for the same arguments.
//
//   tv1gen --out Data/ES-Jun-2012.tv1 [--symbol ES] [--last-day 2012-03-09]
//          [--days 300] [--seed 1]
//
// The symbol defaults to the part of the file name before its first "-", as the
// simulator reads it.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>

#include "simulator/files/instrument_table.h"
#include "tools/marketgen/market_generator.h"
#include "tools/marketgen/tv1_writer.h"

namespace {

// Returns the exit status for bad arguments, 2, so that main can report and leave in one
// statement; a failure while generating or writing gives 1 instead.
int usage(const char* problem) {
  std::fprintf(stderr,
               "tv1gen: %s\n"
               "usage: tv1gen --out FILE [--symbol SYMBOL] [--last-day YYYY-MM-DD] "
               "[--days 1..749] [--seed N]\n",
               problem);
  return 2;
}

std::optional<platform::CalendarDate> parseIsoDate(const std::string& text) {
  platform::CalendarDate date;
  char tail = 0;
  // The trailing %c matches only when something follows the day, so exactly 3 conversions means
  // the whole text was a date: "2012-03-09" gives 3, "2012-03-09x" gives 4 and "2012-03" gives 2.
  if (std::sscanf(text.c_str(), "%d-%d-%d%c", &date.year, &date.month, &date.day, &tail) != 3) {
    return std::nullopt;
  }
  if (date.month < 1 || date.month > 12 || date.day < 1 || date.day > 31) return std::nullopt;
  return date;
}

std::optional<long long> parseNumber(const std::string& text) {
  char* end = nullptr;
  const long long value = std::strtoll(text.c_str(), &end, 10);
  // strtoll stops at the first character it cannot use, so "12x" leaves end on the "x". Empty text
  // would leave it on the terminator and pass as 0, hence the separate test.
  if (text.empty() || *end != '\0') return std::nullopt;
  return value;
}

}  // namespace

int main(int argc, char* argv[]) {
  std::filesystem::path out;
  std::string symbol;
  marketgen::GeneratorOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Each option takes a value, so arguments are consumed in pairs; a repeated option overrides
    // the earlier one.
    if (i + 1 >= argc) return usage(("missing value after " + arg).c_str());
    const std::string value = argv[++i];
    if (arg == "--out") {
      out = value;
    } else if (arg == "--symbol") {
      symbol = value;
    } else if (arg == "--last-day") {
      const auto date = parseIsoDate(value);
      if (!date) return usage("--last-day takes a date as YYYY-MM-DD");
      options.lastDay = *date;
    } else if (arg == "--days") {
      const auto days = parseNumber(value);
      // The range is checked on the long long, before the cast to int could change the value.
      if (!days || *days < 1 || *days > 749) return usage("--days takes 1 to 749");
      options.dayCount = static_cast<int>(*days);
    } else if (arg == "--seed") {
      const auto seed = parseNumber(value);
      if (!seed) return usage("--seed takes a whole number");
      // A negative seed wraps modulo 2^64, so -1 becomes 18446744073709551615.
      options.seed = static_cast<std::uint64_t>(*seed);
    } else {
      return usage(("unknown option " + arg).c_str());
    }
  }
  if (out.empty()) return usage("--out is required");
  // Resolved after the loop, so --symbol may come before or after --out. Only the last path
  // component is searched, so a "-" in a folder name has no effect.
  if (symbol.empty()) {
    const auto fromName = kesto::SymbolFromFileName(out.filename().string());
    if (!fromName) return usage("the file name does not name a symbol before a \"-\"");
    symbol = *fromName;
  }
  const auto profile = marketgen::ProfileForSymbol(symbol);
  if (!profile) return usage(("no instrument has the symbol " + symbol).c_str());

  try {
    const marketgen::GeneratedMarket market = marketgen::GenerateMarket(*profile, options);
    marketgen::WriteTv1File(out, market.days, market.minutes);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "tv1gen: %s\n", error.what());
    return 1;
  }
  return 0;
}
