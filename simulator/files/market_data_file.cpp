/*
 * Checks a market data file and reads its header, day records and minute records into MarketData.
 * CheckDataFile works on a stream of its own and returns a verdict without showing anything;
 * ValidateDataFile turns that verdict into a message. DataFileReader instead keeps one stream and
 * the file's size between its calls, which must run in order: open, header, day records, minute
 * records. The header supplies the counts that size the later reads, and the minute records close
 * the stream. Failures while opening or reading records end the program, while a header failure is
 * thrown.
 */
#include "simulator/files/market_data_file.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/dates/julian_date.h"
#include "platform/files/file_util.h"
#include "platform/services/services.h"
#include "simulator/files/error_report.h"
#include "simulator/files/language_table.h"
#include "simulator/shared/app_services.h"

namespace kesto {

namespace {

constexpr int kTextCannotOpenFile = 1210;

// These numbers appear in the error texts to tell which reading stage failed.
constexpr int kLocationOpen = 94;
constexpr int kLocationDayRecords = 96;
constexpr int kLocationMinuteRecords = 97;

constexpr const char* kInputPastEnd = "Input past end of file";
constexpr const char* kSubscriptOutOfRange = "Subscript out of range";
constexpr const char* kBadFileNumber = "Bad file name or number";

// Three 32-bit fields and one 16-bit field: 4 + 4 + 4 + 2 bytes.
constexpr std::int64_t kHeaderSize = 14;

void showBox(const std::string& text) { appServices().messageBox(text, platform::kMbOkOnly, ""); }

// Unlike the minute records, a day record failure builds its own box, because it also shows a step
// number: 1 for a stream that is not open, 2 for a bad count or a short read.
[[noreturn]] void failDayRecords(const char* description, int step) {
  showBox(std::string(description) + " Error in module no: " + std::to_string(kLocationDayRecords) +
          " at Line no: " + std::to_string(step) + Lexo_RTString(kTextPleaseReport) +
          Lexo_RTString(kTextSupportSuffix));
  EndProgram(1);
}

[[noreturn]] void failMinuteRecords(const char* description) {
  ReportUnexpectedError(description, std::to_string(kLocationMinuteRecords));
}

// The bytes are copied unswapped, so the host must be little-endian too. Copying avoids reading a
// number through a pointer that may not be aligned for it.
template <typename T>
T readLittleEndian(const char* bytes) {
  T value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

// Each field is taken from its own offset, so padding in DataFileHeader has no influence. The
// caller must supply kHeaderSize bytes.
DataFileHeader decodeHeader(const char* bytes) {
  DataFileHeader header;
  header.DayCount = readLittleEndian<std::int32_t>(bytes);
  header.MinuteCount = readLittleEndian<std::int32_t>(bytes + 4);
  header.HeaderReserved = readLittleEndian<std::int32_t>(bytes + 8);
  header.Reserved = readLittleEndian<std::int16_t>(bytes + 12);
  return header;
}

// The range is tested before the product, so a negative count never reaches the unsigned cast.
// Refusing 0 also lets ReadDayRecords use the first and last record without a further test.
bool dayCountFits(std::int32_t count, std::uint64_t fileSize) {
  return count >= 1 && count <= kMaxDayRecords &&
         static_cast<std::uint64_t>(kDayRecordsOffset + kDataRecordSize * count) <= fileSize;
}

bool minuteCountFits(std::int32_t count, std::uint64_t fileSize) {
  // 28 x the largest 32-bit count stays far inside 64 bits.
  return count >= 1 &&
         static_cast<std::uint64_t>(kMinuteRecordsOffset) +
                 static_cast<std::uint64_t>(kDataRecordSize) * static_cast<std::uint64_t>(count) <=
             fileSize;
}

// Reads `count` records of 28 bytes at `offset` straight into their vector.
template <typename Record>
bool readRecords(std::ifstream& file, std::int64_t offset, std::int32_t count,
                 std::vector<Record>& out) {
  // The bytes land directly in the structs, so a padded or resized record would shift every field
  // after it.
  static_assert(sizeof(Record) == kDataRecordSize);
  std::vector<Record> records(static_cast<std::size_t>(count));
  // An earlier read that ran past the end leaves its failure flags set, and the seek would then
  // fail as well.
  file.clear();
  file.seekg(offset);
  file.read(reinterpret_cast<char*>(records.data()),
            static_cast<std::streamsize>(records.size() * sizeof(Record)));
  // A short read leaves the caller's vector untouched.
  if (!file) return false;
  out = std::move(records);
  return true;
}

// Whether every price of a record is a number, and one the instrument's grid
// holds when there is a check for it.
template <typename Record>
bool pricesUsable(const Record& r, const PriceCheck& pricesHeld, bool& offGrid) {
  // The caller must pass offGrid as false: it is set only when the grid refuses a price, which
  // separates that case from a value that is not finite.
  for (const float price : {r.Open, r.High, r.Low, r.Close}) {
    if (!std::isfinite(price)) return false;
    if (pricesHeld && !pricesHeld(price)) {
      offGrid = true;
      return false;
    }
  }
  return true;
}

// Looks at every record of one table a block at a time: each date must lie in the
// range the Julian dates split and each price must be a finite number that the
// instrument's grid holds. Returns the reason when a record fails, nothing when
// all pass.
template <typename Record>
std::optional<std::string> checkRecordValues(std::ifstream& file, std::int64_t offset,
                                             std::int32_t count, const char* kind,
                                             const PriceCheck& pricesHeld) {
  // A block takes 4096 x 28 = 114688 bytes, so memory use does not grow with the record count.
  constexpr std::int32_t kBlock = 4096;
  std::vector<Record> block;
  file.clear();
  file.seekg(offset);
  for (std::int32_t first = 0; first < count; first += kBlock) {
    // The last block is cut to what remains: 5000 records are read as 4096 and then 904.
    block.resize(static_cast<std::size_t>(std::min(kBlock, count - first)));
    if (!file.read(reinterpret_cast<char*>(block.data()),
                   static_cast<std::streamsize>(block.size() * sizeof(Record)))) {
      return std::string("its ") + kind + " records cannot be read";
    }
    for (std::size_t i = 0; i < block.size(); ++i) {
      // Records are numbered from 1 across blocks, so the first one of the second block is 4096 +
      // 0 + 1 = 4097. The text is built only when a record fails.
      const auto which = [&] {
        return std::string(kind) + " record " +
               std::to_string(first + static_cast<std::int32_t>(i) + 1);
      };
      if (!platform::IsJulianDateInRange(block[i].Date)) return which() + " has no usable date";
      bool offGrid = false;
      if (!pricesUsable(block[i], pricesHeld, offGrid)) {
        return which() + (offGrid ? " has a price beyond the instrument's tick grid"
                                  : " has a price that is not a number");
      }
    }
  }
  return std::nullopt;
}

}  // namespace

// The tests run from cheap to costly and stop at the first failure, whose reason is kept. The
// usable flag is set only after both tables pass.
DataFileCheck CheckDataFile(const std::filesystem::path& path, const PriceCheck& pricesHeld) {
  DataFileCheck check;
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    // A folder also fails the regular file test, so existence is asked separately to choose
    // between the two reasons.
    check.missing = !std::filesystem::exists(path, error);
    check.reason = check.missing ? "the file does not exist" : "it is not a regular file";
    return check;
  }
  check.fileSize = std::filesystem::file_size(path, error);
  if (error) {
    check.reason = "its size cannot be read";
    return check;
  }
  std::ifstream file(path, std::ios::binary);
  char bytes[kHeaderSize];
  if (!file || !file.seekg(kDataFileHeaderOffset) || !file.read(bytes, kHeaderSize)) {
    check.reason = "it is too short to hold a header";
    return check;
  }
  // The header is stored before its counts are judged, so a refused file still reports them.
  check.header = decodeHeader(bytes);
  const DataFileHeader& h = check.header;
  if (h.DayCount < 1 || h.DayCount > kMaxDayRecords) {
    check.reason = "its day count " + std::to_string(h.DayCount) + " is outside 1 to " +
                   std::to_string(kMaxDayRecords);
  } else if (h.MinuteCount < 1) {
    // Only the minute table is compared with the file size. Day records that run out show up as a
    // failed read in checkRecordValues.
    check.reason = "its minute count " + std::to_string(h.MinuteCount) + " is below 1";
  } else if (!minuteCountFits(h.MinuteCount, check.fileSize)) {
    check.reason = "it holds " + std::to_string(check.fileSize) + " bytes, fewer than its " +
                   std::to_string(h.MinuteCount) + " minute records need";
  } else if (auto bad = checkRecordValues<DayRecord>(file, kDayRecordsOffset, h.DayCount, "day",
                                                     pricesHeld)) {
    check.reason = std::move(*bad);
  } else if (auto badMinute = checkRecordValues<MinuteRecord>(
                 file, kMinuteRecordsOffset, h.MinuteCount, "minute", pricesHeld)) {
    check.reason = std::move(*badMinute);
  } else {
    check.usable = true;
  }
  return check;
}

// The search resumes behind the inserted name, so a name that itself contains the placeholder is
// not expanded again: "Open %1" with "a%1.tv1" gives "Open a%1.tv1".
std::string FillFileName(std::string text, std::string_view fileName) {
  constexpr std::string_view kPlaceholder = "%1";
  for (std::size_t at = text.find(kPlaceholder); at != std::string::npos;
       at = text.find(kPlaceholder, at + fileName.size())) {
    text.replace(at, kPlaceholder.size(), fileName);
  }
  return text;
}

std::string DataFileRefusedMessage(const std::string& fileName) {
  return FillFileName(Lexo_RTString(kTextDataFileRefused), fileName);
}

// The detailed reason goes only to the caller, and is written even when the file passes; the box
// shows just the file's name. Pass null when the reason is not wanted.
bool ValidateDataFile(const std::filesystem::path& path, std::string* reason,
                      const PriceCheck& pricesHeld) {
  const DataFileCheck check = CheckDataFile(path, pricesHeld);
  if (reason != nullptr) *reason = check.reason;
  if (check.usable) return true;
  if (check.missing) {
    showBox(Lexo_RTString(kTextDataFileMissing));
  } else {
    appServices().messageBox(DataFileRefusedMessage(path.filename().string()),
                             platform::kMbOkOnly | platform::kMbExclamation, "");
  }
  return false;
}

// Returns only with the stream open and m_fileSize set, which the later count checks rely on. A
// file still open from an earlier call is closed first.
void DataFileReader::OpenDataFile(const std::filesystem::path& path) {
  m_path = path;
  m_fileSize = 0;
  if (m_file.is_open()) m_file.close();
  if (!platform::fileExists(path)) {
    showBox(Lexo_RTString(kTextDataFileMissing));
    EndProgram(1);
  }
  m_file.clear();
  // Cleared so that a code left by an earlier call is not reported as the cause of this failure.
  errno = 0;
  m_file.open(path, std::ios::binary);
  // Saved at once, since the calls that follow may change errno.
  const int openError = errno;
  if (m_file) {
    m_file.seekg(0, std::ios::end);
    const std::streamoff end = m_file.tellg();
    if (m_file && end >= 0) {
      m_fileSize = static_cast<std::uint64_t>(end);
      return;
    }
  }
  m_file.close();
  showBox("Error No: " + std::to_string(kLocationOpen) + " " + "Error Code: 3323" +
          Lexo_RTString(kTextCannotOpenFile) + path.string());
  // The opening has no location of its own.
  ReportUnexpectedError(openError != 0 ? std::strerror(openError) : "Path/File access error", "");
}

// The counts are passed on unchecked; the record readers test them against the file size. When
// this throws, data is unchanged.
void DataFileReader::ReadDataFileHeader(MarketData& data) {
  char bytes[kHeaderSize];
  m_file.clear();
  if (!m_file.is_open() || !m_file.seekg(kDataFileHeaderOffset) ||
      !m_file.read(bytes, kHeaderSize)) {
    throw DataFileError(m_file.is_open() ? kInputPastEnd : kBadFileNumber);
  }
  const DataFileHeader header = decodeHeader(bytes);
  data.DayCount = header.DayCount;
  data.MinuteCount = header.MinuteCount;
  data.HeaderReserved = header.HeaderReserved;
}

// Needs DayCount from the header. The fields of data are set only after the whole table has been
// read.
void DataFileReader::ReadDayRecords(MarketData& data) {
  if (!m_file.is_open()) failDayRecords(kBadFileNumber, 1);
  if (!dayCountFits(data.DayCount, m_fileSize)) failDayRecords(kSubscriptOutOfRange, 2);
  std::vector<DayRecord> records;
  if (!readRecords(m_file, kDayRecordsOffset, data.DayCount, records)) {
    failDayRecords(kInputPastEnd, 2);
  }

  // The last year's first day is the first record of the last run of records that
  // share one calendar year.
  double lastYearFirstDay = records.front().Date;
  int lastYear = platform::JulianToDateParts(lastYearFirstDay).m_year;
  for (const DayRecord& record : records) {
    const int year = platform::JulianToDateParts(record.Date).m_year;
    // Days of 30 and 31 December 2010 followed by 3 and 4 January 2011 give 3 January 2011. If all
    // records share one year, the first record's date stays.
    if (year != lastYear) {
      lastYearFirstDay = record.Date;
      lastYear = year;
    }
  }
  data.LastYearFirstDay = lastYearFirstDay;
  data.LastDay = records.back().Date;
  // Moved last, because the dates above are still taken from the local vector.
  data.DayRecords = std::move(records);
}

void DataFileReader::ReadMinuteRecords(MarketData& data) {
  if (!m_file.is_open()) failMinuteRecords(kBadFileNumber);
  if (!minuteCountFits(data.MinuteCount, m_fileSize)) failMinuteRecords(kSubscriptOutOfRange);
  std::vector<MinuteRecord> records;
  if (!readRecords(m_file, kMinuteRecordsOffset, data.MinuteCount, records)) {
    failMinuteRecords(kInputPastEnd);
  }
  // Any further read now fails as a bad file number until OpenDataFile is called again, so the day
  // records must be read before this point.
  m_file.close();
  data.FirstDataDate = platform::JulianCalendarDay(records.front().Date);
  data.MinuteRecords = std::move(records);
}

}  // namespace kesto
