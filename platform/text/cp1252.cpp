/*
 * Converts text between the one-byte Windows-1252 code page and UTF-8, and tells whether bytes
 * already form UTF-8. Decoding takes a byte through the table to a code point and writes that as
 * UTF-8; encoding searches the same table backwards, so both directions agree. The UTF-8 check and
 * the display text share one strict test of a single character: the check fails where that test
 * fails, while the display text reads the byte there as Windows-1252 and goes on.
 */
#include "platform/text/cp1252.h"

#include <array>
#include <cstdint>

namespace platform {

namespace {

// Code points of bytes 0x80 to 0x9F; 0 marks the five bytes the code page leaves
// undefined, which pass through as the same C1 control code points.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char32_t codePointOf(unsigned char byte) {
  if (byte >= 0x80 && byte <= 0x9F) {
    const char32_t mapped = kHighControls[byte - 0x80];
    return mapped != 0 ? mapped : byte;
  }
  // Outside 0x80 to 0x9F the code page agrees with the first 256 code points, so the byte is its
  // own code point.
  return byte;
}

void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

char byteOf(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
  for (std::size_t i = 0; i < kHighControls.size(); ++i) {
    // An undefined entry stands for its own position, the reverse of codePointOf: U+0081 gives
    // byte 0x81, but U+0080 matches nothing and becomes "?", because byte 0x80 is the euro sign.
    const char32_t mapped = kHighControls[i] != 0 ? kHighControls[i] : 0x80 + i;
    if (mapped == cp) return static_cast<char>(0x80 + i);
  }
  return '?';
}

// The length of the well-formed UTF-8 character at the start of `bytes`, or 0
// when it does not start with one (a lone byte, an overlong form, a surrogate or
// a sequence cut short).
std::size_t utf8CharacterLength(std::string_view bytes) {
  // Reads byte 0 at once, so `bytes` must not be empty; both callers stop at the end of their text
  // first.
  const auto at = [&bytes](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char lead = at(0);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  // The lead byte can narrow the range of the second byte only: after 0xE0 or 0xF0 a lower one
  // would be an overlong form, after 0xED a higher one a surrogate, and after 0xF4 a higher one
  // would pass U+10FFFF.
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // Must come before the reads below, which would otherwise run past the end.
  if (bytes.size() < length) return 0;
  if (at(1) < low || at(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (at(i) < 0x80 || at(i) > 0xBF) return 0;
  }
  return length;
}

}  // namespace

bool isUtf8(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      ++i;
      continue;
    }
    const std::size_t length = utf8CharacterLength(bytes.substr(i));
    if (length == 0) return false;
    i += length;
  }
  return true;
}

std::string displayUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + 8);
  std::size_t i = 0;
  while (i < bytes.size()) {
    const std::size_t length = utf8CharacterLength(bytes.substr(i));
    if (length == 0) {
      appendUtf8(out, codePointOf(static_cast<unsigned char>(bytes[i])));
      // Only one byte is used up, so a well-formed character right behind a stray byte is still
      // recognised. The byte 0xB0 comes out as 0xC2 0xB0.
      ++i;
    } else {
      out.append(bytes.substr(i, length));
      i += length;
    }
  }
  return out;
}

std::string cp1252ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (const char c : bytes) appendUtf8(out, codePointOf(static_cast<unsigned char>(c)));
  return out;
}

std::string utf8ToCp1252(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int extra = 0;
    char32_t cp = lead;
    if (lead >= 0xF0) {
      extra = 3;
      cp = lead & 0x07;
    } else if (lead >= 0xE0) {
      extra = 2;
      cp = lead & 0x0F;
    } else if (lead >= 0xC0) {
      extra = 1;
      cp = lead & 0x1F;
    } else if (lead >= 0x80) {
      out += '?';  // a stray continuation byte
      ++i;
      continue;
    }
    // i + extra is the index of the character's last byte, so it has to lie below the size.
    if (extra > 0 && i + extra >= text.size()) {  // a sequence cut short
      out += '?';
      break;
    }
    // Each further byte adds six bits: 0xE2 0x82 0xAC starts with 2, becomes 0x82 and then 0x20AC,
    // which byteOf turns into 0x80.
    for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    out += byteOf(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

}  // namespace platform
