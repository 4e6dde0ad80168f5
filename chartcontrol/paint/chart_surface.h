// What the chart is drawn on: the paint buffers (the back buffer a frame is
// composed in and the front surface the window shows), the measurements of the
// chart font, and the requests that draw on the window outside a paint (a
// marker shown where it moved, a drag's preview, a text being typed). The chart
// control is the one implementation and gives it to its view when it is made;
// drawings reach it through the view of the chart they belong to
// (ChartView::Surface()), which holds it without knowing what it is.
#pragma once

#include <memory>

#include "chartcontrol/model/chart_panel.h"

namespace platform::canvas {
class FontMetrics;
class ImageCanvas;
class PaintBuffers;
}  // namespace platform::canvas

namespace plotvane {

class DragOutline;

class ChartSurface {
public:
  ChartSurface(const ChartSurface&) = delete;
  ChartSurface& operator=(const ChartSurface&) = delete;

  // The measurements of the chart font that layout and text use.
  const platform::canvas::FontMetrics& FontMetricsInUse() const { return *m_fontMetrics; }
  // The back buffer and the front surface.
  platform::canvas::PaintBuffers& Buffers() { return *m_buffers; }
  const platform::canvas::PaintBuffers& Buffers() const { return *m_buffers; }

  // Copies a rectangle of the back buffer to the window at the same place.
  virtual void BlitFromBuffer(int left, int top, int right, int bottom) = 0;
  // A canvas on the window's surface, for drawing outside painting; null without
  // a window. ReleaseChartDC shows the changed rectangle.
  virtual std::unique_ptr<platform::canvas::ImageCanvas> GetChartDC() = 0;
  virtual void ReleaseChartDC(const PixelRect& changed) = 0;
  // A step of a drawing's drag outline on the window: the shown outline taken
  // away, the next traced, and the pixels that changed shown. False without a
  // window (nothing is traced).
  virtual bool ShowOutline(DragOutline& outline) = 0;

protected:
  ChartSurface();
  ~ChartSurface();

  const platform::canvas::FontMetrics* m_fontMetrics;
  std::unique_ptr<platform::canvas::PaintBuffers> m_buffers;
};

}  // namespace plotvane
