// The painting of the chart control as a host sees it: the back buffer and the
// surface the window shows, the order of painting and the Paint event, the guard
// against painting within a paint, the design-mode logo, the value scale's width,
// and the members that draw outside the window's paint.
#include <gtest/gtest.h>

#include <QByteArrayView>
#include <QCryptographicHash>
#include <QDir>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>
#include <ostream>
#include <set>

#include "chartcontrol/paint/paint_util.h"
#include "tests/chartcontrol/control/chart_paint_fixture.h"
#include "tests/support/image_difference.h"

namespace plotvane::charttest {
namespace {

constexpr canvas::Color kBack = 0x202020;

bool sameImage(const QImage& a, const QImage& b) {
  return a.size() == b.size() &&
         a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32);
}

// One panel with a line series holding 0..9 in a control of 600 x 240.
class LineChartPaintTest : public ChartPaintTest {
public:
  void SetUp() override {
    ChartPaintTest::SetUp();
    resizeControl(600, 240);
    addPanel();
    addSeries("Line", typelib::stLineChart, 0);
    appendValues("Line", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    put(dispid::ChartBackColor, {Variant(std::int32_t{0x202020})});
    update();
  }
  int paints() const { return count(eventid::Paint); }
};

TEST_F(LineChartPaintTest, PaintsTheLineScaleAndAxisIntoTheBackBufferAndShowsIt) {
  paint();
  const canvas::Surface& image = back();
  ASSERT_EQ(image.width(), 600);
  ASSERT_EQ(image.height(), 240);
  EXPECT_TRUE(sameImage(front().image(), image.image()));

  const int scaleWidth = control->m_scaleWidth;
  const int scaleLeft = 600 - scaleWidth;
  // The date axis' line and the value scale's border, in ChartForeColor.
  for (int x = 0; x < 600; ++x) ASSERT_EQ(image.pixel(x, 220), kDefaultForeColor) << x;
  for (int y = 0; y < 220; ++y) ASSERT_EQ(image.pixel(scaleLeft, y), kDefaultForeColor) << y;

  // The line's points: value 0 at y 218 and 9 at y 2, record r at p (r - 1).
  const double p = (600.0 - scaleWidth - 70) / 10;
  for (int r = 1; r <= 10; ++r) {
    const int x = static_cast<int>(p * (r - 1));
    const int y = static_cast<int>(218 - (r - 1) * 216.0 / 9);
    EXPECT_EQ(image.pixel(x, y), kNewSeriesColor) << "record " << r;
  }

  // The plot area holds the background, the dotted grid rows and the line only;
  // rows without grid hold nothing but background and line.
  std::set<int> gridRows;
  for (int y = 0; y < 220; ++y) {
    for (int x = 0; x < scaleLeft; ++x) {
      const canvas::Color c = image.pixel(x, y);
      ASSERT_TRUE(c == kBack || c == kDefaultGridColor || c == kNewSeriesColor)
          << x << "," << y << " " << std::hex << c;
      if (c == kDefaultGridColor) gridRows.insert(y);
    }
  }
  EXPECT_GE(gridRows.size(), 3u);  // YGrid is on by default
  for (int y = 0; y < 220; ++y) {
    if (gridRows.count(y) != 0) continue;
    for (int x = 0; x < scaleLeft; ++x) {
      const canvas::Color c = image.pixel(x, y);
      ASSERT_TRUE(c == kBack || c == kNewSeriesColor) << x << "," << y;
    }
  }
  // Labels: text in the scale beside each grid row.
  for (const int row : gridRows) {
    int ink = 0;
    for (int y = row - 5; y <= row + 5; ++y) {
      for (int x = scaleLeft + 1; x < 600; ++x) ink += image.pixel(x, y) != kBack ? 1 : 0;
    }
    EXPECT_GT(ink, 0) << "label at row " << row;
  }
}

TEST_F(LineChartPaintTest, PaintFiresOnceForTheDirtyPanelAndNotOnARepaintWithoutUpdate) {
  EXPECT_EQ(paints(), 0);
  paint();
  ASSERT_EQ(paints(), 1);
  EXPECT_EQ(heard.back().args[0].longValue(), 0);
  const QImage first = back().image().copy();

  paint();
  EXPECT_EQ(paints(), 1);
  EXPECT_TRUE(sameImage(back().image(), first));

  // The window shows the surface when asked to paint without an update.
  control->RedrawChart();
  const QImage shown = control->window()->grab().toImage();
  EXPECT_EQ(paints(), 1);
  EXPECT_TRUE(sameImage(shown, first));

  update();
  paint();
  EXPECT_EQ(paints(), 2);
}

TEST_F(LineChartPaintTest, APaintAskedForInsideAPaintEventIsIgnored) {
  int nested = 0;
  handlers[eventid::Paint] = [this, &nested](std::span<const Variant>) {
    ++nested;
    paint();  // a paint message arriving while the control paints
    call(dispid::ForcePaint);
    update();
    call(dispid::ScrollRight, {Variant(std::int32_t{1})});
  };
  paint();
  EXPECT_EQ(nested, 1);
  EXPECT_EQ(paints(), 1);
  EXPECT_EQ(control->m_painting, 0);
}

TEST_F(ChartPaintTest, RemovingSeriesAndPanelsInsideAPaintEventIsSafe) {
  resizeControl(600, 240);
  for (const char* name : {"A", "B", "C"}) {
    const int p = addPanel();
    addSeries(name, typelib::stLineChart, p);
    appendValues(name, {1, 3, 2});
  }
  update();
  std::vector<std::int32_t> painted;
  handlers[eventid::Paint] = [&](std::span<const Variant> args) {
    painted.push_back(args[0].longValue());
    if (args[0].longValue() == 0) {
      call(dispid::RemoveSeries, {Variant("A")});
      call(dispid::RemoveSeries, {Variant("B")});
    }
  };
  paint();
  EXPECT_EQ(painted.front(), 0);
  EXPECT_EQ(control->m_painting, 0);
  EXPECT_EQ(control->FindVisibleSeries("A"), nullptr);
  EXPECT_EQ(control->FindVisibleSeries("B"), nullptr);
  // The next update and paint show what is left.
  update();
  paint();
  EXPECT_EQ(painted.back(), 0);
  EXPECT_NE(control->FindVisibleSeries("C"), nullptr);
}

TEST_F(LineChartPaintTest, SelectionMarksSurviveARepaintOfAnotherPanel) {
  addSeries("Other", typelib::stLineChart, addPanel());
  appendValues("Other", {5, 4, 3, 2, 1, 0, 1, 2, 3, 4});
  update();
  paint();
  series("Line").m_selected = 1;
  panel(0).SetDirty();
  paint();
  const QImage marked = back().image().copy();
  // Another panel changes; the line's panel is not painted again, so its marks
  // (drawn by inverting) must not be drawn over themselves.
  panel(1).SetDirty();
  paint();
  EXPECT_TRUE(sameImage(back().image(), marked));
}

class DesignSite final : public automation::ControlSite {
public:
  bool ambientUserMode() const override { return false; }
  const platform::TextLocale& ambientTextLocale() const override { return locale; }
  void setModifiedFlag(bool) override {}
  platform::TextLocale locale = platform::TextLocale::englishUnitedStates();
};

TEST_F(LineChartPaintTest, DesignModeShowsTheLogoOnWhiteAndPaintsNoChart) {
  DesignSite design;
  control->setClientSite(&design);
  paint();
  const canvas::Surface& shown = front();
  EXPECT_EQ(shown.pixel(0, 0), 0xFFFFFFu);
  EXPECT_EQ(shown.pixel(599, 239), 0xFFFFFFu);
  int logo = 0;
  for (int y = 95; y < 145; ++y) {
    for (int x = 225; x < 375; ++x) logo += shown.pixel(x, y) != 0xFFFFFFu ? 1 : 0;
  }
  EXPECT_GT(logo, 100);
  EXPECT_EQ(paints(), 0);
  control->setClientSite(&site);
}

TEST_F(LineChartPaintTest, ForcePaintPaintsAtOnceAndResetsTheMouseState) {
  control->m_interaction.mouseMode = MouseMode::kDragging;
  control->m_interaction.m_zoomArmed = 1;
  control->m_interaction.m_zoomStartX = 40;
  call(dispid::ForcePaint);
  EXPECT_EQ(paints(), 1);
  EXPECT_TRUE(sameImage(front().image(), back().image()));
  EXPECT_EQ(front().pixel(0, 220), kDefaultForeColor);
  EXPECT_EQ(control->m_interaction.mouseMode, MouseMode::kFree);
  EXPECT_EQ(control->m_interaction.m_zoomArmed, 0);
  EXPECT_EQ(control->m_interaction.m_zoomStartX, -1);
  EXPECT_EQ(control->m_bufferInvalid, 1);
}

TEST_F(LineChartPaintTest, XGridPutPaintsAtOnceWithGridColumnsAtTheDateLabels) {
  paint();
  put(dispid::XGrid, {Variant::boolean(true)});
  EXPECT_EQ(paints(), 2);
  ASSERT_GE(control->m_labelX.size(), 2u);
  EXPECT_EQ(control->m_labelX[0], 0);
  const int x = control->m_labelX[1];
  int dots = 0;
  for (int y = 0; y < 220; ++y) dots += front().pixel(x, y) == kDefaultGridColor ? 1 : 0;
  EXPECT_GT(dots, 20);
}

TEST_F(LineChartPaintTest, ShowLastTickMarksTheValueInTheScaleUntilTheNextPaint) {
  paint();
  const QImage before = back().image().copy();
  call(dispid::ShowLastTick, {Variant("line"), Variant(4.5)});
  const int y = static_cast<int>(panel(0).ValueToPixel(4.5));
  const int x = 600 - control->m_scaleWidth + 3;
  EXPECT_EQ(back().pixel(x, y), kNewSeriesColor);
  EXPECT_EQ(front().pixel(x, y), kNewSeriesColor);
  // The value's text is drawn in the inverse of the series' colour.
  int text = 0;
  for (int yy = y; yy < y + 12; ++yy) {
    for (int xx = x; xx < 600; ++xx) text += front().pixel(xx, yy) == 0xFFFF00u ? 1 : 0;
  }
  EXPECT_GT(text, 0);

  call(dispid::ShowLastTick, {Variant("nothing"), Variant(4.5)});
  update();
  paint();
  EXPECT_TRUE(sameImage(back().image(), before));
}

TEST_F(LineChartPaintTest, ReDrawYScaleDrawsTheScaleAgainAndShowsIt) {
  paint();
  const int scaleLeft = 600 - control->m_scaleWidth;
  const QImage painted = back().image().copy();
  canvas::ImageCanvas spoil(control->Buffers().front().image());
  // The scale inside its border line is copied to the window again.
  spoil.FillSolidRect(canvas::Rect{scaleLeft + 1, 0, 600, 220}, 0x00FF00);
  call(dispid::ReDrawYScale, {Variant(std::int32_t{0})});
  EXPECT_TRUE(sameImage(front().image(), painted));

  spoil.FillSolidRect(canvas::Rect{scaleLeft, 0, 600, 220}, 0x00FF00);
  for (const std::int32_t outside : {-1, 24}) {
    call(dispid::ReDrawYScale, {Variant(outside)});
    EXPECT_EQ(front().pixel(scaleLeft + 2, 100), 0x00FF00u) << outside;
  }
}

TEST_F(LineChartPaintTest, BlitFromBufferRestoresARectangleOfTheWindow) {
  paint();
  canvas::ImageCanvas spoil(control->Buffers().front().image());
  spoil.FillSolidRect(canvas::Rect{10, 10, 60, 60}, 0x00FF00);
  control->BlitFromBuffer(20, 20, 40, 40);
  EXPECT_EQ(front().pixel(20, 20), back().pixel(20, 20));
  EXPECT_EQ(front().pixel(39, 39), back().pixel(39, 39));
  EXPECT_EQ(front().pixel(40, 40), 0x00FF00u);
  EXPECT_EQ(front().pixel(15, 15), 0x00FF00u);
}

// ---------------------------------------------------------------------------
// The value scale's width

class ScaleWidthTest : public ChartPaintTest {
public:
  void SetUp() override {
    ChartPaintTest::SetUp();
    useFixedFont();  // average character width 5: 5 pixels per character
    addPanel();
    addSeries("Line", typelib::stLineChart, 0);
  }
  // The length of the text of the largest value (at least 0) over all records of
  // all series, found the long way.
  int longestText() {
    double largest = 0.0;
    for (const std::unique_ptr<ChartPanel>& p : control->m_panels) {
      for (int i = 0; i < p->SeriesCount(); ++i) {
        for (const SeriesRecord& r : p->SeriesAt(i)->Records())
          largest = std::max(largest, r.Value);
      }
    }
    return static_cast<int>(FormatFixed(largest, 2).size());
  }
};

TEST_F(ScaleWidthTest, WidensToTheLargestValueAndNeverNarrowsByItself) {
  appendValues("Line", {1.5, 12345.67, -99999999.0});
  control->FitValueScaleWidth();
  EXPECT_EQ(control->m_scaleWidth, 8 * 5 + 32);  // "12345.67"
  call(dispid::EditValueByRecord, {Variant("Line"), Variant(std::int32_t{2}), Variant(9.5)});
  control->FitValueScaleWidth();
  EXPECT_EQ(control->m_scaleWidth, 72);
  // Pixels per record follow the width.
  EXPECT_EQ(control->m_pixelsPerRecord, (400 - 70 - 72) / 3);
}

TEST_F(ScaleWidthTest, WithMoreThanFiveDecimalsTheWidthFollowsTheLargestValue) {
  control->m_working.scalePrecision = 6;
  appendValues("Line", {1.5, 12345.67});
  control->FitValueScaleWidth();
  EXPECT_EQ(control->m_scaleWidth, (8 + 5) * 5 + 30);
  call(dispid::EditValueByRecord, {Variant("Line"), Variant(std::int32_t{2}), Variant(9.5)});
  control->FitValueScaleWidth();
  EXPECT_EQ(control->m_scaleWidth, (4 + 5) * 5 + 30);
}

// The largest value is kept current through every change of records, so the width
// needs no scan of them: after each step it matches a scan.
TEST_F(ScaleWidthTest, TheLargestValueFollowsAppendsEditsTicksClearsRemovalsAndMoves) {
  control->m_working.scalePrecision = 6;
  put(dispid::IgnoreSeriesLengthErrors, {Variant::boolean(true)});
  addGroup("ES", typelib::stCandleChart, true);
  struct Step {
    const char* what;
    std::function<void()> act;
  };
  const std::vector<Step> steps{
      {"append",
       [&] {
         appendValues("Line", {5.0, 123456.0, 7.0});
       }},
      {"append a group", [&] { appendBars("ES", 3); }},
      {"edit the largest down",
       [&] {
         call(dispid::EditValueByRecord, {Variant("Line"), Variant(std::int32_t{2}), Variant(1.0)});
       }},
      {"edit by date up",
       [&] {
         call(dispid::EditValue, {Variant("Line"), Variant(2456000.5), Variant(99999.0)});
       }},
      {"ticks add to the volume",
       [&] {
         put(dispid::BarInterval, {Variant(std::int32_t{60})});
         for (int i = 0; i < 3; ++i) tick("ES.volume", 2455000.5 + 2.0 / 24 + 0.001, 4.0e6);
       }},
      {"clear", [&] { call(dispid::ClearValues, {Variant("ES.volume")}); }},
      {"remove", [&] { call(dispid::RemoveSeries, {Variant("Line")}); }},
      {"move to another panel",
       [&] {
         ChartSeries* high = &series("ES.high");
         panel(1).AppendSeries(high->m_panel->TakeSeries(high));
       }},
      {"clear the rest",
       [&] {
         for (const char* name : {"ES.open", "ES.high", "ES.low"}) {
           call(dispid::ClearValues, {Variant(name)});
         }
       }},
  };
  for (const Step& step : steps) {
    step.act();
    control->FitValueScaleWidth();
    EXPECT_EQ(control->m_scaleWidth, (longestText() + 5) * 5 + 30) << step.what;
  }
}

// ---------------------------------------------------------------------------
// A paint that widens the value scale

// What the two-digit chart shows besides its candles and volume when a volume
// spike widens its value scale from 57 to 72 pixels: the vertical grid, or a
// drawing without it (so that only the drawing can stand apart).
struct WideningCase {
  const char* name;
  std::int32_t priceStyle;
  bool grid;
  bool trendLine;
  bool text;
};

void PrintTo(const WideningCase& c, std::ostream* out) { *out << c.name; }

class ScaleWideningPaintTest : public ChartPaintTest,
                               public ::testing::WithParamInterface<WideningCase> {
protected:
  void SetUp() override {
    ChartPaintTest::SetUp();
    buildTwoDigitChart();
    const WideningCase& c = GetParam();
    put(dispid::PriceStyle, {Variant(c.priceStyle)});
    put(dispid::XGrid, {Variant::boolean(c.grid)});
    if (c.trendLine) {
      call(dispid::DrawTrendLine,
           {Variant(std::int32_t{0}), Variant(21.0), Variant(std::int32_t{5}), Variant(27.0),
            Variant(std::int32_t{30}), Variant("trend")});
    }
    if (c.text) {
      call(dispid::AddStaticText,
           {Variant(std::int32_t{0}), Variant("Spike ahead"), Variant("note"),
            Variant(std::int32_t{0xFFFFFF}), Variant::boolean(true), Variant(std::int32_t{300}),
            Variant(std::int32_t{60})});
    }
    update();
    paint();
    ASSERT_EQ(control->m_scaleWidth, 57);
  }
};

// The paint after the spike fits the scale before it places anything: its date
// labels stand at the records of the 72-pixel scale, the vertical grid at its
// labels, and the whole frame is the one that a paint of the same chart gives
// once its scale has that width. A paint with nothing changed gives it again.
TEST_P(ScaleWideningPaintTest, OnePaintPlacesEverythingByTheWidenedScale) {
  appendVolumeSpike();
  paint();
  ASSERT_EQ(control->m_scaleWidth, 72);
  const QImage first = back().image().copy();

  const GridAndTicks found = gridAndTicksOf(first, kDefaultForeColor);
  EXPECT_GE(found.ticks.size(), 5u);
  EXPECT_EQ(found.grid, GetParam().grid ? found.ticks : std::set<int>{});
  if (GetParam().priceStyle == typelib::psStandard) {
    // Record r of the 41 stands at trunc((600 - 72 - 70) / 41 x (r - 1)).
    std::set<int> recordColumns;
    for (int r = 1; r <= 41; ++r)
      recordColumns.insert(static_cast<int>((600.0 - 72 - 70) / 41 * (r - 1)));
    for (const int x : found.ticks) EXPECT_TRUE(recordColumns.contains(x)) << x;
  }

  control->RedrawChart();
  paint();
  EXPECT_EQ(kesto::testing::FirstPixelDifference(back().image(), "repainted", first, "first"), "");
  update();
  paint();
  EXPECT_EQ(kesto::testing::FirstPixelDifference(back().image(), "updated", first, "first"), "");
}

INSTANTIATE_TEST_SUITE_P(
    Charts, ScaleWideningPaintTest,
    ::testing::Values(WideningCase{"GridOverCandles", typelib::psStandard, true, false, false},
                      WideningCase{"GridOverThreeLineBreak", typelib::psThreeLineBreak, true, false,
                                   false},
                      WideningCase{"TrendLine", typelib::psStandard, false, true, false},
                      WideningCase{"Text", typelib::psStandard, false, false, true}),
    [](const ::testing::TestParamInfo<WideningCase>& info) {
      return std::string(info.param.name);
    });

// ---------------------------------------------------------------------------
// Members of appearance that painting reads

TEST_F(ChartPaintTest, AppearanceStoresKeepTheirValuesAndRules) {
  put(dispid::BarWidth, {Variant(std::int32_t{7})});
  for (const std::int32_t refused : {0, 50, -3}) {
    put(dispid::BarWidth, {Variant(refused)});
    EXPECT_EQ(intProperty(dispid::BarWidth), 7) << refused;
  }
  put(dispid::DarvasBoxes, {Variant(std::int32_t{2})});
  EXPECT_TRUE(get(dispid::DarvasBoxes).boolValue());
  put(dispid::DarvasStopPercent, {Variant(0.05)});
  EXPECT_DOUBLE_EQ(get(dispid::DarvasStopPercent).doubleValue(), 0.05);
  for (const automation::DispId id :
       {dispid::ChartBackColor, dispid::ChartForeColor, dispid::UpColor, dispid::DownColor}) {
    put(id, {Variant(std::int32_t{0x123456})});
    EXPECT_EQ(intProperty(id), 0x123456) << id;
  }
  struct Flag {
    automation::DispId id;
    bool WorkingCopies::*working;
  };
  for (const Flag flag :
       {Flag{dispid::XGrid, &WorkingCopies::xGrid}, Flag{dispid::YGrid, &WorkingCopies::yGrid},
        Flag{dispid::RealTimeXLabels, &WorkingCopies::realTimeXLabels},
        Flag{dispid::ShowRecordsForXLabels, &WorkingCopies::showRecordsForXLabels},
        Flag{dispid::UseVolumeUpDownColors, &WorkingCopies::useVolumeUpDownColors},
        Flag{dispid::DisplayTitles, &WorkingCopies::displayTitles}}) {
    for (const bool on : {true, false}) {
      put(flag.id, {Variant::boolean(on)});
      EXPECT_EQ(get(flag.id).boolValue(), on) << flag.id;
      EXPECT_EQ(control->m_working.*flag.working, on) << flag.id;
    }
  }
}

// ---------------------------------------------------------------------------
// A sample market, as the program shows one

TEST_F(ChartPaintTest, SampleMarketShowsCandlesVolumeAndScales) {
  resizeControl(1000, 600);
  addGroup("ES", typelib::stCandleChart, true);
  appendSampleMarket("ES", 200);
  constexpr canvas::Color kUp = 0x00C000;
  constexpr canvas::Color kDown = 0x3030FF;
  constexpr canvas::Color kVolume = 0xFFC000;
  put(dispid::UpColor, {Variant(static_cast<std::int32_t>(kUp))});
  put(dispid::DownColor, {Variant(static_cast<std::int32_t>(kDown))});
  put(dispid::DisplayTitles, {Variant::boolean(true)});
  put(dispid::XGrid, {Variant::boolean(true)});
  series("ES.close").m_color = 0xC0C0C0;
  series("ES.volume").m_color = static_cast<std::int32_t>(kVolume);
  series("ES.volume").m_weight = 3;
  update();
  paint();

  const QString file = QDir(TARVENTO_TEST_OUTPUT_DIR).filePath("sample-market.png");
  ASSERT_TRUE(back().image().save(file, "PNG"));
  std::cout << "sample market chart: " << file.toStdString() << "\n";

  const int scaleLeft = 1000 - control->m_scaleWidth;
  const int priceBottom = static_cast<int>(panel(0).m_bottom);
  const int volumeBottom = static_cast<int>(panel(1).m_bottom);
  int candles = 0;
  int volume = 0;
  for (int y = 0; y < 600; ++y) {
    for (int x = 0; x < 1000; ++x) {
      const canvas::Color c = back().pixel(x, y);
      if (c == kUp || c == kDown) {
        ++candles;
        ASSERT_LT(y, priceBottom) << x;
        ASSERT_LT(x, scaleLeft) << y;
      }
      if (c == kVolume) {
        ++volume;
        ASSERT_GE(y, priceBottom) << x;
        ASSERT_LT(y, volumeBottom) << x;
      }
    }
  }
  EXPECT_GT(candles, 2000);
  EXPECT_GT(volume, 500);
  // Value labels in both scales, date labels on the axis.
  auto inkIn = [&](int left, int top, int right, int bottom) {
    int ink = 0;
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) ink += back().pixel(x, y) == kDefaultForeColor ? 1 : 0;
    }
    return ink;
  };
  EXPECT_GT(inkIn(scaleLeft + 2, 5, 1000, priceBottom - 5), 100);
  EXPECT_GT(inkIn(scaleLeft + 2, priceBottom + 5, 1000, volumeBottom - 5), 50);
  EXPECT_GT(inkIn(0, 582, scaleLeft, 600), 100);
}

// ---------------------------------------------------------------------------
// The frame of a chart with candles, volume and five averages

// 300 daily bars (a slow wave with a little saw on it) with volume, SMA 20, EMA
// 50, WMA 30, the time-series MA 14 and the linear-regression forecast 30 over the
// close, titles and the vertical grid, in a window of 1000 x 600.
class IndicatorFrameTest : public ChartPaintTest {
public:
  void SetUp() override {
    ChartPaintTest::SetUp();
    resizeControl(1000, 600);
    addGroup("ES", typelib::stCandleChart, true);
    put(dispid::UpColor, {Variant(std::int32_t{0x00C000})});
    put(dispid::DownColor, {Variant(std::int32_t{0x0000FF})});
    put(dispid::DisplayTitles, {Variant::boolean(true)});
    put(dispid::XGrid, {Variant::boolean(true)});
    double close = 1500.0;
    for (int i = 0; i < 300; ++i) {
      const double open = close;
      close = 1500.0 + 40.0 * std::sin(i * 0.05) + (i % 11) * 0.75;
      const double day = 2455000.5 + i;
      append("ES.open", day, open);
      append("ES.high", day, std::max(open, close) + 2.0);
      append("ES.low", day, std::min(open, close) - 2.0);
      append("ES.close", day, close);
      append("ES.volume", day, 1000.0 + (i * 37) % 500);
    }
    struct Average {
      std::int32_t code;
      const char* key;
      std::int16_t periods;
    };
    for (const Average& average : {Average{typelib::indSimpleMovingAverage, "SMA20", 20},
                                   Average{typelib::indExponentialMovingAverage, "EMA50", 50},
                                   Average{typelib::indWeightedMovingAverage, "WMA30", 30},
                                   Average{typelib::indTimeSeriesMovingAverage, "TSMA14", 14},
                                   Average{typelib::indLinearRegressionForecast, "LRF30", 30}}) {
      call(dispid::AddIndicatorSeries, {Variant(average.code), Variant(average.key),
                                        Variant(std::int32_t{0}), Variant::boolean(false)});
      put(dispid::IndPropStr, {Variant(average.key), Variant(std::int16_t{1}), Variant("ES.close")});
      put(dispid::IndPropInt,
          {Variant(average.key), Variant(std::int16_t{2}), Variant(average.periods)});
    }
    update();
  }

  // SHA-256 of the picture's rows, in hex.
  static std::string digest(const QImage& image) {
    const QImage pixels = image.convertToFormat(QImage::Format_RGB32);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (int y = 0; y < pixels.height(); ++y) {
      hash.addData(QByteArrayView(reinterpret_cast<const char*>(pixels.constScanLine(y)),
                                  static_cast<qsizetype>(pixels.width()) * 4));
    }
    return hash.result().toHex().toStdString();
  }
  // The frame as the chart has always painted it once its value scale had its
  // width, taken before its painting was made faster: the same pixels, byte for
  // byte. The first paint, which widens the value scale, gives it too: the date
  // axis places the vertical grid at the labels of the widened scale.
  static constexpr const char* kFrame =
      "e720b8b0a7833ed48cb1b72607f54bede2645021fe73df458dd6af6476331abe";
};

TEST_F(IndicatorFrameTest, EveryPaintGivesTheSameFrameAndTheWindowShowsIt) {
  paint();
  EXPECT_EQ(digest(back().image()), kFrame);
  EXPECT_EQ(digest(front().image()), kFrame);
  EXPECT_EQ(digest(control->window()->grab().toImage()), kFrame);

  // Painted again after each update, and shown again with no panel to paint.
  for (int frame = 0; frame < 3; ++frame) {
    update();
    paint();
    EXPECT_EQ(digest(back().image()), kFrame) << frame;
    EXPECT_EQ(digest(front().image()), kFrame) << frame;
  }
  control->RedrawChart();
  paint();
  EXPECT_EQ(digest(front().image()), kFrame);
  EXPECT_EQ(digest(control->window()->grab().toImage()), kFrame);
}

// The replay's road: ticks folded into the newest bar and into new ones, each
// followed by the update, the price scale fitted to the visible low and high and
// a paint. The last frame is the frame of the same bars loaded anew into the
// chart and updated once, averages calculated in full.
TEST_F(IndicatorFrameTest, FramesAfterTicksEqualTheFrameOfTheSameBarsLoadedAnew) {
  put(dispid::BarInterval, {Variant(std::int32_t{1440})});
  const auto fitPriceScale = [&] {
    const double low = call(dispid::GetVisibleMinValue, {Variant("ES.low")}).doubleValue();
    const double high = call(dispid::GetVisibleMaxValue, {Variant("ES.high")}).doubleValue();
    const double range = high - low;
    call(dispid::SetYScale,
         {Variant(std::int32_t{0}), Variant(high + 0.4 * range), Variant(low - 0.2 * range)});
  };
  update();
  paint();
  double day = 2455000.5 + 299;
  for (int t = 0; t < 60; ++t) {
    // Every tenth tick opens the next day's bar; the prices wander past the
    // visible high and low and back.
    if (t % 10 == 9) day += 1.0;
    const double price = 1500.0 + 60.0 * std::sin(t * 0.3) + (t % 4) * 0.25;
    tick("ES.close", day + 0.5, price);
    tick("ES.volume", day + 0.5, 5.0 + t % 3);
    update();
    fitPriceScale();
    paint();
  }
  const std::string ticked = digest(back().image());
  ASSERT_EQ(series("ES.close").RecordCount(), 306);

  const char* const kFields[] = {"ES.open", "ES.high", "ES.low", "ES.close", "ES.volume"};
  std::vector<std::vector<SeriesRecord>> records;
  for (const char* field : kFields) records.push_back(series(field).Records());
  for (const char* field : kFields) call(dispid::ClearValues, {Variant(field)});
  for (std::size_t f = 0; f < std::size(kFields); ++f) {
    for (const SeriesRecord& record : records[f]) append(kFields[f], record.JDate, record.Value);
  }
  update();
  fitPriceScale();
  paint();
  EXPECT_EQ(digest(back().image()), ticked);
}

// The window's surface takes a frame's pixels as they are, with no copy of them;
// the next frame is painted in other memory, so the window keeps its picture
// until the new one is ready.
TEST_F(IndicatorFrameTest, TheWindowShowsTheBackBufferWithoutACopy) {
  paint();
  EXPECT_EQ(front().image().constBits(), back().image().constBits());
  QImage shown = front().image();
  update();
  control->Buffers().recreateBackBuffer(1000, 600);
  EXPECT_NE(shown.constBits(), back().image().constBits());
  EXPECT_EQ(digest(front().image()), kFrame);
  paint();
  EXPECT_EQ(front().image().constBits(), back().image().constBits());
  EXPECT_EQ(digest(front().image()), kFrame);
  EXPECT_EQ(digest(shown), kFrame);

  // Two pictures take turns: the frame after goes into the first frame's memory,
  // once nothing holds that frame any more.
  const uchar* first = shown.constBits();
  const uchar* second = back().image().constBits();
  shown = QImage();
  for (const uchar* memory : {first, second, first}) {
    update();
    paint();
    EXPECT_EQ(back().image().constBits(), memory);
    EXPECT_EQ(front().image().constBits(), memory);
    EXPECT_EQ(digest(front().image()), kFrame);
  }
}

// The crosshair goes on the window's surface only; a last-tick marker goes into
// the back buffer and is shown; the next frame shows the chart alone again.
TEST_F(IndicatorFrameTest, DrawingOnTheWindowLeavesTheBackBufferAlone) {
  paint();
  update();
  paint();
  control->DrawCrossHair(400, 100);
  EXPECT_EQ(digest(back().image()), kFrame);
  EXPECT_NE(digest(front().image()), kFrame);
  int crossed = 0;
  for (int x = 0; x < 800; ++x) crossed += front().pixel(x, 100) != back().pixel(x, 100) ? 1 : 0;
  EXPECT_GT(crossed, 700);
  EXPECT_NE(front().pixel(400, 300), back().pixel(400, 300));

  const QImage withCross = front().image().copy();
  call(dispid::ShowLastTick, {Variant("ES.close"), Variant(1500.0)});
  const int y = static_cast<int>(panel(0).ValueToPixel(1500.0));
  const int x = 1000 - control->m_scaleWidth + 3;
  EXPECT_EQ(back().pixel(x, y), front().pixel(x, y));
  EXPECT_NE(canvas::fromQRgb(withCross.pixel(x, y)), back().pixel(x, y));
  EXPECT_NE(front().pixel(300, 100), back().pixel(300, 100));

  update();
  paint();
  EXPECT_EQ(digest(back().image()), kFrame);
  EXPECT_EQ(digest(front().image()), kFrame);
  EXPECT_EQ(digest(control->window()->grab().toImage()), kFrame);
}

}  // namespace
}  // namespace plotvane::charttest
