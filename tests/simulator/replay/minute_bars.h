// Minute records for replay tests, numbered from the first minute of a test day.
#pragma once

#include <cstdint>

#include "simulator/shared/market_data.h"

namespace kesto::testing {

inline constexpr double kFirstMinuteDate = 2455995.0;

inline MinuteRecord minuteBar(std::int32_t number, float open, float high, float low, float close,
                              float volume = 20) {
  MinuteRecord record;
  record.Date = kFirstMinuteDate + number / 1440.0;
  record.Open = open;
  record.High = high;
  record.Low = low;
  record.Close = close;
  record.Volume = volume;
  return record;
}

}  // namespace kesto::testing
