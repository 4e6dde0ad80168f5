// Reading the numbers of a binary file in tests: `size` bytes at `offset`,
// least significant first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace kesto::testing {

inline std::uint32_t LittleEndianAt(const std::string& bytes, std::size_t offset, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) {
    value =
        (value << 8) | static_cast<unsigned char>(bytes.at(offset + static_cast<std::size_t>(i)));
  }
  return value;
}

}  // namespace kesto::testing
