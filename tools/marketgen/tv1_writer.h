// Writing market data files (".tv1") in the layout the program reads: one unused
// byte, the 14-byte header, five unused bytes, the day records from offset 20,
// zeros up to offset 21000 and the minute records from there.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "simulator/shared/market_data.h"

namespace marketgen {

// The file's bytes. Throws std::invalid_argument for more than 749 day records,
// which would run into the minute records.
std::string EncodeTv1(const std::vector<kesto::DayRecord>& days,
                      const std::vector<kesto::MinuteRecord>& minutes,
                      std::int32_t headerReserved = 0);

// Writes the file atomically, creating its folder when needed. Throws
// std::runtime_error when it cannot be written.
void WriteTv1File(const std::filesystem::path& path, const std::vector<kesto::DayRecord>& days,
                  const std::vector<kesto::MinuteRecord>& minutes);

}  // namespace marketgen
