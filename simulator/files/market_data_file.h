// Reading a market data file (".tv1"): a 14-byte header at offset 1, up to 749
// day records from offset 20 and the minute records from offset 21000, all
// little-endian and 28 bytes a record. The program only ever reads these files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "simulator/shared/market_data.h"

namespace kesto {

inline constexpr std::int64_t kDataFileHeaderOffset = 1;
inline constexpr std::int64_t kDayRecordsOffset = 20;
inline constexpr std::int64_t kMinuteRecordsOffset = 21000;
inline constexpr std::int64_t kDataRecordSize = 28;
// The most day records that end before the minute records begin.
inline constexpr std::int32_t kMaxDayRecords = 749;

inline constexpr int kTextDataFileMissing = 1306;

// The header at offset 1.
struct DataFileHeader {
  std::int32_t DayCount = 0;
  std::int32_t MinuteCount = 0;
  std::int32_t HeaderReserved = 0;
  std::int16_t Reserved = 0;
};

// What a look at a market data file found, before anything is read into the
// session.
struct DataFileCheck {
  bool usable = false;
  bool missing = false;  // no file at the path
  std::string reason;    // why it cannot be used (English, for logs and tests)
  DataFileHeader header;
  std::uint64_t fileSize = 0;
};

// Whether the instrument can replay a price: its tick grid holds it.
using PriceCheck = std::function<bool(double price)>;

// Looks at the file without any message: usable when its header can be read,
// 1 <= DayCount <= 749, MinuteCount >= 1, the file holds every minute record its
// header claims (size >= 21000 + 28 x MinuteCount), and every day and minute
// record has a date the Julian dates can split and finite prices that
// `pricesHeld`, when given, takes.
DataFileCheck CheckDataFile(const std::filesystem::path& path,
                            const PriceCheck& pricesHeld = nullptr);

// The check to run before the session changes anything for a new file. A usable
// file returns true. A missing file shows the data-file-missing message, a
// damaged one the refusal text with its file name; both return false and leave
// everything as it was. `reason`, when given, receives the check's reason.
bool ValidateDataFile(const std::filesystem::path& path, std::string* reason = nullptr,
                      const PriceCheck& pricesHeld = nullptr);

// The refusal message for a file: the refusal text with its file name.
std::string DataFileRefusedMessage(const std::string& fileName);

// `text` with every "%1" replaced by `fileName`.
std::string FillFileName(std::string text, std::string_view fileName);

// A header that cannot be read; it reaches the caller's error handler.
struct DataFileError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Reads one market data file into MarketData, in the fixed order OpenDataFile,
// ReadDataFileHeader, ReadDayRecords, ReadMinuteRecords. The file is closed once
// its minute records are read, or when the reader goes out of scope.
//
// Every count is checked against the file's size before anything is allocated or
// read. A missing file or a failed read tells the user and ends the program; a
// header that cannot be read throws DataFileError.
class DataFileReader {
public:
  void OpenDataFile(const std::filesystem::path& path);
  void ReadDataFileHeader(MarketData& data);
  void ReadDayRecords(MarketData& data);
  void ReadMinuteRecords(MarketData& data);

  bool isOpen() const { return m_file.is_open(); }

private:
  std::ifstream m_file;
  std::filesystem::path m_path;
  std::uint64_t m_fileSize = 0;
};

}  // namespace kesto
