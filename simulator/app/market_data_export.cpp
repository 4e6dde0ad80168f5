/*
 * Writes one year of a market's recorded minutes to a CSV file, either as one-minute price bars or
 * as ticks made up from each bar. The command shows a modal dialog, copies the choice, asks for a
 * file name, and then walks the minute records while a progress window counts them. For ticks, the
 * count per minute, the price path and the rows of the extremes follow from fixed digit
 * arithmetic, while the volumes use random draws. Each line is built in place in the file's buffer
 * from a cached stamp and cached price texts. The file is committed after the last record, and a
 * failure on the way drops the stream and shows a message instead.
 */
#include "simulator/app/market_data_export.h"

#include <QButtonGroup>
#include <QFrame>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "platform/dates/julian_date.h"
#include "platform/files/atomic_file_stream.h"
#include "platform/text/grid_number_text.h"
#include "platform/text/locale_text.h"
#include "simulator/files/error_guard.h"
#include "simulator/files/error_report.h"
#include "simulator/files/language_table.h"
#include "simulator/forms/shell_state.h"
#include "simulator/forms/window_layout.h"
#include "simulator/forms/window_routines.h"
#include "simulator/replay/frm_control_panel.h"
#include "simulator/replay/tick_synthesis.h"
#include "simulator/shared/app_services.h"
#include "simulator/shared/numeric_helpers.h"

namespace kesto {

namespace {

// s + Int(s / 10) + Int(s / 100) + Int(s / 1000) of s = n * n: the mixing of the
// tick counts and the price path.
std::int64_t mixedSquare(std::int64_t n) {
  // Worked in 64 bits with truncating divisions: n = 12 gives 144 + 14 + 1 + 0 = 159. Callers use
  // its last decimal digit, here 9.
  const std::int64_t s = n * n;
  return s + s / 10 + s / 100 + s / 1000;
}

// The tenths of the price path: the last decimal digit of k * mixedSquare(k), as
// tenths held in single precision and read back as whole tenths.
struct PricePath {
  std::array<std::int64_t, kMaxExportTicks> tenths{};
  PricePath() {
    // Entry k - 1 belongs to tick k. For k = 12, 12 * 159 = 1908, whose last digit gives 8. The
    // rounding at the end absorbs the error of the single-precision fraction, so each entry is a
    // whole number from 0 to 9.
    for (std::int64_t k = 1; k <= kMaxExportTicks; ++k) {
      const double h = static_cast<double>(k * mixedSquare(k));
      const auto fraction = static_cast<float>(h / 10.0 - std::floor(h / 10.0));
      tenths[static_cast<std::size_t>(k - 1)] = std::lround(fraction * 10.0f);
    }
  }
};

// The table is built at the first call and shared by later ones, so its cost is paid once for the
// program and not once for each minute.
const PricePath& pricePath() {
  static const PricePath path;
  return path;
}

// The bounds of a stamp that splits into a date: years 100 to 9999.
const double kFirstValidStamp = platform::ToJulianDate(100, 1, 1, 0, 0, 0);
const double kLastValidStamp = platform::ToJulianDate(9999, 12, 31, 23, 59, 59);

bool isValidTime(const platform::DateParts& p) {
  return p.IsValid() && p.m_month <= 12 && p.m_day <= 31 && p.m_hour <= 23 && p.m_minute <= 59 &&
         p.m_second <= 59;
}

// An int needs at most 11 characters with its sign, so 12 are enough. No terminating null is
// written; the returned pointer marks the end.
char* appendInt(char* out, int value) { return std::to_chars(out, out + 12, value).ptr; }

// Holds for 0 to 99: 7 becomes "07". A larger value would give a character beyond '9'.
char* appendTwoDigits(char* out, int value) {
  *out++ = static_cast<char>('0' + value / 10);
  *out++ = static_cast<char>('0' + value % 10);
  return out;
}

// The start of every line of a minute, "3/7/2013,09:30:00": the date text is
// written once for each day, the time text once for each minute.
class StampText {
public:
  const char* text() const { return m_text; }
  std::size_t length() const { return m_length; }

  // The date, with its trailing comma, stays in the buffer until the year, month or day changes,
  // and the time is written again behind it. The starting values of -1 make the first call write
  // the date. For 3/7/2013 at 9:05 the date part takes 9 characters and the whole stamp 17.
  void set(const ExportTime& t) {
    if (t.year != m_year || t.month != m_month || t.day != m_day) {
      m_year = t.year;
      m_month = t.month;
      m_day = t.day;
      char* p = m_text;
      p = appendInt(p, t.month);
      *p++ = '/';
      p = appendInt(p, t.day);
      *p++ = '/';
      p = appendInt(p, t.year);
      *p++ = ',';
      m_dateLength = static_cast<std::size_t>(p - m_text);
    }
    char* p = m_text + m_dateLength;
    p = appendTwoDigits(p, t.hour);
    *p++ = ':';
    p = appendTwoDigits(p, t.minute);
    *p++ = ':';
    *p++ = '0';
    *p++ = '0';
    m_length = static_cast<std::size_t>(p - m_text);
  }

  // Room for the longest stamp ("12/31/2013,23:59:00" and longer years), copied
  // whole to the start of each line.
  static constexpr std::size_t kRoom = 32;

private:
  char m_text[kRoom] = {};
  std::size_t m_length = 0;
  std::size_t m_dateLength = 0;
  int m_year = -1;
  int m_month = -1;
  int m_day = -1;
};

// Room for one line, written in place in the file's buffer: the stamp, five
// fields of a comma and a number (at most 32 characters) and the line end.
constexpr std::size_t kLineRoom = StampText::kRoom + 5 * 33 + 2;

// The stamp at the start of a new line in the file's buffer; the line's end so far.
char* startLine(platform::AtomicFileStream& out, const StampText& stamp) {
  // The fixed-size copy takes the full 32 bytes whatever the stamp's length. The returned pointer
  // stands right behind the stamp, so the fields overwrite the surplus, and whatever lies past the
  // line's end is left out when the end is passed to keep.
  char* line = out.room(kLineRoom);
  std::memcpy(line, stamp.text(), StampText::kRoom);
  return line + stamp.length();
}

// A whole number as the neutral text writes it: " 1200", "-3", " 0".
char* appendWholeField(char* out, std::int32_t value) {
  *out++ = ',';
  // The space stands where a minus sign would, so zero and positive numbers take one more
  // character than their digits.
  if (value >= 0) *out++ = ' ';
  return std::to_chars(out, out + 12, value).ptr;
}

// The texts of the prices of one file, kept by the price's bits: a market keeps
// coming back to the same few hundred prices, and a text looked up costs less
// than one written.
template <typename Price>
class PriceTexts {
  static_assert(std::is_same_v<Price, float> || std::is_same_v<Price, double>);
  using Bits = std::conditional_t<std::is_same_v<Price, float>, std::uint32_t, std::uint64_t>;

public:
  // The grid is held by reference and must outlive this object; writeExport declares it before
  // both caches for that reason.
  explicit PriceTexts(const platform::GridNumberText& grid) : m_grid(grid), m_entries(kEntries) {}

  char* append(char* out, Price value) {
    const auto bits = std::bit_cast<Bits>(value);
    // A multiplicative hash: the bits of nearby prices differ in their upper part.
    Entry& entry = m_entries[(bits * 0x9E3779B97F4A7C15ull) >> 52];
    // The length test is needed because an empty entry has bits 0, which are also the bits of the
    // price 0.0. Without it the first zero price would get an empty text.
    if (entry.bits == bits && entry.length != 0) {
      std::memcpy(out, entry.text, kTextRoom);
      return out + entry.length;
    }
    // On a miss the text is written straight into the line and then copied to the entry, replacing
    // the price that held the slot. A text over 24 characters is still written in full but not
    // kept, so it is formatted anew each time.
    char* end = write(out, value);
    const auto length = static_cast<std::size_t>(end - out);
    if (length <= kTextRoom) {
      entry.bits = bits;
      entry.length = static_cast<std::uint32_t>(length);
      std::memcpy(entry.text, out, length);
    }
    return end;
  }

  // The longest text kept; a kept text is copied whole into the line's room.
  static constexpr std::size_t kTextRoom = 24;

private:
  struct Entry {
    Bits bits = 0;
    std::uint32_t length = 0;  // 0 while the entry is empty
    char text[kTextRoom] = {};
  };
  // Two to the power of 12, the number of slots the 12-bit hash can reach.
  static constexpr std::size_t kEntries = 4096;

  char* write(char* out, float value) const { return m_grid.appendFloat(out, value); }
  char* write(char* out, double value) const { return m_grid.appendDouble(out, value); }

  const platform::GridNumberText& m_grid;
  std::vector<Entry> m_entries;
};

static_assert(PriceTexts<double>::kTextRoom <= 32, "a kept text is copied into a field's room");

template <typename Price>
char* appendPriceField(char* out, PriceTexts<Price>& prices, Price value) {
  *out++ = ',';
  return prices.append(out, value);
}

char* appendLineEnd(char* out) {
  *out++ = '\r';
  *out++ = '\n';
  return out;
}

std::string text(int number) { return Lexo_RTString(number); }

// Marks failures whose message has no file path. ExportMarketData adds the path for these, so its
// handler must stand before the one for the base class std::runtime_error, which would otherwise
// take them too.
struct ExportFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace

// Adds the first two bytes of the symbol and the last digit of the year and keeps the last digit;
// a missing character counts as 0. Results below 5 are raised by 10, and 10 becomes 11, so the
// base is 5 to 9 or 11 to 14. "ES" in 2013 gives 69 + 83 + 3 = 155, hence 5; "CL" in 2017 gives
// 150, hence 0, then 10, then 11.
std::int32_t ExportTickCountBase(std::string_view symbol, std::int32_t year) {
  const auto code = [&](std::size_t i) {
    return i < symbol.size() ? static_cast<int>(static_cast<unsigned char>(symbol[i])) : 0;
  };
  int d = (code(0) + code(1) + year % 10) % 10;
  if (d < 0) d += 10;
  if (d < 5) d += 10;
  if (d == 10) d = 11;
  return d;
}

// The minute's mixed digit is added to the base, and sums up to 14 are raised by 10. With a base
// from ExportTickCountBase the count is 15 to 24: minute 30 mixes to 999, digit 9, and base 5
// makes 14, raised to 24. The caller passes the minute within the hour, so the counts repeat every
// hour.
std::int32_t ExportTickCount(std::int32_t minute, std::int32_t base) {
  std::int32_t n = static_cast<std::int32_t>(mixedSquare(minute) % 10) + base;
  if (n <= 14) n += 10;
  return n;
}

// Row numbers start at 1. For 24 ticks the mixed square is 576 + 57 + 5 = 638, so the low goes to
// row 8 and the high to row 24 - 8 = 16. The two fallbacks keep either number from being 0 or
// negative.
ExportLowHighRows ExportPriceRows(std::int32_t tickCount) {
  std::int32_t x = static_cast<std::int32_t>(mixedSquare(tickCount) % 10);
  if (x == 0) x = tickCount;
  std::int32_t high = tickCount - x;
  if (high <= 0) high = tickCount;
  return {x, high};
}

void SynthesizeExportTicks(float open, float high, float low, float close, std::int32_t volume,
                           std::int32_t tickCount, const InstrumentSpec& instrument,
                           platform::Services& services, ExportTicks& ticks) {
  // The count indexes both the table of tenths and the rows, so it is checked before anything is
  // written.
  if (tickCount < 1 || tickCount > kMaxExportTicks) {
    throw std::runtime_error("tick count out of range");
  }
  if (instrument.TickNumerator <= 0 || instrument.TickDenominator <= 0) {
    throw ExportFailure("the instrument has no price grid");
  }
  ticks.Count = tickCount;
  // The grid holds prices whose step count fits 32 bits; a price beyond that (or
  // none at all) cannot be exported.
  const double steps = static_cast<double>(instrument.TickDenominator) / instrument.TickNumerator;
  const auto index = [&](float price) {
    // Written as a negated comparison so that NaN is refused as well, since every ordered
    // comparison with NaN is false. With steps of 1/4, a price of 100.25 is 401 steps.
    if (!(std::fabs(price * steps) < 2147483647.0)) {
      throw ExportFailure("a price lies outside the instrument's price grid");
    }
    return TickGridIndex(price, instrument.TickNumerator, instrument.TickDenominator);
  };
  const std::int64_t openTicks = index(open);
  const std::int64_t highTicks = index(high);
  const std::int64_t lowTicks = index(low);
  const std::int64_t closeTicks = index(close);
  // The ticks between lie the path's tenths of the range above the low, floored to
  // whole ticks.
  const std::int64_t rangeTicks = highTicks - lowTicks;
  const auto& tenths = pricePath().tenths;
  const auto price = [&](std::int64_t ticks) {
    return TickGridPrice(ticks, instrument.TickNumerator, instrument.TickDenominator);
  };
  for (std::int32_t k = 0; k < tickCount; ++k) {
    // Worked in whole steps, so no price falls between two grid prices. With a range of 7 steps,
    // tick 2 has 8 tenths: 56 / 10 gives 5 steps above the low. With a range of -7 the quotient is
    // -5 with a remainder, and the correction makes it -6.
    const std::int64_t share = tenths[static_cast<std::size_t>(k)] * rangeTicks;
    // Floored towards minus infinity, also for a high below the low.
    const std::int64_t above = share / 10 - (share % 10 < 0 ? 1 : 0);
    ticks.Rows[static_cast<std::size_t>(k)].Price = price(lowTicks + above);
  }
  const ExportLowHighRows rows = ExportPriceRows(tickCount);
  const auto row = [&](std::int32_t number) -> double& {
    return ticks.Rows[static_cast<std::size_t>(number - 1)].Price;
  };
  // These four writes replace path prices with the bar's own. Their order is part of the result:
  // where two row numbers coincide, the later write stays.
  row(1) = price(openTicks);
  row(tickCount) = price(closeTicks);
  row(rows.low) = price(lowTicks);
  row(rows.high) = price(highTicks);

  const double average = RoundHalfEven(static_cast<double>(volume) / tickCount);
  // One random draw is made per tick, in tick order, even for an instrument whose volume is not
  // exported. An average of 100 and a draw of 0.5 give 55 + 90 = 145.
  for (std::int32_t k = 0; k < tickCount; ++k) {
    const double r = services.random();
    ticks.Rows[static_cast<std::size_t>(k)].Volume = RoundDown(average * 1.1 * r + average * 0.9);
  }
}

// Rounds a stamp to the nearest minute and steps back one, so a bar stamped 09:31:00 is labelled
// 09:30. The result is empty for a stamp outside the valid years, NaN included, or one that does
// not split into a valid date.
std::optional<ExportTime> ExportClock::TimeOf(double julianDate) {
  if (!(julianDate >= kFirstValidStamp && julianDate <= kLastValidStamp)) return std::nullopt;
  // A stamp read back from half a minute after its midnight to before the next
  // one: its minute follows from the seconds, and its date is the day's.
  const int seconds = m_stamps.SecondsOfDay(julianDate);
  // Day() takes no stamp of its own, so it is asked for after SecondsOfDay has been given this
  // one.
  const platform::DateParts& day = m_stamps.Day();
  if (seconds >= 30 && seconds < 24 * 3600 && isValidTime(day)) {
    // The lower bound of 30 seconds keeps this from going negative: 30 gives 0, the first minute
    // of the day, and 86399 gives 1439, which is 23:59. Earlier seconds take the longer way below.
    const int minutes = (seconds + 30) / 60 - 1;
    return ExportTime{day.m_year, day.m_month, day.m_day, minutes / 60, minutes % 60};
  }
  const platform::DateParts p = m_stamps.Split(julianDate);
  if (!isValidTime(p)) return std::nullopt;
  ExportTime t{p.m_year, p.m_month, p.m_day, 0, 0};
  int minutes = p.m_hour * 60 + p.m_minute + (p.m_second >= 30 ? 1 : 0) - 1;
  // Reached in the first 30 seconds of a day, when minutes is -1, which becomes 1439. The date is
  // taken from noon less one whole day, far from either midnight, so a small rounding error in the
  // stamp cannot move it to another day. A stamp of 1 March 2013 00:00 becomes 28 February 23:59.
  if (minutes < 0) {
    // Midnight shows as the last minute of the day before.
    const platform::DateParts before =
        m_daysBefore.Split(platform::ToJulianDate(p.m_year, p.m_month, p.m_day, 12, 0, 0) - 1.0);
    if (!isValidTime(before)) return std::nullopt;
    t.year = before.m_year;
    t.month = before.m_month;
    t.day = before.m_day;
    minutes += 24 * 60;
  }
  t.hour = minutes / 60;
  t.minute = minutes % 60;
  return t;
}

std::optional<ExportTime> ExportTimeOf(double julianDate) {
  return ExportClock().TimeOf(julianDate);
}

// The year is padded to four digits, as in "ES_2013_Tick.csv".
std::string ExportFileName(const std::string& symbol, int year, ExportLayout layout) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%04d", year);
  return symbol + "_" + digits +
         (layout == ExportLayout::OneMinute ? "_OneMinOHLC.csv" : "_Tick.csv");
}

namespace {

// The record loop: every non-flat minute of `year`, written to `out`.
void writeExport(ExportLayout layout, const Program& program, int year,
                 platform::Services& services, ProgressReport& progress,
                 platform::AtomicFileStream& out) {
  const InstrumentSpec& instrument = program.Instrument;
  const MarketData& market = program.Market;
  const bool withVolume = instrument.HasVolume;
  const std::int32_t base =
      layout == ExportLayout::Tick ? ExportTickCountBase(instrument.Symbol, year) : 0;
  // The rows, the clock and the stamp are kept across all records: the rows are refilled for each
  // minute, and the stamp keeps its date text between minutes of one day.
  ExportTicks ticks;
  ExportClock clock;
  StampText stamp;
  // Prices are written from their whole number of grid steps.
  const platform::GridNumberText grid(instrument.TickNumerator, instrument.TickDenominator);
  PriceTexts<float> barPrices(grid);
  PriceTexts<double> tickPrices(grid);
  int progressValue = 0;
  // The smaller of the stated count and the actual size, so the index below stays inside the
  // vector even if the two disagree.
  const std::int32_t count = std::min<std::int32_t>(
      market.MinuteCount, static_cast<std::int32_t>(market.MinuteRecords.size()));
  for (std::int32_t i = 1; i <= count; ++i) {
    // Counted before any record is skipped, so the bar also moves through flat minutes and other
    // years.
    if (i % 1000 == 0) progress.setValue(++progressValue);
    const MinuteRecord& record = market.MinuteRecords[static_cast<std::size_t>(i - 1)];
    if (isFlatMinute(record)) continue;
    const std::optional<ExportTime> time = clock.TimeOf(record.Date);
    if (!time) {
      throw ExportFailure("the date of minute record " + std::to_string(i) + " cannot be read");
    }
    // Compares the year after the step back of one minute: a bar stamped midnight on 1 January
    // 2014 counts as 23:59 on 31 December 2013 and belongs to 2013.
    if (time->year != year) continue;
    stamp.set(*time);
    if (layout == ExportLayout::OneMinute) {
      char* p = startLine(out, stamp);
      p = appendPriceField(p, barPrices, record.Open);
      p = appendPriceField(p, barPrices, record.High);
      p = appendPriceField(p, barPrices, record.Low);
      p = appendPriceField(p, barPrices, record.Close);
      if (withVolume) p = appendWholeField(p, record.Volume);
      out.keep(appendLineEnd(p));
      continue;
    }
    SynthesizeExportTicks(record.Open, record.High, record.Low, record.Close, record.Volume,
                          ExportTickCount(time->minute, base), instrument, services, ticks);
    // All ticks of a minute carry the same stamp with seconds 00; their order in the file is the
    // only sign of their sequence.
    for (std::int32_t k = 0; k < ticks.Count; ++k) {
      const TickRow& tick = ticks.Rows[static_cast<std::size_t>(k)];
      char* p = startLine(out, stamp);
      p = appendPriceField(p, tickPrices, tick.Price);
      // The share is a whole 32-bit number.
      if (withVolume) p = appendWholeField(p, static_cast<std::int32_t>(tick.Volume));
      out.keep(appendLineEnd(p));
    }
  }
}

void reportFailure(platform::Services& services, const std::string& reason) {
  services.messageBox(text(kTextExportFailed) + "\r\n" + reason, platform::kMbExclamation, "");
}

}  // namespace

void ExportMarketData(ExportLayout layout, const Program& program, platform::Services& services,
                      const ProgressOpener& openProgress) {
  // The year of the first playable date decides both the proposed file name and which records are
  // written.
  const int year = ComputePlayableDates(program.Market).FirstPlayableDate.year;
  platform::SaveFileDialogRequest request;
  request.filter = "csv files(*.csv)|*.csv";
  request.proposedName = ExportFileName(program.Instrument.Symbol, year, layout);
  const std::optional<std::filesystem::path> path = services.saveFileDialog(request);
  if (!path) return;

  services.processEvents();
  services.sleepMs(100);
  std::unique_ptr<platform::AtomicFileStream> out;
  try {
    // Opened before the progress window is created, so a path that cannot be opened leads straight
    // to the message.
    out = std::make_unique<platform::AtomicFileStream>(*path);
  } catch (const std::runtime_error& error) {
    reportFailure(services, error.what());
    return;
  }

  std::unique_ptr<ProgressReport> progress = openProgress();
  progress->setCaption(
      text(layout == ExportLayout::OneMinute ? kTextExportingOneMinute : kTextExportingTicks));
  // writeExport raises the value once per 1000 records, so the maximum stays above the last value
  // reached: 2600 records give 3 + 2 = 5 against 2 steps.
  progress->setMax(RoundHalfEven(static_cast<float>(program.Market.MinuteCount / 1000.0)) + 2);
  progress->setValue(0);
  progress->show();
  services.processEvents();

  try {
    writeExport(layout, program, year, services, *progress, *out);
    // The progress window goes before the commit. A commit that throws a std::runtime_error still
    // lands in the handler below, where resetting the empty pointer again does nothing.
    progress.reset();
    out->commit();
  } catch (const ExportFailure& error) {
    progress.reset();
    out.reset();
    reportFailure(services, path->string() + ": " + error.what());
    return;
  } catch (const std::runtime_error& error) {
    // The file's own failures already name the path.
    progress.reset();
    out.reset();
    reportFailure(services, error.what());
    return;
  }

  std::string done;
  // Takes every second text number from the first to the last and joins the texts as lines of one
  // message.
  for (int number = kTextExportDoneFirst; number <= kTextExportDoneLast; number += 2) {
    if (number != kTextExportDoneFirst) done += "\r\n";
    done += text(number);
  }
  services.messageBox(done, platform::kMbOkOnly | platform::kMbInformation, "");
}

frm_DoExport::frm_DoExport(QWidget* parent) : ModalForm("frm_DoExport", parent) {
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setWindowTitle("Select Export Data Format");
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, ColorFromBgr(0xFFC0C0));
  setPalette(palette);

  auto* frame = new QFrame(this);
  frame->setFrameShape(QFrame::NoFrame);
  frame->setGeometry(TwipsToPixels(240), TwipsToPixels(240), TwipsToPixels(6000),
                     TwipsToPixels(900));
  m_optionTick = new QRadioButton("Export tick data in CSV format", frame);
  m_optionTick->setObjectName("OptionTick");
  m_optionTick->setToolTip("Will generate a CSV file with date, time, tick, volume (if available)");
  m_optionTick->setGeometry(0, 0, TwipsToPixels(6000), TwipsToPixels(375));
  m_option1M =
      new QRadioButton("Export one minute Open-High-Low-Close (OHLC) data in CSV format", frame);
  m_option1M->setObjectName("Option1M");
  m_option1M->setToolTip(
      "Will generate csv file with date, time, 1 minute OHLC, volume (if available)");
  m_option1M->setGeometry(0, TwipsToPixels(450), TwipsToPixels(6000), TwipsToPixels(375));
  m_option1M->setChecked(true);

  const auto button = [this](const char* name, const char* caption, int leftTwips) {
    auto* b = new QPushButton(caption, this);
    // Form_Load finds the Export and Cancel buttons by these object names and uses the result
    // without a null check, so a name must change in both places.
    b->setObjectName(name);
    b->setGeometry(TwipsToPixels(leftTwips), TwipsToPixels(1320), TwipsToPixels(1215),
                   TwipsToPixels(375));
    return b;
  };
  QPushButton* exportButton = button("CommandExport", "Export", 1800);
  exportButton->setDefault(true);
  QPushButton* cancel = button("CommandCancel", "Cancel", 3120);
  QPushButton* help = button("CommandHelp", "Help", 4440);
  connect(exportButton, &QPushButton::clicked, this,
          [this] { WithErrorLocation("81229", [this] { CommandExport_Click(); }); });
  connect(cancel, &QPushButton::clicked, this,
          [this] { WithErrorLocation("81223", [this] { closeWith(platform::kAnswerCancel); }); });
  connect(help, &QPushButton::clicked, this, [] { ShowHelpTopic(kExportHelpTopic); });

  // Runs last because it changes the texts and sizes of the widgets created above.
  WithErrorLocation("81226", [this] { Form_Load(); });
}

void frm_DoExport::Form_Load() {
  // Each text is applied on its own: an empty or failing one leaves the English caption from the
  // constructor in place and does not stop the others.
  const auto setText = [](int number, auto&& apply) {
    PassOverErrors([&] {
      const std::string t = Lexo_RTString(number);
      if (!t.empty()) apply(QString::fromStdString(t));
    });
  };
  setText(kTextExportCaption, [this](const QString& t) { setWindowTitle(t); });
  setText(kTextExportOneMinute, [this](const QString& t) { m_option1M->setText(t); });
  setText(kTextExportOneMinuteTip, [this](const QString& t) { m_option1M->setToolTip(t); });
  setText(kTextExportTick, [this](const QString& t) { m_optionTick->setText(t); });
  setText(kTextExportTickTip, [this](const QString& t) { m_optionTick->setToolTip(t); });
  setText(kTextExportButton,
          [this](const QString& t) { findChild<QPushButton*>("CommandExport")->setText(t); });
  setText(366, [this](const QString& t) { findChild<QPushButton*>("CommandCancel")->setText(t); });
  m_tickChosen = false;
  m_minuteChosen = false;
  // The options take the width their texts need; the dialog widens for a longer
  // text rather than cutting it.
  const int optionWidth = std::max(
      {TwipsToPixels(6000), m_option1M->sizeHint().width(), m_optionTick->sizeHint().width()});
  m_option1M->parentWidget()->resize(optionWidth, m_option1M->parentWidget()->height());
  m_option1M->resize(optionWidth, m_option1M->height());
  m_optionTick->resize(optionWidth, m_optionTick->height());
  // The 480 twips are the frame's left margin of 240, taken on both sides. The width stays at 6960
  // until the options need more than 6480.
  CentreOnScreen(*this, std::max(6960, PixelsToTwips(TwipsToPixels(480) + optionWidth)), 2145);
  KeepOnTop(this);
}

// Sets one flag before closing with OK. Cancel sets neither, so RunExportCommand then exports
// nothing.
void frm_DoExport::CommandExport_Click() {
  if (m_optionTick->isChecked()) {
    m_tickChosen = true;
  } else {
    m_minuteChosen = true;
  }
  closeWith(platform::kAnswerOk);
}

void RunExportCommand() {
  bool tick = false;
  bool minute = false;
  {
    // The inner block destroys the dialog before the export opens its own windows, so both choices
    // are copied out first.
    frm_DoExport dialog(MainWindowWidget());
    ShowModal(dialog);
    tick = dialog.ExportTickChosen();
    minute = dialog.ExportMinuteChosen();
  }
  // Passed as a function so that the progress window is not loaded until a file has been chosen
  // and opened; cancelling the file dialog never creates it.
  const ProgressOpener open = [] { return LoadProgressWindow(program().Startup); };
  if (tick) ExportMarketData(ExportLayout::Tick, program(), appServices(), open);
  if (minute) ExportMarketData(ExportLayout::OneMinute, program(), appServices(), open);
}

}  // namespace kesto
