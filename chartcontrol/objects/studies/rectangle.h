// The rectangle study: the box of its two points, outlined with the study's pen or
// filled with its colour. It is hit within 5 pixels inside its edges or near a
// corner.
#pragma once

#include <cstdint>
#include <string>

#include "chartcontrol/objects/studies/line_study_box.h"

namespace plotvane {

inline constexpr std::int32_t kRectangleStudyType = 1;

class Rectangle : public BoxStudy {
public:
  Rectangle(std::int32_t color, std::string key, ChartPanel* panel);

  void Paint(platform::canvas::Canvas& dc) override;
  bool FigureInRect() const override { return true; }
};

}  // namespace plotvane
