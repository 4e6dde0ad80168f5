// The painting of a chart panel: its background, the value scale with labels,
// grid and horizontal lines, the separator, its series and the titles, and the
// front layer drawn after it.
#include "chartcontrol/paint/panel_painter.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "chartcontrol/model/chart_panel.h"
#include "chartcontrol/model/chart_series.h"
#include "chartcontrol/model/chart_view.h"
#include "chartcontrol/model/panel_drawing.h"
#include "chartcontrol/model/series_names.h"
#include "chartcontrol/paint/drawing_painter.h"
#include "chartcontrol/paint/paint_util.h"
#include "chartcontrol/paint/series_painter.h"
#include "platform/canvas/canvas.h"

namespace plotvane {

namespace canvas = platform::canvas;

namespace {

constexpr double kUncomputedMax = -1e9;
constexpr double kUncomputedMin = 1e9;
// A title whose value text is longer than this shows "0" instead.
constexpr std::size_t kLongestTitleValue = 40;

// A horizontal line across the plot area beside the value scale.
void plotAreaLine(canvas::Canvas& dc, const ChartView& control, int y) {
  if (control.State().m_props.scaleAlignment == 1) {
    dc.MoveTo(control.State().m_scaleWidth, y);
    dc.LineTo(control.State().m_plotWidth, y);
  } else {
    dc.MoveTo(0, y);
    dc.LineTo(control.State().m_plotWidth - control.State().m_scaleWidth, y);
  }
}

// Below this contrast a title is hard to read on its panel; it then takes the
// colour of the value-scale labels.
constexpr double kLeastTitleContrast = 3.0;

// The brightness of a colour as the eye weighs its channels: 0 black, 1 white.
double luminance(canvas::Color color) {
  auto linear = [](int channel) {
    const double v = channel / 255.0;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(canvas::redOf(color)) + 0.7152 * linear(canvas::greenOf(color)) +
         0.0722 * linear(canvas::blueOf(color));
}

// 1 for equal brightness, 21 for black on white.
double contrast(canvas::Color a, canvas::Color b) {
  const double la = luminance(a);
  const double lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The series' own colour, or the label colour when the series' colour would not
// stand out from the panel's background (either end of a gradient); on a printed
// page the label colour.
canvas::Color titleColor(const ChartView& control, canvas::Color seriesColor) {
  if (control.State().m_printing) return ColorOf(control.State().m_props.chartForeColor);
  const std::int32_t top = control.State().m_working.backGradientTop;
  const std::int32_t bottom = control.State().m_working.backGradientBottom;
  double least = 0.0;
  if (top != 0) {
    least = std::min(contrast(seriesColor, ColorOf(top)), contrast(seriesColor, ColorOf(bottom)));
  } else {
    least = contrast(seriesColor, ColorOf(control.State().m_props.chartBackColor));
  }
  return least < kLeastTitleContrast ? ColorOf(control.State().m_props.chartForeColor)
                                     : seriesColor;
}

// The longest beginning of the text that fits `room` pixels with "..." after it
// (the text itself when it fits whole); empty when not even "..." fits.
std::string fittedLegend(const canvas::Canvas& dc, const std::string& text, int room) {
  if (dc.GetTextExtent(text).cx <= room) return text;
  static constexpr std::string_view kEllipsis = "...";
  std::size_t low = 0;
  std::size_t high = text.size();
  // The longest cut that fits, by halving: widths grow with the length.
  while (low < high) {
    const std::size_t middle = (low + high + 1) / 2;
    if (dc.GetTextExtent(text.substr(0, middle) + std::string(kEllipsis)).cx <= room) {
      low = middle;
    } else {
      high = middle - 1;
    }
  }
  std::string cut = text.substr(0, low);
  while (!cut.empty() && cut.back() == ' ') cut.pop_back();
  cut += kEllipsis;
  return dc.GetTextExtent(cut).cx <= room ? cut : std::string();
}

std::string upperName(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

void PanelPainter::FillBackground(canvas::Canvas& dc, const PixelRect& rect) const {
  const ChartView& control = *m_panel.m_owner;
  const std::int32_t top = control.State().m_working.backGradientTop;
  const std::int32_t bottom = control.State().m_working.backGradientBottom;
  if (top != 0) {
    // Neighbouring panels run their gradients in opposite directions.
    const bool even = m_panel.m_index % 2 == 0;
    dc.GradientFillVertical(ColorOf(even ? top : bottom), ColorOf(even ? bottom : top), rect.left,
                            rect.top, rect.right, rect.bottom);
  } else {
    dc.FillRect(CanvasRect(rect),
                canvas::Brush::solid(ColorOf(control.State().m_props.chartBackColor)));
  }
}

PanelLayout PanelPainter::PaintBackground(canvas::Canvas& dc) const {
  const ChartView& control = *m_panel.m_owner;
  PanelLayout laid;
  const PixelRect rect{0, PixelOf(m_panel.m_top), control.State().m_plotWidth,
                       PixelOf(m_panel.m_bottom)};
  laid.rect = rect;
  FillBackground(dc, rect);
  DrawValueScale(dc, laid);

  if (control.State().m_working.horizontalSeparators) {
    const canvas::Pen old = dc.SelectPen(canvas::Pen{
        canvas::PS_SOLID, 1, ColorOf(control.State().m_working.horizontalSeparatorColor)});
    plotAreaLine(dc, control, PixelOf(m_panel.m_bottom) - 1);
    dc.SelectPen(old);
  }
  return laid;
}

void PanelPainter::PaintDrawings(canvas::Canvas& dc, std::int32_t zOrder) const {
  for (const ChartPanel::DrawingList* list :
       {&m_panel.Studies(), &m_panel.Symbols(), &m_panel.Texts()}) {
    for (std::size_t i = 0; i < list->size(); ++i) {
      PanelDrawing& drawing = *(*list)[i];
      if (drawing.m_zOrder != zOrder || drawing.Waiting()) continue;
      if (DrawingPainter* painter = PainterOf(drawing)) painter->PaintInPanel(dc);
    }
  }
}

void PanelPainter::PaintOverlays(canvas::Canvas& dc) const {
  if (m_panel.IsInverted()) return;
  for (int i = 0; i < m_panel.SeriesCount(); ++i) DrawSeriesSelection(*m_panel.SeriesAt(i), dc);
  // The markers' selection, then the line studies drawn once more.
  for (const ChartPanel::DrawingList* list : {&m_panel.Symbols(), &m_panel.Studies()}) {
    for (std::size_t i = 0; i < list->size(); ++i) {
      PanelDrawing& drawing = *(*list)[i];
      if (drawing.m_zOrder != kZOrderFront || drawing.Waiting()) continue;
      if (DrawingPainter* painter = PainterOf(drawing)) painter->PaintOverlay(dc);
    }
  }
}

PixelRect PanelPainter::DrawValueScale(canvas::Canvas& dc) const {
  PanelLayout laid;
  return DrawValueScale(dc, laid);
}

PixelRect PanelPainter::DrawValueScale(canvas::Canvas& dc, PanelLayout& laid) const {
  if (m_panel.m_owner == nullptr || m_panel.m_max == m_panel.m_min || m_panel.IsInverted())
    return {};
  const ChartView& control = *m_panel.m_owner;
  laid.scaleDrawn = false;
  const canvas::Font oldFont = dc.SelectFont(canvas::Font::chartFont());
  const int textHeight = dc.GetTextMetrics().height;
  const int labelHeight = textHeight + 1;
  const int titleInset = control.State().m_working.titleBorderStyle > 0 ? textHeight - 4 : 0;
  laid.titleInset = titleInset;
  if (m_panel.m_max == kUncomputedMax && m_panel.m_min == kUncomputedMin) {
    dc.SelectFont(oldFont);
    return {};
  }
  // The value's row with the title row laid out now.
  const auto toPixel = [&](double v) { return m_panel.ValueToPixel(v, titleInset); };
  const double yTop = toPixel(m_panel.m_max);
  const double yBottom = toPixel(m_panel.m_min);
  const bool scaleOnLeft = control.State().m_props.scaleAlignment == 1;

  dc.SetBkMode(canvas::TRANSPARENT);
  PixelRect scale;
  if (scaleOnLeft) {
    scale = {1, PixelOf(m_panel.m_top), control.State().m_scaleWidth, PixelOf(m_panel.m_bottom)};
  } else {
    scale = {control.State().m_plotWidth - control.State().m_scaleWidth, PixelOf(m_panel.m_top),
             control.State().m_plotWidth + control.State().m_scaleWidth, PixelOf(m_panel.m_bottom)};
  }
  laid.scaleRect = scale;
  FillBackground(dc, scale);

  const canvas::Color foreColor = ColorOf(control.State().m_props.chartForeColor);
  const canvas::Pen oldPen = dc.SelectPen(canvas::Pen{canvas::PS_SOLID, 1, foreColor});
  if (scaleOnLeft) {
    dc.MoveTo(scale.right, scale.top);
    dc.LineTo(scale.right, scale.bottom);
    scale.right -= 1;
  } else {
    dc.MoveTo(scale.left, scale.top);
    dc.LineTo(scale.left, scale.bottom);
    scale.left += 1;
  }

  const int decimals = m_panel.LabelDecimals();
  std::string postfix;
  if (decimals == 0 && !control.State().m_props.volumePostfixLetter.empty()) {
    postfix = " " + control.State().m_props.volumePostfixLetter;
  }
  const canvas::Color oldTextColor = dc.SetTextColor(foreColor);
  const canvas::Pen gridPen{canvas::PS_DOT, 1, ColorOf(control.State().m_props.gridColor)};

  const int count = std::max(4, PixelOf((yBottom - yTop) / (2.0 * labelHeight)));
  const LabelStep labels = ChooseLabelStep(m_panel.m_min, m_panel.m_max, count);
  const bool everyCandidate = control.State().m_props.scaleType == 2;
  const auto labelTop = [&](int k) {
    return PixelOf(toPixel(labels.start + k * labels.step) - labelHeight / 2);
  };
  // Only the labels the window can show are looked at: a panel stretched far
  // beyond the window has millions of places for labels that no one sees.
  const auto [first, end] =
      SeenLabels(count, labelTop, labelHeight, std::max(PixelOf(m_panel.m_top), -labelHeight),
                 std::min(scale.bottom, control.State().m_plotHeight + labelHeight));
  int previousTop = first > 0 ? labelTop(first - 1) : 0;
  // The top of the label drawn last (the one just below); none yet.
  std::optional<int> drawnTop;
  for (int k = first; k < end; ++k) {
    const double v = labels.start + k * labels.step;
    const double y = toPixel(v);
    const int top = PixelOf(y - labelHeight / 2);
    const bool apart = previousTop - top > 5 || everyCandidate;
    const bool inside = top + 5 > m_panel.m_top && top + labelHeight < scale.bottom;
    // A label that would touch the one below it is left out.
    const bool clear = !drawnTop || top + labelHeight < *drawnTop;
    previousTop = top;
    if (!apart || !inside || !clear) continue;
    drawnTop = top;
    const int left = scaleOnLeft ? 1 : scale.left + 1;
    canvas::Rect box{left, top, left + control.State().m_scaleWidth, top + labelHeight};
    dc.DrawText(FormatFixed(v, decimals) + postfix, box, canvas::DT_CENTER | canvas::DT_SINGLELINE);
    if (control.State().m_working.yGrid) {
      dc.SelectPen(gridPen);
      const int gridY = PixelOf(y);
      if (scaleOnLeft) {
        dc.MoveTo(scale.right + 2, gridY);
        dc.LineTo(control.State().m_plotWidth, gridY);
      } else {
        dc.MoveTo(0, gridY);
        dc.LineTo(scale.left - 2, gridY);
      }
    }
  }

  if (control.State().m_working.xGrid) {
    dc.SelectPen(gridPen);
    for (const int x : control.State().m_labelX) {
      dc.MoveTo(x, PixelOf(m_panel.m_top));
      dc.LineTo(x, PixelOf(m_panel.m_bottom));
    }
  }

  if (!m_panel.m_horizontalLines.empty()) {
    dc.SelectPen(canvas::Pen{canvas::PS_SOLID, 1, foreColor});
    for (const double value : m_panel.m_horizontalLines) {
      if (value != ChartPanel::kFreeLineSlot) plotAreaLine(dc, control, PixelOf(toPixel(value)));
    }
  }

  dc.SetTextColor(oldTextColor);
  dc.SelectPen(oldPen);
  dc.SelectFont(oldFont);
  laid.scaleDrawn = true;
  return scale;
}

std::optional<int> PanelPainter::DrawTitles(canvas::Canvas& dc) const {
  const ChartView& control = *m_panel.m_owner;
  const int decimals = m_panel.LabelDecimals();
  const canvas::Font oldFont = dc.SelectFont(canvas::Font::chartFont());
  const canvas::TextMetrics metrics = dc.GetTextMetrics();
  const int advance = static_cast<int>(metrics.averageCharWidth * 1.5);
  const canvas::BkMode oldMode = dc.SetBkMode(canvas::TRANSPARENT);

  canvas::Rect rect{1, PixelOf(m_panel.m_top),
                    control.State().m_plotWidth - control.State().m_scaleWidth,
                    control.State().m_plotHeight};
  // Legends stand side by side on one row, each on one line; one that does not
  // fit what is left of the row starts the next row, and one wider than a whole
  // row is cut with "...". No legend runs into another or past the panel.
  const int rowHeight = metrics.height;
  const int panelBottom = PixelOf(m_panel.m_bottom);
  int rowTop = rect.top;
  bool rowUsed = false;
  if (control.State().m_props.scaleAlignment == 1) {
    rect.left = control.State().m_scaleWidth + 1;
    rect.right = control.State().m_plotWidth;
  }
  std::optional<int> borderHeight;
  if (control.State().m_working.titleBorderStyle > 0) {
    // The border's height becomes the height of the title row.
    borderHeight = metrics.height - 1;
    const int rowBottom = rect.top + *borderHeight;
    const canvas::Pen oldPen = dc.SelectPen(
        canvas::Pen{canvas::PS_SOLID, 1, ColorOf(control.State().m_props.chartForeColor)});
    dc.MoveTo(rect.left, rowBottom);
    dc.LineTo(rect.right, rowBottom);
    dc.MoveTo(rect.left, rect.top);
    dc.LineTo(rect.right, rect.top);
    dc.SelectPen(oldPen);
  }

  for (int i = 0; i < m_panel.SeriesCount(); ++i) {
    const ChartSeries& series = *m_panel.SeriesAt(i);
    if (!series.m_visible) continue;
    std::string title = LowerName(series.m_name);
    const std::size_t dot = title.find('.');
    // A volume series is titled with its whole name, a price group once, by its
    // symbol, on its close series; the group's other series and names that begin
    // with "." get no title.
    if (dot != std::string::npos) {
      if (dot == 0) continue;
      if (title.find(".vol") == std::string::npos) {
        if (title.find(".close") == std::string::npos) continue;
        title.resize(dot);
      }
    }

    std::string valueText;
    const std::vector<SeriesRecord>& records = series.Records();
    const std::int64_t end = control.State().m_lastVisible;
    const auto count = static_cast<std::int64_t>(records.size());
    // A chart just emptied (window end 0) shows no value rather than a made-up one.
    if (end > 0 && end - 1 < count) {
      double value = records[static_cast<std::size_t>(end - 1)].Value;
      for (std::int64_t j = end - 2; value == kNullValue && j >= 2; --j) {
        value = records[static_cast<std::size_t>(j)].Value;
      }
      if (value != kNullValue) valueText = FormatFixed(value, decimals);
    }

    if (!series.m_title.empty()) title = series.m_title;
    title = upperName(title);
    if (valueText.size() > kLongestTitleValue) valueText = "0";
    const std::string line = title + " = " + valueText;

    int width = dc.GetTextExtent(line).cx;
    if (rowUsed && rect.left + width > rect.right) {
      rect.left =
          control.State().m_props.scaleAlignment == 1 ? control.State().m_scaleWidth + 1 : 1;
      rowTop += rowHeight;
      rowUsed = false;
    }
    if (rowTop + rowHeight > panelBottom) break;
    const std::string shown = fittedLegend(dc, line, rect.right - rect.left);
    if (shown.empty()) break;
    width = dc.GetTextExtent(shown).cx;
    const canvas::Color oldColor = dc.SetTextColor(titleColor(control, ColorOf(series.m_color)));
    canvas::Rect box{rect.left, rowTop, rect.right, rowTop + rowHeight};
    dc.DrawText(shown, box, canvas::DT_SINGLELINE);
    dc.SetTextColor(oldColor);
    rect.left += std::max(canvas::characterCount(shown) * advance, width) + 10;
    rowUsed = true;
  }

  dc.SetBkMode(oldMode);
  dc.SelectFont(oldFont);
  return borderHeight;
}

}  // namespace plotvane
