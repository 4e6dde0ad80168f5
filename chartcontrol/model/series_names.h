// How the chart finds series by name: names compare without regard to case, and a
// series' symbol group is named by the text before the first "." of its name.
#pragma once

#include <string>
#include <string_view>

#include "platform/text/same_bytes.h"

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

// Names compare byte for byte as text does everywhere (platform::SameBytes).
using platform::SameBytes;

// The symbol of a series name: the text before its first "."; empty when the name
// holds no ".".
std::string_view SymbolOf(std::string_view name);

}  // namespace plotvane
