/*
 * Builds the whole file as one zero-filled string, then copies the header fields and records in at
 * fixed offsets. WriteTv1File encodes before it touches the disk, so input that EncodeTv1 rejects
 * leaves no new folder or file behind. Records are copied as raw memory, so the in-memory layout
 * of DayRecord and MinuteRecord is the file format.
 */
#include "tools/marketgen/tv1_writer.h"

#include <cstring>
#include <stdexcept>

#include "platform/files/file_util.h"
#include "simulator/files/market_data_file.h"

namespace marketgen {

namespace {

// Writes sizeof(T) bytes, so the argument's type sets the field's width; memcpy also allows
// unaligned offsets.
template <typename T>
void put(std::string& bytes, std::size_t offset, const T& value) {
  std::memcpy(bytes.data() + offset, &value, sizeof value);
}

}  // namespace

std::string EncodeTv1(const std::vector<kesto::DayRecord>& days,
                      const std::vector<kesto::MinuteRecord>& minutes,
                      std::int32_t headerReserved) {
  if (days.size() > static_cast<std::size_t>(kesto::kMaxDayRecords)) {
    throw std::invalid_argument("a market data file holds at most 749 day records");
  }
  if (minutes.size() > static_cast<std::size_t>(INT32_MAX)) {
    throw std::invalid_argument("too many minute records for one market data file");
  }
  const std::size_t minuteBytes = minutes.size() * sizeof(kesto::MinuteRecord);
  // The zero fill supplies the unused bytes and the gap after the last day record.
  std::string bytes(static_cast<std::size_t>(kesto::kMinuteRecordsOffset) + minuteBytes, '\0');

  const std::size_t header = static_cast<std::size_t>(kesto::kDataFileHeaderOffset);
  put(bytes, header, static_cast<std::int32_t>(days.size()));
  put(bytes, header + 4, static_cast<std::int32_t>(minutes.size()));
  put(bytes, header + 8, headerReserved);
  // Two bytes after three 4-byte fields complete the 14-byte header.
  put(bytes, header + 12, std::int16_t{0});

  if (!days.empty()) {
    std::memcpy(bytes.data() + kesto::kDayRecordsOffset, days.data(),
                days.size() * sizeof(kesto::DayRecord));
  }
  if (!minutes.empty()) {
    std::memcpy(bytes.data() + kesto::kMinuteRecordsOffset, minutes.data(), minuteBytes);
  }
  return bytes;
}

void WriteTv1File(const std::filesystem::path& path, const std::vector<kesto::DayRecord>& days,
                  const std::vector<kesto::MinuteRecord>& minutes) {
  const std::string bytes = EncodeTv1(days, minutes);
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  platform::writeFileAtomically(path, bytes);
}

}  // namespace marketgen
