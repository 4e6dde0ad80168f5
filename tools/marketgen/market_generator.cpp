/*
 * Generates an artificial price history for one market symbol: a record for each trading day, plus
 * 1440 minute records for each day that falls in the last year covered. A symbol is first turned
 * into a profile of price grid, level, volatility, volume and session hours; the generator then
 * walks the weekdays oldest first, moving one price path minute by minute. Day records are
 * gathered from those same minutes, so the two agree. A single seeded random sequence feeds both
 * prices and volumes, so adding, dropping or reordering a draw changes what is generated after it.
 */
#include "tools/marketgen/market_generator.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>

#include "platform/dates/julian_date.h"

namespace marketgen {

namespace {

using kesto::InstrumentKind;
namespace chr = std::chrono;

// Typical level, daily volatility and traded volume per minute of each symbol.
struct Market {
  const char* symbol;
  double price;
  double volatility;
  // Zero keeps the generated volumes at zero, even for an instrument whose row says it has volume.
  double minuteVolume;
};

// clang-format off
constexpr Market kMarkets[] = {
    {"TF", 800, 0.015, 0},        {"FGBL", 138, 0.004, 0},     {"ZB", 142, 0.008, 0},
    {"ZN", 131, 0.004, 0},        {"ZF", 123, 0.0025, 0},      {"ZT", 110, 0.0008, 0},
    {"IND", 62000, 0.015, 0},     {"CL", 98, 0.02, 900},       {"RB", 3.05, 0.02, 150},
    {"NG", 2.6, 0.03, 400},       {"NK", 9200, 0.012, 0},      {"ES", 1340, 0.011, 3000},
    {"SPX", 1340, 0.011, 0},      {"NQ", 2550, 0.012, 900},    {"NDX", 2550, 0.012, 0},
    {"QCN", 2550, 0.012, 0},      {"YM", 12800, 0.01, 0},      {"INDU", 12800, 0.01, 0},
    {"ER", 800, 0.015, 250},      {"DA", 6600, 0.013, 250},    {"FT", 5800, 0.011, 0},
    {"TI", 780, 0.014, 0},        {"SV", 330, 0.01, 0},        {"HSM", 20500, 0.013, 0},
    {"BP", 1.58, 0.006, 0},       {"JY", 1.225, 0.006, 0},     {"6E", 1.32, 0.006, 0},
    {"EC", 1.32, 0.006, 500},     {"EURUSD", 1.32, 0.006, 0},  {"USDCHF", 0.915, 0.006, 0},
    {"GBPUSD", 1.58, 0.006, 0},   {"USDJPY", 80, 0.005, 0},    {"AUDUSD", 1.03, 0.008, 0},
    {"USDCAD", 1.005, 0.005, 0},  {"EURCHF", 1.205, 0.003, 0}, {"EURJPY", 105.5, 0.008, 0},
    {"EURGBP", 0.835, 0.004, 0},  {"GBPJPY", 126.5, 0.008, 0}, {"GBPCHF", 1.44, 0.006, 0},
    {"AUDJPY", 82.5, 0.009, 0},   {"USDSEK", 6.8, 0.007, 0},   {"EURCAD", 1.325, 0.006, 0},
    {"NZDUSD", 0.805, 0.008, 0},  {"USDZAR", 7.9, 0.01, 0},    {"CHFJPY", 87.5, 0.006, 0},
};
// clang-format on

constexpr double kStockPrice = 40.0;
constexpr double kStockVolatility = 0.018;
constexpr double kStockMinuteVolume = 4000.0;

// A small, fast generator whose sequence is fixed by its seed on every platform.
class Random {
public:
  explicit Random(std::uint64_t seed) : m_state(seed) {}

  // The state advances by a fixed odd step and the shifts and multiplications scramble it, all in
  // wrapping 64-bit arithmetic, which is why the sequence is the same everywhere.
  std::uint64_t next() {
    std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }

  // Uniform in (0, 1).
  double uniform() { return (static_cast<double>(next() >> 11) + 0.5) * 0x1.0p-53; }

  // Box-Muller: two uniform draws give two independent normal values. The second is kept for the
  // next call, so only every other call advances the state.
  double normal() {
    if (m_haveSpare) {
      m_haveSpare = false;
      return m_spare;
    }
    // uniform() never returns 0, which keeps the logarithm finite.
    const double radius = std::sqrt(-2.0 * std::log(uniform()));
    const double angle = 2.0 * std::numbers::pi * uniform();
    m_spare = radius * std::sin(angle);
    m_haveSpare = true;
    return radius * std::cos(angle);
  }

private:
  std::uint64_t m_state;
  double m_spare = 0.0;
  bool m_haveSpare = false;
};

chr::year_month_day toYmd(platform::CalendarDate date) {
  return chr::year_month_day{chr::year{date.year}, chr::month{static_cast<unsigned>(date.month)},
                             chr::day{static_cast<unsigned>(date.day)}};
}

platform::CalendarDate fromYmd(chr::year_month_day ymd) {
  return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
          static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

bool isWeekday(chr::sys_days day) {
  const chr::weekday wd{day};
  return wd != chr::Saturday && wd != chr::Sunday;
}

// Trading is busier near the open and the close than at midday.
double intradayShape(double positionInSession) {
  // The factor is 0.6 in the middle of the session and rises to 1.6 at either end.
  const double d = positionInSession - 0.5;
  return 0.6 + 4.0 * d * d;
}

// A price path kept in whole grid steps, so every price written lies on the grid.
class PricePath {
public:
  // Keeps a reference to the generator, which must outlive the path. The logarithm is taken from
  // the rounded price, so both forms start at the same point: 40.0 on a grid of 0.01 is 4000
  // steps.
  PricePath(const MarketProfile& profile, Random& random)
      : m_tick(profile.tick()), m_random(random) {
    m_steps = std::max<std::int64_t>(1, std::llround(profile.startPrice / m_tick));
    m_logPrice = std::log(static_cast<double>(m_steps) * m_tick);
    m_anchor = m_logPrice;
  }

  std::int64_t last() const { return m_steps; }
  float price(std::int64_t steps) const {
    return static_cast<float>(static_cast<double>(steps) * m_tick);
  }

  // The price moves while the market is closed; it is pulled gently back towards
  // its starting level so that long files stay plausible.
  void gap(double sigma) {
    // With a sigma of 0 only the pull remains, 0.2 % of the logarithmic distance from the start,
    // but a normal value is still drawn from the sequence.
    m_logPrice += sigma * m_random.normal() - 0.002 * (m_logPrice - m_anchor);
    m_steps = toSteps(m_logPrice);
  }

  struct Bar {
    std::int64_t open, high, low, close;
  };

  // One traded minute: four moves inside it, at least one grid step of range.
  Bar minute(double sigma) {
    // The bar opens at the step where the path stands, so a minute opens at the previous minute's
    // close unless a gap came between.
    Bar bar{m_steps, m_steps, m_steps, m_steps};
    for (int i = 0; i < 4; ++i) {
      // Four independent moves of half a sigma add up to one sigma for the minute, since 4 × 0.25
      // = 1 in variance.
      m_logPrice += 0.5 * sigma * m_random.normal();
      m_steps = toSteps(m_logPrice);
      bar.high = std::max(bar.high, m_steps);
      bar.low = std::min(bar.low, m_steps);
    }
    bar.close = m_steps;
    // Only the range is widened, not the path itself, so open and close stay inside it. At step 1
    // the high must give way, because the low may not reach 0.
    if (bar.high == bar.low) {
      if (m_random.uniform() < 0.5 || bar.low <= 1) {
        ++bar.high;
      } else {
        --bar.low;
      }
    }
    // A grid finer than a float's resolution could still write high = low, which
    // would read as a flat placeholder.
    while (price(bar.high) == price(bar.low)) ++bar.high;
    return bar;
  }

private:
  std::int64_t toSteps(double logPrice) const {
    // At least one step, so a falling path cannot write a zero price.
    return std::max<std::int64_t>(1, std::llround(std::exp(logPrice) / m_tick));
  }

  double m_tick;
  Random& m_random;
  std::int64_t m_steps = 1;
  // The unrounded position of the path. Moves add up here and m_steps is derived from it, so
  // rounding to the grid does not accumulate.
  double m_logPrice = 0.0;
  double m_anchor = 0.0;
};

}  // namespace

// Hours are minutes after midnight; equal break limits of 0 mean no break. This gives 405 session
// minutes for futures, 1380 for currencies and 390 for stocks.
SessionHours SessionHoursFor(InstrumentKind kind) {
  switch (kind) {
    case InstrumentKind::Futures: return {8 * 60 + 30, 15 * 60 + 15, 0, 0};
    case InstrumentKind::Currency: return {0, 24 * 60, 16 * 60, 17 * 60};
    case InstrumentKind::Stock: return {9 * 60 + 30, 16 * 60, 0, 0};
  }
  return {};
}

// Minute w runs from w - 1 to w, counted from 1. Futures opening at 510 and closing at 915 trade
// in minutes 511 to 915; a break from 960 to 1020 removes minutes 961 to 1020.
bool IsSessionMinute(const SessionHours& hours, int w) {
  const int start = w - 1;
  if (start < hours.open || w > hours.close) return false;
  return !(start >= hours.breakStart && w <= hours.breakEnd);
}

// The instrument table takes precedence over the stock prefixes; a symbol matching neither gives
// no profile.
std::optional<MarketProfile> ProfileForSymbol(std::string_view symbol) {
  MarketProfile profile;
  profile.symbol = std::string(symbol);
  if (const kesto::InstrumentRow* row = kesto::FindInstrumentRow(symbol)) {
    profile.kind = row->kind;
    profile.tickNumerator = row->tickNumerator;
    profile.tickDenominator = row->tickDenominator;
    profile.hasVolume = row->hasVolume;
    // The market figures are looked up by the row's own symbol, not the one passed in. An
    // instrument absent from kMarkets keeps the profile's default figures.
    const std::string_view listed = row->symbol;
    for (const Market& market : kMarkets) {
      if (listed == market.symbol) {
        profile.startPrice = market.price;
        profile.dailyVolatility = market.volatility;
        profile.minuteVolume = market.minuteVolume;
      }
    }
  } else if (symbol.starts_with("_") || symbol.starts_with("BS_") || symbol.starts_with("bs_")) {
    profile.kind = InstrumentKind::Stock;
    profile.tickNumerator = 1;
    profile.tickDenominator = 100;
    profile.hasVolume = true;
    profile.startPrice = kStockPrice;
    profile.dailyVolatility = kStockVolatility;
    profile.minuteVolume = kStockMinuteVolume;
  } else {
    return std::nullopt;
  }
  if (!profile.hasVolume) profile.minuteVolume = 0.0;
  profile.session = SessionHoursFor(profile.kind);
  return profile;
}

// Collects weekdays backwards from lastDay, then reverses them into ascending order. Holidays
// count as trading days, and a weekend lastDay falls back to Friday: two days up to a Sunday are
// Thursday and Friday.
std::vector<platform::CalendarDate> TradingDays(platform::CalendarDate lastDay, int count) {
  std::vector<platform::CalendarDate> days;
  if (count <= 0) return days;
  days.reserve(static_cast<std::size_t>(count));
  chr::sys_days day{toYmd(lastDay)};
  while (static_cast<int>(days.size()) < count) {
    if (isWeekday(day)) days.push_back(fromYmd(chr::year_month_day{day}));
    day -= chr::days{1};
  }
  std::reverse(days.begin(), days.end());
  return days;
}

// Going through a day count carries over month and year ends.
platform::CalendarDate NextCalendarDay(platform::CalendarDate day) {
  return fromYmd(chr::year_month_day{chr::sys_days{toYmd(day)} + chr::days{1}});
}

// Stamps a minute with its end: w = 511 is 8:31. Minute 1440 ends at hour 24, so it becomes
// midnight of the next day.
double MinuteStamp(platform::CalendarDate day, int w) {
  if (w >= 1440) {
    const platform::CalendarDate next = NextCalendarDay(day);
    return platform::ToJulianDate(next.year, next.month, next.day, 0, 0, 0);
  }
  return platform::ToJulianDate(day.year, day.month, day.day, w / 60, w % 60, 0);
}

GeneratedMarket GenerateMarket(const MarketProfile& profile, const GeneratorOptions& options) {
  if (options.dayCount < 1 || options.dayCount > 749) {
    throw std::invalid_argument("the day count must lie between 1 and 749");
  }
  // Written as a negation so that a NaN price is refused too.
  if (profile.tickNumerator <= 0 || profile.tickDenominator <= 0 || !(profile.startPrice > 0)) {
    throw std::invalid_argument("the profile needs a positive price grid and price");
  }

  const std::vector<platform::CalendarDate> days = TradingDays(options.lastDay, options.dayCount);
  // Taken from the last weekday, not from options.lastDay: for Sunday 1 January the year kept is
  // the one before. The day count check guarantees there is a last element.
  const int lastYear = days.back().year;
  const SessionHours& session = profile.session;
  int sessionMinutes = 0;
  for (int w = 1; w <= 1440; ++w) sessionMinutes += IsSessionMinute(session, w) ? 1 : 0;
  const bool roundTheClock = session.open == 0 && session.close == 1440;
  // Variance grows with time, so the daily figure is divided by the square root of the minute
  // count: 0.018 over 390 minutes is about 0.0009. The lower bound of 1 avoids dividing by zero.
  const double minuteSigma = profile.dailyVolatility / std::sqrt(std::max(1, sessionMinutes));

  Random random(options.seed);
  PricePath path(profile, random);
  GeneratedMarket market;
  market.days.reserve(days.size());

  for (std::size_t d = 0; d < days.size(); ++d) {
    const platform::CalendarDate day = days[d];
    const bool keepMinutes = day.year == lastYear;
    if (d > 0) {
      // The overnight move of a market that closes; a pair trading round the clock
      // moves through the night in its minutes instead.
      path.gap(roundTheClock ? 0.0 : 0.3 * profile.dailyVolatility);
    }

    // The minutes before the session wait at the day's opening price.
    std::int64_t last = path.last();
    kesto::DayRecord bar;
    bar.Date = platform::ToJulianDate(day.year, day.month, day.day, 0, 0, 0);
    // Starting values that the first session minute replaces. Steps are at least 1, so -1 can mark
    // an open not yet set.
    std::int64_t dayHigh = std::numeric_limits<std::int64_t>::min();
    std::int64_t dayLow = std::numeric_limits<std::int64_t>::max();
    std::int64_t dayOpen = -1;
    std::int64_t dayVolume = 0;
    int traded = 0;
    const std::size_t firstMinute = market.minutes.size();
    // One slot for each minute of the calendar day, inside the session or not, so minute w lies at
    // firstMinute + w - 1.
    if (keepMinutes) market.minutes.resize(firstMinute + 1440);

    for (int w = 1; w <= 1440; ++w) {
      kesto::MinuteRecord minute;
      if (IsSessionMinute(session, w)) {
        // The middle of the minute as a share of the traded minutes; a break does not advance it.
        const double position = (traded + 0.5) / sessionMinutes;
        const double shape = intradayShape(position);
        // The shape scales variance and so enters as a square root: about 1.26 times the sigma at
        // the open, 0.77 at midday. The minute is drawn even when it is not kept, because the day
        // record needs it.
        const PricePath::Bar b = path.minute(minuteSigma * std::sqrt(shape));
        ++traded;
        if (dayOpen < 0) dayOpen = b.open;
        dayHigh = std::max(dayHigh, b.high);
        dayLow = std::min(dayLow, b.low);
        last = b.close;
        std::int32_t volume = 0;
        if (profile.hasVolume && profile.minuteVolume > 0) {
          // Subtracting 0.125, half the variance of 0.25, gives the noise a mean of 1. A minute
          // volume of 3000 therefore averages about 4800 near the open and 1800 at midday.
          const double noise = std::exp(0.5 * random.normal() - 0.125);
          volume = static_cast<std::int32_t>(
              std::max(1.0, std::round(profile.minuteVolume * shape * noise)));
        }
        dayVolume += volume;
        minute.Open = path.price(b.open);
        minute.High = path.price(b.high);
        minute.Low = path.price(b.low);
        minute.Close = path.price(b.close);
        minute.Volume = volume;
      } else {
        // After the close and during a break this repeats the latest traded close.
        const float flat = path.price(last);
        minute.Open = minute.High = minute.Low = minute.Close = flat;
      }
      if (keepMinutes) {
        minute.Date = MinuteStamp(day, w);
        market.minutes[firstMinute + static_cast<std::size_t>(w - 1)] = minute;
      }
    }

    bar.Open = path.price(dayOpen);
    bar.High = path.price(dayHigh);
    bar.Low = path.price(dayLow);
    bar.Close = path.price(last);
    // Summed in 64 bits and capped, as the record's field holds only 32.
    bar.Volume = static_cast<std::int32_t>(
        std::min<std::int64_t>(dayVolume, std::numeric_limits<std::int32_t>::max()));
    market.days.push_back(bar);
  }
  return market;
}

}  // namespace marketgen
