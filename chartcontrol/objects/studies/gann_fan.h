// The Gann fan: nine or ten straight lines with slopes from 8/3 to 2/3 (in
// pixels) from a 10 x 10 box placed with the mouse, rising from the box's bottom
// left corner when it lies near the bottom of its panel and falling from its top
// left when it lies near the top.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "chartcontrol/objects/studies/line_study_box.h"
namespace plotvane {

inline constexpr int kGannLineCount = 10;
// How far the lines run beyond the box, and the box's side.
inline constexpr int kGannReach = 5000;
inline constexpr int kGannBoxSize = 10;
// The bands at the top and bottom of the panel that turn the fan.
inline constexpr int kGannTurnBand = 30;

// The direction for a reference row: rising below the panel's bottom band,
// falling above its top band, else the direction the fan was last drawn with.
bool GannRising(int referenceRow, double panelTop, double panelBottom, bool wasRising);
// Line i has the ratio (i + 3) / 8; the rising fan has no 7/8 line.
inline bool GannLineDrawn(int i, bool rising) { return !(rising && i == 4); }
// The far column of line i: x1 plus (i + 3) / 8 of the box's width and the
// reach (the 1/1 line of the rising fan ends exactly the reach beyond x2).
int GannFarColumn(int i, int x1, int x2, bool rising);
// Rising lines start at the box's bottom and end the reach above its top;
// falling ones start at its top and end the reach below its bottom.
int GannStartRow(int y1, int y2, bool rising);
int GannFarRow(int y1, int y2, bool rising);

inline constexpr std::int32_t kGannFanStudyType = 4;

class GannFan : public BoxStudy {
public:
  GannFan(std::int32_t color, std::string key, ChartPanel* panel);

  void Paint(platform::canvas::Canvas& dc) override;
  void DrawFigure(platform::canvas::Canvas& dc, const StudyRect& rect) override;
  void DrawStep(int step, int x, int y) override;
  bool IsOnStudy() const override;
  void ConvertPixels() override;
  // Every press moves the whole fan.
  int DragModeAt(int, int) const override { return kDragWhole; }

  // The fan's lines: nine or ten from the box (Gann lines of the ratios (i + 3) / 8).
  void DrawGannLines(platform::canvas::Canvas& dc, const StudyRect& box, bool inverted);

  // The direction the fan was last drawn with.
  bool m_rising = true;
  std::array<FigureLine, kGannLineCount> m_lines{};
};

}  // namespace plotvane
