// The record window: scrolling, zooming, setting its ends, and the record and
// pixel lookups that read it.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "tests/chartcontrol/control/chart_control_fixture.h"

namespace plotvane::charttest {
namespace {

class RecordWindowTest : public ChartControlTest {
public:
  // One line series of `records` values in one panel, shown from first to last.
  void chartOf(int records, int first, int last) {
    if (control->FindVisibleSeries("Line") == nullptr) {
      addSeries("Line", typelib::stLineChart, addPanel());
    }
    call(dispid::ClearValues, {Variant("Line")});
    for (int i = 0; i < records; ++i) append("Line", 2455000.5 + i, i);
    control->m_firstVisible = first;
    control->m_lastVisible = last;
  }
};

// A window holds its first record counted from 0 and an end that is one past its last record, so
// 20 to 60 shows 40 records and 0 to 95 shows all of the 95 in the chart.
struct WindowCase {
  const char* what;
  automation::DispId member;
  std::int32_t records;  // the member's argument
  std::int32_t priceStyle;
  int first, last;        // the window before
  int newFirst, newLast;  // and after
};

// Scrolling left stops at 0 and keeps the width: 5 to 45 by 10 gives 0 to 40. Scrolling right past
// the end keeps the start and moves the end to the record count: 50 to 90 by 10 gives 50 to 95.
// Zooming in needs more than 2n records shown, so 80 records zoomed by 40 stay. Counts of 0 and
// below change nothing, and the largest and least counts must not overflow the sums.
TEST_F(RecordWindowTest, ScrollAndZoomMoveTheWindow) {
  // Zooming out by 10 from a start of 5 would begin below 0. In price style 0 the start becomes 0
  // and the end stays at 85; in style 2 the start stays at 5 and the end moves to 95.
  const WindowCase cases[] = {
      {"scroll left", dispid::ScrollLeft, 10, 0, 20, 60, 10, 50},
      {"scroll left into the start keeps the width", dispid::ScrollLeft, 10, 0, 5, 45, 0, 40},
      {"scroll left by nothing", dispid::ScrollLeft, 0, 0, 20, 60, 20, 60},
      {"scroll left by a negative count", dispid::ScrollLeft, -5, 0, 20, 60, 20, 60},
      {"scroll left by the most", dispid::ScrollLeft, INT32_MAX, 0, 20, 60, 0, 40},
      {"scroll left by the least", dispid::ScrollLeft, INT32_MIN, 0, 20, 60, 20, 60},
      {"scroll right", dispid::ScrollRight, 10, 0, 20, 60, 30, 70},
      {"scroll right into the end widens", dispid::ScrollRight, 10, 0, 50, 90, 50, 95},
      {"scroll right by a negative count", dispid::ScrollRight, -10, 0, 20, 60, 20, 60},
      {"scroll right by the most", dispid::ScrollRight, INT32_MAX, 0, 20, 60, 20, 95},
      {"zoom in", dispid::ZoomIn, 10, 0, 0, 95, 10, 85},
      {"zoom in no further than 2n records", dispid::ZoomIn, 40, 0, 10, 90, 10, 90},
      {"zoom in by nothing", dispid::ZoomIn, 0, 0, 10, 90, 10, 90},
      {"zoom in by the most", dispid::ZoomIn, INT32_MAX, 0, 10, 90, 10, 90},
      {"zoom out", dispid::ZoomOut, 10, 0, 20, 60, 10, 70},
      {"zoom out at the start: the end stays", dispid::ZoomOut, 10, 0, 5, 85, 0, 85},
      {"zoom out at the start in a price style: the end moves", dispid::ZoomOut, 10, 2, 5, 85, 5,
       95},
      {"zoom out past both ends", dispid::ZoomOut, 10, 0, 8, 90, 0, 90},
      {"zoom out capped at the record count", dispid::ZoomOut, 10, 0, 10, 90, 0, 95},
      {"zoom out by the most in a price style", dispid::ZoomOut, INT32_MAX, 2, 10, 90, 10, 95},
      {"zoom out by a negative count", dispid::ZoomOut, -10, 0, 10, 90, 10, 90},
  };
  for (const WindowCase& c : cases) {
    SCOPED_TRACE(c.what);
    chartOf(95, c.first, c.last);
    put(dispid::PriceStyle, {Variant(c.priceStyle)});
    // Set again because the property put may update the chart and move the window.
    control->m_firstVisible = c.first;
    control->m_lastVisible = c.last;
    heard.clear();
    call(c.member, {Variant(c.records)});
    EXPECT_EQ(window(), std::make_pair(c.newFirst, c.newLast));
    // A zoom reports itself even when the window stays as it was, as with a count of 0; a scroll
    // fires no Zoom.
    const bool zooms = c.member == dispid::ZoomIn || c.member == dispid::ZoomOut;
    EXPECT_EQ(count(eventid::Zoom), zooms ? 1 : 0);
  }
}

TEST_F(RecordWindowTest, TheSpecifiedZoomsOfAHundredRecords) {
  chartOf(100, 0, 100);
  call(dispid::ZoomIn, {Variant(10)});
  EXPECT_EQ(window(), std::make_pair(10, 90));
  call(dispid::ZoomOut, {Variant(10)});
  EXPECT_EQ(window(), std::make_pair(0, 100));
  call(dispid::ZoomIn, {Variant(50)});  // 100 - 50 is not more than 50
  EXPECT_EQ(window(), std::make_pair(0, 100));
  control->m_firstVisible = 5;
  control->m_lastVisible = 95;
  put(dispid::PriceStyle, {Variant(typelib::psKagi)});
  call(dispid::ZoomOut, {Variant(10)});
  EXPECT_EQ(window(), std::make_pair(5, 100));
}

// While painting, a zoom is dropped whole: not even the event is fired, unlike a zoom that finds
// no room.
TEST_F(RecordWindowTest, NothingMovesWhilePainting) {
  chartOf(95, 20, 60);
  control->m_painting = 1;
  for (const automation::DispId member :
       {dispid::ScrollLeft, dispid::ScrollRight, dispid::ZoomIn, dispid::ZoomOut}) {
    call(member, {Variant(10)});
  }
  control->m_painting = 0;
  EXPECT_EQ(window(), std::make_pair(20, 60));
  EXPECT_EQ(count(eventid::Zoom), 0);
}

TEST_F(RecordWindowTest, ResetZoomShowsEveryRecord) {
  chartOf(100, 10, 20);
  heard.clear();
  // The properties count records from 1: a start of 0 reads as 1, and the end, one past the last
  // index, reads as 100 unchanged.
  call(dispid::ResetZoom);
  EXPECT_EQ(intProperty(dispid::FirstVisibleRecord), 1);
  EXPECT_EQ(intProperty(dispid::LastVisibleRecord), 100);
  EXPECT_EQ(intProperty(dispid::VisibleRecordCount), 100);
  EXPECT_EQ(count(eventid::Zoom), 1);
}

// FirstVisibleRecord counts from 1 and is stored less one, so 99 becomes index 98.
// LastVisibleRecord is stored unchanged: with a start of 1, the value 1 would leave nothing to
// show and 2 leaves one record. A refused value changes neither the window nor the Changed mark.
TEST_F(RecordWindowTest, TheWindowsEndsAcceptOnlyRecordsInsideIt) {
  struct Case {
    automation::DispId member;
    int first;  // m_firstVisible before
    std::int32_t v;
    bool accepted;
  };
  const Case cases[] = {
      {dispid::FirstVisibleRecord, 0, 100, false},  // must stay below the end
      {dispid::FirstVisibleRecord, 0, 99, true},
      {dispid::FirstVisibleRecord, 0, 0, false},
      {dispid::FirstVisibleRecord, 0, 101, false},
      {dispid::FirstVisibleRecord, 0, INT32_MIN, false},
      {dispid::LastVisibleRecord, 1, 1, false},  // must stay above the start
      {dispid::LastVisibleRecord, 1, 2, true},
      {dispid::LastVisibleRecord, 0, 0, false},
      {dispid::LastVisibleRecord, 0, 101, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.member << " = " << c.v);
    chartOf(100, c.first, 100);
    control->Changed = 0;
    put(c.member, {Variant(c.v)});
    const std::pair<int, int> expected = !c.accepted ? std::make_pair(c.first, 100)
                                         : c.member == dispid::FirstVisibleRecord
                                             ? std::make_pair(c.v - 1, 100)
                                             : std::make_pair(c.first, c.v);
    EXPECT_EQ(window(), expected);
    EXPECT_EQ(control->Changed, c.accepted ? 1 : 0);
  }
  chartOf(100, 0, 100);
  put(dispid::FirstVisibleRecord, {Variant(99)});
  EXPECT_EQ(intProperty(dispid::VisibleRecordCount), 2);
}

TEST_F(RecordWindowTest, CountsIgnoreIndicatorsAndHiddenPanels) {
  addSeries("Hidden", typelib::stLineChart, 0);  // in the hidden first panel
  append("Hidden", 2455000.5, 1);
  EXPECT_EQ(intProperty(dispid::RecordCount), 0);
  EXPECT_EQ(intProperty(dispid::PanelCount), 0);
  // The search by name ignores letter case and looks into hidden panels too, unlike the counts and
  // the value lookup around it.
  EXPECT_EQ(call(dispid::GetPanelBySeriesName, {Variant("HIDDEN")}).longValue(), 0);
  EXPECT_EQ(value("Hidden", 1), kNull);  // the lookups see the visible panels only
  EXPECT_EQ(call(dispid::GetXPixel, {Variant(1)}).longValue(), -1);
  EXPECT_EQ(call(dispid::GetYPixel, {Variant(1.0)}).longValue(), -1);

  addPanel();
  TestIndicator& indicator = addIndicator(*control, 0, "SMA 1");
  for (int i = 0; i < 5; ++i) indicator.AppendRecord(2455000.5 + i, i);
  EXPECT_EQ(intProperty(dispid::RecordCount), 0);
  EXPECT_EQ(call(dispid::GetPanelBySeriesName, {Variant("nothing")}).longValue(), -1);

  put(dispid::RecordCount, {Variant(7)});
  put(dispid::VisibleRecordCount, {Variant(7)});
  EXPECT_EQ(intProperty(dispid::RecordCount), 0);
  EXPECT_TRUE(control->isDirty());
}

// Record n of the chart holds the value n - 1 and the date 2455000.5 + n - 1. Numbers outside 1 to
// 3 and unknown names give kNull for both instead of an error.
TEST_F(RecordWindowTest, RecordsAreLookedUpByNumberAndExactDate) {
  chartOf(3, 0, 3);
  struct Case {
    const char* name;
    std::int32_t record;
    double value, date;
  };
  const Case cases[] = {
      {"LINE", 1, 0, 2455000.5}, {"line", 3, 2, 2455002.5},         {"Line", 0, kNull, kNull},
      {"Line", 4, kNull, kNull}, {"Line", INT32_MIN, kNull, kNull}, {"Other", 1, kNull, kNull},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << " " << c.record);
    EXPECT_EQ(value(c.name, c.record), c.value);
    EXPECT_EQ(date(c.name, c.record), c.date);
  }
  EXPECT_EQ(call(dispid::GetValueByJDate, {Variant("line"), Variant(2455001.5)}).doubleValue(), 1);
  // The next double above the stored date already misses: dates are compared exactly, with no
  // tolerance.
  EXPECT_EQ(
      call(dispid::GetValueByJDate, {Variant("Line"), Variant(std::nextafter(2455001.5, 3e6))})
          .doubleValue(),
      kNull);
}

TEST_F(RecordWindowTest, PixelsOfRecordsAndValuesStayWholeNumbers) {
  chartOf(10, 0, 10);
  update();  // values 0 to 9 over 0 to 280
  EXPECT_EQ(call(dispid::GetXPixel, {Variant(2)}).longValue(), 30);
  EXPECT_EQ(call(dispid::GetYPixel, {Variant(9.0)}).longValue(), 0);
  EXPECT_EQ(call(dispid::GetYPixel, {Variant(0.0)}).longValue(), 279);
  // Y grows downwards, so a huge value lands far above the panel and is held at INT32_MIN, and a
  // huge negative one at INT32_MAX. Without such limits the conversion to an integer would be
  // undefined.
  EXPECT_EQ(call(dispid::GetYPixel, {Variant(1e300)}).longValue(), INT32_MIN);
  EXPECT_EQ(call(dispid::GetYPixel, {Variant(-1e300)}).longValue(), INT32_MAX);
  EXPECT_EQ(call(dispid::GetXPixel, {Variant(INT32_MAX)}).longValue(), INT32_MAX);
}

TEST_F(RecordWindowTest, TheWindowStaysInOrderAfterEveryMember) {
  chartOf(50, 40, 50);
  // The start was 40; left there, it would lie beyond the end of 0.
  call(dispid::ClearValues, {Variant("Line")});  // the end goes to 0, the start follows
  EXPECT_EQ(window(), std::make_pair(0, 0));

  chartOf(50, 0, 50);
  addSeries("Short", typelib::stLineChart, 0);
  for (int i = 0; i < 50; ++i) append("Short", 2455000.5 + i, i);
  append("Line", 2455100.5, 1);  // Line 51, Short 50
  // With 51 and 50 records the length check would otherwise fail an update.
  put(dispid::IgnoreSeriesLengthErrors, {Variant::boolean(true)});
  call(dispid::RemoveSeries, {Variant("Line")});
  EXPECT_EQ(window(), std::make_pair(0, 51));  // left above the record count, as removal does
  // The scroll cuts the end from 51 to the 50 records of Short; the start stays because the end
  // has no room to move.
  call(dispid::ScrollRight, {Variant(5)});
  EXPECT_EQ(window(), std::make_pair(0, 50));
}

// Unlike ZoomIn and ZoomOut this takes no count and works through the interaction state, so the
// armed flag, the mouse mode and the cursor are checked together.
TEST_F(RecordWindowTest, ZoomUserDefinedArmsTheBand) {
  call(dispid::ZoomUserDefined);
  EXPECT_EQ(control->m_interaction.m_zoomArmed, 1);
  EXPECT_EQ(control->m_interaction.mouseMode, MouseMode::kZoomBand);
  EXPECT_EQ(control->m_interaction.cursorId, 220);
}

}  // namespace
}  // namespace plotvane::charttest
