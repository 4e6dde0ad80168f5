// What a chart panel holds besides its series: the base of the trade and signal
// markers and of the framed text boxes. An object keeps its chart position
// (records and values), the pixel rectangle worked out from it, and is drawn
// into the control's back buffer and copied to the window on its own, without a
// repaint of the chart.
#pragma once

#include <cstdint>
#include <string>

#include "chartcontrol/model/chart_panel.h"

namespace platform::canvas {
class Canvas;
}

namespace plotvane {

class ChartView;

inline constexpr std::int32_t kZOrderFront = 1;
inline constexpr std::int32_t kZOrderBack = -1;

// A rectangle that marks "nothing drawn" or "hidden".
inline constexpr PixelRect kNoRect{-1, -1, -1, -1};

// left < x < right and top < y < bottom: points on the edge are outside.
inline bool PointInRect(const PixelRect& rect, int x, int y) {
  return rect.left < x && x < rect.right && rect.top < y && y < rect.bottom;
}

// A new GUID as text in braces; "-987654321" when none can be made.
std::string NewObjectKey();

class ChartObject {
public:
  ChartObject();
  ChartObject(const ChartObject&) = delete;
  ChartObject& operator=(const ChartObject&) = delete;
  virtual ~ChartObject();

  virtual void OnRightClick(int x, int y);
  virtual void OnTimer(const std::string& timerName, int timerId);
  virtual void OnDoubleClick(int x, int y);
  // Learns the object's size (a marker loads its image once for it).
  virtual void Layout();
  // Ties the object to the control and gives it a new internal id.
  virtual void Attach(ChartView* control);
  virtual void OnLeftButtonDown(int x, int y);
  virtual void OnLeftButtonUp(int x, int y);
  virtual void DrawSelection(platform::canvas::Canvas& dc);
  virtual void OnMouseMove(int x, int y);
  virtual PixelRect GetBounds();
  // The pixel rectangle from the chart position, after scrolling, zooming or
  // rescaling.
  virtual void UpdatePixels();
  virtual void Paint(platform::canvas::Canvas& dc);

  // Draws the object into the back buffer and copies its rectangle to the window.
  void Show();
  // Takes the object off the window (the back buffer still holds it).
  void Erase();
  void Refresh(bool repaintOld);
  // Draws the object onto a panel being painted (the whole buffer is copied to the
  // window afterwards).
  void PaintInPanel(platform::canvas::Canvas& dc);

  // Whether the object is still in its panel: after an event, the host may have
  // deleted it, and then nothing more is done with it.
  bool InChart() const { return m_panel != nullptr && m_panel->Holds(this); }
  int Width() const { return m_x2 - m_x1; }
  int Height() const { return m_y2 - m_y1; }
  ChartView* Control() const { return m_owner; }

  // --- Fields ---
  std::string m_fileName;    // a custom marker's bitmap file; empty: the built-in image
  std::string m_internalId;  // given by Attach
  std::int32_t m_resourceId = 0;
  bool m_attached = false;
  bool m_selectable = true;
  bool m_selected = false;
  std::int32_t m_color = 0xDCFDFF;
  // Kept and saved with the object; nothing reads them.
  std::int32_t m_attribute1 = 0;
  std::int32_t m_attribute2 = 1;
  std::int32_t m_attribute3 = 0;
  bool m_shown = false;
  std::int32_t m_zOrder = kZOrderFront;  // any other value than front or back is never drawn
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
  ChartPanel* m_panel = nullptr;
  PixelRect m_lastDrawn;
  PixelRect m_bounds;
  ChartView* m_owner = nullptr;

protected:
  // The initial values of every field but the texts.
  void Reset();
};

}  // namespace plotvane
