// Series names: compared without regard to case, in every script.
#include "chartcontrol/model/series_names.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace plotvane {
namespace {

TEST(SeriesNamesTest, NamesCompareWithoutRegardToCase) {
  struct Case {
    const char* a;
    const char* b;
    bool equal;
  };
  const Case cases[] = {
      {"ES.close", "es.CLOSE", true},
      {"ES.close", "ES.closed", false},
      {"", "", true},
      {"Überhang.close", "üBERHANG.CLOSE", true},
      {"Überhang.close", "Uberhang.close", false},
      {"volume", "VoLuMe", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NameEquals(c.a, c.b), c.equal) << c.a << " / " << c.b;
  }
}

TEST(SeriesNamesTest, PartsAndSymbols) {
  EXPECT_TRUE(NameContains("MSFT.Close", ".close"));
  EXPECT_TRUE(NameContains("Ölpreis.VOLUME", ".volume"));
  EXPECT_FALSE(NameContains("MSFT.open", ".close"));
  EXPECT_EQ(LowerName("Ölpreis.CLOSE"), "ölpreis.close");
  EXPECT_EQ(SymbolOf("ES.close"), "ES");
  EXPECT_EQ(SymbolOf("A.B.close"), "A");
  EXPECT_EQ(SymbolOf("volume"), "");
}

// Exact comparison word by word: a difference in any byte of any length of name
// is seen, including the bytes the overlapping last word covers twice.
TEST(SeriesNamesTest, SameBytesSeesEveryByte) {
  for (std::size_t size = 0; size <= 26; ++size) {
    const std::string name = std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ").substr(0, size);
    std::string copy = name;
    EXPECT_TRUE(SameBytes(name, copy)) << size;
    for (std::size_t at = 0; at < size; ++at) {
      copy[at] = static_cast<char>(copy[at] ^ 0x20);
      EXPECT_FALSE(SameBytes(name, copy)) << size << " at " << at;
      copy[at] = name[at];
    }
    EXPECT_FALSE(SameBytes(name, name + "A")) << size;
  }
}

}  // namespace
}  // namespace plotvane
