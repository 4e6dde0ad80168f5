// How the chart finds series by name: names compare without regard to case, and a
// series' symbol group is named by the text before the first "." of its name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace plotvane {

// True when the two names are equal ignoring letter case.
bool NameEquals(std::string_view a, std::string_view b);

// The name in lower case (the letters of every script, not only A to Z).
std::string LowerName(std::string_view name);

// The name in upper case, as the parameter dialog lists series and symbols.
std::string UpperName(std::string_view name);

// True when `name`, lower-cased, contains `lowerPart` (which must be lower case).
bool NameContains(std::string_view name, std::string_view lowerPart);

// Whether a series name names a volume series ("volume", or holding ".volume").
inline bool IsVolumeName(std::string_view name) {
  return NameContains(name, ".volume") || NameEquals(name, "volume");
}

// True when the two names are the same bytes. Names are short: they are compared
// here a word at a time (the last word overlapping the one before it) rather than
// by a call into the library for each.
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

// The symbol of a series name: the text before its first "."; empty when the name
// holds no ".".
std::string_view SymbolOf(std::string_view name);

}  // namespace plotvane
