// Line and volume series and the mouse, through the panels' notifications: hover,
// clicks, selection and the start of a drag.
#include "chartcontrol/model/line_series.h"

#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <vector>

#include "platform/canvas/image_canvas.h"
#include "tests/chartcontrol/paint/line_series_fixture.h"

namespace plotvane::charttest {
namespace {

// Calls the volume panel's mouse handlers with pixel positions computed from a record and a value,
// then checks the events gathered in heard, the control's m_interaction and the series' own flags.
// The steps of a test build on each other: a selection left by one step decides what the next
// hover, press or miss does. The last test goes without the mouse and draws the selection marks
// straight onto an image.
class LineMouseTest : public VolumeTest {};

TEST_F(LineMouseTest, HoverAndLeftClickReportLineTypeAndRightClickTheVolumeType) {
  ChartPanel& volumePanel = panel(1);
  const int x = xOf(2);
  const int y = yOf("ES.volume", 120);
  volumePanel.OnMouseMove(x, y);
  ASSERT_EQ(count(eventid::ItemMouseMove), 1);
  EXPECT_EQ(heard.back().args[0].longValue(), typelib::stLineChart);

  volumePanel.OnLeftButtonUp(x, y);
  EXPECT_TRUE(series("ES.volume").m_selected);
  EXPECT_EQ(count(eventid::SelectSeries), 1);
  volumePanel.OnRightButtonUp(x, y);
  ASSERT_EQ(count(eventid::ItemRightClick), 1);
  EXPECT_EQ(heard.back().args[0].longValue(), typelib::stVolumeChart);

  // Hovering the selected series switches the mouse mode and the cursor.
  volumePanel.OnMouseMove(x, y);
  // Depends on the left click above having selected the series.
  EXPECT_EQ(control->m_interaction.mouseMode, MouseMode::kOverItem);
  EXPECT_EQ(control->m_interaction.cursorId, 209);
  // 40 pixels below the point misses the series, so the mode falls back although the series stays
  // selected.
  volumePanel.OnMouseMove(x, y + 40);
  EXPECT_EQ(control->m_interaction.mouseMode, MouseMode::kFree);

  // The press is back on the still selected series, which is what turns it into a drag.
  volumePanel.OnLeftButtonDown(x, y);
  EXPECT_EQ(control->m_interaction.mouseMode, MouseMode::kDragging);
  EXPECT_EQ(control->m_interaction.moveList, std::vector<std::string>{"ES.volume"});
}

TEST_F(LineMouseTest, AClickBesideTheLineDeselectsOnlyWhenSomethingIsSelected) {
  ChartPanel& volumePanel = panel(1);
  volumePanel.m_dirty = 0;
  const int x = xOf(2);
  const int away = yOf("ES.volume", 120) + 40;
  volumePanel.OnLeftButtonUp(x, away);
  // Nothing was selected, so the miss must not ask for a repaint.
  EXPECT_EQ(volumePanel.m_dirty, 0);
  series("ES.volume").m_selected = 1;
  volumePanel.OnLeftButtonUp(x, away);
  EXPECT_FALSE(series("ES.volume").m_selected);
  EXPECT_EQ(volumePanel.m_dirty, 1);
  // Counted over both misses: two clicks, one event.
  EXPECT_EQ(count(eventid::ItemLeftClick), 1);
}

TEST_F(LineMouseTest, SelectionMarksDrawnTwiceDisappear) {
  series("ES.volume").m_selected = 1;
  setPixelsPerRecord(60);
  QImage image(400, 300, QImage::Format_RGB32);
  image.fill(Qt::black);
  canvas::ImageCanvas pixels(image);
  DrawSeriesSelection(series("ES.volume"), pixels);
  // Without this check the comparison after the second drawing would also pass if no marks were
  // drawn at all.
  EXPECT_NE(image, [] {
    QImage blank(400, 300, QImage::Format_RGB32);
    blank.fill(Qt::black);
    return blank;
  }());
  // The same marks at the same places invert their pixels back: black to white, then white to
  // black.
  DrawSeriesSelection(series("ES.volume"), pixels);
  QImage blank(400, 300, QImage::Format_RGB32);
  blank.fill(Qt::black);
  EXPECT_EQ(image, blank);
  // The drawing mode has to be put back, or later drawing on this canvas would not copy its
  // colours plainly.
  EXPECT_EQ(pixels.GetROP2(), canvas::R2_COPYPEN);
}

}  // namespace
}  // namespace plotvane::charttest
