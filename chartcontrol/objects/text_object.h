// A block of text on a chart panel: typed by the user after AddUserDefinedText
// or placed by the host with AddStaticText. It is anchored to records and values,
// so it moves with the chart; it can be selected, dragged and typed into, and
// fires the item events with object type 504. Texts live in their panel's text
// list, which owns them.
#pragma once

#include <QImage>
#include <QPoint>
#include <cstdint>
#include <optional>
#include <string>

#include "chartcontrol/model/chart_panel.h"
#include "chartcontrol/model/panel_drawing.h"
#include "chartcontrol/paint/drag_outline.h"
#include "chartcontrol/paint/drawing_painter.h"

namespace platform::canvas {
class Canvas;
}

namespace plotvane {

class ChartView;

inline constexpr std::int32_t kTextObjectType = 504;
inline constexpr std::int32_t kStaticTextObjectType = 510;
// The longest text a user can type (templates keep texts of at most 200 bytes).
inline constexpr std::size_t kLongestText = 200;
// Font sizes in tenths of a point that a text draws with; 0 is the control's
// TextAreaFontSize, other values are held to this range.
inline constexpr std::int32_t kLeastTextFontSize = 10;
inline constexpr std::int32_t kMostTextFontSize = 2000;

class TextObject final : public PanelDrawing, public DrawingPainter, public DragOutline {
public:
  TextObject(int x, int y, ChartPanel* panel);
  ~TextObject() override;

  void Paint(platform::canvas::Canvas& dc);
  DrawingPainter* Painter() override { return this; }
  void PaintInPanel(platform::canvas::Canvas& dc) override { Paint(dc); }
  void OnChar(int code, int repeatCount, int flags);
  GestureAnswer OnLeftButtonDown(int x, int y) override;
  GestureAnswer OnLeftButtonUp(int x, int y) override;
  GestureAnswer OnMouseMove(int x, int y) override;
  void OnRightClick(int x, int y) override;
  void OnDoubleClick(int x, int y) override;
  void PixelsToChart();
  void UpdatePixels() override;
  DrawingPoints Points() override { return {&m_startRecord, &m_endRecord}; }
  // Ends the typing of a text being typed: it is placed and the caret goes.
  void EndTyping();

  // Strictly inside the text's rectangle.
  bool Inside(int x, int y) const { return m_x1 < x && x < m_x2 && m_y1 < y && y < m_y2; }
  // The font size drawn with: the text's own, else the control's, held to range.
  std::int32_t FontSizeInUse() const;

  // --- Fields ---
  int m_x1 = 0;
  int m_y1 = 0;
  int m_x2 = 0;
  int m_y2 = 0;
  double m_startRecord = 0.0;
  double m_endRecord = 0.0;
  double m_startValue = 0.0;
  double m_endValue = 0.0;
  bool m_placed = false;
  bool m_typing = false;
  bool m_backgroundSaved = false;
  bool m_dragging = false;
  bool m_selectable = true;
  int m_buttonState = 0;
  int m_dragStartX = 0;
  int m_dragStartY = 0;
  std::int32_t m_fontSize = 0;
  PixelRect m_frame;
  PixelRect m_lastFrame;
  PixelRect m_textArea;
  std::string m_text;
  std::int32_t m_color = 0;
  // A copy of the back buffer under the text area (as far as the buffer
  // reaches), and where it was taken.
  QImage m_savedBackground;
  QPoint m_savedOrigin;
  std::string m_key;
  ChartView* m_control = nullptr;

private:
  // The drag outline (DragOutline): the frame with 2-pixel sides, where it was
  // last shown and at m_frame.
  bool OutlineShown() const override { return m_lastFrame != PixelRect{}; }
  void TraceOutline(platform::canvas::Canvas& dc, Step step) override;
  void ClipOutline(platform::canvas::Canvas&) override {}
  std::optional<PixelRect> OutlineBounds(Step step) const override;
};

}  // namespace plotvane
