// The framed text box over the chart: a hover box sized to its text, and the
// information panel composed from the records and series under the mouse.
#include "chartcontrol/objects/info_box.h"

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <string>

#include "chartcontrol/paint/paint_util.h"
#include "platform/canvas/image_canvas.h"
#include "tests/chartcontrol/control/chart_paint_fixture.h"

namespace plotvane::charttest {
namespace {

constexpr int kCharWidth = 6;    // the fixed font's
constexpr int kTextHeight = 12;  // the fixed font's line
constexpr double kInfoBoxFirstDate = 2456000.5;

class InfoBoxTest : public ChartPaintTest {
public:
  void SetUp() override {
    ChartPaintTest::SetUp();
    resizeControl(400, 300);
    useFixedFont();
    addPanel();
    addSeries("ES.close", typelib::stLineChart, 0);
    addSeries("ES.volume", typelib::stVolumeChart, 0);
    appendValues("ES.close", {100.25, 101.5, 102.75}, kInfoBoxFirstDate);
    appendValues("ES.volume", {1200, 1500, 900}, kInfoBoxFirstDate);
    put(dispid::ScalePrecision, {Variant(std::int32_t{2})});
    put(dispid::DisplayInfoText, {Variant::boolean(true)});
    put(dispid::VolumePostfixLetter, {Variant("K")});
    update();
    paint();
  }
  // The information panel as the mouse-move handler places it.
  PixelRect panelAt(int x, int y) {
    control->m_interaction.mouseX = x;
    control->m_interaction.mouseY = y;
    InfoBox& box = *control->m_infoBox;
    box.m_x1 = x + 10;
    box.m_y1 = y + 21;
    return box.GetBounds();
  }
  int xOfRecord(int position) { return static_cast<int>(panel(0).RecordToPixel(position, false)); }
  std::string yLine(int y) { return "Y  " + FormatFixed(panel(0).PixelToValue(y), 2) + "\n"; }
  InfoBox& box() { return *control->m_infoBox; }
};

TEST_F(InfoBoxTest, ThePanelListsTheDateRecordValueAndEverySeriesUnderTheMouse) {
  const int x = xOfRecord(2);
  const PixelRect bounds = panelAt(x, 100);
  const std::string dateLine = control->FromJulianDate(kInfoBoxFirstDate + 1);
  EXPECT_EQ(box().m_displayText, dateLine + "\r\n" + "X  2\n" + yLine(100) + "ES.close  101.50\n" +
                                     "ES.volume  1500 K\n");
  EXPECT_TRUE(box().m_hasContent);
  const std::string longest =
      dateLine.size() > std::string("ES.volume  1500 K").size() ? dateLine : "ES.volume  1500 K";
  // The widest line, 2 pixels in from the left edge, with 4 to spare on the right.
  EXPECT_EQ(bounds,
            (PixelRect{x + 10, 121, x + 10 + 2 + kCharWidth * static_cast<int>(longest.size()) + 4,
                       121 + 5 * kTextHeight + 2}));
}

// The panel's longest line (the date and time) ends clear of the frame's right
// edge, as the window shows it in the chart's own font.
TEST_F(InfoBoxTest, TheTimeEndsClearOfThePanelsRightEdge) {
  control->SetFontMetrics(canvas::renderedFontMetrics());
  const PixelRect bounds = panelAt(xOfRecord(2), 100);
  const int width = bounds.right - bounds.left;
  const int height = bounds.bottom - bounds.top;
  ASSERT_GT(width, 20);
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  canvas::ImageCanvas dc(image, control->FontMetricsInUse());
  box().m_shown = true;
  box().Paint(dc);
  // Text is black; the frame's right edge is the last column, drawn black too.
  int rightmostText = -1;
  for (int y = 1; y < height - 1; ++y) {
    for (int x = 1; x < width - 1; ++x) {
      if ((image.pixel(x, y) & 0xFFFFFFu) == 0) rightmostText = std::max(rightmostText, x);
    }
  }
  EXPECT_GT(rightmostText, 0);
  EXPECT_LE(rightmostText, width - 3) << "width " << width;
}

TEST_F(InfoBoxTest, AwayFromTheRecordsOnlyTheRecordAndValueLinesShow) {
  struct Case {
    const char* what;
    int scaleAlignment;
    int x;
  };
  const Case cases[] = {
      // Narrow records put the left edge several records before the first one.
      {"over the value scale on the left", 1, 0},
      {"over the value scale on the right", 2, 395},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    put(dispid::ScaleAlignment, {Variant(std::int32_t{c.scaleAlignment})});
    update();
    paint();
    if (c.scaleAlignment == 1) setPixelsPerRecord(8);
    const PixelRect bounds = panelAt(c.x, 100);
    const std::string text = box().m_displayText;
    EXPECT_EQ(text.rfind("X  ", 0), 0u) << text;
    EXPECT_EQ(text.substr(text.find('\n') + 1), yLine(100));
    EXPECT_EQ(bounds.bottom - bounds.top, 2 * (kTextHeight + 1));
  }
}

TEST_F(InfoBoxTest, AMissingOrShorterSeriesShowsItsLabelWithoutANumber) {
  put(dispid::IgnoreSeriesLengthErrors, {Variant::boolean(true)});
  addSeries("ES.open", typelib::stLineChart, 0);
  appendValues("ES.open", {kNull, 99.0}, kInfoBoxFirstDate);
  update();
  panelAt(xOfRecord(1), 100);
  EXPECT_NE(box().m_displayText.find("\nES.open  \n"), std::string::npos) << box().m_displayText;
  panelAt(xOfRecord(3), 100);
  EXPECT_NE(box().m_displayText.find("ES.close  102.75\n"), std::string::npos);
  EXPECT_NE(box().m_displayText.find("\nES.open  \n"), std::string::npos) << box().m_displayText;
}

TEST_F(InfoBoxTest, ThePanelStaysInsideTheRightEdgeAndMovesUpNearTheBottom) {
  const PixelRect right = panelAt(xOfRecord(3), 100);
  const int width = right.right - right.left;
  EXPECT_LE(right.right, control->m_plotWidth);
  panelAt(control->m_plotWidth - 20, 100);
  EXPECT_EQ(box().m_x2, control->m_plotWidth);
  EXPECT_EQ(box().m_x1, control->m_plotWidth - box().m_width);
  EXPECT_GT(width, 0);

  const PixelRect low = panelAt(xOfRecord(2), 250);
  EXPECT_EQ(low.top, 200);

  // With the mouse left of the window there is no box at all.
  EXPECT_EQ(panelAt(-5, 100), kNoRect);
}

TEST_F(InfoBoxTest, AHoverTextIsSizedToItsLongestLine) {
  control->m_interaction.mouseX = 50;
  InfoBox hover;
  hover.Attach(control.get());
  hover.m_x1 = 40;
  hover.m_y1 = 60;
  hover.m_text = "Bought 2 at 101.5";
  EXPECT_EQ(hover.GetBounds(),
            (PixelRect{40, 60, 40 + kCharWidth * (17 + 2), 60 + (kTextHeight + 1)}));
  hover.m_text = "a\nlonger line\nb";
  EXPECT_EQ(hover.GetBounds(),
            (PixelRect{40, 60, 40 + kCharWidth * (11 + 2), 60 + 3 * (kTextHeight + 1)}));
  hover.m_fixedSize = true;
  hover.m_x2 = 90;
  hover.m_y2 = 75;
  EXPECT_EQ(hover.GetBounds(), (PixelRect{40, 60, 90, 75}));
}

TEST_F(InfoBoxTest, ShowDrawsTheFramedBoxOnTheWindowAndEraseRestoresIt) {
  put(dispid::ValuePanelColor, {Variant(std::int32_t{0x00C0FFEE})});
  const QImage before = front().image().copy();
  panelAt(xOfRecord(2), 100);
  box().Show();
  const PixelRect b = box().m_lastDrawn;
  ASSERT_GT(b.right - b.left, 10);
  const auto shown = [&](int x, int y) { return front().pixel(x, y); };
  EXPECT_EQ(shown(b.left, b.top), 0xFFFFFFu);              // the frame's light edge
  EXPECT_EQ(shown(b.right - 1, b.bottom - 1), 0x000000u);  // and its dark edge
  EXPECT_EQ(shown(b.right - 3, b.bottom - 3), 0xC0FFEEu);  // the background
  EXPECT_EQ(front().pixel(b.left - 1, b.top), canvas::fromQRgb(before.pixel(b.left - 1, b.top)));

  // Moving the box takes it from its old place in the same copy.
  panelAt(xOfRecord(2) + 30, 140);
  box().Show();
  EXPECT_EQ(front().pixel(b.left, b.top), canvas::fromQRgb(before.pixel(b.left, b.top)));
  box().Hide(true);
  EXPECT_FALSE(box().m_shown);
  EXPECT_EQ(box().m_lastDrawn, kNoRect);
  EXPECT_EQ(front().image(), before);
}

TEST_F(InfoBoxTest, WithDisplayInfoTextOffNothingIsPainted) {
  put(dispid::DisplayInfoText, {Variant::boolean(false)});
  const QImage before = front().image().copy();
  panelAt(xOfRecord(2), 100);
  box().Show();
  EXPECT_EQ(front().image(), before);

  InfoBox hover;
  hover.Attach(control.get());
  hover.m_text = "hover";
  hover.m_x1 = 30;
  hover.m_y1 = 30;
  hover.Show();
  EXPECT_EQ(front().image(), before);
}

TEST_F(InfoBoxTest, UpdatesAndRedrawsHideThePanel) {
  for (const automation::DispId member : {dispid::Update, dispid::ForcePaint}) {
    panelAt(xOfRecord(2), 100);
    box().Show();
    ASSERT_TRUE(box().m_shown);
    call(member);
    EXPECT_FALSE(box().m_shown) << member;
  }
}

}  // namespace
}  // namespace plotvane::charttest
