// What the quadrant lines and the Tirone levels share: horizontal levels between
// the highest high and the lowest low of the records between the two points,
// each across that stretch of columns, and the conversion that puts the box's
// top on the first level and its bottom on the last after a drawing or a drag.
//
// Without the symbol's high and low series in the panel nothing is drawn; the
// figure lines then lie on the study's own diagonal (the conversion keeps the
// rows of its points) and do not count as hits.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "chartcontrol/objects/studies/line_study_box.h"

namespace plotvane {

class PriceLevelStudy : public BoxStudy {
public:
  void Paint(platform::canvas::Canvas& dc) override;
  void DrawFigure(platform::canvas::Canvas& dc, const StudyRect& rect) override;
  bool IsOnStudy() const override;
  void ConvertPixels() override;

  // The levels as last drawn, line 0 the top one.
  std::vector<FigureLine> m_lines;
  bool m_levelsDrawn = false;

protected:
  explicit PriceLevelStudy(int lineCount) : m_lines(static_cast<std::size_t>(lineCount)) {}
  // The levels' values, top to bottom, for the range's highest high and lowest low.
  virtual void Levels(double highest, double lowest, std::span<double> values) const = 0;
  // The level drawn with the caller's pen instead of the dotted one; -1 for none.
  virtual int SolidLine() const { return -1; }
};

}  // namespace plotvane
