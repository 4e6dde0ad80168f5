// Windows-1252 text, the 8-bit encoding of the language file and the trade log.
// Inside the program all text is UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace platform {

std::string cp1252ToUtf8(std::string_view bytes);
// Characters that Windows-1252 cannot hold become "?".
std::string utf8ToCp1252(std::string_view text);

}  // namespace platform
