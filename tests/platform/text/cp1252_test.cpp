#include "platform/text/cp1252.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Cp1252, RoundTripsEveryDefinedByte) {
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(utf8ToCp1252(cp1252ToUtf8(all)), all);
}

TEST(Cp1252, MapsTheHighControlsAndMarksTheUnmappable) {
  EXPECT_EQ(cp1252ToUtf8("\x80 \xe9"), "\u20ac \u00e9");
  EXPECT_EQ(utf8ToCp1252("\u20ac\u00fc"), "\x80\xfc");
  EXPECT_EQ(utf8ToCp1252("\u4e2d"), "?");
  EXPECT_EQ(utf8ToCp1252("a\xe2\x82"), "a?");
}

// Shown text keeps its UTF-8 characters and reads every other byte as
// Windows-1252.
TEST(Cp1252, DisplayTextReadsBytesOutsideUtf8AsTheCodePage) {
  struct Case {
    const char* bytes;
    const char* shown;
    bool utf8;
  };
  const Case cases[] = {
      {"Base Angle   21\xB0", "Base Angle   21\u00b0", false},
      {"21\u00b0", "21\u00b0", true},
      {"\xB0\u00b0", "\u00b0\u00b0", false},
      {"\x80 \xe9", "\u20ac \u00e9", false},
      {"\u4e2d\U0001F600", "\u4e2d\U0001F600", true},
      // A sequence cut short, an overlong form and an encoded surrogate are bytes.
      {"a\xe2\x82", "a\u00e2\u201a", false},
      {"\xC0\xAF", "\u00c0\u00af", false},
      {"\xED\xA0\x80", "\u00ed\u00a0\u20ac", false},
      {"", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(isUtf8(c.bytes), c.utf8);
    EXPECT_EQ(displayUtf8(c.bytes), c.shown);
  }
}

}  // namespace
}  // namespace platform
