// Presses, drags and rubber bands of line studies on a chart whose window paints
// between the mouse's steps, as it does on the screen: the paint that a press or
// a release asks for lands after the next move, and a running replay updates the
// chart while the user draws. The chart holds a price group "S" whose bars the
// mouse selects (as the program's charts do) and a line panel below it; the
// mouse goes through the control's own handlers, and the window's pending
// paints run between the steps.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "chartcontrol/objects/studies/gann_fan.h"
#include "chartcontrol/objects/studies/rectangle.h"
#include "chartcontrol/paint/paint_util.h"
#include "tests/chartcontrol/objects/studies/line_study_box_fixture.h"
#include "tests/support/image_difference.h"

namespace plotvane::charttest {
namespace {

class StudyGestureTest : public BoxStudiesTest {
protected:
  void SetUp() override {
    BoxStudiesTest::SetUp();
    resizeControl(600, 400);
    // Closes 10, 11, 12, 13, 14 and again from 10; each bar spans its close
    // less 1 to its close plus 1.
    m_prices = addRepeatingPrices(40);
    m_below = addLinePanel("L", 40);
    // The control's own data box would share the window with the figures.
    put(dispid::DisplayInfoText, {Variant::boolean(false)});
    ready();
    settle();
  }

  // The window as the event loop leaves it: the paints asked for are done.
  void settle() { QCoreApplication::processEvents(); }
  QImage frame() { return front().image().copy(); }
  // What the window shows on the screen: each part as the last paint that reached
  // it left it (a part that no paint reached since keeps what it showed before).
  QImage onScreen() {
    const QWidget* window = control->window();
    const QImage screen = QGuiApplication::primaryScreen()->grabWindow(host->winId()).toImage();
    return screen.copy(QRect(window->mapTo(host.get(), QPoint(0, 0)), window->size()))
        .convertToFormat(QImage::Format_RGB32);
  }
  int top() { return static_cast<int>(panel(m_prices).m_top); }
  int bottom() { return static_cast<int>(panel(m_prices).m_bottom); }
  QPoint onBar(int index, double value) {
    return {columnOf(m_prices, index), static_cast<int>(rowOf(m_prices, value))};
  }
  void clickAt(QPoint at) { click(at.x(), at.y()); }
  void moveTo(QPoint at) { move(at.x(), at.y()); }
  void clearDrawings() {
    call(dispid::ClearDrawings);
    update();
    settle();
    heard.clear();
  }
  // A study drawn as a user draws it: armed, clicked at `from`, moved to and
  // clicked at `to`, the window painting after each step.
  void drawStudy(std::int32_t type, const std::string& key, QPoint from, QPoint to) {
    call(dispid::DrawLineStudy, {Variant(type), Variant(key)});
    clickAt(from);
    settle();
    moveTo(to);
    settle();
    clickAt(to);
    settle();
  }
  std::vector<Heard> rightClickAt(QPoint at) {
    heard.clear();
    control->OnRButtonDown(at.x(), at.y());
    control->OnRButtonUp(at.x(), at.y());
    return heardOf(eventid::ItemRightClick);
  }

  std::string fanDirection(GannFan& fan);

  int m_prices = 0;
  int m_below = 0;
};

// Which way a fan's lines run as its paint draws them: each ends the reach above
// its box's top (rising) or below its bottom (falling).
std::string StudyGestureTest::fanDirection(GannFan& fan) {
  const std::vector<canvas::CanvasCall> lines = painted(fan, "LineTo");
  int rising = 0;
  int falling = 0;
  for (const canvas::CanvasCall& line : lines) {
    rising += line.args[1] == fan.m_y1 - kGannReach ? 1 : 0;
    falling += line.args[1] == fan.m_y2 + kGannReach ? 1 : 0;
  }
  if (rising == 9 && falling == 0 && lines.size() == 9u) return "rising";
  if (falling == 10 && rising == 0 && lines.size() == 10u) return "falling";
  return "neither: " + std::to_string(lines.size()) + " lines";
}

// Only the study that a press takes follows the mouse's row. A Gann fan placed
// in the middle of the panel rises (every new fan does), one placed in the band
// at the panel's top falls; pressing another study 18 pixels inside the opposite
// edge and dragging it, with the window painting between the steps, turns
// neither, during the drag or after the drop.
TEST_F(StudyGestureTest, AStudyDraggedNearAnEdgeLeavesAGannFanElsewhereAsItWas) {
  struct Case {
    const char* name;
    bool fanAtTheTop;
    const char* direction;
  };
  const Case cases[] = {
      {"a rising fan, another study pressed near the top", false, "rising"},
      {"a falling fan, another study pressed near the bottom", true, "falling"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clearDrawings();
    // The fan's box goes where the second click is: its bottom left corner there.
    const int fanRow = c.fanAtTheTop ? top() + 25 : (top() + bottom()) / 2;
    drawStudy(kGannFanStudyType, "fan", {columnOf(m_prices, 26), fanRow},
              {columnOf(m_prices, 28), fanRow});
    auto& fan = *panel(m_prices).StudyAt<GannFan>(0);
    ASSERT_NEAR(fan.m_y2, fanRow, 1);
    ASSERT_EQ(fanDirection(fan), c.direction);

    // A two-point retracement from column 3 to 12, its first point 18 pixels
    // inside the edge the fan does not lie by.
    const int pressRow = c.fanAtTheTop ? bottom() - 18 : top() + 18;
    const int step = c.fanAtTheTop ? -3 : 3;
    drawStudy(8, "fib", {columnOf(m_prices, 3), pressRow},
              {columnOf(m_prices, 12), c.fanAtTheTop ? pressRow - 120 : pressRow + 120});
    LineStudy& fib = study(m_prices, 1);
    const int x = fib.m_x1 + 2;
    move(x, pressRow);
    down(x, pressRow);
    ASSERT_TRUE(fib.m_selected);
    settle();
    EXPECT_NE(fan.m_buttonState, -1);
    for (int i = 1; i <= 3; ++i) {
      move(x + 4 * i, pressRow + step * i);
      settle();
    }
    EXPECT_EQ(fanDirection(fan), c.direction) << "during the drag";
    up(x + 12, pressRow + 3 * step);
    settle();
    EXPECT_EQ(fib.m_y1, pressRow + 3 * step);
    update();
    settle();
    EXPECT_EQ(fanDirection(fan), c.direction) << "after the drop";
  }
}

// A press on a study where it crosses a bar selects the study alone: the price
// series under it is neither selected nor dragged, whatever was selected before,
// and a right click then reports the study only (the chart window offers Delete
// Object for it, not Delete Series). A drag ends with the study deselected, as
// every drop does, and so with nothing selected. The clicks that draw the study
// over the bars select no bar either.
TEST_F(StudyGestureTest, APressOnAStudyOverABarSelectsTheStudyAlone) {
  struct Case {
    const char* name;
    bool pricesSelectedBefore;
    int releaseIndex;  // the release lands on the bar of this record at 12; -1: at the
                       // press, -2: on the dates below the panels
    bool studySelected;
  };
  const Case cases[] = {
      {"a click", false, -1, true},
      {"a click while the prices are selected", true, -1, true},
      {"a drag released on another bar", false, 12, false},
      {"a drag while the prices are selected, released on the dates", true, -2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clearDrawings();
    // Quadrant lines over records 5 to 20, both clicks on a bar (closes 10):
    // levels 15, 13.5, 12, 10.5 and 9.
    drawStudy(11, "q", onBar(5, 10.0), onBar(20, 10.0));
    // Looked up afresh: a series moved to another panel is a new series there.
    const auto close = [this]() -> ChartSeries& { return series("S.close"); };
    EXPECT_FALSE(close().m_selected) << "after drawing";
    EXPECT_EQ(count(eventid::SelectSeries), 0) << "after drawing";
    if (c.pricesSelectedBefore) {
      clickAt(onBar(30, 10.0));
      settle();
      ASSERT_TRUE(close().m_selected);
    }
    heard.clear();

    // The middle level (12) crosses the bar of record 7 (11 to 13).
    LineStudy& quadrant = study(m_prices);
    const QPoint at = onBar(7, 12.0);
    moveTo(at);
    down(at.x(), at.y());
    settle();
    QPoint release = at;
    if (c.releaseIndex >= 0) release = onBar(c.releaseIndex, 12.0);
    if (c.releaseIndex == -2) release.setY(control->m_plotHeight + 10);
    if (release != at) {
      // A step within the study's panel, then to the release.
      moveTo(at + QPoint(10, 5));
      settle();
      moveTo(release);
    }
    up(release.x(), release.y());
    settle();

    EXPECT_EQ(quadrant.m_selected, c.studySelected);
    // The window shows a selected study's handles: a square of its colour on
    // each corner.
    if (c.studySelected) {
      EXPECT_EQ(front().pixel(quadrant.m_x1, quadrant.m_y1), ColorOf(quadrant.m_color));
      EXPECT_EQ(front().pixel(quadrant.m_x2, quadrant.m_y2), ColorOf(quadrant.m_color));
    }
    EXPECT_FALSE(close().m_selected);
    EXPECT_EQ(count(eventid::SelectSeries), 0);
    EXPECT_EQ(count(eventid::SeriesMoved), 0);
    EXPECT_EQ(close().m_panel, &panel(m_prices));
    EXPECT_EQ(panel(m_prices).SeriesCount(), 4);
    const std::vector<Heard> rightClicks = rightClickAt(at);
    ASSERT_EQ(rightClicks.size(), c.studySelected ? 1u : 0u);
    if (c.studySelected) {
      EXPECT_EQ(rightClicks[0].args[0].longValue(), kLineStudyObjectType);
      EXPECT_EQ(rightClicks[0].args[1].stringValue(), "q");
    }
  }
}

// A drawing begun survives the chart's updates between its clicks, as when a
// replay runs while the user draws, on a chart of two panels as the program's
// are: each click still places the study's next point, and the study comes out
// as the same clicks make it without the updates (a three-point study keeps the
// swing its first two clicks set).
TEST_F(StudyGestureTest, ADrawingBegunSurvivesTheUpdatesBetweenItsClicks) {
  const int middle = (top() + bottom()) / 2;
  struct Kind {
    std::int32_t type;
    std::vector<QPoint> clicks;
  };
  const Kind kinds[] = {
      {2, {onBar(4, 10.0), {columnOf(m_prices, 15), middle - 20}}},
      {11, {onBar(4, 10.0), {columnOf(m_prices, 15), middle - 20}}},
      {7,
       {onBar(4, 10.0),
        {columnOf(m_prices, 9), middle - 40},
        {columnOf(m_prices, 15), middle + 30}}},
  };
  for (const Kind& k : kinds) {
    SCOPED_TRACE("study type " + std::to_string(k.type));
    const auto draw = [&](bool updates) {
      clearDrawings();
      call(dispid::DrawLineStudy, {Variant(k.type), Variant("k")});
      for (std::size_t i = 0; i < k.clicks.size(); ++i) {
        if (i > 0) {
          moveTo((k.clicks[i - 1] + k.clicks[i]) / 2);
          if (updates) update();
          settle();
        }
        clickAt(k.clicks[i]);
      }
      settle();
      const LineStudy& s = study(m_prices);
      EXPECT_FALSE(s.m_beingDrawn);
      EXPECT_EQ(count(eventid::UserDrawingComplete), 1);
      EXPECT_EQ(control->m_interaction.cursorId, 0);
      return std::vector<double>{s.m_record1,
                                 s.m_value1,
                                 s.m_record2,
                                 s.m_value2,
                                 static_cast<double>(s.m_y1),
                                 static_cast<double>(s.m_y2)};
    };
    const std::vector<double> without = draw(false);
    EXPECT_EQ(draw(true), without);
  }
}

// The rubber band of every kind, and the drag outline of a rectangle and of a
// trend line, leave nothing behind as the mouse moves: after the moves the
// window's surface and the screen both show the chart and the one figure at the
// mouse's place, pixel for pixel as a figure drawn straight there shows it. The
// figures reach beyond their rectangles (the range marks of the levels and
// channels run from the panel's top to its bottom, the fans to its edge); the
// window also paints between the moves: the paint that the first click over a
// bar asks for, done after the first move, or the updates of a running replay.
TEST_F(StudyGestureTest, PreviewsLeaveNothingBehindAsTheMouseMoves) {
  struct Trigger {
    const char* name;
    bool update;
  };
  const Trigger triggers[] = {{"only the paints asked for", false},
                              {"an update between the moves", true}};
  const int middle = (top() + bottom()) / 2;
  // The first click on a bar; the moves stay clear of the bands near the panel's
  // edges, where a Gann fan turns.
  const QPoint first = onBar(5, 10.0);
  const std::vector<QPoint> path = {{columnOf(m_prices, 14), middle - 30},
                                    {columnOf(m_prices, 18), middle + 20},
                                    {columnOf(m_prices, 9), middle - 10},
                                    {columnOf(m_prices, 22), middle + 35}};
  const QPoint last{columnOf(m_prices, 16), middle + 5};
  const QPoint thirdPointMiddle{columnOf(m_prices, 12), middle - 40};
  // What the window holds and shows after the last move.
  struct Shown {
    QImage surface;
    QImage screen;
  };
  const auto expectSame = [](const Shown& along, const QImage& straight) {
    EXPECT_EQ(kesto::testing::FirstPixelDifference(along.surface, "window after the moves",
                                                   straight, "a figure drawn straight"),
              "");
    EXPECT_EQ(kesto::testing::FirstPixelDifference(along.screen, "screen after the moves", straight,
                                                   "a figure drawn straight"),
              "");
  };

  for (const Trigger& t : triggers) {
    const auto between = [&] {
      if (t.update) update();
      settle();
    };
    for (std::int32_t type = 0; type <= 13; ++type) {
      SCOPED_TRACE(std::string(t.name) + ", study type " + std::to_string(type));
      // Straight: the window paints before the band's first and only move. Else
      // the band goes along the path, the window painting after every move. The
      // last click then finishes the study at the same points either way.
      struct Drawn {
        Shown shown;
        std::vector<double> points;
      };
      const auto drawTo = [&](bool straight) {
        clearDrawings();
        call(dispid::DrawLineStudy, {Variant(type), Variant("k")});
        clickAt(first);
        if (type == 7) {
          moveTo(thirdPointMiddle);
          clickAt(thirdPointMiddle);
        }
        if (straight) {
          between();
        } else {
          for (const QPoint& at : path) {
            moveTo(at);
            between();
          }
        }
        moveTo(last);
        Drawn drawn{{frame(), {}}, {}};
        settle();
        drawn.shown.screen = onScreen();
        clickAt(last);
        const LineStudy& s = study(m_prices);
        EXPECT_FALSE(s.m_beingDrawn);
        EXPECT_EQ(count(eventid::UserDrawingComplete), 1);
        drawn.points = {s.m_record1, s.m_value1, s.m_record2, s.m_value2};
        return drawn;
      };
      const Drawn straight = drawTo(true);
      const Drawn along = drawTo(false);
      expectSame(along.shown, straight.shown.surface);
      EXPECT_EQ(along.points, straight.points);
    }
  }

  // A drag moves its outline from the press; the press asks for a paint that the
  // window does after the first move.
  struct Drag {
    const char* name;
    std::function<LineStudy&()> make;
    std::function<QPoint(const LineStudy&)> pressAt;  // a point on the study
  };
  const Drag drags[] = {
      {"a rectangle",
       [&]() -> LineStudy& {
         auto& box = make<Rectangle>(m_prices);
         place(box, columnOf(m_prices, 6), middle - 40, columnOf(m_prices, 14), middle + 30);
         box.ConvertPixels();
         return box;
       },
       [](const LineStudy& s) { return QPoint(s.m_x1 + 2, (s.m_y1 + s.m_y2) / 2); }},
      {"a trend line",
       [&]() -> LineStudy& {
         drawTrendLine(m_prices, 11.0, 6, 13.0, 14, "k");
         return study(m_prices);
       },
       [](const LineStudy& s) {
         return QPoint((s.m_x1 * 3 + s.m_x2) / 4, (s.m_y1 * 3 + s.m_y2) / 4);
       }},
  };
  for (const Drag& d : drags) {
    SCOPED_TRACE(d.name);
    const auto dragTo = [&](bool straight) {
      clearDrawings();
      LineStudy& s = d.make();
      update();
      settle();
      const QPoint press = d.pressAt(s);
      moveTo(press);
      down(press.x(), press.y());
      if (straight) {
        settle();
      } else {
        for (const QPoint& at : {press + QPoint(6, 4), press + QPoint(15, -8)}) {
          moveTo(at);
          settle();
        }
      }
      moveTo(press + QPoint(30, 12));
      Shown shown{frame(), {}};
      settle();
      shown.screen = onScreen();
      up(press.x() + 30, press.y() + 12);
      return shown;
    };
    const Shown straight = dragTo(true);
    expectSame(dragTo(false), straight.surface);
  }
}

}  // namespace
}  // namespace plotvane::charttest
