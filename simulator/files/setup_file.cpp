/*
 * Converts the setup record to a flat byte string and back, and keeps the setup file on disk in
 * step with it. One walk over the fields drives both the writer and the reader, so the two sides
 * cannot disagree about order. Reading decodes into a temporary record, puts defaults in place of
 * money values that are not finite, and only then hands the result to the caller. The file is
 * written again when it was absent, damaged or mended. Saving lays the new bytes over the old ones
 * and keeps the old tail.
 */
#include "simulator/files/setup_file.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <optional>

#include "platform/files/file_util.h"
#include "simulator/files/error_report.h"
#include "simulator/files/language_table.h"
#include "simulator/shared/app_services.h"

namespace kesto {

namespace fs = std::filesystem;

namespace {

// Error locations of the setup file's readers and writers.
constexpr const char* kReadLocation = "101";
constexpr const char* kWriteLocation = "102";

// Bound to the two-byte length in front of each text. With a larger limit that length would wrap
// and the reader would lose its place in everything after the text.
constexpr std::size_t kMaxTextBytes = std::numeric_limits<std::uint16_t>::max();

// Walks every field of the record in file order; the reader and the writer share
// it so that the order is written down once.
template <class Record, class Visitor>
void visitSetupFields(Record& r, Visitor& v) {
  // Apart from the colour tags the file holds no names or markers, so the order of these calls is
  // the file format. Moving or inserting a call shifts the fields after it, and existing files
  // would decode into wrong values. The field's declared type picks the visitor's overload and
  // with it the number of bytes, so changing a type in the record changes the format as well.
  for (auto& ticks : r.ChartTicksPerDiv) v(ticks);
  v(r.ShowLastSymbolOnly);
  v(r.DisableVolumePanel);
  v(r.HideInactivePeriods);
  v(r.RestoreLayout);
  v(r.SmoothLastPrice);
  v(r.LastDataFolder);
  v(r.AddInstrumentToChart3);
  v(r.ReservedText1);
  v(r.ReservedText2);
  v(r.Chart2Minimized);
  v(r.Chart3Minimized);
  v(r.Chart4Minimized);
  v(r.TradeLogMinimized);
  v(r.DailyLogMinimized);
  v(r.IntradayOnly);
  v(r.EodSaveChartConfigDefault);
  v(r.EodSaveTradesDefault);

  v(r.Chart1Top);
  v(r.Chart1Left);
  v(r.Chart1Height);
  v(r.Chart1Width);
  v(r.Chart2Top);
  v(r.Chart2Left);
  v(r.Chart2Height);
  v(r.Chart2Width);
  v(r.Chart3Top);
  v(r.Chart3Left);
  v(r.Chart3Height);
  v(r.Chart3Width);
  v(r.Chart4Top);
  v(r.Chart4Left);
  v(r.Chart4Height);
  v(r.Chart4Width);
  v(r.ControlPanelTop);
  v(r.ControlPanelLeft);
  v(r.QuoteTop);
  v(r.QuoteLeft);
  v(r.StatsTop);
  v(r.StatsLeft);
  v(r.TradeLogTop);
  v(r.TradeLogLeft);
  v(r.TradeLogHeight);
  v(r.TradeLogWidth);
  v(r.DailyLogTop);
  v(r.DailyLogLeft);
  v(r.DailyLogHeight);
  v(r.DailyLogWidth);

  v(r.ReservedFlag);
  v(r.HideIntroMessage);
  v(r.HideGettingStarted);
  v(r.HideNextStep);
  v(r.Reserved1);
  v(r.Reserved2);
  v(r.Reserved3);
  v(r.BrFeeByPercent);
  v(r.BrFeeFixed);
  v(r.BrFeeByTable);
  v(r.BrFeePercent);
  v(r.BrFeeAmount);
  v(r.BrBrokerDiscount);
  v(r.BrCashFeePercent);
  v(r.BrFuturesFeePercent);
  v(r.CommissionPerTrade);
  v(r.CommissionPerContract);
  v(r.StartingBalance);
  v(r.YScalePrecision);
  for (auto& interval : r.ChartBarInterval) v(interval);

  v(r.BackSolid);
  v(r.BackSolidColor);
  v(r.BackGradientTopColor);
  v(r.BackGradientBottomColor);
  v(r.InfoPanelSolid);
  v(r.InfoPanelSolidColor);
  v(r.InfoPanelTopColor);
  v(r.InfoPanelBottomColor);
  v(r.ScaleForeColor);
  v(r.ScaleBackColor);
  v(r.ChartGridColor);
  v(r.UptickColor);
  v(r.DowntickColor);
  v(r.PriceSeriesColor);
  v(r.Series2Color);
  v(r.LineStudiesColor);
  v(r.PanelSeparatorColor);
  v(r.VolumeUpDownColors);

  v(r.ScaleLinear);
  v(r.ValueGrid);
  v(r.TimeGrid);
  v(r.ScaleAlignLeft);
  v(r.ShowCrossHair);

  v(r.OhlcNarrow);
  v(r.OhlcWidth);
  v(r.KagiPercent);
  v(r.KagiReversalSize);
  v(r.PfBoxSize);
  v(r.PfReversalSize);
  v(r.TlbNumberOfLines);
  v(r.RenkoBoxSize);
  v(r.CandleNarrow);
  v(r.CandleWidth);
  v(r.CandleFlat);

  v(r.SessionStartHour);
  v(r.SessionStartMinute);
  v(r.SessionEndHour);
  v(r.SessionEndMinute);
  v(r.SlideHours);
  v(r.SlideMinutes);
  v(r.SlideAdd);
  // Arrays are stored without a count, so their length is part of the format too. The reader fills
  // as many elements as the record's array has.
  for (auto& rate : r.ExchangeRates) v(rate);
}

// Appends each visited value to one byte string, low byte first and without padding, so the result
// does not depend on the machine's byte order or on the record's layout in memory.
class RecordWriter {
public:
  // The cast to the unsigned type of the same width keeps the bit pattern: -1 becomes 0xFFFF and
  // is stored as the bytes FF FF.
  void operator()(std::int16_t x) { putUnsigned(static_cast<std::uint16_t>(x), 2); }
  void operator()(std::int32_t x) { putUnsigned(static_cast<std::uint32_t>(x), 4); }
  // The bits are stored as they are, so a double comes back exactly, including a NaN or an
  // infinity. That is why ReadSetupFile has to test the money fields after decoding.
  void operator()(double x) { putUnsigned(std::bit_cast<std::uint64_t>(x), 8); }

  void operator()(const std::string& text) {
    // The same limited count goes into the prefix and into the append, so the prefix matches the
    // bytes that follow it.
    const std::size_t count = std::min(text.size(), kMaxTextBytes);
    putUnsigned(count, 2);
    m_bytes.append(text, 0, count);
  }

  // A 16-bit colour whose value no longer fits 16 bits is kept whole as a 32-bit one.
  void operator()(const SetupColor& color) {
    // A narrow colour takes 4 bytes with its tag and a wide one 6. A value of 40000 tagged Int16
    // is above 32767, so it is written wide and reads back as a wide colour with the same value.
    const bool fitsNarrow = color.bgr >= std::numeric_limits<std::int16_t>::min() &&
                            color.bgr <= std::numeric_limits<std::int16_t>::max();
    if (color.tag == ColorTag::Int16 && fitsNarrow) {
      putUnsigned(static_cast<std::uint16_t>(ColorTag::Int16), 2);
      (*this)(static_cast<std::int16_t>(color.bgr));
    } else {
      putUnsigned(static_cast<std::uint16_t>(ColorTag::Int32), 2);
      (*this)(color.bgr);
    }
  }

  // Moves the bytes out, so call it once, after the walk is complete.
  std::string take() { return std::move(m_bytes); }

private:
  // Writes the lowest `size` bytes of the value, lowest first: 0x623100 with size 4 becomes 00 31
  // 62 00.
  void putUnsigned(std::uint64_t value, int size) {
    for (int i = 0; i < size; ++i) m_bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  }

  std::string m_bytes;
};

// The counterpart of RecordWriter: it consumes the bytes from the front and throws
// DamagedSetupFile at the first value it cannot read. Fields visited before that point have
// already been changed, so decode into a record that can be thrown away.
class RecordReader {
public:
  explicit RecordReader(const std::string& bytes) : m_bytes(bytes) {}

  void operator()(std::int16_t& x) { x = static_cast<std::int16_t>(getUnsigned(2)); }
  void operator()(std::int32_t& x) { x = static_cast<std::int32_t>(getUnsigned(4)); }
  void operator()(double& x) { x = std::bit_cast<double>(getUnsigned(8)); }

  void operator()(std::string& text) {
    const std::size_t count = getUnsigned(2);
    // std::string::assign would quietly take fewer bytes at the end of the input. Without this
    // check a cut text would pass as a whole one, and m_pos would move past the end.
    need(count, "text");
    text.assign(m_bytes, m_pos, count);
    m_pos += count;
  }

  void operator()(SetupColor& color) {
    const std::uint64_t tag = getUnsigned(2);
    // The tag alone says how many bytes the value takes. After an unknown tag there is no way to
    // find the next field, so the walk has to stop.
    if (tag == static_cast<std::uint16_t>(ColorTag::Int16)) {
      std::int16_t narrow = 0;
      (*this)(narrow);
      color = SetupColor::narrow(narrow);
    } else if (tag == static_cast<std::uint16_t>(ColorTag::Int32)) {
      std::int32_t wide = 0;
      (*this)(wide);
      color = SetupColor::wide(wide);
    } else {
      // getUnsigned has already moved past the two tag bytes, so m_pos - 2 is where the tag began.
      throw DamagedSetupFile("unknown colour tag " + std::to_string(tag) + " at byte " +
                             std::to_string(m_pos - 2));
    }
  }

private:
  // Must run before any bytes are taken. Because m_pos moves only after this check, it stays
  // within the size and the subtraction cannot wrap. With 10 bytes and m_pos at 8, a 4-byte number
  // finds 2 left and throws.
  void need(std::size_t size, const char* what) {
    if (m_bytes.size() - m_pos < size) {
      throw DamagedSetupFile(std::string("the setup file ends inside a ") + what + " at byte " +
                             std::to_string(m_pos));
    }
  }

  std::uint64_t getUnsigned(int size) {
    need(static_cast<std::size_t>(size), "number");
    std::uint64_t value = 0;
    for (int i = 0; i < size; ++i) {
      // The step through unsigned char matters where char is signed: a byte of 0x80 or more would
      // otherwise be sign-extended and set all the higher bits of the value.
      value |= static_cast<std::uint64_t>(static_cast<unsigned char>(m_bytes[m_pos + i]))
               << (8 * i);
    }
    m_pos += static_cast<std::size_t>(size);
    return value;
  }

  // A reference, not a copy: the string must outlive the reader.
  const std::string& m_bytes;
  std::size_t m_pos = 0;
};

// The record is well under a kilobyte: a setup file larger than this is damaged.
constexpr std::uintmax_t kMaxSetupFileBytes = 1024 * 1024;

// True when the file is larger than any setup file; nothing is read.
bool oversized(const fs::path& path) {
  // With the error code overload a failed size query does not throw. Such a file counts as not
  // oversized, and the read that follows deals with the failure.
  std::error_code error;
  const std::uintmax_t size = fs::file_size(path, error);
  return !error && size > kMaxSetupFileBytes;
}

// The money amounts, rates and balance of the record (the exchange rates apart),
// with the texts that name them: the Trading Setup dialog's where it shows them.
struct MoneyField {
  // A pointer to member lets one loop test and replace each field; `name` is the text number given
  // to Lexo_RTString.
  double SetupRecord::*field;
  int name;
};
// A money field added to the record must be listed here as well, or a value that is not finite
// would reach the session unnoticed.
constexpr MoneyField kMoneyFields[] = {
    {&SetupRecord::BrFeePercent, kTextBrokerFeePercent},
    {&SetupRecord::BrFeeAmount, kTextBrokerFeeAmount},
    {&SetupRecord::BrBrokerDiscount, kTextBrokerDiscount},
    {&SetupRecord::BrCashFeePercent, kTextCashFeePercent},
    {&SetupRecord::BrFuturesFeePercent, kTextFuturesFeePercent},
    {&SetupRecord::CommissionPerTrade, 910},
    {&SetupRecord::CommissionPerContract, 908},
    {&SetupRecord::StartingBalance, 912}};

// Puts the default in place of every money field that is not a finite number;
// the names of those fields, one a line.
std::string restoreUnusableMoney(SetupRecord& setup, const SetupRecord& defaults) {
  // Each name is preceded by a line break, so the list can be appended directly to a message. An
  // empty result means nothing was replaced, and ReadSetupFile then leaves the file alone.
  std::string restored;
  const auto tell = [&restored](const std::string& name) { restored += "\n" + name; };
  for (const MoneyField& money : kMoneyFields) {
    if (!std::isfinite(setup.*money.field)) {
      setup.*money.field = defaults.*money.field;
      tell(Lexo_RTString(money.name));
    }
  }
  // One index serves the rates, their defaults and kCurrencyCodes, so all three must keep the same
  // order for the message to name the right currency.
  for (std::size_t i = 0; i < setup.ExchangeRates.size(); ++i) {
    if (!std::isfinite(setup.ExchangeRates[i])) {
      setup.ExchangeRates[i] = defaults.ExchangeRates[i];
      tell(Lexo_RTString(kTextExchangeRateOf) + " " + kCurrencyCodes[i]);
    }
  }
  return restored;
}

// Windows refuses to replace or delete a read-only file, so this comes before either. The
// attribute is not put back afterwards.
void clearReadOnly(const fs::path& path) {
  if (platform::isReadOnly(path)) platform::setReadOnly(path, false);
}

// Puts the record over the start of the file; whatever the old file held beyond the
// new record's length stays in place.
void writeRecordOverFile(const fs::path& path, const SetupRecord& setup) {
  std::string bytes = encodeSetupRecord(setup);
  if (platform::fileExists(path)) {
    clearReadOnly(path);
    // The bytes of an oversized file are damage, not worth keeping.
    if (!oversized(path)) {
      const std::optional<std::string> old = platform::readFileBytes(path);
      // With an old file of 700 bytes and a new record of 680, the old bytes from 680 on are
      // appended and the file stays 700 long. The decoder stops at the end of the record, so this
      // tail does not disturb later reads.
      if (old && old->size() > bytes.size()) bytes.append(*old, bytes.size());
    }
  }
  platform::writeFileAtomically(path, bytes);
}

void deleteIfPresent(const fs::path& path) {
  if (!platform::fileExists(path)) return;
  clearReadOnly(path);
  fs::remove(path);
}

}  // namespace

fs::path SetupFilePath() { return appServices().programFolder() / kSetupFileName; }

fs::path FirstRunMarkerPath() { return appServices().programFolder() / kFirstRunMarkerName; }

std::string encodeSetupRecord(const SetupRecord& setup) {
  RecordWriter writer;
  visitSetupFields(setup, writer);
  return writer.take();
}

SetupRecord decodeSetupRecord(const std::string& bytes) {
  // The walk fills a local record, so when the reader throws, the caller gets no half-filled one.
  SetupRecord setup;
  RecordReader reader(bytes);
  visitSetupFields(setup, reader);
  return setup;
}

// Two levels of handlers separate the outcomes: damage to the contents is caught inside and
// answered with defaults, while anything else, such as a failed write, goes to the outer handler
// and is reported.
void ReadSetupFile(SetupRecord& setup, const std::string& dataFolder) {
  const fs::path path = SetupFilePath();
  try {
    if (platform::fileExists(path)) {
      clearReadOnly(path);
      try {
        // An oversized file is not read at all.
        if (oversized(path)) throw DamagedSetupFile("the setup file is larger than any record");
        const std::optional<std::string> bytes = platform::readFileBytes(path);
        // Deliberately not a DamagedSetupFile: a file that merely cannot be read must not be
        // overwritten with defaults.
        if (!bytes) throw std::runtime_error("cannot read " + path.string());
        SetupRecord decoded = decodeSetupRecord(*bytes);
        // SetDefaultSetup leaves some fields alone, so it works on a copy. Only the money fields
        // and rates are taken from it, and it sets every one of those.
        SetupRecord defaults = decoded;
        SetDefaultSetup(defaults, dataFolder);
        const std::string restored = restoreUnusableMoney(decoded, defaults);
        // `setup` is first touched here, once decoding and mending have succeeded.
        setup = std::move(decoded);
        if (!restored.empty()) {
          // Mended in the file too, so the message is not shown again.
          writeRecordOverFile(path, setup);
          appServices().messageBox(Lexo_RTString(kTextSetupValuesReset) + restored,
                                   platform::kMbInformation, "");
        }
        return;
      } catch (const DamagedSetupFile&) {
        // A damaged file is replaced whole by the defaults; its old bytes mean nothing.
        SetDefaultSetup(setup, dataFolder);
        // Written directly, since writeRecordOverFile would carry the damaged file's tail over.
        // The window positions that SetDefaultSetup skips are the ones the caller passed in,
        // because the decoded record never reached `setup`.
        platform::writeFileAtomically(path, encodeSetupRecord(setup));
        appServices().messageBox(Lexo_RTString(kTextSetupFileRebuilt), platform::kMbInformation,
                                 "");
        return;
      }
    }
    // Reached only when there is no file, so a first start gets its defaults without a message.
    SetDefaultSetup(setup, dataFolder);
    writeRecordOverFile(path, setup);
  } catch (const platform::ProgramEnded&) {
    // Passed on ahead of the general handler, so that a program end already under way is not
    // reported as another error.
    throw;
  } catch (const std::exception& error) {
    ReportUnexpectedError(error.what(), kReadLocation);
  }
}

void WriteSetupFile(const SetupRecord& setup) {
  try {
    writeRecordOverFile(SetupFilePath(), setup);
  } catch (const platform::ProgramEnded&) {
    throw;
  } catch (const std::exception& error) {
    ReportUnexpectedError(error.what(), kWriteLocation);
  }
}

void SetDefaultSetup(SetupRecord& s, const std::string& dataFolder) {
  s.ChartTicksPerDiv = {100, 100, 100, 2000};
  s.ShowLastSymbolOnly = 0;
  s.DisableVolumePanel = 0;
  s.HideInactivePeriods = 1;
  s.RestoreLayout = 0;
  s.SmoothLastPrice = 0;
  s.LastDataFolder = dataFolder;
  s.AddInstrumentToChart3 = 0;
  s.Chart2Minimized = 0;
  s.Chart3Minimized = 0;
  s.Chart4Minimized = 0;
  s.TradeLogMinimized = 0;
  s.DailyLogMinimized = 0;
  s.IntradayOnly = -1;
  s.EodSaveChartConfigDefault = 1;
  s.EodSaveTradesDefault = 1;

  s.Chart1Height = 3000;
  s.Chart1Width = 3000;
  s.Chart2Height = 3000;
  s.Chart2Width = 3000;
  s.Chart3Height = 3000;
  s.Chart3Width = 3000;
  s.Chart4Height = 3000;
  s.Chart4Width = 3000;
  s.ControlPanelLeft = 99;
  s.TradeLogHeight = 3000;
  s.TradeLogWidth = 3000;
  s.DailyLogHeight = 3000;
  s.DailyLogWidth = 3000;

  s.ReservedFlag = 0;
  s.HideIntroMessage = 0;
  s.HideGettingStarted = 0;
  s.HideNextStep = 0;
  s.Reserved1 = 0;
  s.Reserved2 = 0;
  s.Reserved3 = 0;
  s.BrFeeByPercent = -1;
  s.BrFeeFixed = 0;
  s.BrFeeByTable = 0;
  // ReadSetupFile uses these money values and the exchange rates below as replacements, so they
  // must be finite themselves.
  s.BrFeePercent = 0.05;
  s.BrFeeAmount = 10;
  s.BrBrokerDiscount = 20;
  s.BrCashFeePercent = 0.025;
  s.BrFuturesFeePercent = 0.009;
  s.CommissionPerTrade = 0;
  s.CommissionPerContract = 0;
  s.StartingBalance = 50000;
  s.YScalePrecision = 1;
  s.ChartBarInterval = {3, 5, 15, 200};

  s.BackSolid = 0;
  // Colours hold blue in the high byte and red in the low one: 0x623100 is blue 0x62, green 0x31,
  // red 0.
  s.BackSolidColor = SetupColor::wide(0x623100);
  s.BackGradientTopColor = SetupColor::wide(0xA00000);
  s.BackGradientBottomColor = SetupColor::wide(0x400000);
  s.InfoPanelSolid = -1;
  s.InfoPanelSolidColor = SetupColor::wide(0xFF8080);
  s.InfoPanelTopColor = SetupColor::wide(0xFF8080);
  s.InfoPanelBottomColor = SetupColor::wide(0xFF8080);
  s.ScaleForeColor = SetupColor::wide(0xFF8080);
  s.ScaleBackColor = SetupColor::wide(0x804000);
  s.ChartGridColor = SetupColor::wide(0x462300);
  // 0xB900 is 47360, more than a signed 16-bit value can hold, so this one has to be wide.
  s.UptickColor = SetupColor::wide(0xB900);
  s.DowntickColor = SetupColor::narrow(0xCA);
  s.PriceSeriesColor = SetupColor::wide(0xFF8080);
  s.Series2Color = SetupColor::wide(0xC08000);
  s.LineStudiesColor = SetupColor::wide(0xFF8080);
  s.PanelSeparatorColor = SetupColor::wide(0xFF8080);
  s.VolumeUpDownColors = 1;

  s.ScaleLinear = -1;
  s.ValueGrid = 1;
  s.TimeGrid = 1;
  s.ScaleAlignLeft = 0;
  s.ShowCrossHair = 0;

  s.OhlcNarrow = 0;
  s.OhlcWidth = 1;
  s.KagiPercent = -1;
  s.KagiReversalSize = 0.001;
  s.PfBoxSize = 0;
  s.PfReversalSize = 3;
  s.TlbNumberOfLines = 3;
  s.RenkoBoxSize = 0.1;
  s.CandleNarrow = -1;
  s.CandleWidth = 1;
  s.CandleFlat = -1;

  s.SessionStartHour = 9;
  s.SessionStartMinute = 30;
  s.SessionEndHour = 16;
  s.SessionEndMinute = 1;
  s.SlideHours = 0;
  s.SlideMinutes = 0;
  s.SlideAdd = -1;
  // In the order of kCurrencyCodes; reordering one list without the other would give currencies
  // the wrong rate.
  s.ExchangeRates = {1.0733, 0.5777, 1.012,  1.0944, 0.5335, 0.17829, 1.3206, 1.583,
                     0.1289, 0.0122, 0.8293, 0.1497, 0.7992, 0.034,   1.0,    0.1333};
}

void SetStartupDefaults(StartupValues& values, std::int32_t screenWidthTwips,
                        std::int32_t screenHeightTwips) {
  values.DataFolder = (appServices().programFolder() / "Data" / "").string();
  values.SessionStartDate = platform::CalendarDate{1900, 1, 1};
  values.BannerColor = 0x630000;
  values.DataDownloadUrl = "https://tarvento.example/data-files/";
  values.DataDownloadCaption = "Download tick data files";
  values.ScreenWidth = screenWidthTwips;
  values.ScreenHeight = screenHeightTwips;
}

void DeleteSetupFile() { deleteIfPresent(SetupFilePath()); }

void DeleteFirstRunMarker() { deleteIfPresent(FirstRunMarkerPath()); }

}  // namespace kesto
