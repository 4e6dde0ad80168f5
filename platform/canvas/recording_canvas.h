// A canvas that draws nothing and logs every call with its integer arguments and
// the state it was made in, so that painting code can be checked call by call.
// It keeps the same state as any canvas (objects, modes, saved states, clip
// box), and measures text with fixed metrics unless given others.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/canvas/canvas.h"

namespace platform::canvas {

class RecordingCanvas final : public Canvas {
public:
  explicit RecordingCanvas(int width = 1000, int height = 600,
                           const FontMetrics& metrics = fixedChartFontMetrics());

  int width() const override { return m_width; }
  int height() const override { return m_height; }

  const std::vector<CanvasCall>& calls() const { return m_calls; }
  // The calls of one name ("LineTo", "Rectangle", ...), in order.
  std::vector<CanvasCall> callsNamed(std::string_view name) const;
  void clear() { m_calls.clear(); }
  // One line per call, as describe() gives it.
  std::string log() const;

protected:
  bool hasPixels() const override { return false; }
  void applySpan(int, int, int, PixelOp, Color) override {}
  Color readPixel(int, int) const override { return kInvalidColor; }
  void renderText(int, int, std::string_view, const ClipRegion&) override {}
  void copyPixels(const QImage&, const Rect&, int, int) override {}
  bool recording() const override { return true; }
  void record(CanvasCall call) override { m_calls.push_back(std::move(call)); }

private:
  int m_width;
  int m_height;
  std::vector<CanvasCall> m_calls;
};

// "LineTo 10 20 pen=0/1/0x0000FF" style text of a call: the name, the integer
// arguments, the colours and text, and the pen, brush and raster operation for
// the figures.
std::string describe(const CanvasCall& call);

}  // namespace platform::canvas
