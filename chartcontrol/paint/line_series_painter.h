// The painter of a line or volume series: the line (with up and down colours, or
// a per-record bar colour), the volume bars, and the selection marks.
#pragma once

#include "chartcontrol/paint/series_painter.h"

namespace plotvane {

class LineSeries;

class LineSeriesPainter final : public SeriesPainter {
public:
  explicit LineSeriesPainter(const LineSeries& series) : m_series(series) {}

  SeriesLayout Paint(platform::canvas::Canvas& dc) override;
  void DrawSelection(platform::canvas::Canvas& dc) override;

private:
  const LineSeries& m_series;
};

}  // namespace plotvane
