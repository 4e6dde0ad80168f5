// Small pieces shared by the chart's painters: pixel positions cut to whole
// pixels, the colour values of the model turned into canvas colours, and the pens
// of rising and falling records. The value texts come with them.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "chartcontrol/model/chart_panel.h"
#include "chartcontrol/model/chart_series.h"
#include "chartcontrol/model/value_text.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/canvas_types.h"

namespace plotvane {

class ChartView;

// Far beyond any surface, and well inside the range of int: where positions far off the
// surface are held.
inline constexpr double kFarPixel = 1e9;

// A pixel worked out in 64 bits, held where adding a size or an offset to it cannot
// overflow an int.
inline int HeldPixel(std::int64_t v) {
  return static_cast<int>(v < -2000000000 ? -2000000000 : (v > 2000000000 ? 2000000000 : v));
}

// A pixel position truncated to a whole pixel. Positions far off the surface
// (and the infinities of a flat range) are held at a distance that the canvas
// clips safely; a position that is not a number becomes 0.
inline int PixelOf(double position) {
  if (std::isnan(position)) return 0;
  if (position > kFarPixel) return static_cast<int>(kFarPixel);
  if (position < -kFarPixel) return static_cast<int>(-kFarPixel);
  return static_cast<int>(position);
}

// A record position (records from the first visible one) as the whole number
// that ChartPanel::RecordToPixel takes: truncated, NaN as 0, far positions held
// at +-1e9, so that damaged chart points give held pixels.
std::int64_t RecordPositionOf(double position);

// A colour of the model (0x00BBGGRR in a signed 32-bit value) as a canvas colour.
inline platform::canvas::Color ColorOf(std::int32_t color) {
  return static_cast<platform::canvas::Color>(color) & 0x00FFFFFFu;
}

// The colour of a text of the given colour: on a printed page every text is
// drawn in the chart's foreground colour.
platform::canvas::Color TextColorOf(const ChartView* control, std::int32_t color);

// White inverted by the colour on a true-colour surface: 0xFFFFFF minus the
// colour, channel by channel.
inline platform::canvas::Color InverseColor(platform::canvas::Color color) {
  return ~color & 0x00FFFFFFu;
}

inline platform::canvas::Rect CanvasRect(const PixelRect& rect) {
  return {rect.left, rect.top, rect.right, rect.bottom};
}

// True for a positive odd number.
inline bool IsOddPositive(std::int64_t n) { return n % 2 > 0; }

// Whether any record from `from` up to, not including, `to` holds a value below
// zero: such a series colours its moves by sign rather than by the step from the
// record before.
bool HasNegativeValue(const std::vector<SeriesRecord>& records, std::int64_t from, std::int64_t to);

// Selects the pen of a move: `up` when `now` lies above `before`, `down` below
// it, `level` when they are equal.
void SelectPenOfMove(platform::canvas::Canvas& dc, double now, double before,
                     const platform::canvas::Pen& up, const platform::canvas::Pen& down,
                     const platform::canvas::Pen& level);

// A series' own up/down colouring of record `r`: by sign in `signMode`, else by
// the step from the record before; the first record takes `level`.
void SelectPenOfRecord(platform::canvas::Canvas& dc, const std::vector<SeriesRecord>& records,
                       std::int64_t r, bool signMode, const platform::canvas::Pen& up,
                       const platform::canvas::Pen& down, const platform::canvas::Pen& level);

}  // namespace plotvane
