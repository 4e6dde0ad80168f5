#include "chartcontrol/paint/date_scale.h"

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "chartcontrol/model/chart_panel.h"
#include "chartcontrol/model/chart_series.h"
#include "chartcontrol/model/chart_view.h"
#include "chartcontrol/paint/paint_util.h"
#include "chartcontrol/typelib/plotvane_typelib.h"
#include "platform/canvas/canvas.h"
#include "platform/dates/julian_date.h"
#include "platform/dates/julian_date_splitter.h"

namespace plotvane {

namespace canvas = platform::canvas;
using platform::DateParts;

namespace {

constexpr int kAxisHeight = 20;

std::string twoDigits(int value) {
  std::string text = std::to_string(value);
  return text.size() < 2 ? "0" + text : text;
}

// The year from its third digit on: 13 for 2013.
std::string shortYear(int year) {
  const std::string text = std::to_string(year);
  return text.size() > 2 ? text.substr(2) : std::string();
}

// Draws the ticks and labels of one paint and keeps the count of labels and the
// x of the last one.
class AxisLabels {
public:
  AxisLabels(canvas::Canvas& dc, const ChartView& control, int records)
      : m_dc(dc),
        m_control(control),
        m_records(records),
        m_recordCount(control.CountRecords()),
        m_positions(static_cast<std::size_t>(records), 0) {}

  void draw(int x, int width, const std::string& text, int rightMargin = 3) {
    const int top = m_control.State().m_plotHeight;
    m_dc.MoveTo(x, top + kAxisHeight);
    m_dc.LineTo(x, top);
    canvas::Rect box{x + 3, top + 3, PixelOf(static_cast<double>(x) + width + rightMargin),
                     top + 17};
    m_dc.DrawText(text, box, canvas::DT_SINGLELINE);
    ++m_count;
    m_lastLabelX = x;
  }
  // After each record: the grid position of the labels so far.
  void note() {
    if (m_count < m_records) m_positions[static_cast<std::size_t>(m_count)] = m_lastLabelX;
  }
  int count() const { return m_count; }
  // The label positions laid out, handed over whole.
  std::vector<int> takePositions() { return std::move(m_positions); }

  // The date parts of a record; a record without valid parts repeats the last
  // valid ones. Records of one day share the split of their calendar date.
  const DateParts& partsOf(int offset) {
    const DateParts parts =
        m_splitter.Split(DateScale::RecordDate(offset, m_control, m_recordCount));
    if (parts.IsValid()) m_lastValid = parts;
    return m_lastValid;
  }

  // The year and month of a record as partsOf gives them, for a run of records
  // in date order: a record inside the month of the last one split is not
  // split again, and only the year and month of the parts returned are its own.
  const DateParts& monthOf(int offset) {
    const double date = DateScale::RecordDate(offset, m_control, m_recordCount);
    if (date >= m_monthFrom && date < m_monthUntil) return m_lastValid;
    const DateParts parts = m_splitter.Split(date);
    if (parts.IsValid()) {
      m_lastValid = parts;
      m_monthFrom = date;
      m_monthUntil = platform::SameMonthUntil(date, parts);
    }
    return m_lastValid;
  }

private:
  canvas::Canvas& m_dc;
  const ChartView& m_control;
  int m_records;
  // The chart's record count: a paint adds no records.
  int m_recordCount;
  int m_count = 0;
  int m_lastLabelX = 0;
  platform::JulianDateSplitter m_splitter;
  DateParts m_lastValid;
  std::vector<int> m_positions;
  // The dates known to lie in the year and month of m_lastValid; none at first.
  double m_monthFrom = 0.0;
  double m_monthUntil = 0.0;
};

struct MonthMode {
  int threshold;
  int width;
  int rightMargin;
  bool years;
  std::function<std::string(const DateParts&)> compareText;
  std::function<std::string(const DateParts&)> labelText;
};

}  // namespace

double DateScale::RecordX(int r, const ChartView& control) {
  const std::vector<double>& table = control.State().m_priceStyleX;
  if (control.State().m_working.priceStyle != 0 && r >= 1 &&
      table.size() > static_cast<std::size_t>(r)) {
    return table[static_cast<std::size_t>(r - 1)];
  }
  if (!control.HasPanels()) return 0.0;
  return control.State().m_panels[0]->RecordToPixel(r, false);
}

double DateScale::RecordDate(int i, const ChartView& control) {
  return RecordDate(i, control, control.CountRecords());
}

double DateScale::RecordDate(int i, const ChartView& control, int recordCount) {
  if (!control.HasPanels()) return 0.0;
  const ChartPanel& panel = *control.State().m_panels[0];
  const ChartSeries* series = panel.SeriesAt(0);
  if (series == nullptr || series->DrawRecords().empty()) return 0.0;
  const std::vector<SeriesRecord>& records = series->DrawRecords();

  double offset = i;
  const std::vector<double>& table = control.State().m_priceStyleX;
  if (control.State().m_working.priceStyle != 0 && i >= 0 &&
      static_cast<std::size_t>(i) < table.size()) {
    const double extra = control.State().m_working.priceStyle == typelib::psKagi ? 1.0 : 0.0;
    offset = panel.PixelToRecord(table[static_cast<std::size_t>(i)] + extra);
  }
  double j = control.State().m_firstVisible + offset;
  if (!(j >= 0.0) || j > recordCount || j >= static_cast<double>(records.size())) {
    j = 0.0;
  }
  return records[static_cast<std::size_t>(j)].JDate;
}

std::vector<int> DateScale::Paint(canvas::Canvas& dc, const ChartView& control) const {
  const ChartSeries* first =
      control.HasPanels() ? control.State().m_panels[0]->SeriesAt(0) : nullptr;
  if (first == nullptr || first->DrawRecords().empty()) return {};

  const int top = control.State().m_plotHeight;
  const canvas::Color foreColor = ColorOf(control.State().m_props.chartForeColor);
  const canvas::Brush brush = canvas::Brush::solid(ColorOf(control.State().m_props.chartBackColor));
  const canvas::Font oldFont = dc.SelectFont(canvas::Font::chartFont());
  const canvas::Brush oldBrush = dc.SelectBrush(brush);
  const canvas::Pen oldPen = dc.SelectPen(canvas::Pen{canvas::PS_SOLID, 1, foreColor});
  const canvas::Color oldTextColor = dc.SetTextColor(foreColor);
  // Labels on the axis' own background, whatever the surface's mode.
  const canvas::BkMode oldMode = dc.SetBkMode(canvas::TRANSPARENT);
  auto restore = [&] {
    dc.SetBkMode(oldMode);
    dc.SetTextColor(oldTextColor);
    dc.SelectPen(oldPen);
    dc.SelectBrush(oldBrush);
    dc.SelectFont(oldFont);
  };

  dc.FillRect(canvas::Rect{0, top, control.State().m_plotWidth, top + kAxisHeight}, brush);
  dc.MoveTo(0, top);
  dc.LineTo(control.State().m_plotWidth, top);

  const int n = control.State().m_lastVisible - control.State().m_firstVisible;
  if (n < 1 || first->Records().empty()) {
    restore();
    return {};
  }

  const int cw = dc.GetTextMetrics().averageCharWidth + 2;
  double p = RecordX(n, control) / n;
  if (!(p >= 1.0)) p = 1.0;
  AxisLabels labels(dc, control, n);
  auto xOf = [&control](int i) { return PixelOf(RecordX(i + 1, control)); };

  const auto& working = control.State().m_working;
  if (working.realTimeXLabels) {
    // Times of day; the first label and the first of each new day carry the date.
    int threshold = 10 * cw;
    int walked = 10 * cw;
    int prevX = 0;
    std::string lastDay;
    for (int i = 0; i < n; ++i) {
      const int x = xOf(i);
      if (x == prevX) continue;
      if (walked > threshold) {
        walked = 0;
        const DateParts& parts = labels.partsOf(i);
        const std::string day = twoDigits(parts.m_day);
        std::string text = twoDigits(parts.m_hour) + ":" + twoDigits(parts.m_minute);
        bool dated = false;
        if (day != lastDay) {
          lastDay = day;
          text = platform::MonthText(parts.m_month, 3) + " " + day + " " + text;
          threshold = 12 * cw;
          dated = true;
        }
        labels.draw(x, threshold, text);
        // The dated label is longer: the next one comes 6 characters later.
        if (dated) prevX += 6 * cw;
      }
      walked += x - prevX;
      prevX = x;
      labels.note();
    }
  } else if (working.showRecordsForXLabels) {
    int walked = 0;
    int prevX = 0;
    for (int i = 0; i < n; ++i) {
      const int x = xOf(i);
      walked += x - prevX;
      if (walked > 5 * cw) {
        labels.draw(x, 5 * cw,
                    std::to_string(static_cast<long long>(control.State().m_firstVisible) + i + 1));
        walked = 0;
      }
      prevX = x;
      labels.note();
    }
  } else if (6 * cw <= 5 * p) {
    int walked = 6 * cw;
    int prevX = 0;
    for (int i = 0; i < n; ++i) {
      const int x = xOf(i);
      if (walked > 6 * cw) {
        const DateParts& parts = labels.partsOf(i);
        labels.draw(x, 6 * cw,
                    platform::MonthText(parts.m_month, 3) + " " + twoDigits(parts.m_day));
        walked = 0;
      }
      walked += x - prevX;
      prevX = x;
      labels.note();
    }
  } else {
    auto shortMonth = [](const DateParts& d) {
      return d.m_month == 1 ? shortYear(d.m_year) : platform::MonthText(d.m_month, 3);
    };
    MonthMode mode{};
    if (10 * cw <= 20 * p) {
      auto longMonth = [](const DateParts& d) {
        return d.m_month == 1 ? std::to_string(d.m_year) + " Jan"
                              : platform::MonthText(d.m_month, 10);
      };
      mode = {10 * cw, 10 * cw, 3, false, longMonth, longMonth};
    } else if (3 * cw + 2 < 20 * p) {
      mode = {3 * cw, 3 * cw, 4, false, shortMonth, shortMonth};
    } else if (2 * cw <= 20 * p) {
      auto initial = [](const DateParts& d) {
        return d.m_month == 1 ? shortYear(d.m_year) : platform::MonthText(d.m_month, 1);
      };
      mode = {2 * cw, 3 * cw, 3, false, shortMonth, initial};
    } else if (4 * cw <= 253 * p) {
      auto year = [](const DateParts& d) { return std::to_string(d.m_year); };
      mode = {4 * cw, 3 * cw, 3, true, year, year};
    }
    if (mode.compareText) {
      // A label at the first record of each month (or year) that comes far enough
      // after the last label; a month that begins too soon gets none.
      int walked = mode.threshold;
      int prevX = 0;
      std::string previous = "#";
      // The compare text follows from the year and month alone: it is made again
      // only when they change, and a record of the same month never differs.
      int previousYear = 0;
      int previousMonth = -1;
      for (int i = 0; i < n; ++i) {
        const int x = xOf(i);
        if (mode.years && x == -1) break;
        const DateParts& parts = labels.monthOf(i);
        bool differs = false;
        if (parts.m_year != previousYear || parts.m_month != previousMonth) {
          previousYear = parts.m_year;
          previousMonth = parts.m_month;
          std::string compare = mode.compareText(parts);
          differs = compare != previous;
          previous = std::move(compare);
        }
        if (walked > mode.threshold && differs) {
          labels.draw(x, mode.width, mode.labelText(parts), mode.rightMargin);
          walked = 0;
        }
        walked += x - prevX;
        prevX = x;
        labels.note();
      }
    }
  }

  restore();
  std::vector<int> positions = labels.takePositions();
  if (working.xGrid) positions.resize(static_cast<std::size_t>(labels.count()) + 1, 0);
  return positions;
}

}  // namespace plotvane
