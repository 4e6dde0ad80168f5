// What the two Fibonacci retracement studies share: the level of each line (the
// study's parameter or the default), the right end of the level lines, which
// leaves room for the labels, and the label text.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "chartcontrol/objects/studies/line_study.h"
#include "platform/canvas/canvas_types.h"

namespace plotvane {

// Level i: the study's parameter i unless that holds dtNullValue, else the
// default of the table.
double FibonacciLevel(const std::vector<double>& params, std::span<const double> defaults,
                      std::size_t i);

// The right end of the level lines: 35 pixels left of the plot's right edge (the
// whole plot width with the value scale on the left, else the width less the
// scale) less room for a label as long as the value text of point 1 and five more
// characters of the chart font.
int FibonacciRightEnd(int plotWidth, int scaleWidth, bool scaleOnLeft, int averageCharWidth,
                      std::string_view valueText);

// "value (percent%)": the value with the scale's decimals, the percentage with one.
std::string FibonacciLabel(double value, int decimals, double percent);

// The plot's right edge that the level lines' right end is taken from: the whole
// plot width with the value scale on the left, else the width less the scale and
// 35 pixels.
int PlotRightEdge(const LineStudy& study);
// The pen of the swing marks: solid, the study's width and colour.
platform::canvas::Pen SolidPen(const LineStudy& study);
// The right end R of the level lines on a canvas whose label font is selected.
int LevelsRightEnd(const platform::canvas::Canvas& dc, const LineStudy& study, int y1);
// A level's label in the rectangle (R + 5, top) to (R + 100, bottom).
void DrawLevelLabel(platform::canvas::Canvas& dc, int rightEnd, int top, int bottom,
                    const std::string& label);

// While it lives, the canvas draws the level lines' dotted pen and the labels in
// the chart font and the study's colour, on a clear background; then the
// canvas' pen, font, text colour and background mode come back.
class LevelPens {
public:
  LevelPens(platform::canvas::Canvas& dc, const LineStudy& study);
  ~LevelPens();
  LevelPens(const LevelPens&) = delete;
  LevelPens& operator=(const LevelPens&) = delete;

private:
  platform::canvas::Canvas& m_dc;
  platform::canvas::Pen m_pen;
  platform::canvas::Font m_font;
  platform::canvas::Color m_textColor;
  platform::canvas::BkMode m_bkMode;
};

}  // namespace plotvane
