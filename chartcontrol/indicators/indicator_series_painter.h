// The painter of every indicator, whatever its kind: the indicator's line (or
// its bars, for a volume kind and the MACD histogram) in its colours, and its
// selection marks.
#pragma once

#include "chartcontrol/paint/series_painter.h"

namespace plotvane {

class IndicatorSeries;

class IndicatorSeriesPainter final : public SeriesPainter {
public:
  explicit IndicatorSeriesPainter(const IndicatorSeries& series) : m_series(series) {}

  SeriesLayout Paint(platform::canvas::Canvas& dc) override;
  void DrawSelection(platform::canvas::Canvas& dc) override;

private:
  const IndicatorSeries& m_series;
};

}  // namespace plotvane
