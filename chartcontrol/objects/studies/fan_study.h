// What the speed lines and the Fibonacci fan share: three lines from the first
// point to the right end of the plot and the line between the two points. The
// classes differ only in where the three lines end. Two points on one column
// draw nothing (the slopes would divide by zero) and leave no lines to hit.
#pragma once

#include <array>

#include "chartcontrol/objects/studies/line_study_box.h"

namespace plotvane {

// The rows at the right end of a fan's three lines; not drawn when the two points
// lie on one column.
struct FanEnds {
  bool drawn = false;
  std::array<int, 3> rows{};
};

class FanStudy : public BoxStudy {
public:
  void Paint(platform::canvas::Canvas& dc) override;
  void DrawFigure(platform::canvas::Canvas& dc, const StudyRect& rect) override;
  bool IsOnStudy() const override;

  // The three fan lines as last drawn.
  std::array<FigureLine, 3> m_fan{};
  bool m_fanDrawn = false;

protected:
  // The rows at the right end R of the three lines.
  virtual FanEnds Ends(int x1, int y1, int x2, int y2, int rightEnd) const = 0;
};

}  // namespace plotvane
