// Windows-1252 text, the 8-bit encoding of the language file and the trade log.
// Inside the program all text is UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace platform {

std::string cp1252ToUtf8(std::string_view bytes);
// Characters that Windows-1252 cannot hold become "?".
std::string utf8ToCp1252(std::string_view text);

// Whether the bytes are well-formed UTF-8 throughout.
bool isUtf8(std::string_view bytes);
// Text as the chart shows it: UTF-8 characters stay as they are and every other
// byte is read as Windows-1252, so that a degree sign written as the single byte
// 0xB0 (the control's hover boxes, typed texts, older files) shows as "°".
std::string displayUtf8(std::string_view bytes);

}  // namespace platform
