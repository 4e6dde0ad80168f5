/*
 * Drives the chart control with mouse moves, presses and releases, and checks panel borders, the
 * zoom band, series moves, the crosshair, the information panel and armed drawings. A test builds
 * panels and series, then updates and paints, because pixel positions and mouse events depend on a
 * drawn scale. After that it plays a gesture through the helpers and reads the outcome from the
 * control's m_interaction state, its panels, the painted image or the events collected in heard.
 * Events pile up in heard across steps, so a test clears it before counting a single step. Some
 * tests also install entries in handlers that change the chart while the control is still in the
 * middle of a gesture.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "chartcontrol/objects/chart_object.h"
#include "tests/chartcontrol/control/chart_paint_fixture.h"

namespace plotvane::charttest {
namespace {

// A chart of 400 x 300 (a plot area of 400 x 280) driven by the mouse handlers
// of its window, with series of 30 daily records.
class MouseTest : public ChartPaintTest {
protected:
  // Also the upper limit of the visible window: the zoom tests require the window's end to be at
  // most this.
  static constexpr int kRecords = 30;

  void SetUp() override {
    ChartPaintTest::SetUp();
    resizeControl(400, 300);
  }
  void addLine(const std::string& name, int panel, double base = 10.0) {
    addSeries(name, typelib::stLineChart, panel);
    // Values repeat every seven records. Record numbers passed to value() start at 1, so record r
    // holds base + (r - 1) % 7: with base 10, record 4 holds 13.
    for (int i = 0; i < kRecords; ++i) append(name, 2456000.5 + i, base + i % 7);
  }
  // An update and a paint: the mouse is heard once a value scale has been drawn.
  void ready() {
    // The order matters: the update has to precede the paint, and a move before the first paint
    // raises no MouseMove event.
    update();
    paint();
  }
  static std::string seriesName(int p) {
    std::string name = std::to_string(p);
    name.insert(name.begin(), 'S');
    return name;
  }
  // These three call the handlers directly, without Qt events; a single test near the top covers
  // the way from the window to the handlers.
  void move(int x, int y) { control->OnMouseMove(x, y); }
  void down(int x, int y) { control->OnLButtonDown(x, y); }
  void up(int x, int y) { control->OnLButtonUp(x, y); }
  void click(int x, int y) {
    down(x, y);
    up(x, y);
  }
  // Returns copies in the order the events were raised, so the result stays valid when heard is
  // cleared or grows.
  std::vector<Heard> heardOf(automation::DispId id) const {
    std::vector<Heard> found;
    for (const Heard& h : heard) {
      if (h.event == id) found.push_back(h);
    }
    return found;
  }
  int panelOf(const std::string& name) {
    return call(dispid::GetPanelBySeriesName, {Variant(name)}).longValue();
  }
  void moveSeries(const std::string& name, int from, int to) {
    call(dispid::MoveSeries, {Variant(name), Variant(from), Variant(to)});
  }
  // Three panels with fixed edges: 0 to 100, 100 to 180, 180 to 280.
  void threePanels() {
    // One series in each panel, since a panel without a series would not survive the update.
    for (int p = 0; p < 3; ++p) addLine(seriesName(p), addPanel());
    update();
    // The edges are set after the update and before the paint, so the picture and the mouse
    // handlers see the same round numbers. The bottom of a panel equals the top of the next, a
    // rule a separator drag must keep.
    const double edges[] = {0, 100, 180, 280};
    for (int p = 0; p < 3; ++p) {
      panel(p).m_top = edges[p];
      panel(p).m_bottom = edges[p + 1];
    }
    paint();
  }
};

// ---------------------------------------------------------------------------
// Separators

TEST_F(MouseTest, TheWindowPassesLeftButtonAndMovesToTheControlAndShowsItsCursor) {
  threePanels();
  QWidget* window = control->window();
  // Without mouse tracking Qt sends moves only while a button is held, and the hover cursor would
  // not appear.
  EXPECT_TRUE(window->hasMouseTracking());
  const auto send = [window](QEvent::Type type, QPointF at, Qt::MouseButton button,
                             Qt::MouseButtons held) {
    // In Qt, button is the one that caused the event and held is the state after it. A press
    // therefore lists the left button in both, a release has it only in button, and a move has
    // NoButton as its cause.
    QMouseEvent event(type, at, at, button, held, Qt::NoModifier);
    // sendEvent delivers at once, so the result can be checked on the next line without an event
    // loop.
    QCoreApplication::sendEvent(window, &event);
  };
  heard.clear();
  // One pixel below the border at 100, which is near enough to grab it.
  send(QEvent::MouseMove, QPointF(60, 101), Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(control->m_interaction.mouseY, 101);
  EXPECT_EQ(window->cursor().shape(), Qt::SplitVCursor);
  send(QEvent::MouseButtonPress, QPointF(60, 101), Qt::LeftButton, Qt::LeftButton);
  send(QEvent::MouseMove, QPointF(60, 140), Qt::NoButton, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, QPointF(60, 140), Qt::LeftButton, Qt::NoButton);
  // The border lands on the release position itself. The one pixel between the grab at 101 and the
  // border at 100 is not carried along, which would have given 139.
  EXPECT_EQ(panel(0).m_bottom, 140.0);
  EXPECT_EQ(count(eventid::OnLButtonDown), 1);
  EXPECT_EQ(count(eventid::OnLButtonUp), 1);
  // The hover before the press and the move during the drag both count.
  EXPECT_EQ(count(eventid::MouseMove), 2);

  // Cursors of our own for the armed drawings; a number without one shows none.
  call(dispid::ZoomUserDefined);
  send(QEvent::MouseMove, QPointF(60, 50), Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(window->cursor().shape(), Qt::BitmapCursor);
  control->m_interaction.cursorId = 230;
  control->OnSetCursor();
  EXPECT_EQ(window->cursor().shape(), Qt::BlankCursor);
}

TEST_F(MouseTest, TheSeparatorCursorShowsWithinTwoPixelsOfAPanelBorder) {
  threePanels();
  // Borders lie at 100 and 180. From 98 to 102 the cursor shows, while 97 and 103 are three pixels
  // off and give 0. The bottom of the lowest panel at 280 is no separator, so 279 gives 0 although
  // it is one pixel away.
  const struct {
    int y;
    int cursor;
  } cases[] = {{100, 208}, {102, 208}, {98, 208}, {103, 0}, {97, 0},
               {182, 208}, {50, 0},    {279, 0},  {277, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.y);
    move(60, c.y);
    EXPECT_EQ(control->m_interaction.cursorId, c.cursor);
    // OnSetCursor returns the number it shows, with 0 standing for no special cursor.
    EXPECT_EQ(control->OnSetCursor(), c.cursor);
  }
}

TEST_F(MouseTest, DraggingASeparatorDrawsAHalftoneLineAndDropsWithinTheNeighbours) {
  threePanels();
  // Hovering comes first, as with a real mouse, so the separator cursor is already set when the
  // press arrives.
  move(60, 100);
  down(60, 100);
  ASSERT_TRUE(control->m_interaction.separatorDrag);
  // A separator is identified by the panel above it.
  EXPECT_EQ(control->m_interaction.m_separatorPanel, 0);
  EXPECT_TRUE(control->UserEditing());

  // The drag line: every other pixel of rows y - 1 and y inverted, the one at the
  // mouse's last place taken away.
  const QImage before = front().image().copy();
  // Counts the pixels in each row that differ from the copy taken before the drag. It asks front()
  // for the image anew on each call, so it sees the latest drawing. The 300 counters match the
  // height of the chart.
  const auto changedRows = [&before, this] {
    std::vector<int> counts(300, 0);
    const QImage& now = front().image();
    for (int y = 0; y < now.height(); ++y) {
      for (int x = 0; x < now.width(); ++x) counts[y] += now.pixel(x, y) != before.pixel(x, y);
    }
    return counts;
  };
  move(60, 150);
  std::vector<int> rows = changedRows();
  // Half of the 400 pixels in each of two rows, 200 + 200.
  EXPECT_EQ(rows[149] + rows[150], 400);
  move(60, 160);
  rows = changedRows();
  // Inverting the same pixels a second time restores them, so the old line leaves no trace in the
  // picture.
  EXPECT_EQ(rows[149] + rows[150], 0);
  EXPECT_EQ(rows[159] + rows[160], 400);

  // Dropped below panel 2's top: two pixels above it.
  up(60, 230);
  EXPECT_FALSE(control->m_interaction.separatorDrag);
  // The release at 230 is limited to 180 - 2 = 178, and both panels that share the border take the
  // same value.
  EXPECT_EQ(panel(0).m_bottom, 178.0);
  EXPECT_EQ(panel(1).m_top, 178.0);

  // Dropped above panel 0's top: panel 0 keeps two pixels.
  move(60, 178);
  ASSERT_EQ(control->m_interaction.cursorId, 208);
  down(60, 178);
  up(60, -20);
  EXPECT_EQ(panel(0).m_top, 0.0);
  // The release at -20 is limited to 0 + 2 = 2, so a panel never collapses to nothing or turns
  // upside down here.
  EXPECT_EQ(panel(0).m_bottom, 2.0);
  EXPECT_EQ(panel(1).m_top, 2.0);
}

// ---------------------------------------------------------------------------
// The zoom band

TEST_F(MouseTest, AZoomBandOverThreeRecordsWidensToFive) {
  addLine("L", addPanel());
  // The paint is needed before PixelToRecord is used to look for the ends of the band.
  ready();
  call(dispid::ZoomUserDefined);
  EXPECT_EQ(control->OnSetCursor(), 220);
  int start = 100;
  // Truncation gives the record index that the window's start is compared with below. The loop
  // then looks for the first pixel three records further on, so the test does not depend on the
  // width of a record.
  const int first = static_cast<int>(panel(0).PixelToRecord(start));
  int end = start;
  while (static_cast<int>(panel(0).PixelToRecord(end)) < first + 3) ++end;

  up(start, 50);  // the first click of the band
  // The band starts and ends on releases; no press is sent at all.
  EXPECT_EQ(control->m_interaction.m_zoomStartX, start);
  move(end, 60);
  EXPECT_EQ(control->m_interaction.m_zoomEndX, end);
  // The band covers the full height of the panel, 0 to 280, whatever the y of the mouse, here 50
  // and 60.
  EXPECT_EQ(control->m_interaction.m_zoomBandLast, (PixelRect{start, 0, end, 280}));
  heard.clear();
  up(end, 60);
  // The band spans three records, but the window must hold at least five, so its end moves from
  // first + 3 to first + 5.
  EXPECT_EQ(window(), (std::pair{first, first + 5}));
  EXPECT_EQ(count(eventid::Zoom), 1);
  EXPECT_FALSE(control->m_interaction.m_zoomArmed);
  EXPECT_EQ(control->m_interaction.mouseMode, MouseMode::kFree);
  // -1 means that no band has been started, so the next zoom begins afresh.
  EXPECT_EQ(control->m_interaction.m_zoomStartX, -1);
}

TEST_F(MouseTest, AZoomBandKeepsTheWindowInsideTheRecords) {
  // Bands near the edges, where widening to five records or converting a pixel could leave the
  // range of records. In a chart 400 wide, -110 and -95 stand for x = 290 and x = 305.
  const struct {
    const char* name;
    int alignment;
    int start, end;  // x of the band's ends, from the right edge when negative
  } cases[] = {
      {"over the last two records", 0, -110, -95},
      {"beyond the last record", 0, -40, -2},
      {"over the value scale on the left", 1, 2, 8},
      {"left of the first record", 1, 2, 40},
      {"the whole plot", 0, 1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs a new control. The first TearDown closes what the framework's own SetUp
    // opened, and the framework's last TearDown closes the final case, so the calls stay in pairs.
    TearDown();
    SetUp();
    // Set before the paint so that the plot is laid out with the scale on that side.
    control->m_props.scaleAlignment = c.alignment;
    addLine("L", addPanel());
    ready();
    call(dispid::ZoomUserDefined);
    const auto at = [](int x) { return x < 0 ? 400 + x : x; };
    up(at(c.start), 50);
    move(at(c.end), 50);
    up(at(c.end), 50);
    const auto [first, last] = window();
    // The window runs from first up to last within 0 and 30 and holds at least five records. A
    // band over the last two records must therefore widen to the left, with first at 25 or lower.
    EXPECT_GE(first, 0);
    EXPECT_LT(first, last);
    EXPECT_LE(last, kRecords);
    EXPECT_GE(last - first, 5);
  }
}

// ---------------------------------------------------------------------------
// Series dragged to another panel

TEST_F(MouseTest, APriceGroupDroppedBelowThePanelsMovesIntoOneNewPanel) {
  addGroup("ES");
  addLine("MA", 0, 100.0);  // the price panel keeps a series
  appendBars("ES", kRecords);
  ready();
  const int x = xOf(10);
  const int y = yOf("ES.close", 109.0);
  // The first click selects the series; only the next press, on a selected series, queues it for a
  // move.
  click(x, y);
  ASSERT_TRUE(series("ES.close").m_selected);
  down(x, y);
  // Pressing on the close takes the four price series along in this order. The volume is not in
  // the list.
  ASSERT_EQ(control->m_interaction.moveList,
            (std::vector<std::string>{"ES.open", "ES.high", "ES.low", "ES.close"}));
  // mouseY is set directly, without a move, to show that the cursor follows from the queued series
  // and this position alone. 285 lies below the plot, which ends at 280.
  control->m_interaction.mouseY = 285;
  EXPECT_EQ(control->OnSetCursor(), 217);  // below the panels
  control->m_interaction.mouseY = y;
  EXPECT_EQ(control->OnSetCursor(), 216);  // over its own panel
  control->m_interaction.mouseY = static_cast<int>(panel(1).m_top) + 5;
  EXPECT_EQ(control->OnSetCursor(), 219);  // over another panel

  heard.clear();
  // Also below the plot, which asks for a new panel instead of an existing one.
  up(x, 290);
  const std::vector<Heard> moved = heardOf(eventid::SeriesMoved);
  ASSERT_EQ(moved.size(), 4u);
  const char* names[] = {"ES.open", "ES.high", "ES.low", "ES.close"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(moved[i].args[0].stringValue(), names[i]);
    EXPECT_EQ(moved[i].args[1].longValue(), 0);
    // The events carry the number valid when they were raised. Panels 0 and 1 existed, so the new
    // one is 2; once the emptied panel 1 is gone it becomes 1, which is what panelOf reports
    // below.
    EXPECT_EQ(moved[i].args[2].longValue(), 2);  // the new panel
  }
  // Adding the panel took the volume from the lowest panel into it; the emptied
  // panel went at the update that ends the move.
  EXPECT_EQ(control->VisiblePanelCount(), 2);
  for (const char* name : {"ES.open", "ES.high", "ES.low", "ES.close", "ES.volume"}) {
    EXPECT_EQ(panelOf(name), 1) << name;
  }
  EXPECT_EQ(panelOf("MA"), 0);
  // The records and the candle type must survive, since the series is copied to its new panel.
  EXPECT_EQ(value("ES.close", 11), 110.0);
  EXPECT_EQ(series("ES.close").m_type, typelib::stCandleChart);
  EXPECT_TRUE(control->m_interaction.moveList.empty());
  EXPECT_EQ(control->m_interaction.mouseMode, MouseMode::kFree);
  EXPECT_EQ(control->CountSelected(), 0);
}

TEST_F(MouseTest, MoveSeriesMovesLinesAndIndicatorsIncludingBeyondThePanels) {
  addLine("P", addPanel());
  addLine("L", 0, 50.0);
  addLine("Q", addPanel());
  call(dispid::AddIndicatorSeries, {Variant(typelib::indSimpleMovingAverage), Variant("SMA"),
                                    Variant(0), Variant::boolean(false)});
  put(dispid::IndPropStr, {Variant("SMA"), Variant(std::int16_t{1}), Variant("P")});
  put(dispid::IndPropInt, {Variant("SMA"), Variant(std::int16_t{2}), Variant(std::int16_t{3})});
  put(dispid::SeriesColor, {Variant("L"), Variant(std::int32_t{0x123456})});
  ready();
  // Kept as the reference for the indicator: its value must be the same after its own move and
  // after the move of P, the series it is set to.
  const double smaValue = value("SMA", 10);

  heard.clear();
  moveSeries("L", 0, 1);
  EXPECT_EQ(panelOf("L"), 1);
  // 50 + 2 for record 3, so the records came along with the series.
  EXPECT_EQ(value("L", 3), 52.0);
  EXPECT_EQ(series("L").m_color, 0x123456);
  std::vector<Heard> moved = heardOf(eventid::SeriesMoved);
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(moved[0].args[2].longValue(), 1);
  // The original is deleted as "NULL".
  ASSERT_EQ(heardOf(eventid::DeleteSeries).size(), 1u);
  EXPECT_EQ(heardOf(eventid::DeleteSeries)[0].args[0].stringValue(), "NULL");

  heard.clear();
  // There is no panel 30. The call still succeeds, and the event reports the panel that was really
  // used, 1, and not the number asked for.
  moveSeries("SMA", 0, 30);
  EXPECT_EQ(panelOf("SMA"), 1);  // the lowest panel, where AddSeries puts it
  EXPECT_TRUE(series("SMA").IsIndicator());
  EXPECT_EQ(call(dispid::GetIndicatorType, {Variant("SMA")}).longValue(),
            typelib::indSimpleMovingAverage);
  EXPECT_EQ(get(dispid::IndPropInt, {Variant("SMA"), Variant(std::int16_t{2})}).shortValue(), 3);
  // Checked before any update, so the value must be copied; the check after the update shows that
  // it is also calculated again correctly.
  EXPECT_EQ(value("SMA", 10), smaValue);
  moved = heardOf(eventid::SeriesMoved);
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(moved[0].args[1].longValue(), 0);
  EXPECT_EQ(moved[0].args[2].longValue(), 1);
  update();  // the indicator calculates in its new panel
  EXPECT_EQ(value("SMA", 10), smaValue);
  // -1 means that no move is under way; a target left behind would affect later moves.
  EXPECT_EQ(control->m_interaction.m_moveTargetPanel, -1);

  // The last series of panel 0 goes: the panel goes with it, and the event
  // tells where the series is now.
  heard.clear();
  // L and SMA have already left, so P is alone in panel 0. It goes to panel 1, the empty panel 0
  // is removed and panel 1 becomes 0, which is why the event names 0 as both source and target.
  moveSeries("P", 0, 30);
  EXPECT_EQ(control->VisiblePanelCount(), 1);
  EXPECT_EQ(panelOf("P"), 0);
  EXPECT_EQ(value("P", 4), 13.0);
  moved = heardOf(eventid::SeriesMoved);
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(moved[0].args[1].longValue(), 0);
  EXPECT_EQ(moved[0].args[2].longValue(), 0);
  update();
  EXPECT_EQ(value("SMA", 10), smaValue);
}

TEST_F(MouseTest, ASeriesMoveWithoutAPanelForTheCopyKeepsTheSeries) {
  // Uses up all kPanelCount panels, so none can be added for the copy.
  for (int p = 0; p < kPanelCount; ++p) addLine(seriesName(p), addPanel());
  ready();
  heard.clear();
  moveSeries("S0", 0, 30);
  EXPECT_EQ(panelOf("S0"), 0);
  // The original may be deleted only after a copy exists. Here none can be made, so the records
  // stay and no event is raised.
  EXPECT_EQ(value("S0", 2), 11.0);
  EXPECT_EQ(count(eventid::SeriesMoved), 0);
  EXPECT_EQ(count(eventid::DeleteSeries), 0);
  EXPECT_TRUE(control->m_interaction.moveList.empty());
  EXPECT_EQ(control->m_interaction.mouseMode, MouseMode::kFree);
}

TEST_F(MouseTest, ASeriesMovesByItsIdentityNotBySimilarNames) {
  addLine("abc", addPanel(), 1.0);
  addLine("NULL", 0, 500.0);
  // Names compare without regard to case: the records go to this series directly.
  addSeries("ABC", typelib::stLineChart, addPanel());
  // Refers to the series before the move and must not be used after it, because the move replaces
  // the series by a copy.
  ChartSeries& upper = *panel(1).SeriesAt(0);
  for (int i = 0; i < kRecords; ++i) upper.AppendRecord(2456000.5 + i, 100.0 + i);
  ready();
  // Two names are equal but for case, and a third is the name given to an original before its
  // deletion. A lookup by name alone could copy or delete the wrong one.
  moveSeries("ABC", 1, 0);
  ASSERT_EQ(control->VisiblePanelCount(), 1);
  // The copy is added at the end of the list. The first values 1 and 100 tell the two similar
  // names apart.
  ASSERT_EQ(panel(0).SeriesCount(), 3);
  const ChartSeries& lower = *panel(0).SeriesAt(0);
  const ChartSeries& unrelated = *panel(0).SeriesAt(1);
  const ChartSeries& moved = *panel(0).SeriesAt(2);
  EXPECT_EQ(lower.m_name, "abc");
  EXPECT_EQ(lower.RecordCount(), kRecords);
  EXPECT_EQ(lower.Records()[0].Value, 1.0);
  EXPECT_EQ(unrelated.m_name, "NULL");
  EXPECT_EQ(unrelated.RecordCount(), kRecords);
  EXPECT_EQ(moved.m_name, "ABC");
  EXPECT_EQ(moved.RecordCount(), kRecords);
  EXPECT_EQ(moved.Records()[0].Value, 100.0);
}

TEST_F(MouseTest, HandlersMayMoveOrDeleteSeriesWhileAMoveRuns) {
  addLine("L", addPanel());
  addLine("M", 0);
  addLine("Q", addPanel());
  // M and R keep both panels alive while L and Q leave them, so panel numbers stay fixed
  // throughout the test.
  addLine("R", 1);
  ready();
  bool nested = false;
  // The event for L starts a second move from inside the first, and the event for Q, raised within
  // that, deletes the series just moved. The flag keeps the inner move from being started twice.
  handlers[eventid::SeriesMoved] = [this, &nested](std::span<const Variant> args) {
    if (args[0].stringValue() == "L" && !nested) {
      nested = true;
      control->MoveSeries("Q", 1, 0);
    } else if (args[0].stringValue() == "Q") {
      control->RemoveSeries("Q");
    }
  };
  moveSeries("L", 0, 1);
  EXPECT_EQ(panelOf("L"), 1);
  EXPECT_EQ(control->FindSeriesInAnyPanel("Q"), nullptr);
  // The outer move still ends with its state cleared, although an inner one ran and finished in
  // between.
  EXPECT_EQ(control->m_interaction.m_moveTargetPanel, -1);
  EXPECT_TRUE(control->m_interaction.moveList.empty());
}

TEST_F(MouseTest, AReleaseIgnoredWhileTheParameterDialogIsOpenForgetsTheQueuedSeries) {
  addLine("L", addPanel());
  addLine("Q", addPanel());
  ready();
  const int x = xOf(10);
  // Record 10 was appended with i = 9, so its value is 10 + 9 % 7 = 12.
  const int y = yOf("L", 10.0 + 9 % 7);
  click(x, y);
  ASSERT_TRUE(series("L").m_selected);
  down(x, y);
  ASSERT_EQ(control->m_interaction.moveList, std::vector<std::string>{"L"});
  control->m_paramDialogOpen = 1;
  // This release would drop L on panel 1, but the open dialog makes the control ignore it.
  up(x, static_cast<int>(panel(1).m_top) + 10);
  control->m_paramDialogOpen = 0;
  EXPECT_TRUE(control->m_interaction.moveList.empty());
  // With L still queued, this second release, now without the dialog, would move it. An ignored
  // release must clear the queue too.
  up(x, static_cast<int>(panel(1).m_top) + 10);
  EXPECT_EQ(panelOf("L"), 0);
}

TEST_F(MouseTest, NothingIsDoneWithASeriesOrMarkerThatAHandlerDeleted) {
  addLine("L", addPanel());
  addLine("M", 0, 40.0);
  ready();
  const int x = xOf(10);
  const int y = yOf("L", 10.0 + 9 % 7);
  click(x, y);
  ASSERT_TRUE(series("L").m_selected);
  // Hovering the selected series: its handler deletes it.
  handlers[eventid::ItemMouseMove] = [this](std::span<const Variant> args) {
    control->RemoveSeries(args[1].stringValue());
  };
  move(x, y);
  EXPECT_EQ(control->FindSeriesInAnyPanel("L"), nullptr);
  EXPECT_EQ(control->m_interaction.mouseMode, MouseMode::kFree);
  // Otherwise the handler would stay in force for the series added next.
  handlers.erase(eventid::ItemMouseMove);

  // A release over the selected series (the press went elsewhere): the click's
  // handler deletes it, and it is not selected again.
  addLine("N", 0, 10.0);
  ready();
  // Looked up again after the paint, since the series on the panel have changed.
  const int yN = yOf("N", 10.0 + 9 % 7);
  click(x, yN);
  ASSERT_TRUE(series("N").m_selected);
  handlers[eventid::ItemLeftClick] = [this](std::span<const Variant> args) {
    control->RemoveSeries(args[1].stringValue());
  };
  heard.clear();
  up(x, yN);
  EXPECT_EQ(control->FindSeriesInAnyPanel("N"), nullptr);
  // After the event the control must look the series up again before it selects it; a pointer kept
  // from before would refer to a deleted object.
  EXPECT_EQ(count(eventid::SelectSeries), 0);
  EXPECT_EQ(control->CountSelected(), 0);

  // A marker deleted by its own click is not selected for editing afterwards.
  call(dispid::AddSymbolObject,
       {Variant(0), Variant(41.0), Variant(5), Variant(1), Variant("k"), Variant("")});
  // The marker needs an update and a paint before its bounds can be used as a place to click. The
  // bounds are copied, because the marker is gone after the click.
  update();
  paint();
  const PixelRect bounds = panel(0).SymbolAt(0)->GetBounds();
  handlers[eventid::ItemLeftClick] = [this](std::span<const Variant> args) {
    control->RemoveSymbolObject(args[1].stringValue());
  };
  click((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2);
  EXPECT_EQ(panel(0).SymbolCount(), 0);
  EXPECT_EQ(control->m_interaction.objectEditing, 0);
  EXPECT_EQ(control->CountSelected(), 0);
}

// ---------------------------------------------------------------------------
// The crosshair, the information panel, the record under the mouse

TEST_F(MouseTest, TheFirstClickWithCrossHairsOnTurnsThemOff) {
  addLine("L", addPanel());
  ready();
  put(dispid::CrossHairs, {Variant::boolean(true)});
  move(100, 60);
  // -1 in m_crossLines means that no line is drawn.
  EXPECT_NE(control->m_interaction.m_crossLines[0], -1);
  heard.clear();
  down(100, 60);
  EXPECT_FALSE(get(dispid::CrossHairs).boolValue());
  EXPECT_EQ(control->m_interaction.m_crossLines[0], -1);
  EXPECT_EQ(heardOf(eventid::OnLButtonDown).size(), 1u);
  // The press that turns the crosshair off is not swallowed: it still raises both events, and
  // Click comes with the press, without waiting for a release.
  EXPECT_EQ(heardOf(eventid::Click).size(), 1u);
}

TEST_F(MouseTest, TheInfoPanelShowsOnlyWhileTheLeftButtonIsHeld) {
  addLine("L", addPanel());
  ready();
  put(dispid::DisplayInfoText, {Variant::boolean(true)});
  move(60, 40);
  EXPECT_FALSE(control->m_infoBox->m_shown);
  down(60, 40);
  move(70, 80);
  EXPECT_TRUE(control->m_infoBox->m_shown);
  // The box stands off from the mouse: 70 + 10 = 80 across and 80 + 21 = 101 down.
  EXPECT_EQ(control->m_infoBox->m_x1, 80);
  EXPECT_EQ(control->m_infoBox->m_y1, 101);
  move(75, 85);
  // The event marks the appearance of the box, so a second move with the button held does not
  // raise it again.
  EXPECT_EQ(count(eventid::ShowInfoPanel), 1);
  up(75, 85);
  EXPECT_FALSE(control->m_infoBox->m_shown);
  move(80, 90);
  EXPECT_FALSE(control->m_infoBox->m_shown);
  down(80, 90);
  move(82, 92);
  EXPECT_TRUE(control->m_infoBox->m_shown);
  // heard was not cleared, so this is one event for each of the two presses.
  EXPECT_EQ(count(eventid::ShowInfoPanel), 2);
}

TEST_F(MouseTest, MovesReportTheRecordUnderTheMouseOnceAScaleHasBeenDrawn) {
  addLine("L", addPanel());
  update();
  move(xOf(5), 60);
  EXPECT_EQ(count(eventid::MouseMove), 0);  // nothing painted yet
  paint();
  heard.clear();
  move(xOf(5), 60);
  const std::vector<Heard> moves = heardOf(eventid::MouseMove);
  ASSERT_EQ(moves.size(), 1u);
  // PixelToRecord counts from 0 and the event from 1.
  const int expected = static_cast<int>(panel(0).PixelToRecord(xOf(5))) + 1;
  EXPECT_EQ(moves[0].args[2].longValue(), expected);
  // The move before the paint went to y = 60 as well. A previous y of 0 shows that it was not
  // remembered.
  EXPECT_EQ(control->m_interaction.m_prevMouseY, 0);
  move(xOf(6), 70);
  EXPECT_EQ(control->m_interaction.m_prevMouseX, xOf(5));
  EXPECT_EQ(control->m_interaction.m_prevMouseY, 60);
}

// ---------------------------------------------------------------------------
// Armed drawings

TEST_F(MouseTest, AnArmedMarkerIsPlacedByAReleaseInsideAPanel) {
  addLine("L", addPanel());
  ready();
  call(dispid::AddUserSymbolObject, {Variant(1), Variant("buy1"), Variant("text")});
  EXPECT_EQ(control->OnSetCursor(), 224);
  // The release at 290 misses the panels, so the marker is not placed but stays armed for another
  // try.
  up(100, 290);  // on the date axis
  EXPECT_EQ(control->m_interaction.mouseMode, MouseMode::kPlacingMarker);
  EXPECT_EQ(call(dispid::GetObjectCount, {Variant(1)}).longValue(), 0);

  const int x = xOf(8);
  // The position within the visible window plus the first visible record gives the index from 0;
  // adding 1 gives the record number. Both expected values are taken before the release, and the
  // same conversion allows an exact comparison of doubles.
  const int expectedRecord =
      static_cast<int>(std::trunc(panel(0).PixelToRecord(x))) + control->m_firstVisible + 1;
  const double expectedValue = panel(0).PixelToValue(120);
  up(x, 120);
  EXPECT_EQ(control->m_interaction.mouseMode, MouseMode::kFree);
  EXPECT_FALSE(control->m_interaction.drawingArmed);
  EXPECT_EQ(call(dispid::GetObjectCount, {Variant(1)}).longValue(), 1);
  EXPECT_EQ(call(dispid::GetObjectStartRecord, {Variant(1), Variant("buy1")}).longValue(),
            expectedRecord);
  EXPECT_EQ(call(dispid::GetObjectStartValue, {Variant(505), Variant("buy1")}).doubleValue(),
            expectedValue);
}

TEST_F(MouseTest, DrawLineStudyOfATypeWithoutAStudyCreatesNothing) {
  addLine("L", addPanel());
  ready();
  series("L").m_selected = 1;
  heard.clear();
  call(dispid::DrawLineStudy, {Variant(14), Variant("study")});
  // Even though L gets deselected and the mode changes, the call raises no event.
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(control->m_interaction.mouseMode, MouseMode::kHeldByDrawing);
  EXPECT_EQ(control->m_interaction.cursorId, 212);
  EXPECT_EQ(control->CountSelected(), 0);
  EXPECT_EQ(control->OnSetCursor(), 212);
  down(100, 60);
  up(100, 60);
  // While the mode is held, a press and a release are swallowed: no click, no finished drawing.
  // Only the update sets the mouse free again.
  EXPECT_EQ(control->m_interaction.mouseMode, MouseMode::kHeldByDrawing);
  EXPECT_EQ(count(eventid::Click), 0);
  EXPECT_EQ(count(eventid::UserDrawingComplete), 0);
  EXPECT_EQ(panel(0).StudyCount(), 0);
  update();
  EXPECT_EQ(control->m_interaction.mouseMode, MouseMode::kFree);
}

// ---------------------------------------------------------------------------
// Object geometry and selection members

TEST_F(MouseTest, ObjectGeometryOfMarkers) {
  addLine("L", addPanel());
  addLine("M", addPanel());
  ready();
  call(dispid::AddSymbolObject,
       {Variant(0), Variant(12.5), Variant(4), Variant(1), Variant("k1"), Variant("")});
  // Markers are found under their own type, here 1, or under 505. For other types or an unknown
  // key, records read as -987654321 and values as kNull. Keys are compared with case here, so K1
  // is not found, unlike in IsSelected.
  const auto field = [this](automation::DispId id, int type, const char* key) {
    return call(id, {Variant(type), Variant(key)});
  };
  EXPECT_EQ(field(dispid::GetObjectStartRecord, 1, "k1").longValue(), 4);
  EXPECT_EQ(field(dispid::GetObjectStartValue, 505, "k1").doubleValue(), 12.5);
  EXPECT_EQ(field(dispid::GetObjectStartRecord, 1, "K1").longValue(), -987654321);
  EXPECT_EQ(field(dispid::GetObjectEndValue, 604, "k1").doubleValue(), kNull);
  EXPECT_EQ(field(dispid::GetObjectStartRecord, 601, "k1").longValue(), -987654321);

  // Type 601 does not match a marker, so the position stays at record 4.
  call(dispid::SetObjectPosition,
       {Variant(601), Variant("k1"), Variant(9), Variant(13.0), Variant(9), Variant(13.0)});
  EXPECT_EQ(field(dispid::GetObjectStartRecord, 1, "k1").longValue(), 4);
  // The arguments after the key are start record, start value, end record and end value; different
  // numbers for start and end would reveal a mix-up.
  call(dispid::SetObjectPosition,
       {Variant(505), Variant("k1"), Variant(9), Variant(13.0), Variant(10), Variant(14.0)});
  EXPECT_EQ(field(dispid::GetObjectStartRecord, 1, "k1").longValue(), 9);
  EXPECT_EQ(field(dispid::GetObjectEndRecord, 1, "k1").longValue(), 10);
  EXPECT_EQ(field(dispid::GetObjectStartValue, 1, "k1").doubleValue(), 13.0);
  EXPECT_EQ(field(dispid::GetObjectEndValue, 1, "k1").doubleValue(), 14.0);
  // The pixels follow the new anchor.
  const ChartObject& marker = *panel(0).SymbolAt(0);
  EXPECT_EQ(marker.m_x1, static_cast<int>(panel(0).RecordToPixel(9, false)));
}

TEST_F(MouseTest, SelectionCountsAndTheMouseStateMembers) {
  addLine("L", addPanel());
  addLine("M", addPanel());
  ready();
  // The two markers differ in type and lie in different panels, so the counts below must look
  // through all panels.
  call(dispid::AddSymbolObject,
       {Variant(1), Variant(12.0), Variant(4), Variant(1), Variant("k1"), Variant("")});
  call(dispid::AddSymbolObject,
       {Variant(0), Variant(12.0), Variant(5), Variant(2), Variant("k2"), Variant("")});
  EXPECT_EQ(get(dispid::SelectedKey).stringValue(), "");
  EXPECT_EQ(get(dispid::SelectedType).longValue(), 0);
  EXPECT_FALSE(call(dispid::IsSelected, {Variant("k1")}).boolValue());

  // Selected directly, which keeps this test independent of hit testing.
  panel(1).SymbolAt(0)->m_selected = true;
  EXPECT_TRUE(call(dispid::IsSelected, {Variant("K1")}).boolValue());
  EXPECT_EQ(get(dispid::SelectedKey).stringValue(), "k1");
  EXPECT_EQ(get(dispid::SelectedType).longValue(), 505);  // whatever the marker's own type
  series("L").m_selected = 1;                             // a series wins over a marker
  EXPECT_EQ(get(dispid::SelectedKey).stringValue(), "L");
  EXPECT_EQ(get(dispid::SelectedType).longValue(), typelib::stLineChart);
  EXPECT_TRUE(call(dispid::IsSelected, {Variant("l")}).boolValue());

  const struct {
    // Types 1 and 2 find one marker each, and the line type counts the series L and M. 504 and 510
    // match nothing.
    int type;
    int expected;
  } counts[] = {{1, 1}, {2, 1}, {3, 0}, {typelib::stLineChart, 2}, {504, 0}, {510, 0}};
  for (const auto& c : counts) {
    EXPECT_EQ(call(dispid::GetObjectCount, {Variant(c.type)}).longValue(), c.expected) << c.type;
  }

  control->DeselectAll();
  // The current panel follows the mouse. Ten pixels inside the panel keeps clear of the border.
  move(60, static_cast<int>(panel(1).m_top) + 10);
  EXPECT_EQ(get(dispid::CurrentPanel).shortValue(), 1);
  move(60, 10);
  EXPECT_EQ(get(dispid::CurrentPanel).shortValue(), 0);

  EXPECT_FALSE(get(dispid::UserEditing).boolValue());
  call(dispid::ZoomUserDefined);
  EXPECT_TRUE(get(dispid::UserEditing).boolValue());
  // Writing the property does not end the armed zoom, so it still reads as true.
  put(dispid::UserEditing, {Variant::boolean(false)});
  EXPECT_TRUE(get(dispid::UserEditing).boolValue());
}

TEST_F(MouseTest, LineStudyParametersOfUnknownStudies) {
  addLine("L", addPanel());
  ready();
  const auto param = [this](std::int16_t n) {
    return get(dispid::LineStudyParam, {Variant("study"), Variant(n)}).doubleValue();
  };
  // Without a study of that name a read gives kNull for either index.
  EXPECT_EQ(param(0), kNull);
  EXPECT_EQ(param(1), kNull);
  control->Changed = 0;
  put(dispid::LineStudyParam, {Variant("study"), Variant(std::int16_t{-1}), Variant(5.0)});
  // A negative index is turned away before the chart is marked as changed. Index 0 does mark it,
  // although no study holds the value and reading it back still gives kNull.
  EXPECT_EQ(control->Changed, 0);
  put(dispid::LineStudyParam, {Variant("study"), Variant(std::int16_t{0}), Variant(5.0)});
  EXPECT_EQ(control->Changed, 1);
  EXPECT_EQ(param(0), kNull);
}

}  // namespace
}  // namespace plotvane::charttest
