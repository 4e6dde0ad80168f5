/*
 * Turns recorded canvas calls into text and picks them out by name. log() writes one line per
 * call, in the order held, and leaves the wording to describe(), which adds drawing state only for
 * the names isFigure() accepts.
 */
#include "platform/canvas/recording_canvas.h"

#include <cstdio>

namespace platform::canvas {
namespace {

// At least six upper-case digits, padded with zeros: 255 becomes 0x0000FF.
std::string hex(Color color) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0x%06X", static_cast<unsigned>(color));
  return buffer;
}

bool isFigure(const std::string& name) {
  return name == "LineTo" || name == "Rectangle" || name == "Ellipse" || name == "PatBlt";
}

}  // namespace

RecordingCanvas::RecordingCanvas(int width, int height, const FontMetrics& metrics)
    : Canvas(metrics), m_width(width < 0 ? 0 : width), m_height(height < 0 ? 0 : height) {}

std::vector<CanvasCall> RecordingCanvas::callsNamed(std::string_view name) const {
  std::vector<CanvasCall> result;
  for (const CanvasCall& call : m_calls) {
    if (call.name == name) result.push_back(call);
  }
  return result;
}

std::string RecordingCanvas::log() const {
  std::string text;
  for (const CanvasCall& call : m_calls) text += describe(call) + "\n";
  return text;
}

// Optional parts appear only when set, so an empty text or a zero format leaves no trace in the
// line. A LineTo to 5, 7 may read: LineTo 5 7 pen=0/1/0x0000FF brush=null.
std::string describe(const CanvasCall& call) {
  std::string text = call.name;
  for (int arg : call.args) text.append(" ").append(std::to_string(arg));
  for (Color color : call.colors) text.append(" ").append(hex(color));
  if (!call.text.empty()) text.append(" \"").append(call.text).append("\"");
  if (call.format != 0) text.append(" format=").append(std::to_string(call.format));
  if (isFigure(call.name)) {
    text.append(" pen=").append(std::to_string(call.pen.style)).append("/");
    text.append(std::to_string(call.pen.width)).append("/").append(hex(call.pen.color));
    text.append(" brush=").append(call.brush.isNull() ? std::string("null")
                                                      : hex(call.brush.color));
    // Only the inverting mode is marked; figures drawn in other modes read alike.
    if (call.rop2 == R2_NOT) text.append(" R2_NOT");
  }
  return text;
}

}  // namespace platform::canvas
