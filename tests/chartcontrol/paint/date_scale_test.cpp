// The date axis: its strip and line, the label mode chosen by the room a record
// gets, the label texts and places, and the label positions kept for the
// vertical grid. Character widths are fixed, so the modes do not depend on fonts.
#include "chartcontrol/paint/date_scale.h"

#include <gtest/gtest.h>

#include <utility>

#include "chartcontrol/paint/paint_util.h"
#include "platform/dates/julian_date.h"
#include "tests/chartcontrol/control/chart_paint_fixture.h"

namespace plotvane::charttest {
namespace {

// Checks the painted date axis in two ways: hand-worked cases list the first labels and their
// places, while long runs over month and year ends are compared with a plain rule recomputed
// record by record. Both take the same path: build fills one series and sets the window, the
// spacing and the label switches on the control, then paintAxis paints onto a new recording canvas
// whose calls are read back. State that a test wants changed, such as a colour or the grid switch,
// has to be set between these two steps. The last tests cover the strip, the kept label positions
// and empty charts.
struct LabelCase {
  const char* name;
  bool realTime;
  bool recordNumbers;
  int averageCharWidth;  // the axis' character width cw is this + 2
  int pixelsPerRecord;
  int startYear, startMonth, startDay, startHour;
  double stepDays;
  int records;
  int firstVisible;
  std::vector<std::string> texts;  // the labels, in order (all of them, or the first few)
  std::vector<int> xs;             // the x of the first labels
  int textWidth;                   // the first label's rectangle: x + 3 to x + textWidth
};

// Googletest finds this overload through the argument's namespace and prints the case's name in a
// failure instead of the raw bytes of the struct.
void PrintTo(const LabelCase& c, std::ostream* os) { *os << c.name; }

class DateAxisFixture : public ChartPaintTest {
public:
  // Leaves averageCharWidth unused: the character width belongs to the canvas, so a test has to
  // hand it to paintAxis as well. The panel and series come first because append needs a series to
  // write to.
  void build(const LabelCase& c) {
    addPanel();
    addSeries("D", typelib::stLineChart, 0);
    const double start =
        platform::ToJulianDate(c.startYear, c.startMonth, c.startDay, c.startHour, 0, 0);
    // The date is start plus i steps rather than a running sum, so rounding errors do not pile up
    // over thousands of intraday records.
    for (int i = 0; i < c.records; ++i) append("D", start + i * c.stepDays, 100.0 + i % 7);
    update();
    control->m_firstVisible = c.firstVisible;
    setPixelsPerRecord(c.pixelsPerRecord);
    control->m_working.realTimeXLabels = c.realTime;
    control->m_working.showRecordsForXLabels = c.recordNumbers;
  }
  // The axis painted on a recording canvas whose font has the case's widths.
  void paintAxis(int averageCharWidth) {
    // Metrics and canvas are both made anew, so the recorded calls are those of this painting
    // alone, even when a test paints twice. Until the first call dc is null and labelTexts must
    // not be used.
    metrics = std::make_unique<canvas::FixedFontMetrics>(6, averageCharWidth, 12, 10);
    dc = std::make_unique<canvas::RecordingCanvas>(1000, 300, *metrics);
    control->PaintDateAxis(*dc);
  }
  std::vector<std::string> labelTexts() const {
    std::vector<std::string> texts;
    for (const canvas::CanvasCall& call : dc->callsNamed("DrawText")) texts.push_back(call.text);
    return texts;
  }

  // Declared before dc and therefore destroyed after it, because the canvas is constructed on
  // these metrics.
  std::unique_ptr<canvas::FixedFontMetrics> metrics;
  std::unique_ptr<canvas::RecordingCanvas> dc;
};

// The parameter type is added here and not in the base, so that MonthLabelRunTest can share the
// helpers with another parameter type. The TEST_F tests on this class have no parameter and must
// not call GetParam.
class DateAxisTest : public DateAxisFixture, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(DateAxisTest, LabelsFollowTheRoomPerRecord) {
  const LabelCase& c = GetParam();
  build(c);
  paintAxis(c.averageCharWidth);
  const std::vector<std::string> texts = labelTexts();
  // Has to stop the test on failure: the next line forms begin() + c.texts.size(), which would run
  // past the end of a shorter list. Further labels after the listed ones are allowed.
  ASSERT_GE(texts.size(), c.texts.size());
  EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + c.texts.size()), c.texts);
  const std::vector<canvas::CanvasCall> boxes = dc->callsNamed("DrawText");
  // A case may list fewer x values than texts but not more, since boxes is only known to hold
  // texts.size() entries.
  for (std::size_t k = 0; k < c.xs.size(); ++k) {
    // The tick from the bottom of the strip up to the axis line, then the text.
    EXPECT_EQ(boxes[k].args[0], c.xs[k] + 3) << k;
  }
  // This also guards the case that expects no label. Its textWidth is 0, so a label drawn by
  // mistake would need its right edge three pixels left of its left edge to pass.
  if (!boxes.empty()) {
    // With no listed x the place is taken from the box itself, so the left edge then matches by
    // construction and the other three edges are what is tested.
    const int x = c.xs.empty() ? boxes[0].args[0] - 3 : c.xs[0];
    // For the Days case x is 20 and textWidth 45, which gives 23, 283, 65, 297: three pixels in
    // from the top and bottom of the strip, which spans 280 to 300.
    EXPECT_EQ(boxes[0].args, (std::vector<int>{x + 3, 283, x + c.textWidth, 297}));
    EXPECT_EQ(boxes[0].format, canvas::DT_SINGLELINE);
  }
  // Without the vertical grid, one entry per record, each the x of the last label
  // drawn by then.
  ASSERT_EQ(control->m_labelX.size(),
            static_cast<std::size_t>(control->m_lastVisible - control->m_firstVisible));
  // Entry 1 is the first label's x wherever that label stands: 40 for RecordNumbers, although the
  // label belongs to the fifth visible record. Reading it needs at least two visible records.
  if (!c.xs.empty()) {
    EXPECT_EQ(control->m_labelX[1], c.xs[0]);
  }
}

// Each x is the number of records into the window times the pixels per record. December 1 comes 16
// records after November 15, hence 80, 32 and 16 at 5, 2 and 1 pixels. In TimesOfDay 16:30 is two
// quarter hours in, so x is 20; the next label follows 130 pixels after one with a date but 90
// after a bare time.
INSTANTIATE_TEST_SUITE_P(
    Modes, DateAxisTest,
    ::testing::Values(
        // 5 x cw = 35 walked pixels between labels; the numbers count from the
        // chart's first record.
        LabelCase{.name = "RecordNumbers",
                  .realTime = false,
                  .recordNumbers = true,
                  .averageCharWidth = 5,
                  .pixelsPerRecord = 10,
                  .startYear = 2013,
                  .startMonth = 3,
                  .startDay = 5,
                  .startHour = 0,
                  .stepDays = 1.0,
                  .records = 50,
                  .firstVisible = 10,
                  .texts = {"15", "19", "23"},
                  .xs = {40, 80, 120},
                  .textWidth = 38},
        // Record 1 at x 0 is passed over; the first label and the first of a new
        // day carry the date.
        LabelCase{.name = "TimesOfDay",
                  .realTime = true,
                  .recordNumbers = false,
                  .averageCharWidth = 5,
                  .pixelsPerRecord = 10,
                  .startYear = 2013,
                  .startMonth = 3,
                  .startDay = 5,
                  .startHour = 16,
                  .stepDays = 15.0 / 1440,
                  .records = 50,
                  .firstVisible = 0,
                  .texts = {"Mar 05 16:30", "19:45", "22:00", "Mar 06 00:15", "03:30"},
                  .xs = {20, 150, 240, 330, 460},
                  .textWidth = 87},
        LabelCase{.name = "Days",
                  .realTime = false,
                  .recordNumbers = false,
                  .averageCharWidth = 5,
                  .pixelsPerRecord = 10,
                  .startYear = 2013,
                  .startMonth = 3,
                  .startDay = 1,
                  .startHour = 0,
                  .stepDays = 1.0,
                  .records = 30,
                  .firstVisible = 0,
                  .texts = {"Mar 03", "Mar 08", "Mar 13", "Mar 18", "Mar 23", "Mar 28"},
                  .xs = {20, 70, 120},
                  .textWidth = 45},
        LabelCase{.name = "LongMonths",
                  .realTime = false,
                  .recordNumbers = false,
                  .averageCharWidth = 5,
                  .pixelsPerRecord = 5,
                  .startYear = 2013,
                  .startMonth = 11,
                  .startDay = 15,
                  .startHour = 0,
                  .stepDays = 1.0,
                  .records = 80,
                  .firstVisible = 0,
                  .texts = {"December", "2014 Jan", "February"},
                  .xs = {80, 235, 390},
                  .textWidth = 73},
        LabelCase{.name = "ShortMonths",
                  .realTime = false,
                  .recordNumbers = false,
                  .averageCharWidth = 5,
                  .pixelsPerRecord = 2,
                  .startYear = 2013,
                  .startMonth = 11,
                  .startDay = 15,
                  .startHour = 0,
                  .stepDays = 1.0,
                  .records = 120,
                  .firstVisible = 0,
                  .texts = {"Dec", "14", "Feb", "Mar"},
                  .xs = {32, 94, 156, 212},
                  .textWidth = 25},
        LabelCase{.name = "OneLetterMonths",
                  .realTime = false,
                  .recordNumbers = false,
                  .averageCharWidth = 5,
                  .pixelsPerRecord = 1,
                  .startYear = 2013,
                  .startMonth = 11,
                  .startDay = 15,
                  .startHour = 0,
                  .stepDays = 1.0,
                  .records = 120,
                  .firstVisible = 0,
                  .texts = {"D", "14", "F", "M"},
                  .xs = {16, 47, 78, 106},
                  .textWidth = 24},
        LabelCase{.name = "Years",
                  .realTime = false,
                  .recordNumbers = false,
                  .averageCharWidth = 10,
                  .pixelsPerRecord = 1,
                  .startYear = 2011,
                  .startMonth = 10,
                  .startDay = 1,
                  .startHour = 0,
                  .stepDays = 1.0,
                  .records = 500,
                  .firstVisible = 0,
                  .texts = {"2012", "2013"},
                  .xs = {92, 458},
                  .textWidth = 39},
        LabelCase{.name = "NoRoomForAnyLabel",
                  .realTime = false,
                  .recordNumbers = false,
                  .averageCharWidth = 70,
                  .pixelsPerRecord = 1,
                  .startYear = 2011,
                  .startMonth = 10,
                  .startDay = 1,
                  .startHour = 0,
                  .stepDays = 1.0,
                  .records = 300,
                  .firstVisible = 0,
                  .texts = {},
                  .xs = {},
                  .textWidth = 0}),
    [](const ::testing::TestParamInfo<LabelCase>& info) { return std::string(info.param.name); });

// Long runs of records over month and year ends, daily and intraday: the month
// and year labels drawn are those of the rule that compares every record's text
// with the one before it, worked out here record by record.
enum class MonthLabelKind { Long, Short, Initial, Year };

// The run cases fill this by position, and most fields are plain integers, so a field moved or
// inserted here would shift the values without a compile error.
struct MonthLabelRunCase {
  const char* name;
  MonthLabelKind kind;
  int averageCharWidth;
  int pixelsPerRecord;
  int startYear, startMonth, startDay, startHour;
  double stepDays;
  int records;
};

void PrintTo(const MonthLabelRunCase& c, std::ostream* os) { *os << c.name; }

// Gives the text whose change marks a new label, which is not always the text drawn. Initials are
// compared by their three-letter names, because June and July share the letter J and July would
// otherwise not count as a change.
std::string monthRunCompareText(MonthLabelKind kind, const platform::DateParts& d) {
  const std::string year = std::to_string(d.m_year);
  // The length is checked first because substr(2) throws on a one-character year such as 0. For
  // 2014 the result is "14".
  const std::string shortYear = year.size() > 2 ? year.substr(2) : std::string();
  switch (kind) {
    case MonthLabelKind::Long:
      return d.m_month == 1 ? year + " Jan" : platform::MonthText(d.m_month, 10);
    case MonthLabelKind::Short:
    case MonthLabelKind::Initial:
      return d.m_month == 1 ? shortYear : platform::MonthText(d.m_month, 3);
    case MonthLabelKind::Year: return year;
  }
  return {};
}

// Differs from the compared text for initials outside January, where one letter is drawn. January
// keeps its two-digit year in that mode too.
std::string monthRunLabelText(MonthLabelKind kind, const platform::DateParts& d) {
  if (kind == MonthLabelKind::Initial && d.m_month != 1) return platform::MonthText(d.m_month, 1);
  return monthRunCompareText(kind, d);
}

class MonthLabelRunTest : public DateAxisFixture,
                          public ::testing::WithParamInterface<MonthLabelRunCase> {};

// Walks the visible records with a direct form of the label rule and expects the painter to have
// drawn exactly the same places and texts, in the same order.
TEST_P(MonthLabelRunTest, LabelsMatchThePerRecordRule) {
  const MonthLabelRunCase& c = GetParam();
  // Only the fields that build reads matter here; the expected texts and places stay empty because
  // this test works them out below.
  build(LabelCase{.name = c.name,
                  .realTime = false,
                  .recordNumbers = false,
                  .averageCharWidth = c.averageCharWidth,
                  .pixelsPerRecord = c.pixelsPerRecord,
                  .startYear = c.startYear,
                  .startMonth = c.startMonth,
                  .startDay = c.startDay,
                  .startHour = c.startHour,
                  .stepDays = c.stepDays,
                  .records = c.records,
                  .firstVisible = 0,
                  .texts = {},
                  .xs = {},
                  .textWidth = 0});
  paintAxis(c.averageCharWidth);

  const int cw = c.averageCharWidth + 2;
  // The least room in pixels between labels, which has to be exceeded and not just reached. With
  // cw 7 it is 70, 21 or 14 for the month kinds; the year run has cw 12 and so 48.
  const int threshold = c.kind == MonthLabelKind::Long      ? 10 * cw
                        : c.kind == MonthLabelKind::Short   ? 3 * cw
                        : c.kind == MonthLabelKind::Initial ? 2 * cw
                                                            : 4 * cw;
  std::vector<std::pair<int, std::string>> expected;
  // Starting at the threshold itself holds back the first two records: the test is a strict one
  // and comes before the step is added. Record 0 at x 0 adds nothing and record 1 adds its step
  // too late, so record 2 is the first that can have a label.
  int walked = threshold;
  int prevX = 0;
  // Equal to no month or year text, so the first record counts as a change; the room rule above
  // still keeps it without a label.
  std::string previous = "#";
  platform::DateParts last;
  const int n = control->m_lastVisible - control->m_firstVisible;
  for (int i = 0; i < n; ++i) {
    // RecordX is given i + 1 and RecordDate i for the same record, so the two calls must keep
    // their different bases.
    const int x = PixelOf(DateScale::RecordX(i + 1, *control));
    if (c.kind == MonthLabelKind::Year && x == -1) break;
    const platform::DateParts parts =
        platform::JulianToDateParts(DateScale::RecordDate(i, *control));
    // A record without a valid date keeps the parts of the last valid one, so its text does not
    // change and it cannot start a label.
    if (parts.IsValid()) last = parts;
    const std::string compare = monthRunCompareText(c.kind, last);
    // Both conditions must hold on the same record. In DailyYears the change to 2000 falls on
    // record 1, where the room is not yet exceeded, so the first label is 2001 at record 367.
    if (walked > threshold && compare != previous) {
      expected.emplace_back(x, monthRunLabelText(c.kind, last));
      walked = 0;
    }
    // Updated even when no label was drawn, so a change that came too early is dropped and not
    // made up for on a later record.
    previous = compare;
    // The step into a labelled record is added after the reset. With even spacing, walked at a
    // later record is therefore its full distance from the label.
    walked += x - prevX;
    prevX = x;
  }

  std::vector<std::pair<int, std::string>> drawn;
  for (const canvas::CanvasCall& call : dc->callsNamed("DrawText")) {
    // Takes off the three pixels between tick and text, so that the tick positions are compared.
    drawn.emplace_back(call.args[0] - 3, call.text);
  }
  // Keeps the comparison below from passing on two empty or nearly empty lists.
  EXPECT_GT(expected.size(), 3u);
  EXPECT_EQ(drawn, expected);
}

// Several runs start just before a boundary to try the first records that may carry a label.
// DailyShortMonths reaches January 1 at record 2, the earliest possible, and DailyInitials crosses
// February 29 before March 1 at record 3.
INSTANTIATE_TEST_SUITE_P(
    Runs, MonthLabelRunTest,
    ::testing::Values(
        MonthLabelRunCase{"DailyLongMonths", MonthLabelKind::Long, 5, 5, 2011, 11, 15, 0, 1.0,
                          3000},
        MonthLabelRunCase{"DailyShortMonths", MonthLabelKind::Short, 5, 2, 2011, 12, 30, 0, 1.0,
                          4000},
        MonthLabelRunCase{"DailyInitials", MonthLabelKind::Initial, 5, 1, 2012, 2, 27, 0, 1.0,
                          4000},
        MonthLabelRunCase{"DailyYears", MonthLabelKind::Year, 10, 1, 1999, 12, 31, 0, 1.0, 5000},
        // Hourly and 7-hour stamps: many records share a day, and months end at any hour.
        MonthLabelRunCase{"HourlyShortMonths", MonthLabelKind::Short, 5, 2, 2013, 11, 29, 21,
                          1.0 / 24, 6000},
        MonthLabelRunCase{"SevenHourLongMonths", MonthLabelKind::Long, 5, 5, 2012, 12, 1, 3,
                          7.0 / 24, 3000},
        MonthLabelRunCase{"QuarterHourInitials", MonthLabelKind::Initial, 5, 1, 2013, 12, 31, 23,
                          15.0 / 1440, 9000}),
    [](const ::testing::TestParamInfo<MonthLabelRunCase>& info) {
      return std::string(info.param.name);
    });

// Uses the data of the Days case, so the first label is again March 3 at x 20. The order of the
// recorded lines is part of the check: the axis line first, then the first label's tick.
TEST_F(DateAxisTest, TheStripAndItsLineAreDrawnFirst) {
  build(LabelCase{.name = "",
                  .realTime = false,
                  .recordNumbers = false,
                  .averageCharWidth = 5,
                  .pixelsPerRecord = 10,
                  .startYear = 2013,
                  .startMonth = 3,
                  .startDay = 1,
                  .startHour = 0,
                  .stepDays = 1.0,
                  .records = 30,
                  .firstVisible = 0,
                  .texts = {},
                  .xs = {},
                  .textWidth = 0});
  put(dispid::ChartBackColor, {Variant(std::int32_t{0x102030})});
  paintAxis(5);
  const std::vector<canvas::CanvasCall> fills = dc->callsNamed("FillRect");
  ASSERT_EQ(fills.size(), 1u);
  const int width = control->m_plotWidth;
  EXPECT_EQ(fills[0].args, (std::vector<int>{0, 280, width, 300}));
  EXPECT_EQ(fills[0].colors[0], 0x102030u);
  const std::vector<std::vector<int>> lines = segmentsOf(*dc);
  EXPECT_EQ(lines[0], (std::vector<int>{0, 280, width, 280}));
  // Each label's tick: from the bottom of the strip up to the line.
  EXPECT_EQ(lines[1], (std::vector<int>{20, 300, 20, 280}));
  // Labels stand on the strip itself, whatever background mode the surface has.
  for (const canvas::CanvasCall& label : dc->callsNamed("DrawText")) {
    // The mode is the one recorded with each text call. The last check of this test then requires
    // the surface to be back at OPAQUE, so the painter has to restore what it switched.
    EXPECT_EQ(label.bkMode, canvas::TRANSPARENT);
    EXPECT_EQ(label.textColor, 0xFFFFFFu);
  }
  EXPECT_EQ(dc->GetBkMode(), canvas::OPAQUE);
}

// The same 30 days as in the Days case, but with the grid on the list holds a leading 0 and the
// six label positions instead of 30 entries. Its length matters because the value scale takes its
// vertical grid lines from these entries.
TEST_F(DateAxisTest, WithTheVerticalGridTheLabelPositionsAreCutAfterTheLastLabel) {
  build(LabelCase{.name = "",
                  .realTime = false,
                  .recordNumbers = false,
                  .averageCharWidth = 5,
                  .pixelsPerRecord = 10,
                  .startYear = 2013,
                  .startMonth = 3,
                  .startDay = 1,
                  .startHour = 0,
                  .stepDays = 1.0,
                  .records = 30,
                  .firstVisible = 0,
                  .texts = {},
                  .xs = {},
                  .textWidth = 0});
  control->m_working.xGrid = true;
  paintAxis(5);
  EXPECT_EQ(control->m_labelX, (std::vector<int>{0, 20, 70, 120, 170, 220, 270}));
}

// Separates two kinds of emptiness. Without records nothing is painted, not even the strip; with
// records but an empty window the strip is filled and only the labels are missing.
TEST_F(DateAxisTest, NoLabelsWithoutRecordsOrWithoutVisibleRecords) {
  addPanel();
  addSeries("D", typelib::stLineChart, 0);
  // Stale positions are planted before both paintings, since a list that was empty already would
  // not show that the painter clears it.
  control->m_labelX = {1, 2, 3};
  paintAxis(5);
  EXPECT_TRUE(dc->calls().empty());
  EXPECT_TRUE(control->m_labelX.empty());

  appendValues("D", {1, 2, 3});
  update();
  // Equal ends make a window of no records although the series holds three. They are set after
  // update so that they are what the painter sees.
  control->m_firstVisible = control->m_lastVisible = 3;
  control->m_labelX = {1, 2, 3};
  paintAxis(5);
  // The count is 1 because paintAxis made a new canvas; it does not include anything from the
  // first painting.
  EXPECT_EQ(dc->callsNamed("FillRect").size(), 1u);
  EXPECT_TRUE(dc->callsNamed("DrawText").empty());
  EXPECT_TRUE(control->m_labelX.empty());
}

}  // namespace
}  // namespace plotvane::charttest
