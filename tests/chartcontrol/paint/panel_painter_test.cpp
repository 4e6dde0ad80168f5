// The painting of a chart panel: background, value scale (labels, grid lines,
// horizontal lines), separator and titles, checked call by call on a recording
// canvas with fixed character widths.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>

#include "chartcontrol/paint/panel_painter.h"
#include "tests/chartcontrol/control/chart_paint_fixture.h"

namespace plotvane::charttest {
namespace {

class PanelPaintTest : public ChartPaintTest {
public:
  void SetUp() override {
    ChartPaintTest::SetUp();
    useFixedFont();
  }
  // A line from 0 to 100 alone in panel 0 (0 to 280): value v at y = 280 - 2.8 v.
  void lineFrom0To100() {
    addPanel();
    addSeries("Line", typelib::stLineChart, 0);
    appendValues("Line", {0, 50, 100});
    update();
  }
  std::vector<std::string> texts(unsigned format) const {
    std::vector<std::string> found;
    for (const canvas::CanvasCall& call : dc.callsNamed("DrawText")) {
      if (call.format == format) found.push_back(call.text);
    }
    return found;
  }
  std::vector<canvas::CanvasCall> linesIn(canvas::Color color) const {
    std::vector<canvas::CanvasCall> found;
    for (const canvas::CanvasCall& call : dc.callsNamed("LineTo")) {
      if (call.pen.color == color) found.push_back(call);
    }
    return found;
  }
  canvas::RecordingCanvas dc{400, 300};
};

TEST_F(PanelPaintTest, ValueScaleLabelsEveryCandidateInsideThePanel) {
  lineFrom0To100();
  const PixelRect scale = control->PaintValueScale(panel(0), dc);
  const int left = 400 - control->m_scaleWidth;
  EXPECT_EQ(scale, (PixelRect{left + 1, 0, 400 + control->m_scaleWidth, 280}));
  EXPECT_EQ(panel(0).m_scaleRect, (PixelRect{left, 0, 400 + control->m_scaleWidth, 280}));
  EXPECT_EQ(segmentsOf(dc).front(), (std::vector<int>{left, 0, left, 280}));

  // Ten candidates 0, 12, ... 108; 0 and 108 fall outside the panel.
  const unsigned centred = canvas::DT_CENTER | canvas::DT_SINGLELINE;
  EXPECT_EQ(texts(centred), (std::vector<std::string>{"12.00", "24.00", "36.00", "48.00", "60.00",
                                                      "72.00", "84.00", "96.00"}));
  const canvas::CanvasCall first = dc.callsNamed("DrawText").front();
  EXPECT_EQ(first.args, (std::vector<int>{left + 2, 240, left + 2 + control->m_scaleWidth, 253}));
  EXPECT_EQ(first.textColor, kDefaultForeColor);
  EXPECT_EQ(first.bkMode, canvas::TRANSPARENT);

  // A dotted grid line for each label, from the left edge to the scale.
  const std::vector<canvas::CanvasCall> grid = linesIn(kDefaultGridColor);
  ASSERT_EQ(grid.size(), 8u);
  EXPECT_EQ(grid[0].pen.style, canvas::PS_DOT);
  EXPECT_EQ(grid[0].args, (std::vector<int>{left - 1, 246}));  // y(12) = 246.4
}

TEST_F(PanelPaintTest, ValueScaleOnTheLeftWithTheVolumePostfix) {
  lineFrom0To100();
  put(dispid::ScaleAlignment, {Variant(std::int32_t{1})});
  control->m_working.scalePrecision = 0;
  control->m_props.volumePostfixLetter = "K";
  const PixelRect scale = PanelPainter(panel(0)).DrawValueScale(dc);
  const int width = control->m_scaleWidth;
  EXPECT_EQ(scale, (PixelRect{1, 0, width - 1, 280}));
  EXPECT_EQ(segmentsOf(dc).front(), (std::vector<int>{width, 0, width, 280}));
  const std::vector<std::string> labels = texts(canvas::DT_CENTER | canvas::DT_SINGLELINE);
  ASSERT_FALSE(labels.empty());
  EXPECT_EQ(labels.front(), "12 K");
  EXPECT_EQ(dc.callsNamed("DrawText").front().args[0], 1);
  const std::vector<canvas::CanvasCall> grid = linesIn(kDefaultGridColor);
  ASSERT_FALSE(grid.empty());
  EXPECT_EQ(grid[0].args[0], 400);  // from the scale's edge + 2 to the right
}

TEST_F(PanelPaintTest, HorizontalLinesAndVerticalGrid) {
  lineFrom0To100();
  panel(0).AddHorizontalLine(50);
  panel(0).AddHorizontalLine(-1.0);  // a free slot: never drawn
  control->m_working.xGrid = true;
  control->m_labelX = {0, 77};
  PanelPainter(panel(0)).DrawValueScale(dc);
  const int right = 400 - control->m_scaleWidth;
  const std::vector<std::vector<int>> segments = segmentsOf(dc);
  EXPECT_EQ(segments.back(), (std::vector<int>{0, 140, right, 140}));
  EXPECT_EQ(std::count(segments.begin(), segments.end(), std::vector<int>{77, 0, 77, 280}), 1);
  EXPECT_EQ(std::count(segments.begin(), segments.end(), std::vector<int>{0, 0, 0, 280}), 1);
}

// However small a panel, its value labels never touch: a label that would touch
// its neighbour is left out (a small chart's volume panel: "1200000" over "1120000").
TEST_F(PanelPaintTest, ValueLabelsNeverTouchInAnyPanelHeight) {
  addPanel();
  addSeries("Line", typelib::stLineChart, 0);
  appendValues("Line", {0, 25, 50, 75, 100});
  addSeries("ES.volume", typelib::stVolumeChart, addPanel());
  appendValues("ES.volume", {1080000, 1120000, 1160000, 1200000, 1230000});
  update();
  for (int height = 20; height < 160; ++height) {
    put(dispid::PanelY1, {Variant(std::int32_t{1}), Variant(std::int32_t{280 - height})});
    update();
    dc.clear();
    PanelPainter(panel(1)).DrawValueScale(dc);
    std::vector<canvas::CanvasCall> labels;
    for (const canvas::CanvasCall& call : dc.callsNamed("DrawText")) labels.push_back(call);
    std::sort(labels.begin(), labels.end(),
              [](const auto& a, const auto& b) { return a.args[1] < b.args[1]; });
    for (std::size_t i = 1; i < labels.size(); ++i) {
      EXPECT_LT(labels[i - 1].args[3], labels[i].args[1])
          << height << " px: " << labels[i - 1].text << " touches " << labels[i].text;
    }
    if (height >= 40) {
      EXPECT_FALSE(labels.empty()) << height << " px";
    }
  }
}

// An arrangement sets the panels' tops one at a time from the top down: for a
// moment a panel's top lies below its bottom (here panel 1, from 240 down to
// 210). Such a panel draws nothing and offers no separator to drag.
TEST_F(PanelPaintTest, APanelWhoseTopPassedItsBottomDrawsNothingAndHasNoSeparator) {
  for (const char* name : {"A", "B", "C"}) {
    addSeries(name, typelib::stLineChart, addPanel());
    appendValues(name, {1, 2, 3});
  }
  update();
  ASSERT_EQ(panel(1).m_bottom, 210.0);
  put(dispid::PanelY1, {Variant(std::int32_t{1}), Variant(std::int32_t{240})});
  ASSERT_EQ(panel(0).m_bottom, 240.0);
  ASSERT_EQ(panel(1).m_top, 240.0);
  ASSERT_EQ(panel(1).m_bottom, 210.0);
  ASSERT_EQ(panel(2).m_top, 210.0);
  ASSERT_EQ(panel(2).m_bottom, 280.0);
  paint();
  EXPECT_EQ(panel(1).m_rect, PixelRect{});

  panel(1).SetDirty();
  control->PaintPanel(panel(1), dc);
  PanelPainter(panel(1)).PaintOverlays(dc);
  EXPECT_EQ(PanelPainter(panel(1)).DrawValueScale(dc), PixelRect{});
  EXPECT_TRUE(dc.calls().empty());

  // The separator under panel 0 is there; none at the inverted panel's bottom.
  control->OnMouseMove(60, 240);
  EXPECT_EQ(control->m_interaction.cursorId, 208);
  control->OnMouseMove(60, 210);
  EXPECT_EQ(control->m_interaction.cursorId, 0);
}

// A panel whose top a caller has set far above the window (PanelY1 of -1000000 or
// of the least 32-bit number) draws only the value labels the window shows, and
// its grid lines with them: the window's 280 rows hold at most 22 labels of 13.
TEST_F(PanelPaintTest, APanelStretchedFarAboveTheWindowDrawsOnlyTheLabelsSeen) {
  lineFrom0To100();
  put(dispid::YGrid, {Variant::boolean(true)});
  for (const std::int32_t top : {-1000000, std::numeric_limits<std::int32_t>::min()}) {
    SCOPED_TRACE(top);
    put(dispid::PanelY1, {Variant(std::int32_t{0}), Variant(top)});
    ASSERT_EQ(panel(0).m_top, top);
    dc.clear();
    PanelPainter(panel(0)).DrawValueScale(dc);
    const std::vector<canvas::CanvasCall> labels = dc.callsNamed("DrawText");
    EXPECT_FALSE(labels.empty());
    EXPECT_LE(labels.size(), 22u);
    for (const canvas::CanvasCall& label : labels) {
      EXPECT_GT(label.args[3], -40);  // within three label heights of the window
      EXPECT_LE(label.args[1], 280);  // its top inside the panel
    }
    EXPECT_EQ(linesIn(kDefaultGridColor).size(), labels.size());
    paint();
  }
}

TEST_F(PanelPaintTest, AFlatRangeShowsNoScale) {
  addPanel();
  addSeries("Line", typelib::stLineChart, 0);
  appendValues("Line", {5, 5});
  update();
  EXPECT_EQ(PanelPainter(panel(0)).DrawValueScale(dc), PixelRect{});
  EXPECT_TRUE(dc.calls().empty());
  // Its title still stands on the panel's background, not on a box of its own.
  put(dispid::DisplayTitles, {Variant::boolean(true)});
  control->PaintPanel(panel(0), dc);
  const std::vector<canvas::CanvasCall> titles = dc.callsNamed("DrawText");
  ASSERT_EQ(titles.size(), 1u);
  EXPECT_EQ(titles[0].text, "LINE = 5.00");
  EXPECT_EQ(titles[0].bkMode, canvas::TRANSPARENT);
}

TEST_F(PanelPaintTest, PaintFillsTheBackgroundDrawsTheSeparatorAndClearsTheMark) {
  lineFrom0To100();
  put(dispid::ChartBackColor, {Variant(std::int32_t{0x101010})});
  control->m_working.horizontalSeparators = true;
  control->m_working.horizontalSeparatorColor = 0x00FFFF;
  control->PaintPanel(panel(0), dc);
  EXPECT_EQ(panel(0).m_dirty, 0);
  EXPECT_EQ(panel(0).m_rect, (PixelRect{0, 0, 400, 280}));
  const canvas::CanvasCall fill = dc.callsNamed("FillRect").front();
  EXPECT_EQ(fill.args, (std::vector<int>{0, 0, 400, 280}));
  EXPECT_EQ(fill.colors[0], 0x101010u);
  // The separator: one pixel above the panel's bottom, beside the scale.
  const std::vector<canvas::CanvasCall> separator = linesIn(0x00FFFF);
  ASSERT_EQ(separator.size(), 1u);
  EXPECT_EQ(separator[0].args, (std::vector<int>{400 - control->m_scaleWidth, 279}));
  const std::vector<std::vector<int>> segments = segmentsOf(dc);
  EXPECT_EQ(std::count(segments.begin(), segments.end(),
                       std::vector<int>{0, 279, 400 - control->m_scaleWidth, 279}),
            1);

  // Not marked: nothing is painted.
  dc.clear();
  control->PaintPanel(panel(0), dc);
  EXPECT_TRUE(dc.calls().empty());
}

TEST_F(PanelPaintTest, BackgroundGradientsRunOppositeWaysInNeighbouringPanels) {
  lineFrom0To100();
  addSeries("Other", typelib::stLineChart, addPanel());
  appendValues("Other", {1, 2, 3});
  update();
  control->m_working.backGradientTop = 0x400000;
  control->m_working.backGradientBottom = 0x000040;
  control->PaintPanel(panel(0), dc);
  control->PaintPanel(panel(1), dc);
  const std::vector<canvas::CanvasCall> gradients = dc.callsNamed("GradientFillVertical");
  ASSERT_EQ(gradients.size(), 4u);  // each panel's background and its scale
  EXPECT_EQ(gradients[0].colors, (std::vector<canvas::Color>{0x400000, 0x000040}));
  EXPECT_EQ(gradients[2].colors, (std::vector<canvas::Color>{0x000040, 0x400000}));
}

// ---------------------------------------------------------------------------
// Titles

class TitleTest : public PanelPaintTest {
public:
  void SetUp() override {
    PanelPaintTest::SetUp();
    put(dispid::DisplayTitles, {Variant::boolean(true)});
  }
  std::vector<std::string> titles(int panelIndex) {
    dc.clear();
    panel(panelIndex).SetDirty();
    control->PaintPanel(panel(panelIndex), dc);
    return texts(canvas::DT_SINGLELINE);
  }
};

TEST_F(TitleTest, AGroupIsTitledOnceByItsSymbolAndItsVolumeByItsName) {
  addGroup("ABC", typelib::stCandleChart, true);
  appendBars("ABC", 3);  // closes 100, 101, 102; volumes 1000, 1001, 1002
  update();
  EXPECT_EQ(titles(0), std::vector<std::string>{"ABC = 102.00"});
  EXPECT_EQ(titles(1), std::vector<std::string>{"ABC.VOLUME = 1002"});
  const canvas::CanvasCall title = dc.callsNamed("DrawText").back();
  EXPECT_EQ(title.textColor, 0x0000FFu);
}

TEST_F(TitleTest, TitlesStandSideBySideWithTheirValues) {
  addPanel();
  addSeries("Line", typelib::stLineChart, 0);
  addSeries(".hidden", typelib::stLineChart, 0);
  addSeries("Other", typelib::stLineChart, 0);
  appendValues("Line", {1, 2, 3, kNull, kNull});
  appendValues(".hidden", {1, 2, 3, 4, 5});
  appendValues("Other", {1, 2, 3, 4, 1e60});
  TestIndicator& macd = addIndicator(*control, 0, "Macd1");
  macd.m_title = "MACD";
  for (int i = 0; i < 5; ++i) macd.AppendRecord(2456000.5 + i, 0.25 * i);
  update();
  // A missing last value shows the last value before it (down to the third
  // record); a value text longer than 40 characters shows "0".
  EXPECT_EQ(titles(0), (std::vector<std::string>{"LINE = 3.00", "OTHER = 0", "MACD = 1.00"}));
  const std::vector<canvas::CanvasCall> calls = dc.callsNamed("DrawText");
  const auto& shown = calls.end() - 3;
  // Each title starts 1.5 average characters per character plus 10 after the last.
  EXPECT_EQ((shown + 1)->args[0], 1 + 11 * 7 + 10);
  EXPECT_EQ((shown + 2)->args[0], 1 + 11 * 7 + 10 + 9 * 7 + 10);
}

TEST_F(TitleTest, AnEmptiedChartShowsTitlesWithoutAValue) {
  addPanel();
  addSeries("Line", typelib::stLineChart, 0);
  appendValues("Line", {1, 2, 3});
  update();
  EXPECT_EQ(titles(0), std::vector<std::string>{"LINE = 3.00"});
  call(dispid::ClearValues, {Variant("Line")});
  ASSERT_EQ(control->m_lastVisible, 0);
  EXPECT_EQ(titles(0), std::vector<std::string>{"LINE = "});
}

TEST_F(TitleTest, ATitleBorderTakesTheTitleRowsHeight) {
  addPanel();
  addSeries("Line", typelib::stLineChart, 0);
  appendValues("Line", {1, 2, 3});
  update();
  control->m_working.titleBorderStyle = 15;
  titles(0);
  EXPECT_EQ(panel(0).m_titleInset, 12 - 4);
  EXPECT_EQ(control->m_working.titleBorderStyle, 12 - 1);
  const std::vector<std::vector<int>> segments = segmentsOf(dc);
  const int right = 400 - control->m_scaleWidth;
  EXPECT_EQ(std::count(segments.begin(), segments.end(), std::vector<int>{1, 11, right, 11}), 1);
  EXPECT_EQ(std::count(segments.begin(), segments.end(), std::vector<int>{1, 0, right, 0}), 1);
}

// A title in a colour that hardly stands out from its panel (the blue volume on the
// program's dark blue chart) is drawn in the value labels' colour; one that stands
// out keeps its own.
TEST_F(TitleTest, ATitleWithTooLittleContrastTakesTheLabelColour) {
  addGroup("ES", typelib::stCandleChart, true);
  appendBars("ES", 3);
  update();
  const canvas::Color labelColour = canvas::rgb(128, 128, 255);
  put(dispid::ChartForeColor, {Variant(static_cast<std::int32_t>(labelColour))});
  struct Case {
    const char* what;
    canvas::Color gradientTop, gradientBottom, solid, series, drawn;
  };
  const canvas::Color darkBlue = canvas::rgb(0, 0, 160);
  const canvas::Color darkerBlue = canvas::rgb(0, 0, 64);
  const Case cases[] = {
      {"blue on the dark blue gradient", darkBlue, darkerBlue, 0, canvas::rgb(0, 0, 255),
       labelColour},
      {"green on the dark blue gradient", darkBlue, darkerBlue, 0, canvas::rgb(0, 255, 0),
       canvas::rgb(0, 255, 0)},
      {"red on the dark blue gradient", darkBlue, darkerBlue, 0, canvas::rgb(255, 0, 0),
       canvas::rgb(255, 0, 0)},
      {"yellow on solid white", 0, 0, canvas::rgb(255, 255, 255), canvas::rgb(255, 255, 0),
       labelColour},
      {"navy on solid white", 0, 0, canvas::rgb(255, 255, 255), canvas::rgb(0, 0, 128),
       canvas::rgb(0, 0, 128)},
  };
  for (const Case& c : cases) {
    control->m_working.backGradientTop = static_cast<std::int32_t>(c.gradientTop);
    control->m_working.backGradientBottom = static_cast<std::int32_t>(c.gradientBottom);
    put(dispid::ChartBackColor, {Variant(static_cast<std::int32_t>(c.solid))});
    put(dispid::SeriesColor, {Variant("ES.volume"), Variant(static_cast<std::int32_t>(c.series))});
    ASSERT_EQ(titles(1), std::vector<std::string>{"ES.VOLUME = 1002"}) << c.what;
    EXPECT_EQ(dc.callsNamed("DrawText").back().textColor, c.drawn) << c.what;
  }
}

// On a narrow chart every legend stands on one line, whole or cut with "...", no
// two of them meet, and a second study's legend shows on the next row.
TEST_F(TitleTest, LegendsOfANarrowChartStayOnOneLineEachAndNeverMeet) {
  resizeControl(180, 200);
  useFixedFont();
  addGroup("ES", typelib::stCandleChart, false);
  appendBars("ES", 12);
  addSeries("Line", typelib::stLineChart, 0);
  appendValues("Line", std::vector<double>(12, 1379.73));
  TestIndicator& bands = addIndicator(*control, 0, "Bands");
  bands.m_title = "Bollinger Bands 1 Top";
  TestIndicator& second = addIndicator(*control, 0, "Second");
  second.m_title = "SMA 2";
  for (int i = 0; i < 12; ++i) {
    bands.AppendRecord(2456000.5 + i, 1379.73);
    second.AppendRecord(2456000.5 + i, 1377.5);
  }
  update();
  const std::vector<std::string> shown = titles(0);
  ASSERT_EQ(shown.size(), 4u) << ::testing::PrintToString(shown);
  EXPECT_EQ(shown[0], "ES = 111.00");
  EXPECT_EQ(shown[1], "LINE = 1379.73");
  // Its 31 characters of 6 pixels are more than a row of this chart holds.
  EXPECT_EQ(shown[2].substr(shown[2].size() - 3), "...") << ::testing::PrintToString(shown);
  EXPECT_EQ(shown[2].rfind("BOLLINGER BANDS", 0), 0u);
  EXPECT_EQ(shown[3], "SMA 2 = 1377.50");
  std::vector<canvas::Rect> boxes;
  const int right = control->m_plotWidth - control->m_scaleWidth;
  for (const canvas::CanvasCall& call : dc.callsNamed("DrawText")) {
    if (call.format != canvas::DT_SINGLELINE) continue;
    const canvas::Rect box{call.args[0], call.args[1],
                           call.args[0] + 6 * static_cast<int>(call.text.size()), call.args[3]};
    EXPECT_LE(box.right, right) << call.text;
    EXPECT_EQ(box.bottom - box.top, 12) << call.text;
    for (const canvas::Rect& other : boxes) {
      const bool apart = box.right <= other.left || other.right <= box.left ||
                         box.bottom <= other.top || other.bottom <= box.top;
      EXPECT_TRUE(apart) << call.text;
    }
    boxes.push_back(box);
  }

  // The window as the user sees it, in the chart's own font.
  control->SetFontMetrics(canvas::renderedFontMetrics());
  put(dispid::ChartBackColor, {Variant(std::int32_t{0x401000})});
  put(dispid::ChartForeColor, {Variant(std::int32_t{0xFFFFFF})});
  update();
  paint();
  front().image().save(
      QString::fromStdString((std::filesystem::temp_directory_path() / "i37c_narrow_legends.png").string()));
}

}  // namespace
}  // namespace plotvane::charttest
