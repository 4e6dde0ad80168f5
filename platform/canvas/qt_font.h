// The fonts the image canvas draws text with. Face names of the usual Windows
// families map to the metric-compatible Liberation families, and the pixel size
// is pinned to 96 dots per inch (8 points = 11 pixels) rather than taken from
// the image or the screen, so that text measures the same on every machine.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QStaticText>
#include <QString>
#include <optional>
#include <string>
#include <string_view>

#include "platform/canvas/canvas_types.h"
#include "platform/canvas/font_metrics.h"

namespace platform::canvas {

// True when a GUI application exists, so that fonts can be loaded and drawn.
bool fontsAvailable();

// The Qt font for a canvas font: mapped family, pinned pixel size, no
// antialiasing and full hinting (whole-pixel advances, as the chart expects).
// Needs fontsAvailable().
QFont toQFont(const Font& font);

// A canvas font made into a Qt font (toQFont's) once and kept, with its
// measurements, for as long as the application lives. Needs fontsAvailable().
struct PreparedFont {
  QFont font;
  QFontMetrics metrics;
  TextMetrics measures;
};
const PreparedFont& preparedFont(const Font& font);
// The text laid out in the font once and kept, for drawing again without shaping
// it again; none for a text of other than printable ASCII.
std::optional<QStaticText> laidOutText(const Font& font, std::string_view text);

// The family a face name is drawn with ("Arial" -> "Liberation Sans").
QString mappedFamily(const std::string& face);

// A canvas text for Qt: UTF-8, with any byte outside UTF-8 read as Windows-1252
// (platform::displayUtf8).
QString qtText(std::string_view text);

}  // namespace platform::canvas
