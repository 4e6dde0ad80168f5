/*
 * Supplies the arithmetic and canvas settings that level-line studies draw with. Their DrawLevels
 * keeps a LevelPens alive while it works, because LevelsRightEnd measures the font selected at
 * that moment. Each label then goes to the right of the column so found. PlotRightEdge needs no
 * canvas, since it leaves no room for label text.
 */
#include "chartcontrol/objects/studies/fibonacci_levels.h"

#include <cstdint>

#include "chartcontrol/model/chart_series.h"
#include "chartcontrol/model/chart_view.h"
#include "chartcontrol/objects/studies/study_figures.h"
#include "chartcontrol/paint/paint_util.h"
#include "platform/canvas/canvas.h"

namespace plotvane {

namespace canvas = platform::canvas;

double FibonacciLevel(const std::vector<double>& params, std::span<const double> defaults,
                      std::size_t i) {
  // A parameter list that is too short and an entry of kNullValue both lead to the default; an
  // index beyond both tables gives 0.0.
  if (i < params.size() && params[i] != kNullValue) return params[i];
  return i < defaults.size() ? defaults[i] : 0.0;
}

int FibonacciRightEnd(int plotWidth, int scaleWidth, bool scaleOnLeft, int averageCharWidth,
                      std::string_view valueText) {
  // The labels need the same room before the window's edge as before a scale on
  // the right.
  const std::int64_t edge = std::int64_t{plotWidth} - (scaleOnLeft ? 0 : scaleWidth) - 35;
  // An average width of 6 gives 8.2, cut to 8. For the text "123.45" the room is (6 + 5) * 8 = 88,
  // so a plot of 800 with a scale of 60 on the right ends the lines at 705 - 88 = 617.
  const auto charWidth = static_cast<std::int64_t>(averageCharWidth * 1.2 + 1.0);
  const auto room = (static_cast<std::int64_t>(valueText.size()) + 5) * charWidth;
  return PixelOf(static_cast<double>(edge - room));
}

std::string FibonacciLabel(double value, int decimals, double percent) {
  return FormatFixed(value, decimals) + " (" + FormatFixed(percent, 1) + "%)";
}

int PlotRightEdge(const LineStudy& study) {
  const ChartView* control = study.Owner();
  if (control == nullptr) return 0;
  // With alignment 1 the full width is returned without the 35 pixel margin, which
  // FibonacciRightEnd takes off on both sides.
  return control->State().m_props.scaleAlignment == 1
             ? control->State().m_plotWidth
             : control->State().m_plotWidth - control->State().m_scaleWidth - 35;
}

canvas::Pen SolidPen(const LineStudy& study) {
  canvas::Pen pen = study.StudyPen();
  pen.style = canvas::PS_SOLID;
  return pen;
}

int LevelsRightEnd(const canvas::Canvas& dc, const LineStudy& study, int y1) {
  const ChartView* control = study.Owner();
  if (control == nullptr || study.m_panel == nullptr) return 0;
  // The measured text has two decimals whatever precision the labels use, and comes from point 1
  // alone, so one drawing has a single right end for its lines.
  const std::string value = FormatFixed(study.m_panel->PixelToValue(y1), 2);
  return FibonacciRightEnd(control->State().m_plotWidth, control->State().m_scaleWidth,
                           control->State().m_props.scaleAlignment == 1,
                           dc.GetTextMetrics().averageCharWidth, value);
}

void DrawLevelLabel(canvas::Canvas& dc, int rightEnd, int top, int bottom,
                    const std::string& label) {
  canvas::Rect box{rightEnd + 5, top, rightEnd + 100, bottom};
  dc.DrawText(label, box, canvas::DT_WORDBREAK);
}

// Each select or set call returns the setting it replaces, and the members keep these for the
// destructor.
LevelPens::LevelPens(canvas::Canvas& dc, const LineStudy& study)
    : m_dc(dc),
      m_pen(dc.SelectPen(DottedPen(study))),
      m_font(dc.SelectFont(canvas::Font::chartFont())),
      m_textColor(dc.SetTextColor(TextColorOf(study.Owner(), study.m_color))),
      m_bkMode(dc.SetBkMode(canvas::TRANSPARENT)) {}

// Restores the settings in reverse order. A pen that the caller selected in the meantime, such as
// the solid one of the swing marks, is replaced here too.
LevelPens::~LevelPens() {
  m_dc.SetBkMode(m_bkMode);
  m_dc.SetTextColor(m_textColor);
  m_dc.SelectFont(m_font);
  m_dc.SelectPen(m_pen);
}

}  // namespace plotvane
