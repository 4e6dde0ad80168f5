#include "simulator/shared/typed_number.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace kesto {
namespace {

struct LeadingCase {
  const char* text;
  double value;
};

TEST(TypedNumberTest, ReadsTheNumberAtTheStartOfTheText) {
  const LeadingCase cases[] = {
      {"1234.5", 1234.5}, {"  12 34 ", 1234},
      {"\t-2.5kg", -2.5}, {"+3", 3},
      {"1234,5", 1234},   {"50,000", 50},
      {".5", 0.5},        {"5.", 5},
      {"1e3", 1000},      {"2E-2x", 0.02},
      {"1e", 1},          {"7e+", 7},
      {"abc", 0},         {"", 0},
      {"-", 0},           {"1.2.3", 1.2},
      {"1\n0", 10},       {"1e999", std::numeric_limits<double>::max()},
      {"1e-999", 0},
  };
  // A decimal too small for a double, in every spelling, reads as 0.
  const std::string tiny = "0." + std::string(330, '0') + "1";
  for (const std::string& text :
       std::vector<std::string>{tiny, "-" + tiny, tiny + "e5", tiny + "x", "0.0000e-400"}) {
    EXPECT_EQ(LeadingNumber(text), 0.0) << text.substr(330);
  }
  // Beyond a double by its digits alone: the largest double.
  EXPECT_EQ(LeadingNumber("1" + std::string(330, '0')), std::numeric_limits<double>::max());
  EXPECT_EQ(LeadingNumber("-" + std::string(330, '9') + ".5"),
            -std::numeric_limits<double>::max());
  for (const LeadingCase& c : cases) {
    EXPECT_EQ(LeadingNumber(c.text), c.value) << c.text;
  }
}

TEST(TypedNumberTest, CommaReplacementMakesADecimalComma) {
  EXPECT_EQ(LeadingNumber(WithCommasAsPoints("1234,5")), 1234.5);
  EXPECT_EQ(LeadingNumber(WithCommasAsPoints("1,000,000.5")), 1.0);
}

TEST(TypedNumberTest, WholeNumbersRoundHalvesToEvenAndRefuseWhatDoesNotFit) {
  EXPECT_EQ(WholeNumber(2.5), 2);
  EXPECT_EQ(WholeNumber(3.5), 4);
  EXPECT_EQ(WholeNumber(-2.5), -2);
  EXPECT_EQ(WholeNumber(0.4), 0);
  EXPECT_EQ(WholeNumber(2147483647.0), 2147483647);
  EXPECT_EQ(WholeNumber(2147483648.0), std::nullopt);
  EXPECT_EQ(WholeNumber(1e300), std::nullopt);
}

// The decimals a typed number needs: what follows its point up to its last digit
// that is not 0, moved by its exponent; whatever follows the number is not read.
TEST(TypedNumberTest, CountsTheDecimalsOfTheNumberAsWritten) {
  const std::pair<const char*, int> cases[] = {
      {"0.57771", 5},
      {"0.57771000", 5},
      {"0.577712345", 9},
      {"300", 0},
      {"300.000", 0},
      {"-0.0000005", 7},
      {"5E-07", 7},
      {"5e-8x", 8},
      {"1.25e1", 1},
      {"10e-1", 0},
      {"13206123e-7", 7},
      {"1.5e+3", 0},
      {"1 2.3 4 5", 3},
      {"0.12 34", 4},
      {"2.5,75", 1},
      {"abc", 0},
      {"", 0},
      {"0.000", 0},
      {".5", 1},
      {"5.", 0},
      {"1e-999999999999", 1'000'000},
      {"1e", 0},
      {"0.1e-2", 3},
  };
  for (const auto& [text, decimals] : cases) {
    EXPECT_EQ(LeadingNumberDecimals(text), decimals) << text;
  }
}

}  // namespace
}  // namespace kesto
