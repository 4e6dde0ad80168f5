// Fibonacci arcs: three nested ellipses in the square built about the centre of
// the box of the two points, the inner two each 10% in from the one around it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "chartcontrol/objects/studies/line_study_box.h"
#include "platform/canvas/canvas_types.h"

namespace plotvane {

inline constexpr int kArcInsetCount = 2;

// Makes the box square about its centre, its width and height taken with their
// signs: a box drawn downwards gets the side of the larger of the two, one drawn
// upwards (negative height) a side of its width.
void SquareArcBox(platform::canvas::Rect& box);
// The box 10% in from each side: left and top first, then right and bottom from
// the new left and top.
platform::canvas::Rect InsetArcBox(const platform::canvas::Rect& box);

inline constexpr std::int32_t kFibonacciArcsStudyType = 5;

class FibonacciArcs : public BoxStudy {
public:
  FibonacciArcs(std::int32_t color, std::string key, ChartPanel* panel);

  void Paint(platform::canvas::Canvas& dc) override;
  void DrawFigure(platform::canvas::Canvas& dc, const StudyRect& rect) override;
  // The rubber band and the drag previews are squared as they are drawn, so a
  // drag leaves the two points at corners of a square.
  void ShapePreview(StudyRect& preview) override;
  void ConvertPixels() override { PixelsToChart(true); }
  // The box also shows on the inner boxes' diagonals, which cross at the centre.
  bool IsUnderHover() const override;
  void ShowInfoBox() override;

  // The three ellipses: in the box squared about its centre, whose start and end
  // point is `radial`, and in the two boxes 10% in from it, which become the
  // figure lines 0 and 1 (their diagonals).
  void DrawArcs(platform::canvas::Canvas& dc, const StudyRect& box, platform::canvas::Point radial);

  // The inner boxes as last drawn (left, top to right, bottom); the last two are
  // never drawn and stay zero.
  std::array<FigureLine, 4> m_lines{};
};

}  // namespace plotvane
