// The painting of line and volume series: segments and gaps, volume bars and
// their colours. Painting is checked call by call on a recording canvas.
#include "chartcontrol/paint/line_series_painter.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/chartcontrol/paint/line_series_fixture.h"

namespace plotvane::charttest {
namespace {

constexpr canvas::Color kSeries = 0x0000FF;

TEST_F(LineSeriesTest, AGapBreaksTheLine) {
  addPanel();
  addSeries("Line", typelib::stLineChart, 0);
  appendValues("Line", {1, 2, kNull, 4, 5});
  update();
  setPixelsPerRecord(20);
  paintSeries("Line");
  auto point = [&](int position, double v) {
    return std::vector<int>{xOf(position), yOf("Line", v)};
  };
  auto segment = [](std::vector<int> from, std::vector<int> to) {
    from.insert(from.end(), to.begin(), to.end());
    return from;
  };
  // Each segment runs from a point back to the one before; the first from record
  // 1 back to the start one record to its left, which is cut to x = 0 here.
  EXPECT_EQ(segmentsOf(dc), (std::vector<std::vector<int>>{
                                segment(point(1, 1), {-20, yOf("Line", 1)}),
                                segment(point(2, 2), point(1, 1)),
                                segment(point(5, 5), point(4, 4)),
                            }));
  EXPECT_EQ(dc.callsNamed("LineTo")[0].pen, (canvas::Pen{canvas::PS_SOLID, 1, kSeries}));
}

TEST_F(LineSeriesTest, WithTheScaleOnTheLeftNoSegmentComesFromBehindIt) {
  addPanel();
  addSeries("Line", typelib::stLineChart, 0);
  appendValues("Line", {1, 2, 3, 4, 5, 6});
  update();
  put(dispid::ScaleAlignment, {Variant(std::int32_t{1})});
  control->m_firstVisible = 2;
  setPixelsPerRecord(20);
  paintSeries("Line");
  // Records 3 to 6 lie at x 35, 55, 75 and 95; a segment needs its earlier end at
  // WorkspaceLeft + 5 = 40 or more.
  const std::vector<std::vector<int>> segments = segmentsOf(dc);
  ASSERT_EQ(segments.size(), 4u);
  EXPECT_EQ(segments[0], (std::vector<int>{35, yOf("Line", 3), 35, yOf("Line", 3)}));
  EXPECT_EQ(segments[1], (std::vector<int>{55, yOf("Line", 4), 55, yOf("Line", 4)}));
  EXPECT_EQ(segments[2], (std::vector<int>{75, yOf("Line", 5), 55, yOf("Line", 4)}));
}

TEST_F(LineSeriesTest, LinesColouredBySignOrByDirection) {
  addPanel();
  addSeries("Line", typelib::stLineChart, 0);
  appendValues("Line", {-2, 0, 3, 3, 1});
  update();
  put(dispid::UpColor, {Variant(kUp)});
  put(dispid::DownColor, {Variant(kDown)});
  auto pens = [&] {
    paintSeries("Line");
    std::vector<canvas::Color> colors;
    for (const canvas::CanvasCall& call : dc.callsNamed("LineTo")) colors.push_back(call.pen.color);
    return colors;
  };
  // Without up and down colours the whole line keeps its colour.
  EXPECT_EQ(pens(), std::vector<canvas::Color>(5, kSeries));
  // With negative values in the window: by sign, 0 in the series colour.
  control->m_working.useLineSeriesUpDownColors = true;
  EXPECT_EQ(pens(), (std::vector<canvas::Color>{kDown, kSeries, kUp, kUp, kUp}));
  // Without: by direction from the record before.
  call(dispid::EditValueByRecord, {Variant("Line"), Variant(std::int32_t{1}), Variant(2.0)});
  update();
  EXPECT_EQ(pens(), (std::vector<canvas::Color>{kSeries, kDown, kUp, kSeries, kDown}));
  // A series' own up colour colours it without the control's switch.
  control->m_working.useLineSeriesUpDownColors = false;
  call(dispid::SetSeriesUpDownColors,
       {Variant("Line"), Variant(std::int32_t{0x123456}), Variant(std::int32_t{-1})});
  EXPECT_EQ(pens()[2], 0x123456u);
}

TEST_F(VolumeTest, BarsRiseFromTheWindowsMinimumAndAnEmptyOneIsThreePixelsTall) {
  const int base = yOf("ES.volume", 0);  // the window's minimum is 0
  const std::vector<std::vector<int>> drawn = bars();
  ASSERT_EQ(drawn.size(), 4u);
  EXPECT_EQ(drawn[0], (std::vector<int>{xOf(1), yOf("ES.volume", 100), xOf(1), base}));
  EXPECT_EQ(drawn[2], (std::vector<int>{xOf(3), base - 3, xOf(3), base}));
  // Volume bars are drawn with flat-ended geometric pens of the series' weight.
  const canvas::Pen pen = dc.callsNamed("LineTo")[0].pen;
  EXPECT_TRUE(pen.isGeometric());
  EXPECT_EQ(pen.endCap(), canvas::PS_ENDCAP_FLAT);
}

TEST_F(VolumeTest, UpAndDownColoursFollowTheCloseSeriesNotTheVolumes) {
  put(dispid::UpColor, {Variant(kUp)});
  put(dispid::DownColor, {Variant(kDown)});
  put(dispid::UseVolumeUpDownColors, {Variant::boolean(true)});
  bars();
  std::vector<canvas::Color> colors;
  for (const canvas::CanvasCall& call : dc.callsNamed("LineTo")) colors.push_back(call.pen.color);
  // Closes 10, 9, 11, 11.
  EXPECT_EQ(colors, (std::vector<canvas::Color>{kSeries, kDown, kUp, kSeries}));
}

TEST_F(VolumeTest, ABarColouredOnItsOwnAndABarAfterAGap) {
  control->m_barColorSeries = "es.VOLUME";
  control->m_barColors = {-1, 0x00AA00, -1, -1};
  call(dispid::EditValueByRecord, {Variant("ES.volume"), Variant(std::int32_t{3}), Variant(kNull)});
  update();
  bars();
  const std::vector<canvas::CanvasCall> lines = dc.callsNamed("LineTo");
  ASSERT_EQ(lines.size(), 2u);  // neither the missing bar nor the one after it
  EXPECT_EQ(lines[1].pen.color, 0x00AA00u);
  EXPECT_EQ(dc.GetPen(), canvas::Pen{});  // the canvas' own pen again
}

}  // namespace
}  // namespace plotvane::charttest
