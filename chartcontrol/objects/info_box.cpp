/*
 * Lays out a floating text box and draws it over the chart. Show asks GetBounds for the rectangle,
 * and that call also does the layout: it sets m_hasContent, m_width and m_height and, for the
 * information panel, m_displayText. Paint reads these, so it depends on GetBounds having run for
 * the current text and mouse place. The box goes to the window and not into the back buffer, which
 * is why copying the back buffer over m_lastDrawn is enough to take it away.
 */
#include "chartcontrol/objects/info_box.h"

#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "chartcontrol/model/chart_panel.h"
#include "chartcontrol/model/chart_series.h"
#include "chartcontrol/model/chart_view.h"
#include "chartcontrol/model/series_names.h"
#include "chartcontrol/paint/chart_surface.h"
#include "chartcontrol/paint/paint_util.h"
#include "chartcontrol/typelib/plotvane_typelib.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/image_canvas.h"
#include "platform/canvas/surface.h"

namespace plotvane {

namespace canvas = platform::canvas;

namespace {

// The text of the box starts this far right of its left edge; the information
// panel keeps this much room between its widest line and its right edge.
constexpr int kPanelTextLeft = 2;
constexpr int kPanelTextRightGap = 4;

bool isNoRect(const PixelRect& r) {
  return r.left == -1 || r.top == -1 || r.right == -1 || r.bottom == -1;
}

}  // namespace

InfoBox::InfoBox() { m_lastDrawn = kNoRect; }

InfoBox::~InfoBox() = default;

void InfoBox::Show() {
  m_shown = true;
  if (m_owner == nullptr) return;
  const PixelRect bounds = GetBounds();
  m_bounds = bounds;
  if (bounds.right == 0 && bounds.bottom == 0) return;
  // With no earlier box to take away, the enclosing rectangle is just the new one.
  if (isNoRect(m_lastDrawn)) m_lastDrawn = bounds;
  const PixelRect all = Enclosing(bounds, m_lastDrawn);
  ChartSurface& surface = m_owner->Surface();
  canvas::Canvas* back = surface.Buffers().backCanvas();
  if (back == nullptr || !m_owner->HasPanels()) return;
  const std::unique_ptr<canvas::ImageCanvas> window = surface.GetChartDC();
  if (window == nullptr) return;

  // The back buffer over both rectangles takes the old box away; the new box,
  // composed over a copy of what lies under it, goes on top in the same present.
  window->BitBlt(all.left, all.top, all.right - all.left, all.bottom - all.top, *back, all.left,
                 all.top);
  const int width = bounds.right - bounds.left;
  const int height = bounds.bottom - bounds.top;
  // The old place has already been restored by the copy above, so an empty rectangle or a mouse
  // outside the chart skips only the composing of a new box.
  if (width > 0 && height > 0 && !isNoRect(bounds)) {
    QImage image(width, height, QImage::Format_RGB32);
    canvas::ImageCanvas box(image, surface.FontMetricsInUse());
    box.BitBlt(0, 0, width, height, *back, bounds.left, bounds.top);
    Paint(box);
    window->BitBlt(bounds.left, bounds.top, width, height, box, 0, 0);
  }
  surface.ReleaseChartDC(all);
  m_lastDrawn = bounds;
}

// Resetting m_lastDrawn makes a second call copy nothing, and the next Show starts without an old
// place to restore.
void InfoBox::Erase() {
  if (m_owner == nullptr) return;
  m_shown = false;
  if (!isNoRect(m_lastDrawn)) {
    m_owner->Surface().BlitFromBuffer(m_lastDrawn.left, m_lastDrawn.top, m_lastDrawn.right,
                                      m_lastDrawn.bottom);
  }
  m_lastDrawn = kNoRect;
}

void InfoBox::Hide(bool /*flag*/) { Erase(); }

// Without an owner there are no fonts or panels to measure with, so the stored corners are
// returned as they are. A negative mouse column gives no rectangle at all, and Show then draws no
// new box.
PixelRect InfoBox::GetBounds() {
  if (m_owner == nullptr) return {m_x1, m_y1, m_x2, m_y2};
  if (m_owner->Interaction().mouseX < 0) return kNoRect;
  return m_text.empty() ? InfoPanelBounds() : TextBounds();
}

// Keeps the top-left corner and moves m_x2 and m_y2 to fit the text. With a fixed size it works
// the other way round: the corners stand and the width and height follow from them.
PixelRect InfoBox::TextBounds() {
  m_hasContent = true;
  if (m_fixedSize) {
    m_width = m_x2 - m_x1;
    m_height = m_y2 - m_y1;
    return {m_x1, m_y1, m_x2, m_y2};
  }
  // As wide as the widest line as drawn with two blanks after it (the carriage
  // return of a line break takes no room), as high as its lines.
  const canvas::FontMetrics& metrics = m_owner->Surface().FontMetricsInUse();
  const canvas::Font font = canvas::Font::chartFont();
  int lines = 0;
  int widest = 0;
  std::string line;
  // The text after the last line feed counts as a line even when it is empty. "A\r\nB\r\n"
  // therefore gives three lines, and with a text height of 13 the box is 3 * 14 = 42 high.
  for (std::size_t start = 0;;) {
    const std::size_t end = m_text.find('\n', start);
    line.assign(m_text, start, (end == std::string::npos ? m_text.size() : end) - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    widest = std::max(widest, metrics.textWidth(font, line + "  "));
    ++lines;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  m_width = widest;
  m_height = lines * (metrics.metrics(font).height + 1);
  m_x2 = m_x1 + m_width;
  m_y2 = m_y1 + m_height;
  return {m_x1, m_y1, m_x2, m_y2};
}

// Finds the panel under the mouse, turns the mouse place into a record and a value, composes the
// lines and then measures them. It may move m_x1 and m_y1 themselves, so the corner set by the
// caller is not kept.
PixelRect InfoBox::InfoPanelBounds() {
  ChartView& control = *m_owner;
  const canvas::FontMetrics& metrics = control.Surface().FontMetricsInUse();
  const canvas::Font font = canvas::Font::chartFont();
  const int textHeight = metrics.metrics(font).height;
  const int lineHeight = textHeight + 1;
  m_width = 0;
  m_height = 0;

  const int mouseX = control.Interaction().mouseX;
  const int mouseY = control.Interaction().mouseY;
  ChartPanel* panel = nullptr;
  // Both edges are exclusive: a mouse exactly on a panel's top or bottom row does not match that
  // panel here.
  for (const std::unique_ptr<ChartPanel>& candidate : control.State().m_panels) {
    if (candidate->m_visible && candidate->m_top < mouseY && mouseY < candidate->m_bottom) {
      panel = candidate.get();
      break;
    }
  }
  // Anywhere below its top the lowest panel still answers, even on or under its bottom edge. If
  // that fails too, there is nothing to show, and m_hasContent stops Paint from drawing.
  if (panel == nullptr) {
    const int lowest = control.LowestPanel();
    if (lowest >= 0 && mouseY > control.State().m_panels[static_cast<std::size_t>(lowest)]->m_top) {
      panel = control.State().m_panels[static_cast<std::size_t>(lowest)].get();
    }
  }
  if (panel == nullptr) {
    m_hasContent = false;
    return {m_x1, m_y1, m_x2, m_y2};
  }
  m_hasContent = true;

  const int first = control.State().m_firstVisible;
  const int last = control.State().m_lastVisible;
  std::int64_t record = static_cast<std::int64_t>(panel->PixelToRecord(mouseX)) + first;
  // Within a pixel of the right end the record is pinned to the one before m_lastVisible: with
  // first 100 and last 150, a mouse at the place of offset 50 reads record 149.
  if (std::fabs(mouseX - panel->RecordToPixel(last - first, false)) < 1.0) record = last - 1;
  // Left of the first visible record (over a value scale on the left) there is no
  // record to read.
  const bool outOfRange = record > control.CountRecords() - 1 || record < first || record < 0;
  // A negative record would wrap to a huge index in the cast. The zero put in its place is not
  // read, because the uses of the index below require outOfRange to be false.
  const auto index = static_cast<std::size_t>(std::max<std::int64_t>(record, 0));

  std::string dateLine;
  if (const ChartSeries* series = panel->SeriesAt(0);
      !outOfRange && series != nullptr && index < series->DrawRecords().size()) {
    dateLine = control.FromJulianDate(series->DrawRecords()[index].JDate);
  }
  const int decimals = control.State().m_working.scalePrecision;
  // Records are counted from one on screen, so record 0 shows as X 1. The X and Y lines are made
  // even when no record lies under the mouse.
  const std::string xLine = "X  " + std::to_string(record + 1);
  const std::string yLine = "Y  " + FormatFixed(panel->PixelToValue(mouseY), decimals);
  m_displayText =
      (dateLine.empty() ? std::string() : dateLine + "\r\n") + xLine + "\n" + yLine + "\n";
  // Room for the X and Y lines alone; replaced below when there is a record.
  m_height = 2 * lineHeight;

  if (!outOfRange) {
    int visibleSeries = 0;
    const std::string& postfix = control.State().m_props.volumePostfixLetter;
    for (int i = 0; i < panel->SeriesCount(); ++i) {
      const ChartSeries& series = *panel->SeriesAt(i);
      if (!series.m_visible) continue;
      ++visibleSeries;
      const std::vector<SeriesRecord>& records = series.DrawRecords();
      // A shorter series has nothing at the record: it shows as a missing value.
      const double value = index < records.size() ? records[index].Value : kNullValue;
      const bool volume = IsVolumeName(series.m_name);
      // A missing value leaves the text empty but keeps the series' line. Volumes are shown
      // without decimals.
      std::string valueText =
          value == kNullValue ? std::string() : FormatFixed(value, volume ? 0 : decimals);
      if (!postfix.empty() && (volume || series.m_type == typelib::stVolumeChart)) {
        valueText += " " + postfix;
      }
      const std::string line =
          (series.m_title.empty() ? series.m_name : series.m_title) + "  " + valueText;
      m_displayText += line + "\n";
    }
    // The 3 stands for the date, X and Y lines. With two visible series and a text height of 13
    // this gives 5 * 13 + 2 = 67.
    m_height = (visibleSeries + 3) * textHeight + 2;
  }
  // The widest line as drawn, with room on both sides inside the frame.
  int widest = 0;
  for (std::size_t start = 0; start < m_displayText.size();) {
    std::size_t end = m_displayText.find('\n', start);
    if (end == std::string::npos) end = m_displayText.size();
    std::string_view line(m_displayText.data() + start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    widest = std::max(widest, metrics.textWidth(font, line));
    start = end + 1;
  }
  m_width = kPanelTextLeft + widest + kPanelTextRightGap;

  // In effect this tests for a mouse less than 80 pixels above the plot's lower end. With a plot
  // 600 high and the mouse at 530, 630 > 620 holds and the box starts at 480.
  if (mouseY + 100 > control.State().m_plotHeight + 20) m_y1 = mouseY - 50;
  m_x2 = m_x1 + m_width;
  // With the value scale on the right the panel stays inside the window.
  if (control.State().m_props.scaleAlignment != 1 && m_x2 > control.State().m_plotWidth) {
    m_x1 = control.State().m_plotWidth - m_width;
    m_x2 = control.State().m_plotWidth;
  }
  m_y2 = m_y1 + m_height;
  return {m_x1, m_y1, m_x2, m_y2};
}

void InfoBox::Paint(canvas::Canvas& dc) {
  if (!m_shown || !m_hasContent || m_owner == nullptr ||
      !m_owner->State().m_working.displayInfoText) {
    return;
  }
  const ChartView& control = *m_owner;
  // The layout of a box with its own text does not fill m_displayText, so it is taken over here.
  // The information panel keeps the lines that InfoPanelBounds composed.
  if (!m_text.empty()) m_displayText = m_text;
  const std::int32_t gradientTop = control.State().m_working.valueViewGradientTop;
  // A zero top colour means no gradient, and the box is filled with the flat panel colour instead.
  if (gradientTop != 0) {
    dc.GradientFillVertical(ColorOf(gradientTop),
                            ColorOf(control.State().m_working.valueViewGradientBottom), 0, 0,
                            m_x2 - m_x1 + 1, m_y2 - m_y1 + 1);
  } else {
    dc.FillSolidRect(canvas::Rect{0, 0, m_width, m_height},
                     ColorOf(control.State().m_props.valuePanelColor));
  }
  dc.Draw3dRect(canvas::Rect{0, 0, m_width, m_height}, 0xFFFFFF, 0x000000);
  const int saved = dc.SaveDC();
  dc.SelectFont(canvas::Font::chartFont());
  dc.SetTextColor(0x000000);
  dc.SetBkMode(canvas::TRANSPARENT);
  // The area is shifted right, not narrowed: a box 80 wide gets 2 through 82. It stays as wide as
  // the box, so word breaking does not split a line the box was measured for.
  canvas::Rect area{kPanelTextLeft, 0, kPanelTextLeft + (m_x2 - m_x1), m_y2 - m_y1};
  dc.DrawText(m_displayText, area, canvas::DT_WORDBREAK);
  dc.RestoreDC(saved);
}

}  // namespace plotvane
