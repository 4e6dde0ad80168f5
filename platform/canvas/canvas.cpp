/*
 * Draws lines, rectangles, ellipses, gradients, images and text on a pixel surface by breaking
 * most figures into runs of pixels cut to the rectangles of the current clip region. Drawing calls
 * first hand their arguments to note, which records them when recording is on, and then work in
 * 64-bit coordinates. The runs go through fillArea, fillSpan or thinLine to the pixel rows when
 * pixelRows gives a pointer, and otherwise to applySpan. Pens, brushes, modes, position and clip
 * live in m_state, which SaveDC and RestoreDC stack. The clip cut to the surface is cached, so a
 * change to it has to be announced with clipChanged before the next figure.
 */
#include "platform/canvas/canvas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/canvas/image_canvas.h"

namespace platform::canvas {
namespace {

using i64 = std::int64_t;
using i128 = __int128;

// Far beyond any surface, yet small enough that sums and products of such values
// stay exact in 64-bit integers and doubles.
constexpr i64 kFar = i64{1} << 40;

// Converting a double outside the 64-bit range is undefined, so the value is limited first. The
// negated comparison also catches NaN, which becomes -kFar.
i64 clampFar(double value) {
  if (!(value > -static_cast<double>(kFar))) return -kFar;
  if (value > static_cast<double>(kFar)) return kFar;
  return static_cast<i64>(value);
}

// Whether the value fits a 64-bit integer, as every value of a figure near the
// surface does: its division then takes a 64-bit instruction, not a 128-bit call.
bool fits64(i128 value) {
  return value >= std::numeric_limits<i64>::min() && value <= std::numeric_limits<i64>::max();
}

// a / b and a % b, truncated, for b > 0.
struct QuotientRemainder {
  i128 quotient;
  i128 remainder;
};

// The remainder takes the sign of a, which ceilDiv relies on. Keeping b above zero also rules out
// the one 64-bit quotient that overflows, the smallest integer divided by -1.
QuotientRemainder divide(i128 a, i128 b) {
  if (fits64(a) && fits64(b)) {
    const i64 x = static_cast<i64>(a);
    const i64 y = static_cast<i64>(b);
    return {x / y, x % y};
  }
  return {a / b, a % b};
}

// Smallest integer not below a / b, for b > 0.
i128 ceilDiv(i128 a, i128 b) {
  const QuotientRemainder d = divide(a, b);
  // Truncation already rounds a negative quotient up, so only a positive one with a remainder
  // needs the extra 1: 7 / 2 gives 3 and becomes 4, while -7 / 2 gives -3 and stays.
  return (d.remainder != 0 && a > 0) ? d.quotient + 1 : d.quotient;
}

// The on/off runs of a dashed or dotted one-pixel pen, in pixels; a solid pen
// has none.
struct StylePattern {
  // Runs at even indexes are drawn and those at odd indexes are gaps; entries from count on are
  // unused.
  std::array<int, 6> runs{};
  int count = 0;
  int period = 0;
  bool empty() const { return count == 0; }
};

// A seventh run would index past the array; as the patterns are built in constant expressions,
// that would stop compilation instead of corrupting memory.
constexpr StylePattern makePattern(std::initializer_list<int> runs) {
  StylePattern pattern;
  for (int run : runs) {
    pattern.runs[static_cast<std::size_t>(pattern.count++)] = run;
    pattern.period += run;
  }
  return pattern;
}

// Returns a reference to a constant that lives as long as the program. Styles without a case,
// PS_INSIDEFRAME among them, count as solid.
const StylePattern& stylePattern(int lineStyle) {
  static constexpr StylePattern kSolid{};
  static constexpr StylePattern kDash = makePattern({18, 6});
  static constexpr StylePattern kDot = makePattern({3, 3});
  static constexpr StylePattern kDashDot = makePattern({9, 6, 3, 6});
  static constexpr StylePattern kDashDotDot = makePattern({9, 3, 3, 3, 3, 3});
  switch (lineStyle) {
    case PS_DASH: return kDash;
    case PS_DOT: return kDot;
    case PS_DASHDOT: return kDashDot;
    case PS_DASHDOTDOT: return kDashDotDot;
    default: return kSolid;
  }
}

// Whether pixel number index of a styled line is drawn in the pen colour.
bool patternOn(const StylePattern& pattern, i64 index) {
  // An empty pattern has period 0, so it must leave here before the remainder is taken.
  if (pattern.empty()) return true;
  i64 at = index % pattern.period;
  // The remainder of a negative index is negative in C++; adding the period brings it into 0 to
  // period - 1.
  if (at < 0) at += pattern.period;
  for (int i = 0; i < pattern.count; ++i) {
    const int run = pattern.runs[static_cast<std::size_t>(i)];
    // For dash-dot (9, 6, 3, 6; period 24), index 40 leaves 16. Taking off 9 and 6 leaves 1, which
    // falls in run 2, an even one, so the pixel is drawn.
    if (at < run) return i % 2 == 0;
    at -= run;
  }
  return true;
}

// A colour as the pixel rows hold it: 0xFFRRGGBB.
std::uint32_t rowPixel(Color color) {
  // Color keeps red in its low byte and the rows keep blue there, so the two swap places:
  // 0x0000FF, pure red, becomes 0xFFFF0000.
  return 0xFF000000u | ((color & 0xFFu) << 16) | (color & 0xFF00u) | ((color >> 16) & 0xFFu);
}

// Changes count pixels from p on, step pixels apart, as the operation says;
// value is the colour as a row pixel.
template <typename Op>
void changeRun(std::uint32_t* p, i64 count, std::ptrdiff_t step, Op op) {
  for (i64 i = 0; i < count; ++i, p += step) op(*p);
}

// Callers pass a PixelOp cast to int, so these cases have to stay in step with the numbers of that
// enumeration. The step is counted in pixels: 1 walks along a row, the stride walks down a column.
void changePixels(std::uint32_t* p, i64 count, std::ptrdiff_t step, int op, std::uint32_t value) {
  // 0: copy, 1: invert, 2: exclusive or with the colour.
  switch (op) {
    case 0:
      if (step == 1) {
        std::fill_n(p, count, value);
      } else {
        changeRun(p, count, step, [value](std::uint32_t& pixel) { pixel = value; });
      }
      break;
    // The mask leaves the top byte alone, so the pixel stays opaque and a second inversion
    // restores it exactly.
    case 1: changeRun(p, count, step, [](std::uint32_t& pixel) { pixel ^= 0x00FFFFFFu; }); break;
    default: {
      // The top byte of a row pixel is 0xFF, and combining it with another 0xFF would clear it, so
      // it is masked out.
      const std::uint32_t mask = value & 0x00FFFFFFu;
      changeRun(p, count, step, [mask](std::uint32_t& pixel) { pixel ^= mask; });
      break;
    }
  }
}

// Inclusive range of pixel columns.
struct Span {
  // The default bounds describe an empty span; so does any span whose first column lies after its
  // last.
  i64 first = 1;
  i64 last = 0;
  bool empty() const { return first > last; }
};

// Spans that do not meet give a first column beyond the last, which counts as empty without a
// special case.
Span intersect(Span a, Span b) {
  return Span{std::max(a.first, b.first), std::min(a.last, b.last)};
}

// Empty spans have to be set aside first, or their placeholder bounds 1 and 0 would stretch the
// result towards the left edge. Columns between two separate spans are included, so it suits parts
// of one convex shape.
Span hull(Span a, Span b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return Span{std::min(a.first, b.first), std::max(a.last, b.last)};
}

// The pixels whose centres x + 0.5 satisfy lo <= k * (x + 0.5) + c < hi.
Span centresWhere(double k, double c, double lo, double hi) {
  // With almost no slope the expression is the same for the whole row, so the row is either wholly
  // in or wholly out; dividing by k would give huge or undefined bounds.
  if (std::abs(k) < 1e-12) {
    return (c >= lo && c < hi) ? Span{-kFar, kFar} : Span{};
  }
  if (k > 0) {
    const double a = (lo - c) / k;  // centre >= a
    const double b = (hi - c) / k;  // centre < b
    // With k = 1, c = 0, lo = 0 and hi = 3 the bounds are ceil(-0.5) = 0 and ceil(2.5) - 1 = 2, so
    // pixels 0 to 2 qualify.
    return Span{clampFar(std::ceil(a - 0.5)), clampFar(std::ceil(b - 0.5)) - 1};
  }
  // Dividing by a negative k swaps the two limits, and with them which one is exclusive; hence
  // floor plus 1 on the left and plain floor on the right. With k = -1, c = 0, lo = -3 and hi = 0
  // the result is again pixels 0 to 2.
  const double a = (hi - c) / k;  // centre > a
  const double b = (lo - c) / k;  // centre <= b
  return Span{clampFar(std::floor(a - 0.5)) + 1, clampFar(std::floor(b - 0.5))};
}

// The pixels whose centres lie strictly within half of centre on a row.
Span centresWithin(double centre, double half) {
  // The negated test also turns a NaN half width into an empty span. For centre 5 and half 2 the
  // result is pixels 3 to 6, and a centre exactly at the limit is left out.
  if (!(half > 0)) return Span{};
  return Span{clampFar(std::floor(centre - half - 0.5)) + 1,
              clampFar(std::ceil(centre + half - 0.5)) - 1};
}

// Channels as the gradient splits a colour: blue = c / 65536, green = the next
// byte, red = the low byte.
struct Channels {
  i64 blue;
  i64 green;
  i64 red;
};

// Blue is not masked here, so bits above it stay in the value; gradientColor cuts the interpolated
// result to a byte.
Channels channelsOf(Color c) {
  return Channels{static_cast<i64>(c >> 16), static_cast<i64>((c & 0xFFFF) >> 8),
                  static_cast<i64>(c & 0xFF)};
}

// Step k of n from a to b, truncated: a + (b - a) * k / n in exact arithmetic.
i64 interpolate(i64 a, i64 b, i64 k, i64 n) {
  // A gradient one row or column long has n = 0 and takes the starting colour, which also avoids
  // the division by zero.
  if (n == 0) return a;
  // The weighted sum is divided as a whole, so truncation acts on the final value. From 20 to 10,
  // step 1 of 4 is (60 + 10) / 4 = 17; dividing the difference alone would truncate towards zero
  // and give 18.
  return (a * (n - k) + b * k) / n;
}

Color gradientColor(const Channels& from, const Channels& to, i64 k, i64 n) {
  return rgb(static_cast<int>(interpolate(from.red, to.red, k, n) & 0xFF),
             static_cast<int>(interpolate(from.green, to.green, k, n) & 0xFF),
             static_cast<int>(interpolate(from.blue, to.blue, k, n) & 0xFF));
}

// Greedy line breaking between words, so that each line fits the width; a word
// wider than the width stands on a line of its own.
std::vector<std::string> wrapWords(std::string_view paragraph, int width,
                                   const FontMetrics& metrics, const Font& font) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t pos = 0;
  // After the last word pos is one past the size, which ends the loop. An empty paragraph makes
  // one pass with an empty word.
  while (pos <= paragraph.size()) {
    const std::size_t space = paragraph.find(' ', pos);
    const std::size_t end = space == std::string_view::npos ? paragraph.size() : space;
    const std::string_view word = paragraph.substr(pos, end - pos);
    pos = end + 1;
    // Neighbouring blanks yield empty words. Skipping them reduces a series of blanks to one and
    // drops blanks at either end of the paragraph.
    if (word.empty()) continue;
    std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
    // The joined text is measured as a whole instead of adding up word widths. The check for an
    // empty line keeps a word that is too wide from pushing a blank line ahead of itself.
    if (!line.empty() && metrics.textWidth(font, candidate) > width) {
      lines.push_back(line);
      line = std::string(word);
    } else {
      line = std::move(candidate);
    }
  }
  // The last line is added even when it is empty, so a blank paragraph still takes up one line of
  // height.
  lines.push_back(line);
  return lines;
}

}  // namespace

// Only the address is kept, so the metrics object has to outlive the canvas.
Canvas::Canvas(const FontMetrics& metrics) : m_metrics(&metrics) {}

Canvas::~Canvas() = default;

// Stores a call together with the pen, brush, font and modes in force at that moment. Methods that
// change one of these call it before the change, so the record shows the old value in the state
// and the new one in the arguments.
void Canvas::note(const char* name, std::initializer_list<int> args,
                  std::initializer_list<Color> colors, std::string_view text, unsigned format) {
  if (!recording()) return;
  CanvasCall call;
  call.name = name;
  call.args = args;
  call.colors = colors;
  call.text = std::string(text);
  call.format = format;
  call.pen = m_state.pen;
  call.brush = m_state.brush;
  call.font = m_state.font;
  call.rop2 = m_state.rop2;
  call.bkMode = m_state.bkMode;
  call.textColor = m_state.textColor;
  call.bkColor = m_state.bkColor;
  record(std::move(call));
}

// ---- Objects and modes ----------------------------------------------------

Pen Canvas::SelectPen(const Pen& pen) {
  note("SelectPen", {pen.style, pen.width}, {pen.color});
  // The previous pen is returned by value, so a caller can select it again to undo the change; the
  // other selectors and mode setters follow the same pattern.
  return std::exchange(m_state.pen, pen);
}

Brush Canvas::SelectBrush(const Brush& brush) {
  note("SelectBrush", {brush.style}, {brush.color});
  return std::exchange(m_state.brush, brush);
}

Font Canvas::SelectFont(const Font& font) {
  note("SelectFont", {font.pixelSize()}, {}, font.face);
  return std::exchange(m_state.font, font);
}

Rop2 Canvas::SetROP2(Rop2 rop2) {
  note("SetROP2", {static_cast<int>(rop2)});
  return std::exchange(m_state.rop2, rop2);
}

BkMode Canvas::SetBkMode(BkMode mode) {
  note("SetBkMode", {static_cast<int>(mode)});
  return std::exchange(m_state.bkMode, mode);
}

Color Canvas::SetBkColor(Color color) {
  note("SetBkColor", {}, {color});
  return std::exchange(m_state.bkColor, color);
}

Color Canvas::SetTextColor(Color color) {
  note("SetTextColor", {}, {color});
  return std::exchange(m_state.textColor, color);
}

// R2_NOT inverts the pixels and ignores the pen colour; other modes draw as a plain copy.
// Rectangle and ellipse interiors use the same operation as their frames.
Canvas::PixelOp Canvas::penOp() const {
  return m_state.rop2 == R2_NOT ? PixelOp::Invert : PixelOp::Copy;
}

// True for a visible, solid pen of at most one pixel that copies its colour. An inverting pen
// undoes itself on a second pass, and a dashed one depends on where its pattern starts.
bool Canvas::PenRepaintsSame() const {
  const Pen& pen = m_state.pen;
  return !pen.isNull() && pen.pixelWidth() <= 1 && stylePattern(pen.lineStyle()).empty() &&
         penOp() == PixelOp::Copy;
}

// ---- Saved states and clipping --------------------------------------------

int Canvas::SaveDC() {
  m_saved.push_back(m_state);
  // Levels count from 1, so the level is the stack size after the push and the state itself sits
  // at index level - 1.
  const int level = static_cast<int>(m_saved.size());
  note("SaveDC", {level});
  return level;
}

bool Canvas::RestoreDC(int savedState) {
  note("RestoreDC", {savedState});
  const i64 count = static_cast<i64>(m_saved.size());
  // A negative argument counts back from the newest state: with three saved, -1 gives level 3 and
  // -3 gives level 1, while -4 gives 0 and is refused below.
  const i64 level = savedState < 0 ? count + 1 + savedState : savedState;
  if (savedState == 0 || level < 1 || level > count) return false;
  m_state = m_saved[static_cast<std::size_t>(level - 1)];
  // The restored state leaves the stack together with those saved after it, so their levels are no
  // longer valid.
  m_saved.resize(static_cast<std::size_t>(level - 1));
  // The restored state may carry another clip, so the cached region has to be worked out again.
  clipChanged();
  return true;
}

// An absent clip means no restriction, so the first change starts from the whole surface as it is
// sized now. The cache is marked stale before the caller alters the returned region, so clip()
// must not be read between this call and the alteration.
ClipRegion& Canvas::storedClip() {
  if (!m_state.clip) m_state.clip = ClipRegion(Rect{0, 0, width(), height()});
  clipChanged();
  return *m_state.clip;
}

void Canvas::IntersectClipRect(int left, int top, int right, int bottom) {
  note("IntersectClipRect", {left, top, right, bottom});
  storedClip().intersect(Rect{left, top, right, bottom});
}

void Canvas::IntersectClipRect(const Rect& rect) {
  // Going through the overload with four integers does the work in one place and records the call
  // once.
  IntersectClipRect(rect.left, rect.top, rect.right, rect.bottom);
}

void Canvas::ExcludeClipRect(int left, int top, int right, int bottom) {
  note("ExcludeClipRect", {left, top, right, bottom});
  storedClip().exclude(Rect{left, top, right, bottom});
}

void Canvas::ExcludeClipRect(const Rect& rect) {
  ExcludeClipRect(rect.left, rect.top, rect.right, rect.bottom);
}

// Gives the stored clip cut to the current surface. The row writers do no bounds checks of their
// own and rely on this cut. The size is part of the cache key because a resized surface changes
// the result without a change to the clip. The reference points at the cache, so its contents can
// change with a later call.
const ClipRegion& Canvas::clip() const {
  if (m_clipCacheVersion != m_clipVersion || m_clipCacheWidth != width() ||
      m_clipCacheHeight != height()) {
    const Rect bounds{0, 0, width(), height()};
    m_clipCache = m_state.clip ? *m_state.clip : ClipRegion(bounds);
    m_clipCache.intersect(bounds);
    m_clipCacheVersion = m_clipVersion;
    m_clipCacheWidth = width();
    m_clipCacheHeight = height();
  }
  return m_clipCache;
}

// The box may cover places that were excluded from the region. Figures use it to limit the rows
// they visit and leave exact clipping to the rectangles.
Rect Canvas::GetClipBox() const { return clip().boundingBox(); }

// ---- Spans ------------------------------------------------------------------

void Canvas::changeRow(const PixelRows& rows, i64 y, i64 x0, i64 x1, PixelOp op, Color color) {
  // Without a row pointer the run goes to applySpan. Either way x0 to x1 is half open and must
  // already be clipped, as nothing here checks it.
  if (rows.bits == nullptr) {
    applySpan(static_cast<int>(y), static_cast<int>(x0), static_cast<int>(x1), op, color);
    return;
  }
  // The stride counts pixels, not bytes, since it is added to a pointer to 32-bit values.
  changePixels(rows.bits + y * rows.stride + x0, x1 - x0, 1, static_cast<int>(op), rowPixel(color));
}

void Canvas::changeColumn(const PixelRows& rows, i64 x, i64 y0, i64 y1, PixelOp op, Color color) {
  if (rows.bits == nullptr) {
    // applySpan takes horizontal runs, so a column becomes one run of a single pixel per row.
    for (i64 y = y0; y < y1; ++y) {
      applySpan(static_cast<int>(y), static_cast<int>(x), static_cast<int>(x + 1), op, color);
    }
    return;
  }
  changePixels(rows.bits + y0 * rows.stride + x, y1 - y0, rows.stride, static_cast<int>(op),
               rowPixel(color));
}

void Canvas::fillSpan(i64 y, i64 x0, i64 x1, PixelOp op, Color color) {
  if (x1 <= x0) return;
  // Fetches the rows for a single span; figures that draw many spans fetch them once and use the
  // overload below.
  fillSpan(pixelRows(), y, x0, x1, op, color);
}

void Canvas::fillSpan(const PixelRows& rows, i64 y, i64 x0, i64 x1, PixelOp op, Color color) {
  if (x1 <= x0) return;
  // The same run is tried against each clip rectangle. These must not overlap, or an inverting or
  // exclusive-or operation would change a shared pixel twice and cancel itself.
  for (const Rect& r : clip().rects()) {
    if (y < r.top || y >= r.bottom) continue;
    const i64 a = std::max<i64>(x0, r.left);
    const i64 b = std::min<i64>(x1, r.right);
    if (a < b) changeRow(rows, y, a, b, op, color);
  }
}

// The right and bottom edges are exclusive, and reversed edges draw nothing, so callers that
// accept corners in either order have to sort them first.
void Canvas::fillArea(i64 left, i64 top, i64 right, i64 bottom, PixelOp op, Color color) {
  if (right <= left || bottom <= top || !hasPixels()) return;
  const PixelRows rows = pixelRows();
  for (const Rect& r : clip().rects()) {
    const i64 l = std::max<i64>(left, r.left);
    const i64 t = std::max<i64>(top, r.top);
    const i64 rr = std::min<i64>(right, r.right);
    const i64 b = std::min<i64>(bottom, r.bottom);
    if (l >= rr) continue;
    for (i64 y = t; y < b; ++y) changeRow(rows, y, l, rr, op, color);
  }
}

// ---- Lines --------------------------------------------------------------------

Point Canvas::MoveTo(int x, int y) {
  note("MoveTo", {x, y});
  // A new starting point restarts the dash pattern, while successive LineTo calls carry it on.
  m_styleCounter = 0;
  return std::exchange(m_state.position, Point{x, y});
}

void Canvas::LineTo(int x, int y) {
  note("LineTo", {x, y});
  const Point from = m_state.position;
  drawLine(m_state.pen, from.x, from.y, x, y, m_styleCounter);
  // The counter grows by the longer extent, which is the number of pixels thinLine steps through:
  // a line from (0, 0) to (10, 4) adds 10. It grows even when the line is clipped away, so the
  // next segment keeps its phase. Widening to 64 bits first avoids overflow with far coordinates.
  m_styleCounter += std::max(std::abs(i64{x} - from.x), std::abs(i64{y} - from.y));
  m_state.position = Point{x, y};
}

void Canvas::drawLine(const Pen& pen, i64 x0, i64 y0, i64 x1, i64 y1, i64 styleStart) {
  if (pen.isNull() || !hasPixels()) return;
  // The dash position reaches thin lines alone; wider pens are drawn as solid bands.
  if (pen.pixelWidth() <= 1) {
    thinLine(pen, x0, y0, x1, y1, styleStart);
  } else {
    wideLine(pen, x0, y0, x1, y1);
  }
}

// A one-pixel line: pixel i of n (n = the longer extent) lies i steps along the
// longer axis, and the nearest whole step along the other. Pixel n, the end
// point, is not drawn. For each clip rectangle the range of i that falls inside
// it is solved for directly, so only visible pixels are walked.
void Canvas::thinLine(const Pen& pen, i64 x0, i64 y0, i64 x1, i64 y1, i64 styleStart) {
  const i64 adx = std::abs(x1 - x0);
  const i64 ady = std::abs(y1 - y0);
  const i64 n = std::max(adx, ady);
  if (n == 0) return;
  // Works along the longer axis, called a, with b as the other; an exact diagonal counts as
  // horizontal. The offsets am and bm are lengths, and sa and sb hold the directions.
  const bool xMajor = adx >= ady;
  const i64 a0 = xMajor ? x0 : y0;
  const i64 b0 = xMajor ? y0 : x0;
  const i64 sa = (xMajor ? x1 - x0 : y1 - y0) < 0 ? -1 : 1;
  const i64 sb = (xMajor ? y1 - y0 : x1 - x0) < 0 ? -1 : 1;
  const i64 am = n;
  const i64 bm = xMajor ? ady : adx;

  const StylePattern& pattern = stylePattern(pen.lineStyle());
  // Gaps of a dashed line are painted in the background colour in OPAQUE mode and left untouched
  // otherwise.
  const bool opaqueGaps = m_state.bkMode == OPAQUE && !pattern.empty();
  const PixelOp op = penOp();
  const PixelRows rows = pixelRows();

  for (const Rect& r : clip().rects()) {
    // The range from first up to, but without, end is kept in 128 bits, because the products used
    // to solve for it can exceed 64.
    i128 first = 0;
    i128 end = n;
    // A line with both ends in the rectangle lies in it whole; most of a chart's
    // short segments do, and need no clipping.
    const bool inside = std::min(x0, x1) >= r.left && std::max(x0, x1) < r.right &&
                        std::min(y0, y1) >= r.top && std::max(y0, y1) < r.bottom;
    if (!inside) {
      const i64 loA = xMajor ? r.left : r.top;
      const i64 hiA = xMajor ? r.right : r.bottom;
      const i64 loB = xMajor ? r.top : r.left;
      const i64 hiB = xMajor ? r.bottom : r.right;
      if (sa > 0) {
        first = std::max<i128>(first, loA - a0);
        end = std::min<i128>(end, hiA - a0);
      } else {
        // Walking backwards, pixel i lies at a0 - i, which mirrors the range. From a0 = 10 into
        // columns 0 to 7, i runs from 3, at column 7, to 10, at column 0.
        first = std::max<i128>(first, a0 - hiA + 1);
        end = std::min<i128>(end, a0 - loA + 1);
      }
      // The minor offset f(i) = floor((2 i bm + am) / (2 am)) must lie in [lowF, highF).
      const i128 lowF = sb > 0 ? loB - b0 : b0 - hiB + 1;
      const i128 highF = sb > 0 ? hiB - b0 : b0 - loB + 1;
      if (bm == 0) {
        // A line without a minor extent keeps f at 0, so it is simply inside or outside; solving
        // for i would divide by zero.
        if (!(lowF <= 0 && 0 < highF)) continue;
      } else {
        // f(i) reaches F once i >= (2F - 1) am / (2 bm), so the ceiling gives the first such
        // pixel. For am = 10, bm = 5, lowF = 1 and highF = 3 the bounds are 1 and 5: f is 1 at i =
        // 1 and becomes 3 at i = 5.
        first = std::max<i128>(first, ceilDiv((2 * lowF - 1) * am, 2 * i128{bm}));
        end = std::min<i128>(end, ceilDiv((2 * highF - 1) * am, 2 * i128{bm}));
      }
      if (first >= end) continue;
    }

    if (rows.bits != nullptr && bm == 0 && pattern.empty()) {
      // A solid horizontal or vertical line: one run, not pixel by pixel.
      const i64 low = sa > 0 ? a0 + static_cast<i64>(first) : a0 - static_cast<i64>(end) + 1;
      // The run is put in rising order whichever way the line goes, with high exclusive. Going
      // left from 10 with i from 0 to 3 covers pixels 10 down to 7, so low is 7 and high is 11.
      const i64 high = low + static_cast<i64>(end - first);
      if (xMajor) {
        changeRow(rows, b0, low, high, op, pen.color);
      } else {
        changeColumn(rows, b0, low, high, op, pen.color);
      }
      continue;
    }

    const std::uint32_t penPixel = rowPixel(pen.color);
    const std::uint32_t gapPixel = rowPixel(m_state.bkColor);
    const int pixelOp = static_cast<int>(op);
    // Sets up the error term as if the line had been walked from its true start, so clipping does
    // not shift its pixels. For am = 10, bm = 3 and first = 2 the numerator is 22, giving f = 1
    // and remainder 2. The remainder stays within 0 to 2 am - 1 between pixels.
    const QuotientRemainder start = divide(2 * first * bm + am, 2 * i128{am});
    i64 f = static_cast<i64>(start.quotient);
    i64 remainder = static_cast<i64>(start.remainder);

    if (rows.bits != nullptr && pattern.empty()) {
      // A solid pen: each pixel is changed in the rows at once, one step along the
      // longer axis at a time and one along the other whenever the error runs over.
      const i64 a = a0 + sa * static_cast<i64>(first);
      const i64 b = b0 + sb * f;
      // An index is advanced rather than a pointer, since after the last pixel it may lie outside
      // the surface, where it is not used.
      std::ptrdiff_t at = (xMajor ? b : a) * rows.stride + (xMajor ? a : b);
      const std::ptrdiff_t majorStep = xMajor ? sa : sa * rows.stride;
      const std::ptrdiff_t minorStep = xMajor ? sb * rows.stride : sb;
      const i64 count = static_cast<i64>(end - first);
      // The operation is a parameter of the loop, so it is chosen once per rectangle and not for
      // every pixel.
      const auto walk = [&](auto change) {
        for (i64 i = 0; i < count; ++i) {
          change(rows.bits[at]);
          at += majorStep;
          remainder += 2 * bm;
          // As bm is at most am, the remainder can run over once per pixel at most, so a single
          // subtraction restores its range.
          if (remainder >= 2 * am) {
            remainder -= 2 * am;
            at += minorStep;
          }
        }
      };
      switch (op) {
        case PixelOp::Copy: walk([penPixel](std::uint32_t& pixel) { pixel = penPixel; }); break;
        case PixelOp::Invert: walk([](std::uint32_t& pixel) { pixel ^= 0x00FFFFFFu; }); break;
        case PixelOp::Xor: {
          const std::uint32_t mask = penPixel & 0x00FFFFFFu;
          walk([mask](std::uint32_t& pixel) { pixel ^= mask; });
          break;
        }
      }
      continue;
    }
    for (i64 i = static_cast<i64>(first); i < static_cast<i64>(end); ++i) {
      const i64 a = a0 + sa * i;
      const i64 b = b0 + sb * f;
      const i64 x = xMajor ? a : b;
      const i64 y = xMajor ? b : a;
      // i counts from the unclipped start of the line, so dashes keep their places when part of
      // the line is hidden.
      const bool on = patternOn(pattern, styleStart + i);
      if (on || opaqueGaps) {
        if (rows.bits != nullptr) {
          changePixels(rows.bits + y * rows.stride + x, 1, 1, pixelOp, on ? penPixel : gapPixel);
        } else {
          applySpan(static_cast<int>(y), static_cast<int>(x), static_cast<int>(x + 1), op,
                    on ? pen.color : m_state.bkColor);
        }
      }
      remainder += 2 * bm;
      if (remainder >= 2 * am) {
        remainder -= 2 * am;
        ++f;
      }
    }
  }
}

// A line wider than one pixel is the band of the pen's width around the line
// through the pixel centres, with round, square or flat ends; each row's run of
// covered pixels is computed and drawn once.
void Canvas::wideLine(const Pen& pen, i64 x0, i64 y0, i64 x1, i64 y1) {
  const double ax = static_cast<double>(x0) + 0.5;
  const double ay = static_cast<double>(y0) + 0.5;
  const double dx = static_cast<double>(x1 - x0);
  const double dy = static_cast<double>(y1 - y0);
  const double length = std::hypot(dx, dy);
  // A line of no length has no direction to divide by and draws nothing, round ends included.
  if (length == 0) return;
  const double ux = dx / length;
  const double uy = dy / length;
  // n is u turned by a right angle, so distances along n measure how far a pixel lies from the
  // line itself.
  const double nx = -uy;
  const double ny = ux;
  const int w = pen.pixelWidth();
  const double radius = w / 2.0;
  // A wide pen that is not geometric gets round ends whatever its style says.
  const int cap = pen.isGeometric() ? pen.endCap() : PS_ENDCAP_ROUND;
  const bool roundEnds = cap != PS_ENDCAP_FLAT && cap != PS_ENDCAP_SQUARE;
  // Square ends lengthen the band by half the pen's width at both ends; flat and round ones stop
  // it at the end points, and the round parts are added row by row below.
  const double tLow = cap == PS_ENDCAP_SQUARE ? -radius : 0.0;
  const double tHigh = cap == PS_ENDCAP_SQUARE ? length + radius : length;
  const double bx = static_cast<double>(x1) + 0.5;
  const double by = static_cast<double>(y1) + 0.5;

  const Rect box = GetClipBox();
  // A margin of w + 1 rows is enough even for the corner of a square end on a diagonal, which
  // reaches about 0.71 w from the end point. The bottom row is inclusive here.
  const i64 top = std::max<i64>(box.top, std::min(y0, y1) - w - 1);
  const i64 bottom = std::min<i64>(i64{box.bottom} - 1, std::max(y0, y1) + w + 1);
  const PixelOp op = penOp();
  const PixelRows rows = pixelRows();
  for (i64 py = top; py <= bottom; ++py) {
    // On a fixed row both distances are linear in x, so they take the form centresWhere solves:
    // the slope is ux or nx, and the remaining terms form the constant.
    const double yc = static_cast<double>(py) + 0.5;
    // Along the line t = (P - A).u, across it s = (P - A).n, for P = (xc, yc).
    Span run = intersect(centresWhere(ux, (yc - ay) * uy - ax * ux, tLow, tHigh),
                         centresWhere(nx, (yc - ay) * ny - ax * nx, -radius, radius));
    if (roundEnds) {
      // The squared half chord of the end circle on this row. With radius 2, a row 1 away from the
      // end point gives 3, so the circle reaches about 1.73 to either side.
      const double ea = radius * radius - (yc - ay) * (yc - ay);
      const double eb = radius * radius - (yc - by) * (yc - by);
      if (ea > 0) run = hull(run, centresWithin(ax, std::sqrt(ea)));
      if (eb > 0) run = hull(run, centresWithin(bx, std::sqrt(eb)));
    }
    // Band and circles are merged before drawing, so an inverting pen changes each pixel of the
    // line once.
    if (!run.empty()) fillSpan(rows, py, run.first, run.last + 1, op, pen.color);
  }
}

// ---- Figures --------------------------------------------------------------------

void Canvas::Rectangle(int left, int top, int right, int bottom) {
  note("Rectangle", {left, top, right, bottom});
  drawRectangle(m_state.pen, m_state.brush, left, top, right, bottom);
}

// Takes pen and brush as arguments so that the gradients can draw without touching the selected
// ones or recording extra calls.
void Canvas::drawRectangle(const Pen& pen, const Brush& brush, i64 left, i64 top, i64 right,
                           i64 bottom) {
  if (!hasPixels()) return;
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  if (left == right || top == bottom) return;
  const PixelOp op = penOp();
  if (pen.isNull()) {
    // Without a frame the fill stops one pixel short on the right and bottom: a rectangle from 0
    // to 10 fills pixels 0 to 8.
    if (!brush.isNull()) fillArea(left, top, right - 1, bottom - 1, op, brush.color);
    return;
  }
  const int w = pen.pixelWidth();
  if (w <= 1) {
    // At two pixels or fewer in either direction there is no interior, and the lines round the
    // edge would run over one another, so the whole area takes the pen colour, solid even for a
    // dashed pen.
    if (right - left <= 2 || bottom - top <= 2) {
      fillArea(left, top, right, bottom, op, pen.color);
      return;
    }
    // Four lines round the edge pixels, each leaving out its end, which the next
    // one starts with: every frame pixel once.
    const i64 r = right - 1;
    const i64 b = bottom - 1;
    // Carries the dash position round the corners. For a rectangle 10 wide and 6 high the sides
    // start at 0, 9, 14 and 23.
    i64 style = 0;
    thinLine(pen, left, top, r, top, style);
    style += r - left;
    thinLine(pen, r, top, r, b, style);
    style += b - top;
    thinLine(pen, r, b, left, b, style);
    style += r - left;
    thinLine(pen, left, b, left, top, style);
    // The interior starts inside the frame and ends before r and b, so no frame pixel is painted
    // again, which would undo an inverting pen.
    if (!brush.isNull()) fillArea(left + 1, top + 1, r, b, op, brush.color);
    return;
  }
  // A wide frame is centred on the edge pixels, or lies inside the rectangle
  // with PS_INSIDEFRAME.
  i64 outerL = left, outerT = top, outerR = right, outerB = bottom;
  if (pen.lineStyle() != PS_INSIDEFRAME) {
    // With an odd width the band is even on both sides of the edge pixel; an even one has its
    // extra pixel on the left or top. For w = 3, left = 10 and right = 20 the bands cover columns
    // 9 to 11 and 18 to 20, so outerR is 21.
    const i64 before = w / 2;
    outerL = left - before;
    outerT = top - before;
    outerR = right - 1 - before + w;
    outerB = bottom - 1 - before + w;
  }
  const i64 innerL = outerL + w;
  const i64 innerT = outerT + w;
  const i64 innerR = outerR - w;
  const i64 innerB = outerB - w;
  // The frame is so thick that its sides meet; one fill avoids strips that overlap.
  if (innerL >= innerR || innerT >= innerB) {
    fillArea(outerL, outerT, outerR, outerB, op, pen.color);
    return;
  }
  // The top and bottom strips take the corners and the side strips fit between them, so the four
  // share no pixel.
  fillArea(outerL, outerT, outerR, innerT, op, pen.color);
  fillArea(outerL, innerB, outerR, outerB, op, pen.color);
  fillArea(outerL, innerT, innerL, innerB, op, pen.color);
  fillArea(innerR, innerT, outerR, innerB, op, pen.color);
  if (!brush.isNull()) fillArea(innerL, innerT, innerR, innerB, op, brush.color);
}

void Canvas::Ellipse(int left, int top, int right, int bottom) {
  note("Ellipse", {left, top, right, bottom});
  drawEllipse(left, top, right, bottom);
}

// The ellipse inscribed in the rectangle, sampled at pixel centres; the pen
// paints the ring between it and the ellipse shrunk by the pen's width.
void Canvas::drawEllipse(i64 left, i64 top, i64 right, i64 bottom) {
  if (!hasPixels()) return;
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  if (left == right || top == bottom) return;
  const Pen& pen = m_state.pen;
  const Brush& brush = m_state.brush;
  const double cx = (static_cast<double>(left) + static_cast<double>(right)) / 2.0;
  const double cy = (static_cast<double>(top) + static_cast<double>(bottom)) / 2.0;
  const double rx = static_cast<double>(right - left) / 2.0;
  const double ry = static_cast<double>(bottom - top) / 2.0;
  // Without a pen the ring is zero, so inner and outer ellipse coincide and the brush fills the
  // whole shape.
  const double ring = pen.isNull() ? 0.0 : pen.pixelWidth();
  const double irx = rx - ring;
  const double iry = ry - ring;
  const PixelOp op = penOp();

  const Rect box = GetClipBox();
  const i64 first = std::max<i64>(top, box.top);
  const i64 last = std::min<i64>(bottom, box.bottom);
  // Half the ellipse's width at a distance from its centre: for both radii 5 and offset 3, q is
  // 0.6 and the result 4. Rows beyond the ellipse, and an inner ellipse the pen has used up, give
  // 0, which centresWithin turns into an empty span.
  auto halfWidth = [](double radiusX, double radiusY, double offset) {
    if (!(radiusX > 0) || !(radiusY > 0)) return 0.0;
    const double q = offset / radiusY;
    return q * q < 1.0 ? radiusX * std::sqrt(1.0 - q * q) : 0.0;
  };
  const PixelRows rows = pixelRows();
  for (i64 y = first; y < last; ++y) {
    const double offset = static_cast<double>(y) + 0.5 - cy;
    const Span outer = centresWithin(cx, halfWidth(rx, ry, offset));
    if (outer.empty()) continue;
    // Cutting the inner span to the outer one keeps the two ring pieces from having a negative
    // length.
    const Span inner = intersect(centresWithin(cx, halfWidth(irx, iry, offset)), outer);
    if (inner.empty()) {
      if (ring > 0)
        fillSpan(rows, y, outer.first, outer.last + 1, op, pen.color);
      else if (!brush.isNull())
        fillSpan(rows, y, outer.first, outer.last + 1, op, brush.color);
      continue;
    }
    // The ring shows on both sides of the interior, and the three runs of the row meet without
    // overlapping.
    if (ring > 0) {
      fillSpan(rows, y, outer.first, inner.first, op, pen.color);
      fillSpan(rows, y, inner.last + 1, outer.last + 1, op, pen.color);
    }
    if (!brush.isNull()) fillSpan(rows, y, inner.first, inner.last + 1, op, brush.color);
  }
}

void Canvas::FillRect(const Rect& rect, const Brush& brush) {
  note("FillRect", {rect.left, rect.top, rect.right, rect.bottom}, {brush.color});
  if (brush.isNull()) return;
  // Copies the colour whatever the raster mode. Reversed edges draw nothing here, whereas
  // FillSolidRect sorts them first.
  fillArea(rect.left, rect.top, rect.right, rect.bottom, PixelOp::Copy, brush.color);
}

void Canvas::FillSolidRect(const Rect& rect, Color color) {
  note("FillSolidRect", {rect.left, rect.top, rect.right, rect.bottom}, {color});
  fillArea(std::min(rect.left, rect.right), std::min(rect.top, rect.bottom),
           std::max(rect.left, rect.right), std::max(rect.top, rect.bottom), PixelOp::Copy, color);
}

void Canvas::PatBlt(int x, int y, int width, int height, PatternRop rop) {
  note("PatBlt", {x, y, width, height, static_cast<int>(rop)});
  const Brush& brush = m_state.brush;
  if (brush.isNull()) return;
  PixelOp op;
  if (rop == PATCOPY) {
    op = PixelOp::Copy;
  } else if (rop == PATINVERT) {
    op = PixelOp::Xor;
  } else {
    // Raster codes other than PATCOPY and PATINVERT are recorded but change no pixel.
    return;
  }
  // A negative width or height extends to the left or upwards: x = 10 with width -4 covers columns
  // 6 to 9. The sum is made in 64 bits so that it cannot overflow.
  const i64 x2 = i64{x} + width;
  const i64 y2 = i64{y} + height;
  fillArea(std::min<i64>(x, x2), std::min<i64>(y, y2), std::max<i64>(x, x2), std::max<i64>(y, y2),
           op, brush.color);
}

void Canvas::DrawDragRect(const Rect& rect, Size size, const Rect* last, Size lastSize,
                          const Brush* brush, const Brush* lastBrush) {
  if (last != nullptr) {
    note("DrawDragRect",
         {rect.left, rect.top, rect.right, rect.bottom, size.cx, size.cy, last->left, last->top,
          last->right, last->bottom, lastSize.cx, lastSize.cy});
  } else {
    note("DrawDragRect", {rect.left, rect.top, rect.right, rect.bottom, size.cx, size.cy});
  }
  // Drawing the last frame again by exclusive or erases it, provided the caller passes the same
  // rectangle, size and brush and the clip is the same. A null last skips the erasing, as for the
  // first frame of a drag.
  if (last != nullptr) xorFrame(*last, lastSize, lastBrush);
  xorFrame(rect, size, brush);
}

void Canvas::xorFrame(const Rect& rect, Size size, const Brush* brush) {
  if (brush != nullptr && brush->isNull()) return;
  const i64 l = std::min(rect.left, rect.right);
  const i64 r = std::max(rect.left, rect.right);
  const i64 t = std::min(rect.top, rect.bottom);
  const i64 b = std::max(rect.top, rect.bottom);
  // A negative thickness counts as zero, which leaves the strips of that direction empty.
  const i64 cx = std::max(size.cx, 0);
  const i64 cy = std::max(size.cy, 0);
  // Strips that would meet or overlap make one area, so no pixel is changed twice.
  if (2 * cx >= r - l || 2 * cy >= b - t) {
    xorArea(l, t, r, b, brush);
    return;
  }
  xorArea(l, t, r, t + cy, brush);
  xorArea(l, b - cy, r, b, brush);
  // The side strips begin below the top one and end above the bottom one; shared corners would be
  // inverted twice and vanish.
  xorArea(l, t + cy, l + cx, b - cy, brush);
  xorArea(r - cx, t + cy, r, b - cy, brush);
}

// Without a brush every second pixel is inverted in a checkerboard; with one, the area is combined
// with the brush colour.
void Canvas::xorArea(i64 left, i64 top, i64 right, i64 bottom, const Brush* brush) {
  if (brush != nullptr) {
    fillArea(left, top, right, bottom, PixelOp::Xor, brush->color);
    return;
  }
  if (right <= left || bottom <= top || !hasPixels()) return;
  constexpr Color kWhite = 0xFFFFFF;
  const PixelRows rows = pixelRows();
  for (const Rect& r : clip().rects()) {
    const i64 l = std::max<i64>(left, r.left);
    const i64 t = std::max<i64>(top, r.top);
    const i64 rr = std::min<i64>(right, r.right);
    const i64 b = std::min<i64>(bottom, r.bottom);
    for (i64 y = t; y < b; ++y) {
      // Picks the first column where x + y is even, counted on the surface and not from the
      // rectangle. The pattern thus does not depend on the clip, and a second pass hits the same
      // pixels. For l = 3 and y = 4 the start is column 4.
      const i64 x = l + ((l + y) & 1);
      if (x >= rr) continue;
      if (rows.bits != nullptr) {
        // Rounds the count up so that the last matching column is included: from 4 up to 9 there
        // are three, at 4, 6 and 8.
        changePixels(rows.bits + y * rows.stride + x, (rr - x + 1) / 2, 2,
                     static_cast<int>(PixelOp::Xor), rowPixel(kWhite));
        continue;
      }
      for (i64 px = x; px < rr; px += 2) {
        applySpan(static_cast<int>(y), static_cast<int>(px), static_cast<int>(px + 1), PixelOp::Xor,
                  kWhite);
      }
    }
  }
}

void Canvas::Draw3dRect(const Rect& rect, Color topLeft, Color bottomRight) {
  note("Draw3dRect", {rect.left, rect.top, rect.right, rect.bottom}, {topLeft, bottomRight});
  // Four solid strips, each normalised: top and left one pixel short, right and
  // bottom full length.
  auto strip = [this](i64 l, i64 t, i64 r, i64 b, Color color) {
    fillArea(std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b), PixelOp::Copy, color);
  };
  const i64 x = rect.left;
  const i64 y = rect.top;
  const i64 right = rect.right;
  const i64 bottom = rect.bottom;
  strip(x, y, right - 1, y + 1, topLeft);
  strip(x, y, x + 1, bottom - 1, topLeft);
  // The right edge lies before the left one here, and sorting them gives column right - 1. That
  // column and the bottom row run full length, so the top right and bottom left corners take
  // bottomRight.
  strip(right, y, right - 1, bottom, bottomRight);
  strip(x, bottom, right, bottom - 1, bottomRight);
}

void Canvas::GradientFillVertical(Color topColor, Color bottomColor, int left, int top, int right,
                                  int bottom) {
  note("GradientFillVertical", {left, top, right, bottom}, {topColor, bottomColor});
  if (bottom < top || !hasPixels()) return;
  const Channels from = channelsOf(topColor);
  const Channels to = channelsOf(bottomColor);
  // The row at bottom is drawn too, so n steps make n + 1 rows and the last one has exactly
  // bottomColor: from 0 to 4 there are five rows. Equal edges give one row in topColor.
  const i64 n = i64{bottom} - top;
  // Rows above the surface or outside the clip region change nothing, so only the
  // rows that can show are walked.
  const Rect box = GetClipBox();
  const i64 first = std::max<i64>({i64{top}, 0, box.top});
  const i64 last = std::min<i64>(bottom, i64{box.bottom} - 1);
  for (i64 y = first; y <= last; ++y) {
    // The step counts from top and not from the first visible row, so clipping does not shift the
    // colours.
    const Color color = gradientColor(from, to, y - top, n);
    // A rectangle one pixel high takes the solid-area path of drawRectangle, which sorts left and
    // right and leaves out the right column. It follows the current raster mode, so R2_NOT inverts
    // instead of showing the colours.
    drawRectangle(Pen{PS_SOLID, 1, color}, Brush::solid(color), left, y, right, y + 1);
  }
}

void Canvas::GradientFillHorizontal(Color leftColor, Color rightColor, int left, int top, int right,
                                    int bottom) {
  note("GradientFillHorizontal", {left, top, right, bottom}, {leftColor, rightColor});
  if (right < left || !hasPixels()) return;
  const Channels from = channelsOf(leftColor);
  const Channels to = channelsOf(rightColor);
  const i64 n = i64{right} - left;
  const Rect box = GetClipBox();
  const i64 first = std::max<i64>({i64{left}, 0, box.left});
  const i64 last = std::min<i64>(right, i64{box.right} - 1);
  // Columns follow the same scheme as the rows above: the one at right is included, and the bottom
  // row is left out by drawRectangle.
  for (i64 x = first; x <= last; ++x) {
    const Color color = gradientColor(from, to, x - left, n);
    drawRectangle(Pen{PS_SOLID, 1, color}, Brush::solid(color), x, top, x + 1, bottom);
  }
}

Color Canvas::SetPixel(int x, int y, Color color) {
  note("SetPixel", {x, y}, {color});
  // A point outside the clip region changes nothing and reports kInvalidColor. Otherwise the
  // colour is returned without its top byte.
  if (!clip().contains(x, y)) return kInvalidColor;
  if (hasPixels()) changeRow(pixelRows(), y, x, x + 1, PixelOp::Copy, color & 0xFFFFFF);
  return color & 0xFFFFFF;
}

Color Canvas::GetPixel(int x, int y) const {
  if (!hasPixels() || !clip().contains(x, y)) return kInvalidColor;
  return readPixel(x, y);
}

void Canvas::BitBlt(int x, int y, int width, int height, const Canvas& source, int sourceX,
                    int sourceY) {
  note("BitBlt", {x, y, width, height, sourceX, sourceY});
  const QImage* image = source.pixelImage();
  if (width <= 0 || height <= 0 || image == nullptr || !hasPixels()) return;
  // The part of the source that exists, moved to the destination.
  const i64 dx = i64{x} - sourceX;
  // dx and dy lead from source to destination coordinates, so clipping can be done in destination
  // terms and the source position found again by subtracting them.
  const i64 dy = i64{y} - sourceY;
  // Limiting the range in the source first leaves out columns it does not have. With x = 100,
  // sourceX = -5, width 20 and a source 10 wide, dx is 105 and columns 105 to 114 are copied.
  const i64 l = std::max<i64>(sourceX, 0) + dx;
  const i64 t = std::max<i64>(sourceY, 0) + dy;
  const i64 r = std::min<i64>(i64{sourceX} + width, source.width()) + dx;
  const i64 b = std::min<i64>(i64{sourceY} + height, source.height()) + dy;
  for (const Rect& clipRect : clip().rects()) {
    const i64 cl = std::max<i64>(l, clipRect.left);
    const i64 ct = std::max<i64>(t, clipRect.top);
    const i64 cr = std::min<i64>(r, clipRect.right);
    const i64 cb = std::min<i64>(b, clipRect.bottom);
    if (cl >= cr || ct >= cb) continue;
    copyPixels(*image,
               Rect{static_cast<int>(cl), static_cast<int>(ct), static_cast<int>(cr),
                    static_cast<int>(cb)},
               static_cast<int>(cl - dx), static_cast<int>(ct - dy));
  }
}

void Canvas::DrawMaskedImage(int x, int y, const QImage& image, const QImage& mask) {
  note("DrawMaskedImage", {x, y, image.width(), image.height()});
  if (image.isNull() || mask.size() != image.size() || !hasPixels()) return;
  // The scan lines are read as 32-bit QRgb values below, so other formats are turned away. Image
  // and mask must also match in size, as one index serves both.
  if (image.format() != QImage::Format_RGB32 || mask.format() != QImage::Format_RGB32) return;
  const Rect box = GetClipBox();
  const PixelRows rows = pixelRows();
  const int width = image.width();
  if (rows.bits != nullptr) {
    // Straight into the rows, pixel by pixel: a picture of many colours has no
    // runs to fill.
    for (int row = 0; row < image.height(); ++row) {
      const i64 at = i64{y} + row;
      if (at < box.top || at >= box.bottom) continue;
      const auto* pixels = reinterpret_cast<const QRgb*>(image.constScanLine(row));
      const auto* masks = reinterpret_cast<const QRgb*>(mask.constScanLine(row));
      std::uint32_t* out = rows.bits + at * rows.stride;
      // Walking the rectangles inside the row keeps the excluded parts untouched; a rectangle that
      // misses the picture leaves end at or before first, and the loop does not run.
      for (const Rect& r : clip().rects()) {
        if (at < r.top || at >= r.bottom) continue;
        const i64 first = std::max<i64>(x, r.left);
        const i64 end = std::min<i64>(i64{x} + width, r.right);
        // A pixel the mask lets through takes the picture's colour, as a row
        // pixel (0xFFRRGGBB); the others keep theirs. Written as a choice of two
        // values, so that the loop takes several pixels at a time.
        const QRgb* from = pixels + (first - x);
        const QRgb* through = masks + (first - x);
        std::uint32_t* to = out + first;
        for (i64 i = 0; i < end - first; ++i) {
          const std::uint32_t drawn = 0xFF000000u | (from[i] & 0xFFFFFFu);
          to[i] = (through[i] & 0xFFFFFFu) == 0 ? drawn : to[i];
        }
      }
    }
    return;
  }
  for (int row = 0; row < image.height(); ++row) {
    const i64 at = i64{y} + row;
    if (at < box.top || at >= box.bottom) continue;
    const auto* pixels = reinterpret_cast<const QRgb*>(image.constScanLine(row));
    const auto* masks = reinterpret_cast<const QRgb*>(mask.constScanLine(row));
    int column = 0;
    while (column < width) {
      if ((masks[column] & 0xFFFFFFu) != 0) {
        ++column;
        continue;
      }
      // Without direct rows, neighbours of one colour that the mask lets through are joined, which
      // saves calls to applySpan. fillSpan does the clipping, so columns beyond the surface may be
      // passed in.
      const QRgb colour = pixels[column];
      int end = column + 1;
      while (end < width && (masks[end] & 0xFFFFFFu) == 0 && pixels[end] == colour) ++end;
      fillSpan(rows, at, i64{x} + column, i64{x} + end, PixelOp::Copy, fromQRgb(colour));
      column = end;
    }
  }
}

// ---- Text ------------------------------------------------------------------------

TextMetrics Canvas::GetTextMetrics() const { return m_metrics->metrics(m_state.font); }

Size Canvas::GetTextExtent(std::string_view text) const {
  return Size{m_metrics->textWidth(m_state.font, text), GetTextMetrics().height};
}

void Canvas::TextOut(int x, int y, std::string_view text) {
  note("TextOut", {x, y}, {}, text);
  drawTextLine(x, y, text, clip());
}

// The region must lie within clip(), since the background is written without further checks. It
// can be narrower than the clip, as DrawText cuts it to its rectangle.
void Canvas::drawTextLine(i64 x, i64 y, std::string_view text, const ClipRegion& region) {
  if (!hasPixels() || text.empty() || region.isEmpty()) return;
  const int width = m_metrics->textWidth(m_state.font, text);
  const int height = GetTextMetrics().height;
  const Rect box = region.boundingBox();
  // Text that misses the region's box is dropped before anything is painted. For the rest, x and y
  // lie close enough to the region for the casts to int below.
  if (x + width <= box.left || x >= box.right || y + height <= box.top || y >= box.bottom) return;
  // In OPAQUE mode the full cell of the line, its width by the font height, is filled before the
  // glyphs go on top. fillArea would use the canvas clip and not the region given, so the
  // rectangles are walked here.
  if (m_state.bkMode == OPAQUE) {
    const PixelRows rows = pixelRows();
    for (const Rect& r : region.rects()) {
      for (i64 row = std::max<i64>(y, r.top); row < std::min<i64>(y + height, r.bottom); ++row) {
        const i64 a = std::max<i64>(x, r.left);
        const i64 b = std::min<i64>(x + width, r.right);
        if (a < b) changeRow(rows, row, a, b, PixelOp::Copy, m_state.bkColor);
      }
    }
  }
  renderText(static_cast<int>(x), static_cast<int>(y), text, region);
}

// Lays the text out first and then either measures or draws it. The rectangle is changed only with
// DT_CALCRECT.
int Canvas::DrawText(std::string_view text, Rect& rect, unsigned format) {
  note("DrawText", {rect.left, rect.top, rect.right, rect.bottom}, {}, text, format);
  const Font& font = m_state.font;
  const int lineHeight = GetTextMetrics().height;
  // A reversed rectangle counts as having no width, so wrapping puts one word on each line.
  const i64 rectWidth = std::max<i64>(rect.width(), 0);

  std::vector<std::string> lines;
  if (format & DT_SINGLELINE) {
    // Line feeds are not looked for in this mode, so the text stays in one piece.
    lines.emplace_back(text);
  } else {
    std::size_t pos = 0;
    while (true) {
      const std::size_t feed = text.find('\n', pos);
      std::string_view paragraph =
          text.substr(pos, feed == std::string_view::npos ? std::string_view::npos : feed - pos);
      // Drops the carriage return of a CR LF pair, which would otherwise be measured and drawn.
      if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
      if (format & DT_WORDBREAK) {
        const int wrapWidth = static_cast<int>(std::min<i64>(rectWidth, 1 << 30));
        for (std::string& line : wrapWords(paragraph, wrapWidth, *m_metrics, font)) {
          lines.push_back(std::move(line));
        }
      } else {
        lines.emplace_back(paragraph);
      }
      // A line feed at the very end leads to one more pass with an empty paragraph, so such text
      // has an extra blank line.
      if (feed == std::string_view::npos) break;
      pos = feed + 1;
    }
  }

  std::vector<int> widths;
  int widest = 0;
  for (const std::string& line : lines) {
    widths.push_back(m_metrics->textWidth(font, line));
    widest = std::max(widest, widths.back());
  }
  const i64 textHeight = i64{lineHeight} * static_cast<i64>(lines.size());

  // Measuring keeps the top left corner, moves the other two edges to fit the text and draws
  // nothing. With DT_WORDBREAK the width passed in still decides where lines break.
  if (format & DT_CALCRECT) {
    rect.right = static_cast<int>(std::clamp<i64>(i64{rect.left} + widest, INT32_MIN, INT32_MAX));
    rect.bottom =
        static_cast<int>(std::clamp<i64>(i64{rect.top} + textHeight, INT32_MIN, INT32_MAX));
    return static_cast<int>(std::min<i64>(textHeight, INT32_MAX));
  }

  i64 y = rect.top;
  // Vertical alignment applies to single lines; text of several lines starts at the top.
  if (format & DT_SINGLELINE) {
    if (format & DT_BOTTOM) {
      y = i64{rect.bottom} - lineHeight;
    } else if (format & DT_VCENTER) {
      // A line taller than the rectangle starts above it: height 10 and line height 16 give an
      // offset of -3.
      y = rect.top + (rect.height() - lineHeight) / 2;
    }
  }
  // Works on a copy, so the cached clip stays as it is. DT_NOCLIP lifts the limit of the rectangle
  // but not that of the canvas clip.
  ClipRegion region = clip();
  if (!(format & DT_NOCLIP)) region.intersect(rect);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    i64 x = rect.left;
    // DT_RIGHT wins when both alignment flags are set. Lines are placed by their own widths, so a
    // centred paragraph has each line centred separately.
    if (format & DT_RIGHT) {
      x = i64{rect.right} - widths[i];
    } else if (format & DT_CENTER) {
      x = rect.left + (rect.width() - widths[i]) / 2;
    }
    drawTextLine(x, y + i64{lineHeight} * static_cast<i64>(i), lines[i], region);
  }
  // The result is the distance from the rectangle's top to the end of the text, alignment
  // included: a 16-pixel line centred in a height of 40 starts at 12 and gives 28.
  return static_cast<int>(std::clamp<i64>(y + textHeight - rect.top, INT32_MIN, INT32_MAX));
}

}  // namespace platform::canvas
