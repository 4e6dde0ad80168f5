// Three-point Fibonacci retracements and extensions: a swing between two points
// and a third point from which the swing's levels are projected.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "chartcontrol/objects/studies/line_study_box.h"

namespace plotvane {

inline constexpr std::array<double, 9> kThreePointLevels{0.0, 0.38, 0.5,  0.62, 0.79,
                                                         1.0, 1.27, 1.62, 2.62};
// The swing marks run this far right of point 1 and left of point 2.
inline constexpr int kSwingMarkLength = 70;

// The row of a level: level 0 on the third point's row, level 1 one swing height
// (y2 - y1) away from it.
int ThreePointLevelRow(double level, int y1, int y2, int thirdY);
// The percentage a level is labelled with: the level itself from 0 up, below 0
// its distance from 1.
double ThreePointPercent(double level);

inline constexpr std::int32_t kFibonacciRetracementsStudyType = 7;

class FibonacciRetracements : public BoxStudy {
public:
  FibonacciRetracements(std::int32_t color, std::string key, ChartPanel* panel);

  void Paint(platform::canvas::Canvas& dc) override;
  void DrawFigure(platform::canvas::Canvas& dc, const StudyRect& rect) override;
  void DrawStep(int step, int x, int y) override;
  bool IsOnStudy() const override;
  void ConvertPixels() override;
  StudyRect DragStep(int x, int y) override;
  // The drop of a whole drag, which moved only the third point, paints the chart
  // afresh: the levels show at their new place and the previews go.
  GestureAnswer OnLeftButtonUp(int x, int y) override;
  void OutlineErased() override { m_thirdY = m_nextThirdY, m_thirdX = m_nextThirdX; }

  // The swing marks, the level lines from x1 to the right end R and their labels
  // (levels only once the third point is set). Sets the study's x2 to R.
  void DrawLevels(platform::canvas::Canvas& dc, const StudyRect& rect);

  std::array<FigureLine, kThreePointLevels.size()> m_lines{};
  int m_lineCount = 0;
  // The third click in pixels; a row not above 0 means there is none.
  int m_thirdX = -1;
  int m_thirdY = -1;
  bool m_swingSet = false;

private:
  // Where the third point goes once the last preview has been taken away.
  int m_nextThirdX = -1;
  int m_nextThirdY = -1;
};

}  // namespace plotvane
