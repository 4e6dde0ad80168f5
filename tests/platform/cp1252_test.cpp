/*
 * Checks conversion between CP1252 and UTF-8 in both directions, with unmappable text becoming
 * question marks.
 */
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
  // A three-byte sequence cut after two bytes gives one mark.
  EXPECT_EQ(utf8ToCp1252("a\xe2\x82"), "a?");
}

}  // namespace
}  // namespace platform
