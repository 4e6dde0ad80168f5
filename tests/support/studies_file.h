// Finding the blocks of a studies file (a chart's general template) in tests, by
// the sizes of its records and the counts it holds: the signature and version,
// a 508-byte header whose panel count lies at its byte 288, then per panel a
// 24-byte panel record with its series count at byte 16, the 4-byte panel index,
// and per series a 648-byte record with its parameter count at byte 640,
// followed by that many 224-byte parameter records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/little_endian.h"

namespace kesto::testing {

struct StudiesFileBlock {
  std::size_t start = 0;            // the panel record
  std::size_t seriesCountAt = 0;    // the panel record's series count
  std::vector<std::size_t> series;  // each series record
  std::vector<std::size_t> paramCountAt;
  std::size_t end = 0;  // one past the block's last byte
};

// The panel blocks of a file as a chart writes it, in order; the last one ends
// at the end of the file.
inline std::vector<StudiesFileBlock> StudiesFileBlocks(const std::string& bytes) {
  const auto int32At = [&bytes](std::size_t at) {
    return static_cast<std::int32_t>(LittleEndianAt(bytes, at, 4));
  };
  std::vector<StudiesFileBlock> blocks;
  std::size_t at = 8 + 508;
  const std::int32_t panels = int32At(8 + 288);
  for (std::int32_t p = 0; p < panels; ++p) {
    StudiesFileBlock block;
    block.start = at;
    block.seriesCountAt = at + 16;
    const std::int32_t series = int32At(at + 16);
    at += 24 + 4;
    for (std::int32_t s = 0; s < series; ++s) {
      block.series.push_back(at);
      block.paramCountAt.push_back(at + 640);
      at += 648 + 224 * static_cast<std::size_t>(int32At(at + 640));
    }
    block.end = at;
    blocks.push_back(block);
  }
  return blocks;
}

}  // namespace kesto::testing
