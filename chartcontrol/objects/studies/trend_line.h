// The trend line: a straight segment between two chart points, drawn with two
// clicks, or made finished by DrawTrendLine (the simulator's horizontal lines)
// and by object templates. It is hit near the segment, shows handles at its two
// ends, and is dragged by either end or as a whole. A line whose value 1 is
// dtNullValue is a vertical marker across every panel.
#pragma once

#include <optional>

#include "chartcontrol/objects/studies/line_study.h"

namespace plotvane {

inline constexpr std::int32_t kTrendLineStudyType = 2;

class TrendLine final : public LineStudy {
public:
  TrendLine(std::int32_t color, std::string key, ChartPanel* panel);

  void Paint(platform::canvas::Canvas& dc) override;
  GestureAnswer OnLeftButtonUp(int x, int y) override;
  GestureAnswer OnLeftButtonDown(int x, int y) override;
  void DrawStep(int step, int x, int y) override;
  GestureAnswer OnMouseMove(int x, int y) override;
  bool IsOnStudy() const override { return IsNearLine(m_x1, m_y1, m_x2, m_y2); }
  void ConvertPixels() override;
  // A finished line keeps its chart points at the first release in its panel.
  void MarkFinished() override { m_convertPending = false; }
  const char* AngleCaption() const override { return "Angle   "; }
  bool PreviewOnWindow() const override;
  // The segment last shown is traced to take it away (a segment never shown is
  // all zero and traces nothing).
  bool OutlineShown() const override { return true; }
  void TraceOutline(platform::canvas::Canvas& dc, Step step) override;
  // The segment's rectangle and a margin for its pen.
  std::optional<PixelRect> OutlineBounds(Step step) const override;
  void OutlineErased() override;

  // True from construction until the first release that reaches the line, which
  // converts its pixels to chart points; false for a line made finished.
  bool m_convertPending = true;
  bool m_dragWhole = false;
  bool m_dragEnd1 = false;
  bool m_dragEnd2 = false;
  // The segment of the current rubber band or drag step, and of the previous
  // one (erased by the next). They start at 0, so a release that no press
  // prepared applies nothing.
  StudyRect m_preview;
  StudyRect m_lastPreview;

protected:
  MouseIntent BeginDrag(int x, int y) override;

private:
  // Whether a mouse move now moves a preview: the rubber band of a drawing
  // begun, or the segment of a drag under way.
  bool PreviewFollowsMouse() const;
  // Moves the rubber band or drag outline on the window to m_preview
  // (ChartSurface::ShowOutline); with `wipeBetween` the window shows the chart
  // again under the new segment first.
  void MoveOutline(bool wipeBetween);
  bool m_wipeBetween = false;
};

}  // namespace plotvane
