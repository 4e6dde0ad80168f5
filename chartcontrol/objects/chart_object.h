// What a chart panel holds besides its series: the base of the trade and signal
// markers and of the framed text boxes. An object keeps its chart position
// (records and values), the pixel rectangle worked out from it, and is drawn
// into the control's back buffer and copied to the window on its own, without a
// repaint of the chart.
#pragma once

#include <cstdint>
#include <string>

#include "chartcontrol/model/chart_panel.h"
#include "chartcontrol/model/panel_drawing.h"
#include "chartcontrol/paint/drawing_painter.h"

namespace platform::canvas {
class Canvas;
}

namespace plotvane {

class ChartView;

// A rectangle that marks "nothing drawn" or "hidden".
inline constexpr PixelRect kNoRect{-1, -1, -1, -1};

// left < x < right and top < y < bottom: points on the edge are outside.
inline bool PointInRect(const PixelRect& rect, int x, int y) {
  return rect.left < x && x < rect.right && rect.top < y && y < rect.bottom;
}

// A new GUID as text in braces; "-987654321" when none can be made.
std::string NewObjectKey();

class ChartObject : public PanelDrawing, public DrawingPainter {
public:
  ChartObject();
  ~ChartObject() override;

  void OnRightClick(int x, int y) override;
  void OnDoubleClick(int x, int y) override;
  // Learns the object's size (a marker loads its image once for it).
  virtual void Layout();
  // Ties the object to the control and gives it a new internal id.
  virtual void Attach(ChartView* control);
  GestureAnswer OnLeftButtonDown(int x, int y) override;
  GestureAnswer OnLeftButtonUp(int x, int y) override;
  virtual void DrawSelection(platform::canvas::Canvas& dc);
  GestureAnswer OnMouseMove(int x, int y) override;
  virtual PixelRect GetBounds();
  // The pixel rectangle from the chart position, after scrolling, zooming or
  // rescaling.
  void UpdatePixels() override;
  virtual void Paint(platform::canvas::Canvas& dc);

  // Draws the object into the back buffer and copies its rectangle to the window
  // (nothing while it waits for its bar).
  void Show();
  // Takes the object off the window (the back buffer still holds it).
  void Erase();
  void Refresh(bool repaintOld);
  // Draws the object onto a panel being painted (the whole buffer is copied to the
  // window afterwards).
  DrawingPainter* Painter() override { return this; }
  void PaintInPanel(platform::canvas::Canvas& dc) override;
  // The selection drawn over the front layer.
  void PaintOverlay(platform::canvas::Canvas& dc) override { DrawSelection(dc); }
  // Shown afresh where the moved chart puts it.
  void ShowMoved() override { Refresh(false); }
  int Width() const { return m_x2 - m_x1; }
  int Height() const { return m_y2 - m_y1; }
  ChartView* Control() const { return m_owner; }

  // --- Fields ---
  std::string m_fileName;    // a custom marker's bitmap file; empty: the built-in image
  std::string m_internalId;  // given by Attach
  std::int32_t m_resourceId = 0;
  bool m_attached = false;
  bool m_selectable = true;
  std::int32_t m_color = 0xDCFDFF;
  // Kept and saved with the object; nothing reads them.
  std::int32_t m_attribute1 = 0;
  std::int32_t m_attribute2 = 1;
  std::int32_t m_attribute3 = 0;
  bool m_shown = false;
  int m_x1 = 0;
  int m_x2 = 0;
  int m_y1 = 0;
  int m_y2 = 0;
  // Record numbers count from 1 for the chart's first record.
  double m_record1 = 0.0;
  double m_record2 = 0.0;
  double m_value1 = 0.0;
  double m_value2 = 0.0;
  std::string m_key;  // compared with regard to case
  std::string m_text;
  std::string m_typeName;
  std::int32_t m_objectType = 0;
  PixelRect m_lastDrawn;
  PixelRect m_bounds;
  ChartView* m_owner = nullptr;

protected:
  // The initial values of every field but the texts.
  void Reset();
};

}  // namespace plotvane
