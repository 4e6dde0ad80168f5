// Letter case of the ASCII letters A to Z only, whatever the locale: for keys and
// symbols that are compared without regard to case. Other bytes stay as they are.
#pragma once

#include <string>
#include <string_view>

namespace platform {

inline char asciiLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

inline std::string asciiLowerCase(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = asciiLower(c);
  return lower;
}

}  // namespace platform
