// Drags with the studies' own rules: the three-point Fibonacci retracements moved
// whole, which moves only their third point, and the Fibonacci arcs, whose rubber
// band and drag previews are squared.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "chartcontrol/objects/studies/fibonacci_arcs.h"
#include "chartcontrol/objects/studies/fibonacci_retracements.h"
#include "chartcontrol/objects/studies/rectangle.h"
#include "chartcontrol/objects/studies/trend_line.h"
#include "tests/chartcontrol/objects/studies/line_study_box_fixture.h"
#include "tests/support/image_difference.h"

namespace plotvane::charttest {
namespace {

class StudyDragTest : public BoxStudiesTest {
protected:
  void SetUp() override {
    BoxStudiesTest::SetUp();
    m_panel = addRepeatingPrices(16);
    // Releases over a bar leave the studies their selection.
    for (const char* field : {".open", ".high", ".low", ".close"}) {
      series(std::string("S") + field).m_selectable = false;
    }
    // The control's own data box would share the window with the previews.
    put(dispid::DisplayInfoText, {Variant::boolean(false)});
    ready();
  }
  // The window as the event loop leaves it: pending repaints done.
  void settle() { QCoreApplication::processEvents(); }
  // The smallest rectangle holding every pixel where the window now differs from
  // `before` (left, top, right, bottom, all included); all -1 when none.
  StudyRect changedSince(const QImage& before) {
    const QImage& now = front().image();
    StudyRect box{-1, -1, -1, -1};
    for (int y = 0; y < now.height(); ++y) {
      for (int x = 0; x < now.width(); ++x) {
        if (now.pixel(x, y) == before.pixel(x, y)) continue;
        if (box.x1 < 0 || x < box.x1) box.x1 = x;
        if (box.y1 < 0) box.y1 = y;
        box.x2 = std::max(box.x2, x);
        box.y2 = y;
      }
    }
    return box;
  }

  int m_panel = 0;
};

// A whole drag of the three-point study moves its third point by the pointer's
// travel and nothing else: the swing, the points and the preview rectangle stay.
// The preview shows the level lines on the third point's row from the plot's
// left; the drop repaints the chart with the levels at their new place.
TEST_F(StudyDragTest, ThreePointRetracementsMovedWholeMoveTheirThirdPoint) {
  struct Step {
    int dx, dy;  // from the press
  };
  struct Case {
    const char* name;
    int thirdX, thirdY;  // before the drag; -1: none, as a study read from a template
    std::vector<Step> moves;
    int movedX, movedY;  // the third point after the drop
  };
  const Case cases[] = {
      {"drawn", 60, 150, {{5, 10}, {12, 30}}, 72, 180},
      {"moved back to where it was", 60, 150, {{0, 40}, {0, 0}}, 60, 150},
      {"without a third point", -1, -1, {{0, 40}, {3, 101}}, 2, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    call(dispid::ClearDrawings);
    auto& fib = make<FibonacciRetracements>(m_panel);
    place(fib, 85, 60, 155, 120);
    fib.ConvertPixels();
    fib.m_thirdX = c.thirdX;
    fib.m_thirdY = c.thirdY;
    ready();
    const StudyRect points{fib.m_x1, fib.m_y1, fib.m_x2, fib.m_y2};
    const double records[] = {fib.m_record1, fib.m_record2, fib.m_value1, fib.m_value2};
    const int right = fib.m_x2;  // the level lines' right end
    ASSERT_EQ(fib.m_lineCount, c.thirdY > 0 ? 9 : 0);

    // On the box's left edge, away from its corners.
    const int px = fib.m_x1 + 2;
    const int py = (fib.m_y1 + fib.m_y2) / 2;
    move(px, py);
    down(px, py);
    ASSERT_TRUE(fib.m_selected);
    ASSERT_EQ(fib.m_dragMode, BoxStudy::kDragWhole);
    settle();
    const QImage start = front().image().copy();
    // The pixels of a row left of the study that differ from the window before
    // the drag: only the preview's lines run there.
    const auto changedLeftOfTheStudy = [&](int row) {
      int changed = 0;
      for (int x = 0; x < points.x1; ++x) {
        if (front().image().pixel(x, row) != start.pixel(x, row)) ++changed;
      }
      return changed;
    };
    for (const Step& step : c.moves) {
      move(px + step.dx, py + step.dy);
      const int row = fib.m_thirdY;
      EXPECT_EQ(fib.m_thirdX, c.thirdX + step.dx);
      EXPECT_EQ(row, c.thirdY + step.dy);
      EXPECT_EQ(fib.m_preview, StudyRect{});
      EXPECT_EQ(fib.m_lastPreview, StudyRect{});
      // Every level line of the preview lies on the third point's row, from 0;
      // the row it left shows nothing of the drag.
      for (const FigureLine& line : fib.m_lines) {
        EXPECT_EQ(line.startX, 0);
        EXPECT_EQ(line.startY, row);
        EXPECT_EQ(line.endY, row);
      }
      EXPECT_GT(changedLeftOfTheStudy(row), 0) << "row " << row;
      if (c.thirdY > 0 && row != c.thirdY) {
        EXPECT_EQ(changedLeftOfTheStudy(c.thirdY), 0) << "row " << c.thirdY;
      }
    }
    up(px + c.moves.back().dx, py + c.moves.back().dy);
    EXPECT_EQ(fib.m_thirdX, c.movedX);
    EXPECT_EQ(fib.m_thirdY, c.movedY);
    // The drop applies nothing else: the study stays selected where it was.
    EXPECT_TRUE(fib.m_selected);
    EXPECT_EQ(fib.m_dragMode, BoxStudy::kNoDrag);
    EXPECT_EQ(fib.m_record1, records[0]);
    EXPECT_EQ(fib.m_record2, records[1]);
    EXPECT_EQ(fib.m_value1, records[2]);
    EXPECT_EQ(fib.m_value2, records[3]);

    // The window is painted afresh: no preview is left on it, and the levels
    // stand at their new rows from x1 to the right end.
    settle();
    EXPECT_EQ(
        kesto::testing::FirstPixelDifference(front().image(), "window", back().image(), "chart"),
        "");
    EXPECT_EQ(fib.m_x1, points.x1);
    EXPECT_EQ(fib.m_y1, points.y1);
    EXPECT_EQ(fib.m_y2, points.y2);
    ASSERT_EQ(fib.m_lineCount, 9);
    for (std::size_t i = 0; i < kThreePointLevels.size(); ++i) {
      const int row = ThreePointLevelRow(kThreePointLevels[i], points.y1, points.y2, c.movedY);
      EXPECT_EQ(fib.m_lines[i].startY, row) << i;
      EXPECT_EQ(fib.m_lines[i].startX, points.x1) << i;
      EXPECT_EQ(fib.m_lines[i].endX, right) << i;
    }
  }
}

// While a rectangle is dragged the window shows the chart and the one outline of
// the drag's last preview: no information panel follows the mouse and no earlier
// preview is left behind; the drop shows the chart afresh.
TEST_F(StudyDragTest, ADragShowsOnlyItsLastPreviewAndNoInformationPanel) {
  put(dispid::DisplayInfoText, {Variant::boolean(true)});
  auto& box = make<Rectangle>(m_panel);
  place(box, 100, 60, 200, 140);
  box.ConvertPixels();
  ready();
  const StudyRect at{box.m_x1, box.m_y1, box.m_x2, box.m_y2};
  // On the left edge, away from the corners.
  const int px = at.x1 + 1;
  const int py = (at.y1 + at.y2) / 2;
  move(px, py);
  down(px, py);
  ASSERT_EQ(box.m_dragMode, BoxStudy::kDragWhole);
  settle();
  const QImage start = front().image().copy();
  const int panelTop = static_cast<int>(panel(m_panel).m_top);
  const int panelBottom = static_cast<int>(panel(m_panel).m_bottom);
  struct Step {
    int dx, dy;
  };
  for (const Step step : {Step{3, 2}, Step{10, 15}, Step{25, -12}, Step{40, 20}, Step{41, 20}}) {
    SCOPED_TRACE(testing::Message() << "moved by " << step.dx << ", " << step.dy);
    move(px + step.dx, py + step.dy);
    settle();
    EXPECT_FALSE(control->m_infoBox->m_shown);
    EXPECT_EQ(count(eventid::ShowInfoPanel), 0);
    const StudyRect p{at.x1 + step.dx, at.y1 + step.dy, at.x2 + step.dx, at.y2 + step.dy};
    ASSERT_EQ(box.m_lastPreview, p);
    // Every changed pixel lies on the preview's outline; the outline's rows
    // inside the panel have changed.
    const QImage& now = front().image();
    int outside = 0;
    for (int y = 0; y < now.height(); ++y) {
      for (int x = 0; x < now.width(); ++x) {
        if (now.pixel(x, y) == start.pixel(x, y)) continue;
        const bool onRow = (y == p.y1 || y == p.y2) && p.x1 <= x && x <= p.x2;
        const bool onColumn = (x == p.x1 || x == p.x2) && p.y1 <= y && y <= p.y2;
        if (!onRow && !onColumn) ++outside;
      }
    }
    EXPECT_EQ(outside, 0);
    int onTop = 0;
    for (int x = p.x1; x < p.x2; ++x) onTop += now.pixel(x, p.y1) != start.pixel(x, p.y1) ? 1 : 0;
    if (p.y1 > panelTop && p.y1 < panelBottom) {
      EXPECT_GT(onTop, (p.x2 - p.x1) / 2);
    }
  }
  up(px + 41, py + 20);
  settle();
  EXPECT_EQ(
      kesto::testing::FirstPixelDifference(front().image(), "window", back().image(), "chart"),
      "");
  EXPECT_EQ(box.m_record1, panel(m_panel).PixelToRecord(at.x1 + 41) + 1);
}

// A release on the separator or over another panel still ends the drag of the
// study pressed: the study is dropped where its last preview stood, no preview
// is left on the window, and a mouse moving afterwards with no button held draws
// nothing. Driven by the window's own mouse events.
TEST_F(StudyDragTest, AReleaseOutsideTheStudysPanelDropsTheStudy) {
  const int below = addLinePanel("L", 16);
  ready();
  const ChartPanel& own = panel(m_panel);
  const ChartPanel& other = panel(below);
  const int top = static_cast<int>(own.m_top);
  const int border = static_cast<int>(own.m_bottom);
  ASSERT_EQ(own.m_bottom, border);
  ASSERT_EQ(other.m_top, own.m_bottom);
  ASSERT_GT(border - top, 100);
  QWidget* window = control->window();
  const auto send = [window](QEvent::Type type, int x, int y, Qt::MouseButton button,
                             Qt::MouseButtons held) {
    const QPointF at(x, y);
    QMouseEvent event(type, at, at, button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &event);
  };
  const auto grab = [window] { return window->grab().toImage(); };

  struct Case {
    const char* name;
    int mode;      // the press is on the left edge for a whole drag, else by (x2, y2)
    int releaseY;  // 0: on the separator, else this far into the panel below
  };
  const Case cases[] = {
      {"whole, released over the panel below", BoxStudy::kDragWhole, 20},
      {"whole, released on the separator", BoxStudy::kDragWhole, 0},
      {"corner (x2, y2), released over the panel below", BoxStudy::kDragCorner22, 20},
      {"corner (x2, y2), released on the separator", BoxStudy::kDragCorner22, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    call(dispid::ClearDrawings);
    auto& box = make<Rectangle>(m_panel);
    place(box, 100, top + 20, 200, top + 80);
    box.ConvertPixels();
    ready();
    settle();
    const StudyRect at{box.m_x1, box.m_y1, box.m_x2, box.m_y2};
    const bool whole = c.mode == BoxStudy::kDragWhole;
    const int px = whole ? at.x1 + 1 : at.x2 - 1;
    const int py = whole ? at.y1 + 30 : at.y2 - 1;
    send(QEvent::MouseMove, px, py, Qt::NoButton, Qt::NoButton);
    send(QEvent::MouseButtonPress, px, py, Qt::LeftButton, Qt::LeftButton);
    ASSERT_EQ(box.m_dragMode, c.mode);
    // The last move inside the study's panel: 20 right and 10 down.
    send(QEvent::MouseMove, px + 20, py + 10, Qt::NoButton, Qt::LeftButton);
    const StudyRect dropped = whole ? StudyRect{at.x1 + 20, at.y1 + 10, at.x2 + 20, at.y2 + 10}
                                    : StudyRect{at.x1, at.y1, px + 20, py + 10};
    ASSERT_EQ(box.m_lastPreview, dropped);
    const int ry = border + c.releaseY;
    send(QEvent::MouseMove, px + 25, ry, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, px + 25, ry, Qt::LeftButton, Qt::NoButton);
    settle();

    EXPECT_EQ(box.m_dragMode, BoxStudy::kNoDrag);
    EXPECT_NE(box.m_buttonState, -1);
    EXPECT_FALSE(box.m_selected);
    EXPECT_EQ(own.StudyCount(), 1);
    EXPECT_EQ(other.StudyCount(), 0);
    EXPECT_EQ(call(dispid::GetObjectCount, {Variant(std::int32_t{1})}).longValue(), 1);
    EXPECT_EQ(box.m_record1, own.PixelToRecord(dropped.x1) + 1);
    EXPECT_EQ(box.m_record2, own.PixelToRecord(dropped.x2) + 1);
    EXPECT_EQ(box.m_value1, own.PixelToValue(dropped.y1));
    EXPECT_EQ(box.m_value2, own.PixelToValue(dropped.y2));
    // The window shows the chart afresh, without the preview.
    EXPECT_EQ(
        kesto::testing::FirstPixelDifference(front().image(), "window", back().image(), "chart"),
        "");

    // Back over the study's panel and across the chart with no button held:
    // nothing on the window changes.
    const QImage before = grab();
    for (const auto& [mx, my] : {std::pair{px + 5, py}, std::pair{px - 30, py + 20},
                                 std::pair{px + 40, ry}, std::pair{px + 10, top + 5}}) {
      send(QEvent::MouseMove, mx, my, Qt::NoButton, Qt::NoButton);
      settle();
      EXPECT_EQ(kesto::testing::FirstPixelDifference(grab(), "after the move", before, "before"),
                "")
          << "moved to " << mx << ", " << my;
    }
  }
}

// A trend line moved whole and released over the panel below drops as its last
// preview showed it, and stops following the mouse.
TEST_F(StudyDragTest, ATrendLineReleasedOverAnotherPanelIsDropped) {
  const int below = addLinePanel("L", 16);
  drawTrendLine(m_panel, 11.0, 3, 13.0, 12, "t");
  ready();
  settle();
  const ChartPanel& own = panel(m_panel);
  auto& line = static_cast<TrendLine&>(study(m_panel));
  const StudyRect at{line.m_x1, line.m_y1, line.m_x2, line.m_y2};
  const int px = (at.x1 + at.x2) / 2;
  const int py = (at.y1 + at.y2) / 2;
  move(px, py);
  down(px, py);
  ASSERT_TRUE(line.m_dragWhole);
  move(px + 20, py + 10);
  const StudyRect dropped{at.x1 + 20, at.y1 + 10, at.x2 + 20, at.y2 + 10};
  ASSERT_EQ(line.m_lastPreview, dropped);
  const int ry = static_cast<int>(panel(below).m_top) + 20;
  move(px + 25, ry);
  up(px + 25, ry);
  settle();
  EXPECT_FALSE(line.m_dragWhole);
  EXPECT_EQ(line.m_buttonState, 1);
  EXPECT_EQ(own.StudyCount(), 1);
  EXPECT_EQ(line.m_record1, own.PixelToRecord(dropped.x1) + 1);
  EXPECT_EQ(line.m_value2, own.PixelToValue(dropped.y2));
  const QImage before = front().image().copy();
  move(px + 5, py);
  move(px - 20, py + 15);
  settle();
  EXPECT_EQ(
      kesto::testing::FirstPixelDifference(front().image(), "after the moves", before, "before"),
      "");
}

// The arcs square every rubber band and drag preview about its centre, so a drag
// leaves the two points at corners of a square; the two clicks of a drawing are
// taken as they are.
TEST_F(StudyDragTest, ArcsPreviewsAreSquaredAndADragLeavesASquare) {
  struct Case {
    const char* name;
    StudyRect at;  // the study's pixels
    int pressX, pressY;
    int mode;
    int toX, toY;
    StudyRect square;  // the preview, squared
  };
  // The box (100, 60)-(200, 140) is 100 wide and 80 high.
  const Case cases[] = {
      {"whole", {100, 60, 200, 140}, 117, 62, 1, 137, 72, {120, 60, 220, 160}},
      {"whole, drawn upwards", {100, 140, 200, 60}, 117, 138, 1, 127, 138, {110, 50, 210, 150}},
      {"corner (x1, y1)", {100, 60, 200, 140}, 102, 62, 2, 80, 40, {80, 30, 200, 150}},
      {"corner (x2, y1)", {100, 60, 200, 140}, 198, 62, 3, 240, 50, {100, 25, 240, 165}},
      {"corner (x2, y2)", {100, 60, 200, 140}, 198, 138, 5, 180, 200, {70, 60, 210, 200}},
      {"corner (x1, y2)", {100, 60, 200, 140}, 102, 138, 4, 90, 130, {90, 40, 200, 150}},
  };
  const ChartPanel& where = panel(m_panel);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    call(dispid::ClearDrawings);
    auto& arcs = make<FibonacciArcs>(m_panel);
    place(arcs, c.at.x1, c.at.y1, c.at.x2, c.at.y2);
    painted(arcs, "Ellipse");
    move(c.pressX, c.pressY);
    down(c.pressX, c.pressY);
    ASSERT_EQ(arcs.m_dragMode, c.mode);
    const QImage before = front().image().copy();
    move(c.toX, c.toY);
    EXPECT_EQ(arcs.m_lastPreview, c.square);
    // The outer circle of the preview spans the square (right and bottom edges
    // excluded, as a filled ellipse leaves them).
    EXPECT_EQ(changedSince(before),
              (StudyRect{c.square.x1, c.square.y1, c.square.x2 - 1, c.square.y2 - 1}));
    up(c.toX, c.toY);
    EXPECT_EQ(arcs.m_record1, where.PixelToRecord(c.square.x1) + 1);
    EXPECT_EQ(arcs.m_record2, where.PixelToRecord(c.square.x2) + 1);
    EXPECT_EQ(arcs.m_value1, where.PixelToValue(c.square.y1));
    EXPECT_EQ(arcs.m_value2, where.PixelToValue(c.square.y2));
    EXPECT_FALSE(arcs.m_selected);
  }

  // Drawn with two clicks: the rubber band is squared, the points are the clicks.
  call(dispid::ClearDrawings);
  call(dispid::DrawLineStudy, {Variant(std::int32_t{5}), Variant("a")});
  click(100, 60);
  auto& drawn = static_cast<FibonacciArcs&>(study(m_panel));
  const QImage before = front().image().copy();
  move(200, 140);
  EXPECT_EQ(drawn.m_lastPreview, (StudyRect{100, 50, 200, 150}));
  EXPECT_EQ(changedSince(before), (StudyRect{100, 50, 199, 149}));
  move(160, 200);
  EXPECT_EQ(drawn.m_lastPreview, (StudyRect{60, 60, 200, 200}));
  click(160, 200);
  ASSERT_FALSE(drawn.m_beingDrawn);
  EXPECT_EQ(drawn.m_record1, where.PixelToRecord(100) + 1);
  EXPECT_EQ(drawn.m_value1, where.PixelToValue(60));
  EXPECT_EQ(drawn.m_record2, where.PixelToRecord(160) + 1);
  EXPECT_EQ(drawn.m_value2, where.PixelToValue(200));
}

}  // namespace
}  // namespace plotvane::charttest
