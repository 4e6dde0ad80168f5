// What draws a series of one kind into its panel: the line and volume series,
// the price series and the indicators each paint through this interface, so the
// chart's model of the series knows nothing of the canvas.
#pragma once

#include <cstdint>
#include <memory>

#include "chartcontrol/model/chart_layout.h"
#include "chartcontrol/model/chart_series.h"

namespace platform::canvas {
class Canvas;
}

namespace plotvane {

class SeriesPainter {
public:
  // Draws the series into its panel and returns what the paint laid out.
  virtual SeriesLayout Paint(platform::canvas::Canvas& dc) = 0;
  // Marks of the selected series, drawn after its panel has painted.
  virtual void DrawSelection(platform::canvas::Canvas& dc) = 0;

protected:
  SeriesPainter() = default;
  SeriesPainter(const SeriesPainter&) = default;
  SeriesPainter& operator=(const SeriesPainter&) = default;
  ~SeriesPainter() = default;

  // Keeps drawing inside the plot area of the series' panel: saves the canvas
  // state and excludes the value scale and the strips above and below the panel.
  void ClipToPanel(platform::canvas::Canvas& dc, const ChartSeries& series);
  // The state saved by ClipToPanel.
  void RestoreClip(platform::canvas::Canvas& dc);

private:
  std::int32_t m_savedDC = 0;
};

// Hands the series its painter, which the series keeps while it lives.
template <typename Painter>
void GivePainter(ChartSeries& series, std::unique_ptr<Painter> painter) {
  series.SetPainter(HeldSeriesPainter(
      painter.release(), [](SeriesPainter* held) { delete static_cast<Painter*>(held); }));
}

// Paints the series with the painter of its kind, or does nothing for a series
// without one; returns what the paint laid out, for the chart to keep.
SeriesLayout PaintSeries(ChartSeries& series, platform::canvas::Canvas& dc);
// Draws the series' selection marks, as PaintSeries paints it.
void DrawSeriesSelection(ChartSeries& series, platform::canvas::Canvas& dc);

}  // namespace plotvane
