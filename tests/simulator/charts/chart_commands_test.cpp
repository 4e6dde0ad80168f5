// The arithmetic and the texts behind the chart windows' commands: scroll and
// zoom steps, typed answers, the price group's series, file names, study keys and
// the hints' intervals.
#include "simulator/charts/chart_commands.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace kesto {
namespace {

TEST(ChartCommandArithmetic, ScrollsAndStepsFollowTheRecordsAndTicksShown) {
  struct ScrollCase {
    std::int32_t records;
    std::int32_t amount;
  };
  // The amount is 30 percent of the records shown: 140 gives 42 and 220 gives 66.
  for (const ScrollCase c :
       {ScrollCase{100, 30}, {140, 42}, {220, 66}, {20, 6}, {60, 18}, {180, 54}}) {
    EXPECT_EQ(ScrollAmount(c.records), c.amount) << c.records;
  }
  // Records change in steps of 40. From 200 the step still reaches 240, but from 220 it would make
  // 260 and there is no result; likewise 50 goes down to 10, while 20 has nowhere to go.
  EXPECT_EQ(CompressedRecords(100), 140);
  EXPECT_EQ(CompressedRecords(180), 220);
  EXPECT_EQ(CompressedRecords(200), 240);
  EXPECT_EQ(CompressedRecords(220), std::nullopt);
  EXPECT_EQ(ExpandedRecords(60), 20);
  EXPECT_EQ(ExpandedRecords(50), 10);
  EXPECT_EQ(ExpandedRecords(20), std::nullopt);
  // Ticks change in steps of 20 and stop at 20 instead of giving no result, even from a negative
  // start.
  EXPECT_EQ(CompressedTicks(2000), 2020);
  EXPECT_EQ(ExpandedTicks(100), 80);
  EXPECT_EQ(ExpandedTicks(40), 20);
  EXPECT_EQ(ExpandedTicks(20), 20);
  EXPECT_EQ(ExpandedTicks(-100), 20);
}

TEST(ChartCommandArithmetic, TypedBoxAnswersAreReadWithCommasAsPoints) {
  struct Case {
    const char* answer;
    double value;
    double darvas;
  };
  // The number at the start counts and trailing words are ignored; text without a number, or one
  // too large for a double, gives 0. The Darvas percentage keeps 0 and values up to 1, and turns
  // negative ones and those above 1 into 0.01, so "2" gives 0.01 but "1," stays 1.
  const Case cases[] = {
      {"1234,5", 1234.5, 0.01}, {"2", 2.0, 0.01},
      {"-0,5", -0.5, 0.01},     {"0,05", 0.05, 0.05},
      {".01", 0.01, 0.01},      {"", 0.0, 0.0},
      {"abc", 0.0, 0.0},        {" 12.5 points", 12.5, 0.01},
      {"1e999", 0.0, 0.0},      {"-1e999", 0.0, 0.0},
      {"1,", 1.0, 1.0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TypedBoxValue(c.answer), c.value) << c.answer;
    EXPECT_EQ(DarvasStopPercentOf(c.answer), c.darvas) << c.answer;
  }
}

TEST(ChartCommandArithmetic, AHorizontalLinesPriceIsAWholeFiniteNumber) {
  struct Case {
    const char* answer;
    std::optional<double> price;
  };
  // Stricter than the box answers: "12.5 points" is refused, and bad or overflowing input gives no
  // price instead of 0, which would be a valid price. Spaces inside the number are dropped, so "1
  // 379" is 1379.
  const Case cases[] = {
      {"1234,5", 1234.5},      {" 1379.25 ", 1379.25},
      {"-0,5", -0.5},          {"1 379", 1379.0},
      {"", std::nullopt},      {"abc", std::nullopt},
      {"nan", std::nullopt},   {"inf", std::nullopt},
      {"1e999", std::nullopt}, {"12.5 points", std::nullopt},
      {"1,2,3", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(TypedLinePrice(c.answer), c.price) << c.answer;
  EXPECT_TRUE(IsBlankAnswer(""));
  EXPECT_TRUE(IsBlankAnswer(" \t "));
  EXPECT_FALSE(IsBlankAnswer(" 0 "));
}

TEST(ChartCommandArithmetic, OnlyTheSymbolsOwnFieldsArePriceGroupSeries) {
  EXPECT_TRUE(IsPriceGroupSeries("A", "A.close"));
  EXPECT_TRUE(IsPriceGroupSeries("A", "a.VOLUME"));
  EXPECT_TRUE(IsPriceGroupSeries("es", "ES.open"));
  // A shared beginning is not enough: "Aroon 1" starts with "A" and "MACD 1" with "MA". After the
  // symbol must come a dot and exactly a field name, in either case of letters.
  EXPECT_FALSE(IsPriceGroupSeries("A", "Aroon 1"));
  EXPECT_FALSE(IsPriceGroupSeries("MA", "MACD 1"));
  EXPECT_FALSE(IsPriceGroupSeries("ES", "ES.close 2"));
  EXPECT_FALSE(IsPriceGroupSeries("ES", "ES"));
}

TEST(ChartCommandArithmetic, NamesAndHintIntervals) {
  EXPECT_EQ(BitmapFileName("ES", {2012, 3, 7}), "ES-3-7-2012.bmp");
  EXPECT_EQ(BitmapFileName("CL", {2009, 11, 30}), "CL-11-30-2009.bmp");
  EXPECT_EQ(StudyKey("Simple Moving Average", 2), "Simple Moving Average 2");
  // The hint is due once the first value is at least 6,000 past the second: 10,999 - 5,000 = 5,999
  // is still too early.
  EXPECT_FALSE(HintDue(10'000, 5'000));
  EXPECT_FALSE(HintDue(10'999, 5'000));
  EXPECT_TRUE(HintDue(11'000, 5'000));
  ObjectKeys keys;
  EXPECT_EQ(keys.Issue("Trend Line"), "Trend Line");
  EXPECT_EQ(keys.Issue("Trend Line"), "Trend Line 2");
  // Keys are compared without regard to case, so this spelling collides with both earlier keys and
  // gets 3. The trailing space in the next one makes it a different key, which is issued
  // unchanged.
  EXPECT_EQ(keys.Issue("trend line"), "trend line 3");
  EXPECT_EQ(keys.Issue("Trend Line 2 "), "Trend Line 2 ");
  EXPECT_TRUE(keys.Issued("TREND LINE 2"));
  keys.Clear();
  EXPECT_EQ(keys.Issue("Trend Line"), "Trend Line");
}

}  // namespace
}  // namespace kesto
