// The small pictures on the faces of the toolbar buttons (a chart window's and the
// main window's Help), drawn in code so that the program needs no picture files.
#pragma once

#include <QIcon>
#include <QImage>
#include <optional>

namespace kesto {

enum class ToolbarPicture {
  TrendLine,
  HorizontalLine,
  Text,
  Marker,
  Rectangle,
  Ellipse,
  CrossHair,
  ZoomIn,
  ZoomOut,
  ScrollLeft,
  ScrollRight,
  CompressHorizontal,
  ExpandHorizontal,
  CompressVertical,
  ExpandVertical,
  ChartUp,
  ChartDown,
  Print,
  Save,
  // The main window's Help button.
  Help,
};

inline constexpr int kToolbarPictureSize = 16;

// The picture of toolbar button `index` (1-based) in chart window `chartNumber`;
// none for separators, the records boxes and indexes the window doesn't have.
// Chart 4 has Print and Save where the other charts move the chart up and down.
std::optional<ToolbarPicture> ToolbarButtonPicture(int index, int chartNumber);

// A 16×16 picture on a transparent background.
QImage DrawToolbarPicture(ToolbarPicture picture);
QIcon ToolbarIcon(ToolbarPicture picture);

}  // namespace kesto
