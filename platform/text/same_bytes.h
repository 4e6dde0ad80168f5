// Equality of short texts, such as the names of series, byte for byte, without a
// call into the library for each comparison.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace platform {

// True when the two texts are the same bytes. Texts such as names are short: they
// are compared here a word at a time (the last word overlapping the one before it)
// rather than by a call into the library for each.
inline bool SameBytes(std::string_view a, std::string_view b) {
  const std::size_t size = a.size();
  if (size != b.size()) return false;
  const char* x = a.data();
  const char* y = b.data();
  const auto same = [x, y](std::size_t at, auto word) {
    std::memcpy(&word, x + at, sizeof word);
    auto other = word;
    std::memcpy(&other, y + at, sizeof other);
    return word == other;
  };
  if (size >= 8) {
    for (std::size_t at = 0; at + 8 < size; at += 8) {
      if (!same(at, std::uint64_t{})) return false;
    }
    return same(size - 8, std::uint64_t{});
  }
  if (size >= 4) return same(0, std::uint32_t{}) && same(size - 4, std::uint32_t{});
  for (std::size_t at = 0; at < size; ++at) {
    if (x[at] != y[at]) return false;
  }
  return true;
}

}  // namespace platform
