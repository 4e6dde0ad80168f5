// Series names: compared without regard to case, in every script.
#include "chartcontrol/core/series_names.h"

#include <gtest/gtest.h>

namespace plotvane {
namespace {

// Folding has to reach past ASCII, so Ü equals ü, but it does not strip marks: Ü and U stay
// different. Two empty names are equal.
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

// The symbol is what stands before the first dot, so "A.B.close" gives "A", and a name without a
// dot gives an empty symbol.
TEST(SeriesNamesTest, PartsAndSymbols) {
  EXPECT_TRUE(NameContains("MSFT.Close", ".close"));
  EXPECT_TRUE(NameContains("Ölpreis.VOLUME", ".volume"));
  EXPECT_FALSE(NameContains("MSFT.open", ".close"));
  EXPECT_EQ(LowerName("Ölpreis.CLOSE"), "ölpreis.close");
  EXPECT_EQ(SymbolOf("ES.close"), "ES");
  EXPECT_EQ(SymbolOf("A.B.close"), "A");
  EXPECT_EQ(SymbolOf("volume"), "");
}

}  // namespace
}  // namespace plotvane
