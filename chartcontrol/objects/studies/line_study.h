// The base of the line studies that the user draws on a chart panel with the
// mouse (trend lines, ellipses, rectangles, channels, Gann and Fibonacci
// figures): two chart points and their pixels, the conversions between them, the
// hit tests, the handles, the hover box shown after the mouse rests on a study,
// the item events and the clipping to the panel. Studies live in their panel's
// line-study list, which owns them.
//
// How a new study type plugs in:
// 1. Derive the class from LineStudy (a study with the two-click box drawing,
//    corner drags and the box hover from BoxStudy, line_study_box.h). Its
//    constructor takes (colour, key, panel), calls InitStudy with its type name
//    and StudyType (and sets m_title where the hover box has a title line).
// 2. Override Paint (the figure, made into m_region1/m_region2 or figure lines
//    for hit testing); a box study overrides DrawFigure for its rubber band and
//    previews, IsOnStudy when it hit-tests figure lines, and ConvertPixels when
//    it converts its points its own way.
// 3. Add one row to the table in study_kinds.cpp: StudyType, type name (the name
//    object templates write and read) and the factory. The control's drawing
//    tools and the object-template reader both create studies from that table.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chartcontrol/model/chart_panel.h"
#include "chartcontrol/model/panel_drawing.h"
#include "chartcontrol/objects/info_box.h"
#include "chartcontrol/paint/drag_outline.h"
#include "chartcontrol/paint/drawing_painter.h"
#include "platform/canvas/hit_region.h"

namespace platform::canvas {
class Canvas;
}

namespace plotvane {

class ChartView;

// The object type of line studies in the item events and object members.
inline constexpr std::int32_t kLineStudyObjectType = 604;
// The parameters every study carries (LineStudyParam 1 to 101).
inline constexpr int kStudyParamCount = 101;
// The hover timer of the studies.
inline constexpr int kStudyHoverTimer = 601;
inline constexpr int kStudyHoverDelayMs = 1000;
// The pen widths a study draws with; wider or narrower values are held to them.
inline constexpr std::int32_t kLeastStudyPenWidth = 0;
inline constexpr std::int32_t kMostStudyPenWidth = 100;

// A rectangle or segment of two points in pixels: x1, y1, x2, y2.
struct StudyRect {
  int x1 = 0;
  int y1 = 0;
  int x2 = 0;
  int y2 = 0;
  friend bool operator==(const StudyRect&, const StudyRect&) = default;
};

// One drawn segment of a study, kept for hit testing.
struct FigureLine {
  double startY = 0.0;
  double endY = 0.0;
  int startX = 0;
  int endX = 0;
};

// A pen width held to the widths a study draws with.
std::int32_t HeldPenWidth(std::int32_t width);

// A chart position as a pixel: truncated towards zero, NaN as 0, and positions
// far off the window held at +-1e9 (as the markers hold theirs).
int StudyPixel(double position);

class LineStudy : public PanelDrawing, public DrawingPainter, public DragOutline {
public:
  LineStudy();
  ~LineStudy() override;

  // --- Virtual operations ---
  // A right-button release in the study's panel: ItemRightClick (604, key) when
  // the study is selected, wherever the release is.
  void OnRightClick(int x, int y) override;
  // Interactive drawing: 1 the first click, 2 a mouse move between the clicks,
  // 3 the last click, 4 the middle click of a three-point study.
  virtual void DrawStep(int step, int x, int y);
  // An object timer fired: the hover timer under this study's internal id shows
  // the hover box.
  void OnTimer(const std::string& timerName, int timerId) override;
  // A left double click in the panel: ItemDoubleClick (604, key) when selected.
  void OnDoubleClick(int x, int y) override;
  GestureAnswer OnMouseMove(int x, int y) override;
  GestureAnswer OnLeftButtonUp(int x, int y) override;
  // A release outside the panel ends a drag that a press in it began.
  GestureAnswer OnLeftButtonUpElsewhere(int x, int y) override;
  GestureAnswer OnLeftButtonDown(int x, int y) override;
  virtual void Paint(platform::canvas::Canvas& dc);
  // A study is drawn in its layer and once more over the front layer.
  DrawingPainter* Painter() override { return this; }
  void PaintInPanel(platform::canvas::Canvas& dc) override { Paint(dc); }
  void PaintOverlay(platform::canvas::Canvas& dc) override { Paint(dc); }
  // A study taken out while the control draws it ends the drawing.
  void LeavePanel(ChartPanel& panel) override;
  void HideHover() override;
  // The hit test the study uses for selection, cursors, events and the hover
  // box; the region and corner test unless a class has figure lines.
  virtual bool IsOnStudy() const { return HitTest(); }
  // Where the mouse shows the study's hover box: where it is on the study,
  // unless a class shows its box on more of its figure.
  virtual bool IsUnderHover() const { return IsOnStudy(); }
  // Fills and shows the hover box (when the mouse is on the study).
  virtual void ShowInfoBox();
  // The pixels to chart points after a drawing or a drag.
  virtual void ConvertPixels() { PixelsToChart(); }
  // The study is made complete (DrawTrendLine, object templates), not drawn
  // with the mouse.
  virtual void MarkFinished() {}
  // The caption of the hover box's angle line; null drops the line.
  virtual const char* AngleCaption() const { return "Base Angle   "; }
  // Whether the study shows a rubber band or drag outline on the window that its
  // next mouse move takes away by tracing it once more.
  virtual bool PreviewOnWindow() const { return false; }
  // The rubber band or drag outline (DragOutline): none unless a class has one;
  // it stands inside the study's panel.
  bool OutlineShown() const override { return false; }
  void TraceOutline(platform::canvas::Canvas& dc, Step step) override {
    (void)dc;
    (void)step;
  }
  void ClipOutline(platform::canvas::Canvas& dc) override { ClipToPanel(dc); }
  std::optional<PixelRect> OutlineBounds(Step) const override { return std::nullopt; }
  // The pixels a line of the study's pen drawn between the corners of `r` can
  // change, for a class whose outline is such lines.
  static PixelRect PenBoundsOf(const StudyRect& r);

  // --- Operations shared by every study ---
  void ClipToPanel(platform::canvas::Canvas& dc);
  void RestoreClip(platform::canvas::Canvas& dc);
  void Attach(ChartView* control);
  void DrawFrame(platform::canvas::Canvas& dc, int x1, int y1, int x2, int y2);
  // Fill style, pens, z-order, flags, pixels and points back to their initial
  // values; the parameters all dtNullValue.
  void Reset();
  // The mouse test against one segment: less than 10 pixels above or below it
  // (beside it, for an upright one) and alongside it, the ends included.
  bool IsNearLine(double xa, double ya, double xb, double yb) const;
  // The region test, or the mouse within 15 pixels of a corner; false until
  // attached.
  bool HitTest() const;
  // Only while both x are 1 or more, unless `atAnyX` (the conversions of the
  // studies that convert whatever the sign of their x).
  void PixelsToChart(bool atAnyX = false);
  void UpdatePixels() override;
  DrawingPoints Points() override { return {&m_record1, &m_record2}; }
  // The line's angle against the horizontal in whole degrees, 0 to 89.
  int Angle() const;
  void PointsChanged() {}
  // The filled handle squares of a selected study at its points.
  void DrawHandle(platform::canvas::Canvas& dc, int x, int y) const;
  ChartView* Owner() const { return m_owner; }
  // The pen of the study's style, width and colour.
  platform::canvas::Pen StudyPen() const;

  // --- Fields ---
  std::int32_t m_fillStyle = 0;
  std::vector<double> m_params;
  bool m_beingDrawn = false;
  std::string m_key;
  std::string m_internalId;
  int m_savedDC = 0;
  bool m_attached = false;
  platform::canvas::HitRegion m_region1;
  platform::canvas::HitRegion m_region2;
  int m_x1 = 0;
  int m_x2 = 0;
  int m_y1 = 0;
  int m_y2 = 0;
  double m_record1 = 0.0;
  double m_record2 = 0.0;
  double m_value1 = 0.0;
  double m_value2 = 0.0;
  std::string m_typeName;
  std::int32_t m_studyType = -1;
  std::int32_t m_penWidth = 1;
  std::int32_t m_penStyle = 0;
  bool m_selectable = true;
  std::int32_t m_color = 255;
  ChartView* m_control = nullptr;

  // What every study class keeps besides the base.
  std::string m_title;  // the hover box's first line; empty: none
  InfoBox m_hoverBox;
  bool m_hoverArmed = false;
  int m_buttonState = 0;
  int m_anchorX = 0;
  int m_anchorY = 0;
  ChartView* m_owner = nullptr;

  // How near a corner (on both axes) the mouse hits a study.
  static constexpr int kCornerReach = 15;

protected:
  // The study constructor's common part: the type, panel, colour, owner and key.
  void InitStudy(const char* typeName, std::int32_t studyType, std::int32_t color, std::string key,
                 ChartPanel* panel);
  // The hover rule after a mouse move: a box on show is hidden, and while the
  // mouse is `over` the study the control's hover timer is armed for it, so the
  // box shows once the mouse has rested there. Adds to the answer of the move.
  void FollowHover(bool over, GestureAnswer& answer);
  // Takes the study's hover box away and disarms its timer; adds the box no
  // longer being up to the answer when the study held the timer.
  void DropHover(GestureAnswer& answer);
  // The neighbour panel marks of a rubber band or preview reaching outside the
  // study's panel.
  void MarkNeighbourPanel(int y);
  // The date text of a point at pixel x for the hover box.
  std::string HoverDateText(int x) const;
  // Shows the hover box with the text, sized to it, its top-left corner at
  // (mouse x + 10, mouse y + 21) unless that would put part of it outside the
  // window.
  void ShowHoverText(std::string text);
  // The last click of a two-click drawing: the points from the anchor and the
  // click (point 1 the left one), converted, painted, and UserDrawingComplete.
  void CompleteDrawing(int x, int y);
  // Points 1 and 2 from the anchor and (x, y), the left one first.
  void PlaceFromAnchor(int x, int y);
  // A left-button press in the panel: a press on a selectable study selects it
  // alone and begins a drag (BeginDrag); any other press deselects it. Only the
  // study the press takes is pressed (button state -1) until the release.
  GestureAnswer PressStudy(int x, int y);
  // What a press on the study drags; the class clears its previews here. Answers
  // what the press means for the mouse (kGrab for a study whose drag shows at
  // once).
  virtual MouseIntent BeginDrag(int x, int y) {
    (void)x;
    (void)y;
    return MouseIntent::kNone;
  }
};

}  // namespace plotvane
