// The ellipse study: the ellipse inscribed in the box of its two points, outlined
// with the study's pen or filled with its colour. It is hit between the curve and
// the box's corners, or near a corner; a press inside the ellipse does not select
// it.
#pragma once

#include <cstdint>
#include <string>

#include "chartcontrol/objects/studies/line_study_box.h"

namespace plotvane {

inline constexpr std::int32_t kEllipseStudyType = 0;

class Ellipse : public BoxStudy {
public:
  Ellipse(std::int32_t color, std::string key, ChartPanel* panel);

  void Paint(platform::canvas::Canvas& dc) override;
  void DrawFigure(platform::canvas::Canvas& dc, const StudyRect& rect) override;
  bool FigureInRect() const override { return true; }
};

}  // namespace plotvane
