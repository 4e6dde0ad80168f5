// The records between a line study's two points and the symbol's prices in them:
// the record range, the highest high and lowest low, and the regression line over
// the closes that the channel and level studies draw from.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "chartcontrol/model/chart_series.h"

namespace plotvane {

class ChartPanel;

// The series of the panel's symbol with that field ("close", "high", "low"): the
// symbol is the text before the first "." of the first series name in the panel
// that holds one. Null when no name holds a "." or the panel has no such series.
const ChartSeries* FindSymbolSeries(const ChartPanel& panel, std::string_view field);

// Record indexes from 0, first <= last once clamped.
struct RecordRange {
  std::int64_t first = 0;
  std::int64_t last = 0;
  friend bool operator==(const RecordRange&, const RecordRange&) = default;
};

// The record index of a position counted in records (a pixel's record plus the
// first visible record): its integer part, raised to 0 when negative; a position
// that is no number counts as 0 and one beyond any chart is held far out.
std::int64_t RecordIndexAt(double position);

// Lowers both ends to the series' last index where they exceed it; false when the
// series has no records, so that nothing is read from it.
bool ClampToSeries(RecordRange& range, const std::vector<SeriesRecord>& records);

// The largest high of the range, starting from 0, so never below 0.
double HighestHigh(const std::vector<SeriesRecord>& highs, RecordRange range);
// The smallest low of the range, starting from `start` (the highest high).
double LowestLow(const std::vector<SeriesRecord>& lows, RecordRange range, double start);

// The channels' fitted line: value `start` at the range's first record, rising by
// `step` per record to its last. Fitted only over three records or more.
struct RegressionLine {
  bool fitted = false;
  double start = 0.0;
  double step = 0.0;
  double At(std::int64_t k) const { return start + static_cast<double>(k) * step; }
};

// The line over the closes of the records first to last - 1 (N = last - first of
// them, numbered 1 to N): slope m = (Sxy - Sx Sy / N) / (Sxx - Sx^2 / N), mean
// Sy / N, start = mean - m (N / 2 in whole numbers), step = m N / (N - 1). These
// are the channels' own formulas, not the least-squares line at each record.
// Not fitted when N < 2 (the formulas divide by zero).
RegressionLine FitRegressionLine(const std::vector<SeriesRecord>& closes, RecordRange range);

}  // namespace plotvane
