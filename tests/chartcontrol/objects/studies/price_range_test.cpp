// The maths of the regression channels: the record range, the fitted line over
// the closes, the error channel's and the Raff channel's half-widths.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "chartcontrol/model/chart_series.h"
#include "chartcontrol/objects/studies/error_channel.h"
#include "chartcontrol/objects/studies/price_range.h"
#include "chartcontrol/objects/studies/raff_regression.h"

namespace plotvane {
namespace {

std::vector<SeriesRecord> channelRecords(std::vector<double> values) {
  std::vector<SeriesRecord> records;
  for (double v : values) records.push_back(SeriesRecord{0.0, v});
  return records;
}

// Closes 10, 12, 11, 13, 12, 14 after two records of noise, highs one above and
// lows one below them.
struct ChannelPrices {
  std::vector<SeriesRecord> closes = channelRecords({50, 1, 10, 12, 11, 13, 12, 14});
  std::vector<SeriesRecord> highs = channelRecords({90, 0, 11, 13, 12, 14, 13, 15});
  std::vector<SeriesRecord> lows = channelRecords({-9, 0, 9, 11, 10, 12, 11, 13});
  RecordRange range{2, 7};
};

TEST(ChannelStudyMaths, FittedLineOverTheCloses) {
  const ChannelPrices p;
  const RegressionLine line = FitRegressionLine(p.closes, p.range);
  ASSERT_TRUE(line.fitted);
  const double expected[] = {10.6, 11.225, 11.85, 12.475, 13.1, 13.725};
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(line.At(k), expected[k], 1e-12) << k;
}

TEST(ChannelStudyMaths, ErrorChannelWidthFromTheRangeAndTheFactor) {
  const ChannelPrices p;
  const double highest = HighestHigh(p.highs, p.range);
  const double lowest = LowestLow(p.lows, p.range, highest);
  EXPECT_EQ(highest, 15.0);
  EXPECT_EQ(lowest, 9.0);
  EXPECT_EQ(ErrorChannelWidth(highest, lowest, kNullValue), 3.0);
  EXPECT_EQ(ErrorChannelWidth(highest, lowest, 0.25), 1.5);
}

TEST(ChannelStudyMaths, RaffChannelWidthSkipsTheFirstRecord) {
  const ChannelPrices p;
  const RegressionLine line = FitRegressionLine(p.closes, p.range);
  // up 1.775 at the second record, down 2.1 at the fifth: the wider one counts.
  EXPECT_NEAR(RaffChannelWidth(p.highs, p.lows, p.range, line), 2.1, 1e-12);
  std::vector<SeriesRecord> lows = p.lows;
  for (SeriesRecord& r : lows) r.Value += 1.0;  // lows on the closes: only up counts
  EXPECT_NEAR(RaffChannelWidth(p.highs, lows, p.range, line), 1.775, 1e-12);
  lows[2].Value = -100.0;  // the first record of the range plays no part
  EXPECT_NEAR(RaffChannelWidth(p.highs, lows, p.range, line), 1.775, 1e-12);
}

TEST(ChannelStudyMaths, FewerThanThreeRecordsAreNotFitted) {
  const ChannelPrices p;
  for (RecordRange range : {RecordRange{3, 3}, RecordRange{3, 4}}) {
    EXPECT_FALSE(FitRegressionLine(p.closes, range).fitted);
  }
  EXPECT_TRUE(FitRegressionLine(p.closes, RecordRange{3, 5}).fitted);
}

TEST(ChannelStudyMaths, RangesHeldInsideEverySeries) {
  // A close series shorter than its high and low series: clamping to each of the
  // three keeps every read inside all of them.
  const std::vector<SeriesRecord> closes = channelRecords({1, 2, 3});
  const std::vector<SeriesRecord> highs = channelRecords({1, 2, 3, 4, 5, 6});
  RecordRange range{RecordIndexAt(4.7), RecordIndexAt(9.2)};
  EXPECT_EQ(range, (RecordRange{4, 9}));
  ASSERT_TRUE(ClampToSeries(range, highs));
  EXPECT_EQ(range, (RecordRange{4, 5}));
  ASSERT_TRUE(ClampToSeries(range, closes));
  EXPECT_EQ(range, (RecordRange{2, 2}));
  EXPECT_FALSE(ClampToSeries(range, {}));

  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(RecordIndexAt(-3.5), 0);
  EXPECT_EQ(RecordIndexAt(std::numeric_limits<double>::quiet_NaN()), 0);
  EXPECT_EQ(RecordIndexAt(-inf), 0);
  EXPECT_GT(RecordIndexAt(inf), 1'000'000'000'000);
  EXPECT_GT(RecordIndexAt(1e300), 1'000'000'000'000);
}

TEST(ChannelStudyMaths, HighestStartsAtZeroAndLowestAtTheHighest) {
  const std::vector<SeriesRecord> below = channelRecords({-5, -3, -4});
  const double highest = HighestHigh(below, RecordRange{0, 2});
  EXPECT_EQ(highest, 0.0);
  EXPECT_EQ(LowestLow(channelRecords({3, 4}), RecordRange{0, 1}, 2.0), 2.0);
  EXPECT_EQ(LowestLow(below, RecordRange{0, 2}, highest), -5.0);
}

}  // namespace
}  // namespace plotvane
