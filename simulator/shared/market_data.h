// The market data of the session: the daily and one-minute bars of one instrument
// as a market data file (".tv1") holds them, and the dates derived from them.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kesto {

static_assert(std::endian::native == std::endian::little,
              "market data records are read from the file as they lie in memory");

// The records are packed as the file lays them out (28 bytes, the date unaligned in
// every other record). GCC copies a packed field into a temporary wherever a
// reference to it is taken; clang does not, and a reference to an unaligned date
// is undefined: code that hands a record's date to a function taking a reference
// (std::max, a test's comparison) passes a copy, double{record.Date}.

// One trading day, 28 bytes as in the file.
struct __attribute__((packed)) DayRecord {
  double Date = 0.0;  // the day as a Julian date (midnight at its start)
  float Open = 0.0f;
  float High = 0.0f;
  float Low = 0.0f;
  float Close = 0.0f;
  std::int32_t Volume = 0;
};

// One minute, 28 bytes as in the file; the volume lies before the close here.
struct __attribute__((packed)) MinuteRecord {
  double Date = 0.0;  // date and time of the minute's end as a Julian date
  float Open = 0.0f;
  float High = 0.0f;
  float Low = 0.0f;
  std::int32_t Volume = 0;
  float Close = 0.0f;
};

static_assert(sizeof(DayRecord) == 28);
static_assert(offsetof(DayRecord, Open) == 8);
static_assert(offsetof(DayRecord, Close) == 20);
static_assert(offsetof(DayRecord, Volume) == 24);
static_assert(sizeof(MinuteRecord) == 28);
static_assert(offsetof(MinuteRecord, Open) == 8);
static_assert(offsetof(MinuteRecord, Volume) == 20);
static_assert(offsetof(MinuteRecord, Close) == 24);

// A minute whose high equals its low carries no trading: a flat placeholder.
inline bool isFlatMinute(const MinuteRecord& minute) { return minute.High == minute.Low; }

// The whole content of the opened market data file.
//
// Records are numbered 1..DayCount and 1..MinuteCount, as the replay and the
// charts count them; Day(n) and Minute(n) take those numbers. The vectors hold
// the same records from index 0 (record n at index n - 1).
struct MarketData {
  std::int32_t DayCount = 0;
  std::int32_t MinuteCount = 0;
  std::int32_t HeaderReserved = 0;
  std::vector<DayRecord> DayRecords;
  std::vector<MinuteRecord> MinuteRecords;

  // Date of the first day record of the last calendar year in the file.
  double LastYearFirstDay = 0.0;
  // Date of the last day record.
  double LastDay = 0.0;
  // The calendar day of the first minute record, as the Julian date of that day's
  // midnight (platform::JulianCalendarDay); the time of day is dropped.
  double FirstDataDate = 0.0;

  // Record `number` counted from 1; throws std::out_of_range outside 1..Count.
  const DayRecord& Day(std::int32_t number) const { return DayRecords.at(toIndex(number)); }
  const MinuteRecord& Minute(std::int32_t number) const {
    return MinuteRecords.at(toIndex(number));
  }

private:
  static std::size_t toIndex(std::int32_t number) {
    // Record 0 or a negative number turns into a huge index that at() refuses.
    return static_cast<std::size_t>(static_cast<std::int64_t>(number) - 1);
  }
};

}  // namespace kesto
