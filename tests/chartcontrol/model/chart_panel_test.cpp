// Chart panels: making panels visible, their value ranges, the mapping of values
// and records to pixels and back, the value-scale label step, horizontal lines
// and the notifications they pass on.
#include "chartcontrol/model/chart_panel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "tests/chartcontrol/control/chart_control_fixture.h"

namespace plotvane::charttest {
namespace {

class ChartPanelTest : public ChartControlTest {
protected:
  void checkKeptRangeAgainstAScan(int records);
};

TEST_F(ChartPanelTest, AddingAPanelHalvesTheLastOneAndTakesItsVolume) {
  EXPECT_EQ(intProperty(dispid::PanelCount), 0);
  EXPECT_EQ(addPanel(), 0);
  EXPECT_EQ(panel(0).m_top, 0);
  EXPECT_EQ(panel(0).m_bottom, 280);
  addSeries("ES.close", typelib::stCandleChart, 0);
  addSeries("ES.volume", typelib::stVolumeChart, 0);

  EXPECT_EQ(addPanel(), 1);
  EXPECT_EQ(panel(0).m_bottom, 140);
  EXPECT_EQ(panel(1).m_top, 140);
  EXPECT_EQ(panel(1).m_bottom, 280);
  ASSERT_EQ(panel(1).SeriesCount(), 1);
  EXPECT_EQ(panel(1).SeriesAt(0)->m_name, "ES.volume");
  EXPECT_EQ(panel(1).SeriesAt(0)->m_panel, &panel(1));
  ASSERT_EQ(panel(0).SeriesCount(), 1);
  EXPECT_EQ(panel(0).SeriesAt(0)->m_name, "ES.close");
  EXPECT_EQ(panel(0).m_max, 1e-07);
  EXPECT_EQ(panel(0).m_min, 1e-08);

  // A series named "volume" in any mix of capitals moves too.
  addSeries("VoLuMe", typelib::stLineChart, 1);
  EXPECT_EQ(addPanel(), 2);
  EXPECT_EQ(panel(2).SeriesAt(0)->m_name, "VoLuMe");
  EXPECT_EQ(panel(1).m_top, 140);
  EXPECT_EQ(panel(1).m_bottom, 210);
  EXPECT_EQ(intProperty(dispid::PanelCount), 3);
  for (int p = 0; p < kPanelCount; ++p) EXPECT_EQ(panel(p).m_index, p);
}

TEST_F(ChartPanelTest, TwoVolumeSeriesOfOneNameMoveAsTheOneFound) {
  addPanel();
  addSeries("Volume", typelib::stVolumeChart, 0);
  addSeries("volume", typelib::stVolumeChart, 0);
  ChartSeries* last = panel(0).SeriesAt(1);
  addPanel();
  ASSERT_EQ(panel(1).SeriesCount(), 1);
  EXPECT_EQ(panel(1).SeriesAt(0), last);
  ASSERT_EQ(panel(0).SeriesCount(), 1);
  EXPECT_NE(panel(0).SeriesAt(0), last);
}

TEST_F(ChartPanelTest, TheTwentySixthPanelIsRefused) {
  for (int p = 0; p < kPanelCount; ++p) ASSERT_EQ(addPanel(), p);
  std::vector<std::pair<double, double>> before;
  for (int p = 0; p < kPanelCount; ++p) before.emplace_back(panel(p).m_top, panel(p).m_bottom);
  EXPECT_EQ(addPanel(), -1);
  for (int p = 0; p < kPanelCount; ++p) {
    EXPECT_EQ(std::make_pair(panel(p).m_top, panel(p).m_bottom),
              before[static_cast<std::size_t>(p)]);
  }
  EXPECT_EQ(addSeries("Late", typelib::stLineChart, 30), -1);
  EXPECT_EQ(control->FindVisibleSeries("Late"), nullptr);
}

TEST_F(ChartPanelTest, AddSeriesPicksItsPanel) {
  for (int p = 0; p < 3; ++p) addPanel();
  EXPECT_EQ(addSeries("A", typelib::stLineChart, 30), 2);
  EXPECT_EQ(addSeries("B", typelib::stLineChart, -1), 2);
  EXPECT_EQ(addSeries("C", typelib::stLineChart, 1), 1);
  EXPECT_EQ(addSeries("D", 504, 0), 0);  // no object, but the panel is answered
  EXPECT_EQ(panel(0).SeriesCount(), 0);
  EXPECT_EQ(panel(2).SeriesCount(), 2);
  EXPECT_EQ(panel(1).SeriesAt(0)->m_groupSize, 1);
  addSeries("E.close", typelib::stStockBarChart, 0);
  EXPECT_EQ(panel(0).SeriesAt(0)->m_groupSize, 4);
  EXPECT_EQ(panel(0).SeriesAt(0)->m_owner, control.get());
}

TEST_F(ChartPanelTest, SeriesMadeBeforeAnyPanelAreDiscardedByTheFirst) {
  EXPECT_EQ(addSeries("Early", typelib::stLineChart, 0), 0);
  EXPECT_EQ(panel(0).SeriesCount(), 1);
  addPanel();
  EXPECT_EQ(panel(0).SeriesCount(), 0);
}

TEST_F(ChartPanelTest, PanelsAreFoundByPixelRow) {
  addPanel();
  EXPECT_EQ(control->LowestPanel(), 0);
  EXPECT_EQ(control->TopPanel(), 0);
  for (const double y : {0.0, 100.0, 279.0}) EXPECT_EQ(control->PanelBelowY(y), -1);
  addPanel();
  addPanel();  // tops 0, 140 and 210
  EXPECT_EQ(control->LowestPanel(), 2);
  EXPECT_EQ(control->PanelBelowY(100), 1);
  EXPECT_EQ(control->PanelBelowY(140), 2);
  EXPECT_EQ(control->PanelAboveY(150), 1);
  EXPECT_EQ(control->PanelAboveY(0), -1);
}

TEST_F(ChartPanelTest, ValueRangeCoversTheVisibleRecordsOfItsSeries) {
  addPanel();
  update();  // the panel is gone: it has no series
  addPanel();
  panel(0).ComputeValueRange();
  EXPECT_EQ(panel(0).m_max, 1.0);
  EXPECT_EQ(panel(0).m_min, 0.0);

  addSeries("Empty", typelib::stLineChart, 0);
  addSeries("Line", typelib::stLineChart, 0);
  addSeries("Other", typelib::stLineChart, 0);
  for (const double v : {5.0, kNull, 9.0, 2.0}) append("Line", 2455000.5, v);
  for (const double v : {1.0, 1.0, 1.0, 30.0}) append("Other", 2455000.5, v);
  call(dispid::ClearValues, {Variant("Empty")});
  control->m_lastVisible = 4;
  ChartSeries& line = series("Line");
  line.CopyToDrawing();
  series("Other").CopyToDrawing();
  // The empty series first stops the scan: the range was never computed.
  EXPECT_EQ(panel(0).m_max, -1e9);
  EXPECT_EQ(panel(0).m_min, 1e9);

  call(dispid::RemoveSeries, {Variant("Empty")});
  control->m_firstVisible = 1;
  control->m_lastVisible = 3;
  panel(0).ComputeValueRange();
  EXPECT_EQ(panel(0).m_max, 9.0);
  EXPECT_EQ(panel(0).m_min, 1.0);
  EXPECT_EQ(panel(0).m_hasPriceSeries, 0);

  // A window start beyond a series' records is lowered to its length.
  addSeries("Short", typelib::stLineChart, 0);
  append("Short", 2455000.5, 4);
  series("Short").CopyToDrawing();
  control->m_firstVisible = 3;
  control->m_lastVisible = 4;
  panel(0).ComputeValueRange();
  EXPECT_EQ(control->m_firstVisible, 1);

  // A fixed range is kept; its logarithms follow it.
  panel(0).m_fixedScale = 1;
  panel(0).m_max = 100;
  panel(0).m_min = 10;
  panel(0).ComputeValueRange();
  EXPECT_EQ(panel(0).m_max, 100);
  EXPECT_EQ(panel(0).m_logMin, 1.0);
}

// The range of a panel as one scan of the visible records of its series in
// order finds it, worked out afresh from the drawing copies.
struct ScannedRange {
  double min = 1e9;
  double max = -1e9;
  bool stopped = false;
};

ScannedRange ScanVisibleRecords(const ChartPanel& p, const CPlotvaneCtrl& c) {
  ScannedRange range;
  std::int64_t first = c.m_firstVisible;
  for (int s = 0; s < p.SeriesCount(); ++s) {
    const std::vector<SeriesRecord>& records = p.SeriesAt(s)->DrawRecords();
    const std::int64_t end =
        std::min<std::int64_t>(c.m_lastVisible, static_cast<std::int64_t>(records.size()));
    if (end <= 0) {
      range.stopped = true;
      break;
    }
    first = std::min(first, end);
    for (std::int64_t j = std::max<std::int64_t>(first, 0); j < end; ++j) {
      const double v = records[static_cast<std::size_t>(j)].Value;
      if (v == kNull) continue;
      if (v < range.min) range.min = v;
      if (v > range.max) range.max = v;
    }
  }
  if (!range.stopped && range.max == -1e9) {
    range.max = 1.0;
    range.min = 0.0;
  }
  return range;
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof(double)) == 0; }

// The range kept between updates and widened from the changed records against a
// scan of every visible record: ticks, appends, edits anywhere (the record that
// held the highest or the lowest value lowered, raised, emptied or given the
// other zero), windows that move, shrink and grow, series emptied and refilled
// with `records` records or more, an indicator rewritten from a changed record
// and in full.
TEST_F(ChartPanelTest, KeptValueRangeEqualsAScanOfTheVisibleRecords) {
  checkKeptRangeAgainstAScan(12);
}

// The same over a history of many blocks of records, whose windows often reach
// back to the first record (as a zoom reset shows every record).
TEST_F(ChartPanelTest, KeptValueRangeOfAWholeHistoryEqualsAScan) {
  checkKeptRangeAgainstAScan(1500);
}

void ChartPanelTest::checkKeptRangeAgainstAScan(int records) {
  addPanel();
  addSeries("G.close", typelib::stLineChart, 0);
  addSeries("Other", typelib::stLineChart, 0);
  call(dispid::AddIndicatorSeries, {Variant(typelib::indSimpleMovingAverage), Variant("SMA"),
                                    Variant(std::int32_t{0}), Variant::boolean(false)});
  put(dispid::IndPropStr, {Variant("SMA"), Variant(std::int16_t{1}), Variant("G.close")});
  put(dispid::IndPropInt, {Variant("SMA"), Variant(std::int16_t{2}), Variant(std::int16_t{3})});
  put(dispid::BarInterval, {Variant(std::int32_t{1440})});

  // Few distinct values, so that extremes are often shared and often changed.
  const double kValues[] = {-1e10, -2.0, -0.0,  0.0,
                            1.0,   2.0,  2.0,   3.0,
                            5.0,   1e10, kNull, std::numeric_limits<double>::quiet_NaN()};
  std::mt19937 random(20260);
  const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  // Over a long history the outer values (the first and the tenth) are rare, so
  // that the extent of each block of records matters.
  const bool longHistory = records > 100;
  const auto anyValue = [&] {
    if (!longHistory) return kValues[pick(static_cast<int>(std::size(kValues)))];
    if (pick(records / 4) == 0) return kValues[pick(2) * 9];
    const int inner = 1 + pick(static_cast<int>(std::size(kValues)) - 2);
    return kValues[inner < 9 ? inner : inner + 1];
  };
  const char* const kLines[] = {"G.close", "Other"};
  double nextDate = 2455000.5;
  const auto appendAll = [&](int n) {
    for (int i = 0; i < n; ++i, nextDate += 1.0) {
      for (const char* name : kLines) append(name, nextDate, anyValue());
    }
  };
  appendAll(records + 18);
  update();

  int rescansOfAnExtreme = 0;
  for (int step = 1; step <= 1500; ++step) {
    SCOPED_TRACE(testing::Message() << "step " << step);
    const int count = series("Other").RecordCount();
    const int kind = pick(100);
    if (kind < 20) {
      appendAll(1 + pick(3));
    } else if (kind < 35) {
      // A tick into the last bar of the close.
      tick("G.close", nextDate - 1.0 + 0.25, anyValue());
    } else if (kind < 55) {
      // Any record of either line.
      call(dispid::EditValueByRecord,
           {Variant(kLines[pick(2)]), Variant(std::int32_t{1 + pick(count)}), Variant(anyValue())});
    } else if (kind < 70) {
      // The first record that holds a line's highest or lowest visible value.
      const char* name = kLines[pick(2)];
      const ChartSeries& line = series(name);
      const ScannedRange now = ScanVisibleRecords(panel(0), *control);
      const double extreme = pick(2) == 0 ? now.max : now.min;
      for (int r = 0; r < line.RecordCount(); ++r) {
        if (line.Records()[static_cast<std::size_t>(r)].Value == extreme) {
          call(dispid::EditValueByRecord,
               {Variant(name), Variant(std::int32_t{r + 1}), Variant(anyValue())});
          ++rescansOfAnExtreme;
          break;
        }
      }
    } else if (kind < 85) {
      // The window moves, shrinks or grows (within what an update keeps).
      control->m_firstVisible = pick(count) / (1 + pick(4));
      control->m_lastVisible =
          count + 2 - pick(count + 3 - control->m_firstVisible) / (1 + pick(4));
    } else if (kind < 90) {
      // Short and long windows that follow the newest records.
      put(dispid::MaxDisplayRecords, {Variant(std::int32_t{pick(3) * 40 + pick(2) * 5})});
    } else if (kind < 94) {
      // The averages' periods: the indicator is rewritten in full.
      put(dispid::IndPropInt, {Variant("SMA"), Variant(std::int16_t{2}),
                               Variant(static_cast<std::int16_t>(2 + pick(4)))});
    } else if (kind < 97) {
      // Emptied and filled again, with enough records for the average's periods.
      for (const char* name : kLines) call(dispid::ClearValues, {Variant(name)});
      appendAll(records + pick(20));
    } else {
      // Two updates without a change between them.
      update();
    }
    update();
    const ScannedRange scanned = ScanVisibleRecords(panel(0), *control);
    ASSERT_TRUE(SameBits(panel(0).m_max, scanned.max)) << panel(0).m_max << " " << scanned.max;
    ASSERT_TRUE(SameBits(panel(0).m_min, scanned.min)) << panel(0).m_min << " " << scanned.min;
  }
  EXPECT_GT(rescansOfAnExtreme, 20);
}

// A zoom reset shows a history of many blocks of records whose values are all
// zero: the range keeps the zero found first, the negative one, as one scan of
// the records does.
TEST_F(ChartPanelTest, AWholeHistoryKeepsTheZeroFoundFirst) {
  addPanel();
  addSeries("Line", typelib::stLineChart, 0);
  for (int i = 0; i < 1000; ++i) append("Line", 2455000.5 + i, i == 0 ? -0.0 : 0.0);
  update();
  call(dispid::ResetZoom, {});
  EXPECT_TRUE(std::signbit(panel(0).m_min));
  EXPECT_TRUE(std::signbit(panel(0).m_max));
  EXPECT_EQ(panel(0).m_min, 0.0);
}

// An old record that held the highest value is raised and then lowered by two
// copies to the drawing before the range is read again: the range follows it
// down.
TEST_F(ChartPanelTest, KeptValueRangeFollowsARecordChangedTwiceBetweenReadings) {
  addPanel();
  addSeries("Line", typelib::stLineChart, 0);
  for (int i = 0; i < 60; ++i) append("Line", 2455000.5 + i, i == 3 ? 50.0 : 10.0 + i % 5);
  update();
  EXPECT_EQ(panel(0).m_max, 50.0);
  ChartSeries& line = series("Line");
  call(dispid::EditValueByRecord, {Variant("Line"), Variant(std::int32_t{4}), Variant(70.0)});
  line.CopyToDrawing(false);
  call(dispid::EditValueByRecord, {Variant("Line"), Variant(std::int32_t{4}), Variant(12.0)});
  update();
  EXPECT_EQ(panel(0).m_max, 14.0);
  EXPECT_EQ(panel(0).m_min, 10.0);
}

struct MappingCase {
  const char* what;
  double top, bottom;
  int titleInset;
  std::int32_t scaleType;
  const char* seriesName;  // the panel's series: a ".close" one allows the semi-log scale
  double min, max;
  double v, y;
};

TEST_F(ChartPanelTest, ValuesMapToPixelsAndBack) {
  const MappingCase cases[] = {
      {"linear maximum at the top", 0, 280, 0, 2, "Line", 0, 10, 10, 0},
      {"linear middle", 0, 280, 0, 2, "Line", 0, 10, 5, 140},
      {"linear minimum one pixel above the bottom", 0, 280, 0, 2, "Line", 0, 10, 0, 279},
      {"a title row moves the maximum down", 140, 280, 9, 2, "Line", 0, 10, 10, 149},
      {"flat range: the middle", 0, 280, 0, 2, "Line", 5, 5, 5, 140},
      {"semi-log middle", 0, 280, 0, 1, "ES.close", 1, 100, 10, 140},
      {"semi-log maximum", 0, 280, 0, 1, "ES.close", 1, 100, 100, 0},
      {"semi-log within 5 pixels of the bottom", 0, 280, 0, 1, "ES.close", 1, 100, 1.01, 279},
      {"semi-log zero", 0, 280, 0, 1, "ES.close", 1, 100, 0, 279},
      {"scale type 2 is linear on a price panel", 0, 280, 0, 2, "ES.close", 1, 100, 50.5, 140},
      {"scale type 1 is linear without a price series", 0, 280, 0, 1, "Line", 1, 100, 50.5, 140},
  };
  addPanel();
  for (const MappingCase& c : cases) {
    SCOPED_TRACE(c.what);
    ChartPanel& p = panel(0);
    while (p.SeriesCount() > 0) p.RemoveSeries(p.SeriesAt(0)->m_name);
    addSeries(c.seriesName, typelib::stLineChart, 0);
    control->m_props.scaleType = c.scaleType;
    p.m_top = c.top;
    p.m_bottom = c.bottom;
    p.m_titleInset = c.titleInset;
    p.m_fixedScale = 1;
    p.m_max = c.max;
    p.m_min = c.min;
    p.ComputeValueRange();
    EXPECT_NEAR(p.ValueToPixel(c.v), c.y, 1e-9);
    if (c.y > c.top + c.titleInset && c.y < c.bottom - 5 && c.min != c.max) {
      EXPECT_NEAR(p.PixelToValue(c.y), c.v, 1e-9);
    }
  }
  ChartPanel& p = panel(0);
  p.m_top = p.m_bottom = 100;
  EXPECT_EQ(p.PixelToValue(50), -1);
}

TEST_F(ChartPanelTest, RecordsMapToPixelsWithTheScaleOnEitherSide) {
  addPanel();
  addSeries("Line", typelib::stLineChart, 0);
  for (int i = 0; i < 10; ++i) append("Line", 2455000.5 + i, i);
  // (400 - 30 - 70) / 10 = 30 pixels per record.
  struct Case {
    std::int32_t alignment;
    std::int64_t record;
    double x;
  };
  const Case cases[] = {
      {2, 1, 0}, {2, 3, 60}, {2, 10, 270}, {1, 1, 35}, {1, 3, 95}, {2, -2, 0}, {1, -2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "alignment " << c.alignment << " record " << c.record);
    put(dispid::ScaleAlignment, {Variant(c.alignment)});
    EXPECT_EQ(panel(0).RecordToPixel(c.record, false), c.x);
    if (c.record > 0) {
      EXPECT_EQ(panel(0).PixelToRecord(c.x), c.record - 1);
    }
  }
  EXPECT_EQ(panel(0).RecordToPixel(-2, true), -30 * 3 + 35);
  EXPECT_EQ(call(dispid::GetXPixel, {Variant(3)}).longValue(), 95);

  // The price styles' own positions stand in for even spacing.
  put(dispid::ScaleAlignment, {Variant(2)});
  put(dispid::PriceStyle, {Variant(typelib::psRenko)});
  control->m_priceStyleX = {10, 20, 0, 40};
  EXPECT_EQ(panel(0).RecordToPixel(2, false), 20);
  EXPECT_EQ(panel(0).RecordToPixel(3, false), 60);  // an empty entry: even spacing
  EXPECT_EQ(panel(0).PixelToRecord(5), 0);
  EXPECT_EQ(panel(0).PixelToRecord(15), 1);
  EXPECT_EQ(panel(0).PixelToRecord(50), -1);
  put(dispid::PriceStyle, {Variant(typelib::psStandard)});
  EXPECT_TRUE(control->m_priceStyleX.empty());

  // No visible record: no record under any pixel.
  call(dispid::ClearValues, {Variant("Line")});
  EXPECT_EQ(panel(0).PixelToRecord(100), -1);
  EXPECT_EQ(panel(0).RecordToPixel(3, false), 0);
}

TEST(ChooseLabelStepTest, FindsTheFirstLabelAndTheStep) {
  struct Case {
    double low, high;
    std::int32_t count;
    double start, step;
  };
  const Case cases[] = {
      {0, 0, 4, 0, 0.4},        // works on 0 to 1
      {-5, -1, 4, -6, 2},       // the mirrored range 1 to 5
      {0, 100, 4, 0, 40},       // one label too many would not reach 100
      {100, 0, 4, 0, 40},       // the ends are swapped
      {99, 105, 10, 99, 0.75},  // a price scale
      {0, 100, 1, 0, 100},      // at least two labels
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.low << " to " << c.high << ", " << c.count);
    const LabelStep found = ChooseLabelStep(c.low, c.high, c.count);
    EXPECT_TRUE(found.found);
    EXPECT_NEAR(found.start, c.start, 1e-9);
    EXPECT_NEAR(found.step, c.step, 1e-9);
  }
  const LabelStep tenth = ChooseLabelStep(1, 1, 4);  // works on 1 to 1.1
  EXPECT_TRUE(tenth.found);
  EXPECT_LE(tenth.start, 1.0);
  EXPECT_GE(tenth.start + 3 * tenth.step, 1.1);

  // Ranges no double step can cover end at once instead of scaling forever.
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_FALSE(ChooseLabelStep(-1e308, 1e308, 4).found);
  EXPECT_FALSE(ChooseLabelStep(0, inf, 4).found);
  EXPECT_FALSE(ChooseLabelStep(std::numeric_limits<double>::denorm_min(),
                               std::numeric_limits<double>::denorm_min(), 4)
                   .found);
  EXPECT_FALSE(ChooseLabelStep(std::nan(""), 1, 4).found);
}

TEST(HorizontalLinesTest, FreeSlotsAreReused) {
  ChartPanel panel;
  panel.AddHorizontalLine(10);
  panel.AddHorizontalLine(20);
  panel.AddHorizontalLine(10);
  panel.RemoveHorizontalLine(10);
  EXPECT_EQ(panel.m_horizontalLines, (std::vector<double>{-1, 20, -1}));
  panel.AddHorizontalLine(30);
  EXPECT_EQ(panel.m_horizontalLines, (std::vector<double>{30, 20, -1}));
  panel.AddHorizontalLine(-1);  // cannot be shown: it fills a free slot
  EXPECT_EQ(panel.m_horizontalLines, (std::vector<double>{30, 20, -1}));
}

TEST_F(ChartPanelTest, ARightClickHandlerMayRemoveSeries) {
  addPanel();
  bool firstGone = false;
  bool secondGone = false;
  TestIndicator& first = addIndicator(*control, 0, "First", &firstGone);
  TestIndicator& second = addIndicator(*control, 0, "Second", &secondGone);
  int secondClicks = 0;
  first.onRightClick = [&] {
    control->RemoveSeries("First");
    EXPECT_FALSE(firstGone);  // still alive while its own handler runs
  };
  second.onRightClick = [&] { ++secondClicks; };
  panel(0).OnRightButtonUp(10, 10);
  EXPECT_TRUE(firstGone);
  EXPECT_FALSE(secondGone);
  EXPECT_EQ(panel(0).SeriesCount(), 1);
  EXPECT_EQ(secondClicks, 0);  // it moved up into the place already passed

  panel(0).OnRightButtonUp(10, 10);
  EXPECT_EQ(secondClicks, 1);
  second.onRightClick = [] { throw std::runtime_error("from a handler"); };
  EXPECT_NO_THROW(panel(0).OnRightButtonUp(10, 10));

  // Removed while the flags it reports to still live.
  control->RemoveSeries("Second");
  EXPECT_TRUE(secondGone);
}

}  // namespace
}  // namespace plotvane::charttest
