// A drawing put back on the bars of its points' times, and the times it keeps
// when it is saved: the rules of the panel's drawings, on a drawing of two points
// (a line) and one of one point (a marker), over ten bars of three minutes.
#include "chartcontrol/model/panel_drawing.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "platform/dates/julian_date.h"

namespace plotvane {
namespace {

// 8 March 2012, 9:32, in minutes from the start of 1900.
constexpr BarTime kFirstClose = 59003132;

class Drawing final : public PanelDrawing {
public:
  explicit Drawing(bool twoPoints) : m_twoPoints(twoPoints) {}
  GestureAnswer OnMouseMove(int, int) override { return {}; }
  GestureAnswer OnLeftButtonDown(int, int) override { return {}; }
  GestureAnswer OnLeftButtonUp(int, int) override { return {}; }
  void OnRightClick(int, int) override {}
  void OnDoubleClick(int, int) override {}
  void UpdatePixels() override {}
  DrawingPoints Points() override { return {&first, m_twoPoints ? &second : nullptr}; }

  // Read from a file: the records and times as it keeps them.
  void read(double firstRecord, double secondRecord, BarTime firstTime, BarTime secondTime) {
    first = firstRecord;
    second = secondRecord;
    m_barTimes = {firstTime, secondTime, firstRecord, secondRecord, false};
  }

  double first = 0.0;
  double second = 0.0;

private:
  bool m_twoPoints;
};

// Records 1 to 10 close at 9:32, 9:35 ... 9:59, appended whole.
class PlaceOnBarsTest : public testing::Test {
protected:
  PlaceOnBarsTest() {
    for (int k = 0; k < 10; ++k) {
      m_records.push_back({platform::kMinuteCountStart + (kFirstClose + 3 * k) / 1440.0, 1.0});
    }
  }
  static constexpr BarTime close(int record) { return kFirstClose + 3 * (record - 1); }
  ChartBars bars() const { return ChartBars(m_records, m_records.size(), 3, true); }

  std::vector<SeriesRecord> m_records;
};

TEST_F(PlaceOnBarsTest, EachPointGoesToTheBarOfItsTimeOrFollowsTheOther) {
  struct Case {
    const char* what;
    double first, second;  // the records as read
    BarTime firstTime, secondTime;
    double placedFirst, placedSecond;
    bool waiting;
  };
  const Case cases[] = {
      {"both bars held, the places within them kept", 50.25, 60.0, close(3), close(6), 3.25, 6.0,
       false},
      {"the first before the bars: five records before the second", 40.0, 45.0, close(1) - 300,
       close(4), -1.0, 4.0, false},
      {"the second after the bars: eight records after the first", 12.0, 20.0, close(9),
       close(10) + 30, 9.0, 17.0, false},
      {"the second without a time follows the first", 7.0, 2000.0, close(2), kNoBarTime, 2.0,
       1995.0, false},
      {"neither bar yet: the drawing waits, as read", 70.0, 75.0, close(10) + 3, close(10) + 18,
       70.0, 75.0, true},
      {"both before the bars: it waits too", 7.0, 9.0, close(1) - 9, close(1) - 3, 7.0, 9.0, true},
      {"no times (an older file): the records stand", 70.0, 75.0, kNoBarTime, kNoBarTime, 70.0,
       75.0, false},
  };
  for (const Case& c : cases) {
    Drawing line(true);
    line.read(c.first, c.second, c.firstTime, c.secondTime);
    PlaceOnBars(line, bars());
    EXPECT_EQ(line.first, c.placedFirst) << c.what;
    EXPECT_EQ(line.second, c.placedSecond) << c.what;
    EXPECT_EQ(line.Waiting(), c.waiting) << c.what;
  }
}

TEST_F(PlaceOnBarsTest, AMarkerGoesToItsBarAndKeepsItsSecondRecord) {
  Drawing marker(false);
  marker.read(33.5, 34.0, close(4) - 1, kNoBarTime);
  PlaceOnBars(marker, bars());
  EXPECT_EQ(marker.first, 4.5);
  EXPECT_EQ(marker.second, 34.0);
  EXPECT_FALSE(marker.Waiting());
}

TEST_F(PlaceOnBarsTest, WithoutBarsADrawingWaitsAndOnBarsWithoutTimesItStaysPut) {
  Drawing early(true);
  early.read(3.0, 5.0, close(3), close(5));
  PlaceOnBars(early, ChartBars());
  EXPECT_TRUE(early.Waiting());
  EXPECT_EQ(early.first, 3.0);
  // The bars come: it stands on them.
  PlaceOnBars(early, bars());
  EXPECT_FALSE(early.Waiting());
  EXPECT_EQ(early.first, 3.0);
  EXPECT_EQ(early.second, 5.0);

  Drawing untimed(true);
  untimed.read(30.0, 40.0, close(3), close(5));
  PlaceOnBars(untimed, ChartBars(m_records, m_records.size(), 3, false));
  EXPECT_FALSE(untimed.Waiting());
  EXPECT_EQ(untimed.first, 30.0);
  EXPECT_EQ(untimed.second, 40.0);
}

TEST_F(PlaceOnBarsTest, TheTimesKeptAreThoseReadUntilAPointMoves) {
  // Placed by its times: the second point followed the first, and keeps the time
  // it was read with, which these bars do not hold.
  Drawing line(true);
  line.read(20.0, 25.0, close(2), close(10) + 60);
  PlaceOnBars(line, bars());
  ASSERT_EQ(line.second, 7.0);
  PointTimes kept = TimesToKeep(line, bars());
  EXPECT_EQ(kept.first, close(2));
  EXPECT_EQ(kept.second, close(10) + 60);
  // Dragged: the moved point takes the time of the bar it stands on now.
  line.first = 5.0;
  kept = TimesToKeep(line, bars());
  EXPECT_EQ(kept.first, close(5));
  EXPECT_EQ(kept.second, close(10) + 60);

  // A waiting drawing keeps everything it was read with.
  Drawing waiting(true);
  waiting.read(3.0, 4.0, close(10) + 3, kNoBarTime);
  PlaceOnBars(waiting, bars());
  ASSERT_TRUE(waiting.Waiting());
  kept = TimesToKeep(waiting, bars());
  EXPECT_EQ(kept.first, close(10) + 3);
  EXPECT_EQ(kept.second, kNoBarTime);

  // A new drawing takes the times of its bars; the first bar and the space past
  // the last give none.
  Drawing drawn(true);
  drawn.first = 6.0;
  drawn.second = 12.0;
  kept = TimesToKeep(drawn, bars());
  EXPECT_EQ(kept.first, close(6));
  EXPECT_EQ(kept.second, kNoBarTime);
  drawn.first = 1.0;
  drawn.second = 10.0;
  kept = TimesToKeep(drawn, bars());
  EXPECT_EQ(kept.first, kNoBarTime);
  EXPECT_EQ(kept.second, close(10));
}

// A kept object placed nowhere (an unknown marker kind) writes back what it read.
TEST(PanelDrawingTest, ADrawingWithoutPointsKeepsItsTimes) {
  class Inert final : public PanelDrawing {
  public:
    GestureAnswer OnMouseMove(int, int) override { return {}; }
    GestureAnswer OnLeftButtonDown(int, int) override { return {}; }
    GestureAnswer OnLeftButtonUp(int, int) override { return {}; }
    void OnRightClick(int, int) override {}
    void OnDoubleClick(int, int) override {}
    void UpdatePixels() override {}
  } inert;
  inert.m_barTimes.first = kFirstClose + 1000;
  PlaceOnBars(inert, ChartBars());
  EXPECT_FALSE(inert.Waiting());
  EXPECT_EQ(TimesToKeep(inert, ChartBars()).first, kFirstClose + 1000);
}

}  // namespace
}  // namespace plotvane
