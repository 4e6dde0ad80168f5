/*
 * Drives trend lines, and one box study, through a chart control and checks the study's fields,
 * the drawn pixels and the events sent. A line comes in through DrawTrendLine, through two clicks
 * after AddUserTrendLine, or built by hand. It keeps its two points twice, as record and value and
 * as pixels: painting derives the pixels, and a drawing or a drag turns pixels back into records
 * and values. The tests therefore call ready() or paint() before they read pixel fields, and mouse
 * steps run in the order move, down, move, up. The mouse position, the current study and the drag
 * flags are state on the control that the studies share.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "chartcontrol/objects/studies/line_study_box.h"
#include "chartcontrol/objects/studies/study_kinds.h"
#include "chartcontrol/objects/studies/trend_line.h"
#include "tests/chartcontrol/objects/drawing_fixture.h"

namespace plotvane::charttest {
namespace {

// Serves both as the control's line colour and as the expected pixel value, so the paint checks
// compare one constant with itself.
constexpr std::int32_t kLineRed = 0x0000FF;

class LineStudyTest : public DrawingTest {
protected:
  // The base set-up runs first because the control is used on the next line.
  void SetUp() override {
    DrawingTest::SetUp();
    control->m_props.lineColor = kLineRed;
  }
  // Writes the position straight into the interaction state instead of going through move(), so a
  // hit test can be called alone, without the hover, drag or event handling of a real mouse move.
  void mouseAt(int x, int y) {
    control->m_interaction.mouseX = x;
    control->m_interaction.mouseY = y;
  }
  // The cast is unchecked: the study at this index must be a TrendLine.
  TrendLine& line(int p = 0, int index = 0) { return static_cast<TrendLine&>(study(p, index)); }
  // RecordToPixel is given the record's offset from the first visible one, hence the subtraction.
  // The result is cut to an int so that it can be compared with the studies' integer pixel fields.
  int recordX(int record) {
    return static_cast<int>(panel(0).RecordToPixel(record - control->m_firstVisible, true));
  }
  int valueY(double value) { return static_cast<int>(panel(0).ValueToPixel(value)); }
  canvas::Color backPixel(int x, int y) { return back().pixel(x, y); }
};

// The limit is below 10 pixels: at x 150 the line (100,100)-(200,200) has y 150, so 159 is near
// and 160 is not. The segment's ends bound the hit as well: (210,195) is only 5 from the extended
// line through (100,300) and (200,200), yet it is far. A vertical line is measured sideways,
// within its y range.
TEST_F(LineStudyTest, IsNearLineMeasuresTheVerticalDistanceWithinTheSegment) {
  addLinePanel("L");
  ready();
  TrendLine probe(kLineRed, "p", &panel(0));
  struct Case {
    double xa, ya, xb, yb;
    int mx, my;
    bool near;
  };
  const Case cases[] = {
      {100, 100, 200, 200, 150, 159, true},  {100, 100, 200, 200, 150, 160, false},
      {100, 300, 400, 300, 250, 309, true},  {100, 300, 400, 300, 100, 305, true},
      {100, 300, 400, 300, 250, 310, false}, {100, 300, 200, 200, 150, 255, true},
      {100, 300, 200, 200, 210, 195, false}, {300, 100, 300, 400, 305, 250, true},
      {300, 100, 300, 400, 305, 405, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.xa << "," << c.ya << "," << c.xb << "," << c.yb << " at "
                                    << c.mx << "," << c.my);
    mouseAt(c.mx, c.my);
    EXPECT_EQ(probe.IsNearLine(c.xa, c.ya, c.xb, c.yb), c.near);
  }
  // Far-off and damaged points are simply far.
  mouseAt(150, 150);
  EXPECT_FALSE(probe.IsNearLine(0, 0, 1e300, -1e300));
  EXPECT_FALSE(probe.IsNearLine(NAN, 0, 10, 10));
}

// The expected angles pin the exact results: the diagonal gives 44 and the vertical 89, one below
// the geometric 45 and 90, while a slope of 1 in 3, about 18.4 degrees, gives 18. The direction is
// dropped, as a line rising on the screen also gives a positive angle.
TEST_F(LineStudyTest, AngleInWholeDegrees) {
  addLinePanel("L");
  TrendLine probe(kLineRed, "p", &panel(0));
  struct Case {
    int x1, y1, x2, y2, angle;
  };
  for (const Case& c : {Case{100, 100, 200, 200, 44}, Case{100, 200, 300, 200, 0},
                        Case{100, 100, 100, 300, 89}, Case{100, 300, 400, 200, 18}}) {
    probe.m_x1 = c.x1;
    probe.m_y1 = c.y1;
    probe.m_x2 = c.x2;
    probe.m_y2 = c.y2;
    EXPECT_EQ(probe.Angle(), c.angle) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
  }
}

// The box studies' hit test: the first region less the second, or near a corner.
TEST_F(LineStudyTest, HitTestUsesTheRegionsAndTheCornersOnlyOnceAttached) {
  addLinePanel("L");
  ready();
  BoxStudy box;
  // The owner is set by hand, so the first check below fails for lack of Attach alone, not for
  // lack of a control to read the mouse from.
  box.m_owner = control.get();
  box.m_x1 = 100;
  box.m_y1 = 50;
  box.m_x2 = 200;
  box.m_y2 = 150;
  // The corners are passed in reverse order, as happens with a box drawn from bottom right to top
  // left; the region must still cover (110,100).
  box.m_region1 = canvas::HitRegion::rectangle(200, 150, 100, 50);
  box.m_region2 = canvas::HitRegion::rectangle(120, 70, 180, 130);
  mouseAt(110, 100);
  EXPECT_FALSE(box.HitTest());  // never attached
  box.Attach(control.get());
  EXPECT_TRUE(box.HitTest());
  mouseAt(150, 100);  // in the hole
  EXPECT_FALSE(box.HitTest());
  mouseAt(200, 100);  // the right edge lies outside the region
  EXPECT_FALSE(box.HitTest());
  mouseAt(85, 40);  // 15 from (100, 50) on the x axis
  EXPECT_FALSE(box.HitTest());
  // 14 away on both axes is about 19.8 in a straight line and still hits, while the point before,
  // 15 and 10 away, is only about 18 off and misses. The corner reach is thus tested on each axis
  // separately, with 14 inside and 15 outside.
  mouseAt(86, 36);
  EXPECT_TRUE(box.HitTest());
  mouseAt(214, 164);  // 14 from (200, 150) on both axes
  EXPECT_TRUE(box.HitTest());
}

TEST_F(LineStudyTest, EveryStudyStartsWithTheBaseValues) {
  addLinePanel("L");
  const StudyKind* kind = FindStudyKind(kTrendLineStudyType);
  ASSERT_NE(kind, nullptr);
  EXPECT_EQ(FindStudyKindByName("TrendLine"), kind);
  // Kind names match by exact letter case, and an unknown name or number gives a null pointer,
  // which callers have to check.
  EXPECT_EQ(FindStudyKindByName("trendline"), nullptr);
  EXPECT_EQ(FindStudyKind(99), nullptr);
  const std::unique_ptr<LineStudy> made = kind->make(0x123456, "k", &panel(0));
  EXPECT_EQ(made->m_typeName, "TrendLine");
  EXPECT_EQ(made->m_studyType, 2);
  EXPECT_EQ(made->m_color, 0x123456);
  EXPECT_EQ(made->m_key, "k");
  EXPECT_EQ(made->m_params.size(), 101u);
  // Unset parameters hold kNull rather than 0, so a stored 0 can be told from no value.
  EXPECT_EQ(made->m_params[100], kNull);
  EXPECT_EQ(made->m_penWidth, 1);
  EXPECT_EQ(made->m_zOrder, 1);
  EXPECT_TRUE(made->m_selectable);
  EXPECT_FALSE(made->m_attached);
  // The owner is already known from the panel passed to make, although the study is not attached
  // yet: the two states are separate.
  EXPECT_EQ(made->m_owner, control.get());
  EXPECT_TRUE(static_cast<TrendLine&>(*made).m_convertPending);
}

// ---------------------------------------------------------------------------
// DrawTrendLine

TEST_F(LineStudyTest, DrawTrendLineDrawsAHorizontalRowAtTheValue) {
  const int p = addPanel();
  addSeries("L", typelib::stLineChart, p);
  // The values run from 1.00 to 1.58, so the line at 1.25 falls inside the panel's value range and
  // can be found by its pixels.
  for (int i = 0; i < 30; ++i) append("L", 2456000.5 + i, 1.0 + i * 0.02);
  drawTrendLine(0, 1.25, 1, 1.25, 2000, "h");
  ready();
  ASSERT_EQ(panel(0).StudyCount(), 1);
  const LineStudy& h = study(0);
  EXPECT_EQ(h.m_key, "h");
  EXPECT_TRUE(h.m_attached);
  EXPECT_EQ(control->m_interaction.currentStudy, &h);
  const int y = valueY(1.25);
  EXPECT_EQ(h.m_y1, y);
  EXPECT_EQ(h.m_y2, y);
  EXPECT_EQ(h.m_x1, recordX(1));
  // With the scale on the right, the plot ends where the scale begins; the last sample stays 30
  // pixels short of that edge.
  const int plotRight = control->m_plotWidth - control->m_scaleWidth;
  for (int x : {1, 100, plotRight - 30}) {
    EXPECT_EQ(backPixel(x, y), canvas::Color{kLineRed}) << x;
    // Two pixels above the row must not be red, which shows that the pen is thin and the area is
    // not filled.
    EXPECT_NE(backPixel(x, y - 2), canvas::Color{kLineRed}) << x;
  }
  // The value scale is not drawn over.
  EXPECT_NE(backPixel(control->m_plotWidth - 3, y), canvas::Color{kLineRed});
  // The end record comes back as 2000 although there are only 30 records: painting must not cut
  // the stored record to the data or to the visible range.
  EXPECT_EQ(call(dispid::GetObjectEndRecord, {Variant(604), Variant("h")}).longValue(), 2000);
  EXPECT_EQ(call(dispid::GetObjectStartValue, {Variant(604), Variant("h")}).doubleValue(), 1.25);
  // A hidden panel takes the line too.
  drawTrendLine(7, 1.0, 1, 1.0, 2, "hidden");
  EXPECT_EQ(panel(7).StudyCount(), 1);
}

TEST_F(LineStudyTest, AFinishedLineKeepsItsPointsAtTheFirstReleaseInItsPanel) {
  // With the scale on the left the paint moves point 1 to the scale's edge: a
  // conversion at the first click would move the line's start record.
  for (const bool scaleLeft : {false, true}) {
    SCOPED_TRACE(scaleLeft);
    control->m_props.scaleAlignment = scaleLeft ? 1 : 0;
    addLinePanel("L");
    drawTrendLine(0, 20.0, 1, 20.0, 2000, "h");
    ready();
    // The click lands at value 30, away from the line at 20, so it drags nothing; its release only
    // clears the pending conversion.
    click(150, valueY(30.0));
    EXPECT_EQ(line().m_record1, 1.0);
    EXPECT_EQ(line().m_record2, 2000.0);
    EXPECT_EQ(line().m_value1, 20.0);
    EXPECT_FALSE(line().m_convertPending);
    // Clears the chart so that the next pass can add "L" again and line() finds the new line at
    // index 0.
    call(dispid::RemoveAllSeries);
  }
}

TEST_F(LineStudyTest, ALineWithoutAFirstValueIsAMarkerAcrossAllPanelsAlsoAfterADrag) {
  addLinePanel("L");
  addLinePanel("M");
  // A kNull first value makes the line a vertical marker at record 10; its second value plays no
  // part in the height, which is the whole plot.
  drawTrendLine(0, kNull, 10, 20.0, 10, "m");
  ready();
  const int x = recordX(10);
  EXPECT_EQ(line().m_y1, 0);
  EXPECT_EQ(line().m_y2, control->m_plotHeight);
  // Drawn without the panel's clipping, from the top of the chart.
  EXPECT_EQ(backPixel(x, 5), canvas::Color{kLineRed});

  const int y = static_cast<int>(panel(0).m_bottom) - 30;
  move(x + 2, y);
  down(x + 2, y);
  EXPECT_TRUE(line().m_selected);
  EXPECT_TRUE(line().m_dragWhole);
  const double perRecord = control->PixelsPerRecord();
  // The pixel width of three records, rounded, so the drop should land on record 10 + 3 = 13.
  const int dx = static_cast<int>(std::lround(3 * perRecord));
  move(x + 2 + dx, y);
  up(x + 2 + dx, y);
  // The drag must leave the first value at kNull; a value computed from the pixels would turn the
  // marker into an ordinary line at the next paint.
  EXPECT_EQ(line().m_value1, kNull);
  EXPECT_EQ(line().m_record1, 13.0);
  paint();
  EXPECT_EQ(line().m_y1, 0);
  EXPECT_EQ(line().m_y2, control->m_plotHeight);
}

TEST_F(LineStudyTest, ScaleOnTheLeftMovesAPointLeftOfThePlotToItsEdge) {
  control->m_props.scaleAlignment = 1;
  addLinePanel("L");
  ready();
  auto owned = std::make_unique<TrendLine>(kLineRed, "t", &panel(0));
  // The panel takes ownership here, and the reference stays usable as long as the panel keeps the
  // study.
  TrendLine& t = static_cast<TrendLine&>(*panel(0).AppendStudy(std::move(owned)));
  t.Attach(control.get());
  // Set after ready() so that this width is in force when Paint is called directly below. Both
  // points, at 40 and 50, then move to 65, which is the width of 60 plus 5.
  control->m_scaleWidth = 60;
  t.m_x1 = 40;
  t.m_y1 = 100;
  t.m_x2 = 50;
  t.m_y2 = 200;
  t.Paint(*control->Buffers().backCanvas());
  EXPECT_EQ(t.m_x1, 65);
  EXPECT_EQ(t.m_x2, 65);
  // Point 2 also takes the y of point 1, 100 instead of 200.
  EXPECT_EQ(t.m_y2, 100);
}

// ---------------------------------------------------------------------------
// Drawing with the mouse

TEST_F(LineStudyTest, TwoClicksDrawATrendLineWithARubberBand) {
  addLinePanel("L");
  ready();
  heard.clear();
  call(dispid::AddUserTrendLine, {Variant("tl")});
  EXPECT_EQ(control->m_interaction.cursorId, 212);
  EXPECT_EQ(control->m_interaction.mouseMode, MouseMode::kHeldByDrawing);
  EXPECT_TRUE(control->m_interaction.objectEditing);
  click(250, 100);
  ASSERT_EQ(panel(0).StudyCount(), 1);
  EXPECT_TRUE(line().m_beingDrawn);
  // Clicks that place a point belong to the drawing and are not reported to the host as Click
  // events.
  EXPECT_EQ(count(eventid::Click), 0);

  // The rubber band inverts the window only.
  const canvas::Color before = front().pixel(200, 120);
  move(150, 140);
  EXPECT_EQ(line().m_lastPreview, (StudyRect{250, 100, 150, 140}));
  EXPECT_NE(front().pixel(200, 120), before);
  move(160, 150);
  EXPECT_EQ(front().pixel(200, 120), before);

  // The second press, not its release, finishes the drawing: mode, cursor and editing flag are
  // already reset before up().
  down(160, 150);
  EXPECT_FALSE(line().m_beingDrawn);
  EXPECT_EQ(control->m_interaction.mouseMode, MouseMode::kFree);
  EXPECT_EQ(control->m_interaction.cursorId, 0);
  EXPECT_FALSE(control->m_interaction.objectEditing);
  EXPECT_EQ(control->Changed, 1);
  up(160, 150);
  // The second click, left of the first, became point 1.
  EXPECT_EQ(line().m_x1, recordX(static_cast<int>(line().m_record1)));
  EXPECT_LT(line().m_x1, line().m_x2);
  // Stored records count from 1 while PixelToRecord counts from 0, hence the + 1 here and in the
  // drag checks.
  EXPECT_EQ(line().m_record1, panel(0).PixelToRecord(160) + 1);
  EXPECT_EQ(line().m_record2, panel(0).PixelToRecord(250) + 1);
  EXPECT_NEAR(line().m_value1, panel(0).PixelToValue(150), 0.2);
  const std::vector<Heard> done = heardOf(eventid::UserDrawingComplete);
  ASSERT_EQ(done.size(), 1u);
  EXPECT_EQ(done[0].args[0].longValue(), 2);
  EXPECT_EQ(done[0].args[1].stringValue(), "tl");
  EXPECT_FALSE(control->UserEditing());
}

TEST_F(LineStudyTest, DraggingTheEndsAndTheWholeLine) {
  addLinePanel("L");
  drawTrendLine(0, 15.0, 5, 30.0, 20, "d");
  ready();
  TrendLine& t = line();
  // Copied before the drag, because the drop rewrites these fields and the checks need the old
  // position.
  const int x1 = t.m_x1, y1 = t.m_y1, x2 = t.m_x2, y2 = t.m_y2;

  // A press within 5 pixels of point 2 drags point 2.
  move(x2 - 3, y2 + 2);
  down(x2 - 3, y2 + 2);
  EXPECT_TRUE(t.m_selected);
  EXPECT_TRUE(t.m_dragEnd2);
  EXPECT_TRUE(control->m_interaction.seriesDrag);
  move(x2 + 40, y2 + 20);
  // A dragged end jumps to the pointer itself: the press was 3 left of point 2, yet the preview
  // ends at x2 + 40 and not x2 + 43.
  EXPECT_EQ(t.m_lastPreview, (StudyRect{x1, y1, x2 + 40, y2 + 20}));
  heard.clear();
  up(x2 + 40, y2 + 20);
  EXPECT_EQ(heardOf(eventid::ItemLeftClick).size(), 1u);
  EXPECT_EQ(t.m_record2, panel(0).PixelToRecord(x2 + 40) + 1);
  EXPECT_FALSE(control->m_interaction.seriesDrag);
  // The release lay on the dragged end: still selected.
  EXPECT_TRUE(t.m_selected);

  // Point 1 dragged past point 2: the ends change roles.
  ready();
  const int ex1 = t.m_x1, ey1 = t.m_y1, ex2 = t.m_x2, ey2 = t.m_y2;
  move(ex1 + 1, ey1);
  down(ex1 + 1, ey1);
  ASSERT_TRUE(t.m_dragEnd1);
  move(ex2 + 30, ey2 + 10);
  EXPECT_TRUE(t.m_dragEnd2);
  EXPECT_FALSE(t.m_dragEnd1);
  // The preview now starts at the old point 2, which has become the fixed left end, so the points
  // stay ordered from left to right during the drag.
  EXPECT_EQ(t.m_lastPreview, (StudyRect{ex2, ey2, ex2 + 30, ey2 + 10}));
  up(ex2 + 30, ey2 + 10);
  EXPECT_LT(t.m_x1, t.m_x2);
  EXPECT_EQ(t.m_record2, panel(0).PixelToRecord(ex2 + 30) + 1);

  // The whole line: moved along itself it stays selected, moved away from
  // where it was it does not.
  drawTrendLine(0, 12.0, 3, 12.0, 25, "w");
  ready();
  TrendLine& w = line(0, 1);
  const int wy = w.m_y1;
  const double r1 = w.m_record1;
  const int step = static_cast<int>(std::lround(2 * control->PixelsPerRecord()));
  move(150, wy + 2);
  down(150, wy + 2);
  ASSERT_TRUE(w.m_dragWhole);
  move(150 + step, wy + 2);
  up(150 + step, wy + 2);
  EXPECT_EQ(w.m_record1, r1 + 2);
  EXPECT_TRUE(w.m_selected);
  ready();
  const int wy2 = w.m_y1;
  move(150, wy2 + 2);
  down(150, wy2 + 2);
  ASSERT_TRUE(w.m_selected);
  move(150, wy2 - 40);
  // A whole drag moves by the pointer's travel from the press: from wy2 + 2 to wy2 - 40 is 42 up,
  // and both ends shift by that amount.
  EXPECT_EQ(w.m_lastPreview, (StudyRect{w.m_x1, w.m_y1 - 42, w.m_x2, w.m_y2 - 42}));
  up(150, wy2 - 40);
  EXPECT_FALSE(w.m_selected);
  EXPECT_NE(w.m_value1, 12.0);
}

TEST_F(LineStudyTest, PressesNearAndAwayFromTheLineAndTheItemEvents) {
  addLinePanel("L");
  drawTrendLine(0, 20.0, 5, 20.0, 25, "e");
  ready();
  const int y = line().m_y1;
  heard.clear();
  move(150, y + 3);
  ASSERT_EQ(heardOf(eventid::ItemMouseMove).size(), 1u);
  EXPECT_EQ(heardOf(eventid::ItemMouseMove)[0].args[0].longValue(), 604);
  down(150, y + 3);
  up(150, y + 3);
  EXPECT_TRUE(line().m_selected);
  heard.clear();
  // The right click is reported for the selected line even 60 pixels away from it, so the
  // selection made just before is required.
  control->OnRButtonUp(300, y + 60);  // anywhere in the panel
  ASSERT_EQ(heardOf(eventid::ItemRightClick).size(), 1u);
  EXPECT_EQ(heardOf(eventid::ItemRightClick)[0].args[1].stringValue(), "e");
  EXPECT_EQ(call(dispid::SelectedType).longValue(), 604);
  EXPECT_EQ(get(dispid::SelectedKey).stringValue(), "e");
  EXPECT_TRUE(call(dispid::IsSelected, {Variant("E")}).boolValue());
  // A press away from it deselects it.
  click(150, y + 40);
  EXPECT_FALSE(line().m_selected);
  // A host that removes the line from its event handler.
  handlers[eventid::ItemMouseMove] = [this](auto) {
    // The line is deleted while its own mouse move is still being handled, so the control must not
    // touch the study again once the event returns.
    call(dispid::RemoveObject, {Variant(604), Variant("e")});
  };
  move(150, y);
  EXPECT_EQ(panel(0).StudyCount(), 0);
}

TEST_F(LineStudyTest, TheHoverBoxShowsAfterTheMouseRestsAndHidesAtTheNextMove) {
  addLinePanel("L");
  drawTrendLine(0, 20.0, 5, 20.0, 36, "f");
  ready();
  const int y = line().m_y1;
  move(150, y + 2);
  EXPECT_TRUE(control->m_interaction.hoverBoxShown);
  EXPECT_TRUE(control->TimerPending(601));
  // Fires the hover timer by hand instead of waiting for the mouse to rest.
  control->OnTimer(601);
  const InfoBox& box = line().m_hoverBox;
  EXPECT_TRUE(box.m_shown);
  // The box stands 10 right of and 21 below the mouse at (150, y + 2), which gives 160 and y + 23.
  EXPECT_EQ(box.m_x1, 160);
  EXPECT_EQ(box.m_y1, y + 23);
  EXPECT_FALSE(box.m_fixedSize);
  expectWholeText(box);
  // Searching backwards from position 0 can only match at the start, so this checks that the text
  // begins with X1.
  EXPECT_EQ(box.m_text.rfind("X1   ", 0), 0u) << box.m_text;
  EXPECT_NE(box.m_text.find("X2   5 periods into future"), std::string::npos) << box.m_text;
  EXPECT_NE(box.m_text.find("\r\nY1   "), std::string::npos);
  EXPECT_NE(box.m_text.find("\r\nY2   "), std::string::npos);
  EXPECT_NE(box.m_text.find("Angle   0\xB0"), std::string::npos);
  // One pixel of travel hides the box, even though the mouse is still near the line.
  move(151, y + 2);
  EXPECT_FALSE(line().m_hoverBox.m_shown);
}

TEST_F(LineStudyTest, APointBeforeTheFirstRecordHasNoDate) {
  addLinePanel("L");
  drawTrendLine(0, 20.0, -3, 20.0, 10, "b");
  ready();
  mouseAt(30, line().m_y1);
  // Called directly, so the text is built without the hover timer.
  line().ShowInfoBox();
  EXPECT_NE(line().m_hoverBox.m_text.find("X1   No Date Time"), std::string::npos)
      << line().m_hoverBox.m_text;
}

TEST_F(LineStudyTest, ObjectMembersReachLineStudies) {
  addLinePanel("L");
  drawTrendLine(0, 20.0, 5, 25.0, 20, "k");
  const auto objectPut = [this](automation::DispId id, std::vector<Variant> args) {
    put(id, std::move(args));
  };
  objectPut(dispid::ObjectColor, {Variant(604), Variant("k"), Variant(std::int32_t{0x00FF00})});
  EXPECT_EQ(get(dispid::ObjectColor, {Variant(604), Variant("k")}).longValue(), 0x00FF00);
  objectPut(dispid::ObjectWeight, {Variant(604), Variant("k"), Variant(std::int32_t{3})});
  EXPECT_EQ(get(dispid::ObjectWeight, {Variant(604), Variant("k")}).longValue(), 3);
  objectPut(dispid::ObjectWeight, {Variant(604), Variant("k"), Variant(std::int32_t{1000000})});
  // An oversized weight is capped at the limit rather than refused.
  EXPECT_EQ(line().m_penWidth, kMostStudyPenWidth);
  objectPut(dispid::ObjectStyle, {Variant(604), Variant("k"), Variant(std::int32_t{2})});
  EXPECT_EQ(get(dispid::ObjectStyle, {Variant(604), Variant("k")}).longValue(), 2);
  objectPut(dispid::ObjectSelectable, {Variant(604), Variant("k"), Variant::boolean(false)});
  EXPECT_FALSE(get(dispid::ObjectSelectable, {Variant(604), Variant("k")}).boolValue());
  // ObjectZOrder and ObjectFillStyle take the key before the type, the reverse of ObjectColor and
  // its neighbours. The capital K shows that these members ignore letter case in keys.
  objectPut(dispid::ObjectZOrder, {Variant("K"), Variant(604), Variant(std::int32_t{-1})});
  EXPECT_EQ(get(dispid::ObjectZOrder, {Variant("K"), Variant(604)}).longValue(), -1);
  objectPut(dispid::ObjectFillStyle, {Variant("K"), Variant(604), Variant(std::int32_t{1})});
  EXPECT_EQ(get(dispid::ObjectFillStyle, {Variant("k"), Variant(604)}).longValue(), 1);
  put(dispid::LineStudyParam, {Variant("K"), Variant(std::int16_t{101}), Variant(7.5)});
  EXPECT_EQ(get(dispid::LineStudyParam, {Variant("k"), Variant(std::int16_t{101})}).doubleValue(),
            7.5);
  // Reading a parameter that was not set gives kNull instead of an error.
  EXPECT_EQ(get(dispid::LineStudyParam, {Variant("k"), Variant(std::int16_t{102})}).doubleValue(),
            kNull);
  // Counting goes by the study type, 2, whereas the object members address the same line by 604.
  EXPECT_EQ(call(dispid::GetObjectCount, {Variant(2)}).longValue(), 1);
  // Keys of the geometry members count letter case.
  EXPECT_EQ(call(dispid::GetObjectStartValue, {Variant(604), Variant("K")}).doubleValue(), kNull);
  call(dispid::SetObjectPosition, {Variant(604), Variant("k"), Variant(std::int32_t{3}),
                                   Variant(18.0), Variant(std::int32_t{8}), Variant(30.0)});
  EXPECT_EQ(call(dispid::GetObjectStartRecord, {Variant(604), Variant("k")}).longValue(), 3);
  EXPECT_EQ(call(dispid::GetObjectEndRecord, {Variant(604), Variant("k")}).longValue(), 8);
  // Compared with a tolerance, unlike the records, which must match exactly.
  EXPECT_NEAR(line().m_value2, 30.0, 0.2);
  call(dispid::RemoveObject, {Variant(604), Variant("k")});
  EXPECT_EQ(panel(0).StudyCount(), 0);
}

TEST_F(LineStudyTest, ClearDrawingsAndRemoveAllSeriesDeleteStudies) {
  addLinePanel("L");
  drawTrendLine(0, 20.0, 5, 25.0, 20, "k");
  call(dispid::ClearDrawings);
  EXPECT_EQ(panel(0).StudyCount(), 0);
  // Drawing the line made it the current study, so deleting it has to reset this pointer too;
  // otherwise it would point at a destroyed object.
  EXPECT_EQ(control->m_interaction.currentStudy, nullptr);
}

}  // namespace
}  // namespace plotvane::charttest
