// The chart's drawing surface in the manner of a device context: selected pen,
// brush and font, raster operation, background mode, a clip region, a current
// position and a stack of saved states, with the figures the chart's painters
// draw. Member names are those of the device-context calls the painting code is
// written against.
//
// Pixel rules, the same on every canvas:
// - a line sets its first pixel and every pixel up to, not including, its end;
// - Rectangle, Ellipse, FillRect, PatBlt and the fills exclude their right and
//   bottom edges (with a null pen, Rectangle's interior also loses its last
//   column and row, as it does on Windows);
// - under R2_NOT and PATINVERT every covered pixel changes exactly once, so the
//   same figure drawn twice restores the image;
// - any int coordinates are safe: figures are clipped to the clip region before
//   they are walked, in 64-bit (and wider) arithmetic, so that a figure far off
//   the surface costs no more than one on it.
// Colours are 0x00BBGGRR throughout.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/canvas/canvas_types.h"
#include "platform/canvas/clip_region.h"
#include "platform/canvas/font_metrics.h"

class QImage;

namespace platform::canvas {

// One call made on a canvas, as a recording canvas logs it: the call's name, its
// integer arguments in the order of the call, its colour arguments, its text and
// text format, and the canvas state at the moment of the call.
struct CanvasCall {
  std::string name;
  std::vector<int> args;
  std::vector<Color> colors;
  std::string text;
  unsigned format = 0;

  Pen pen;
  Brush brush;
  Font font;
  Rop2 rop2 = R2_COPYPEN;
  BkMode bkMode = OPAQUE;
  Color textColor = 0;
  Color bkColor = 0xFFFFFF;
};

class Canvas {
public:
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  virtual ~Canvas();

  virtual int width() const = 0;
  virtual int height() const = 0;

  // Drawing objects and modes. Each setter returns the previous value. A fresh
  // canvas has a black one-pixel solid pen, a white solid brush, the chart font,
  // black text on an opaque white background and R2_COPYPEN.
  Pen SelectPen(const Pen& pen);
  Brush SelectBrush(const Brush& brush);
  Font SelectFont(const Font& font);
  const Pen& GetPen() const { return m_state.pen; }
  const Brush& GetBrush() const { return m_state.brush; }
  const Font& GetFont() const { return m_state.font; }
  Rop2 SetROP2(Rop2 rop2);
  Rop2 GetROP2() const { return m_state.rop2; }
  // Whether a line drawn now paints every pixel of its path in the pen's own colour,
  // so that painting a pixel again changes nothing: a solid pen one pixel wide that
  // does not invert.
  bool PenRepaintsSame() const;
  BkMode SetBkMode(BkMode mode);
  BkMode GetBkMode() const { return m_state.bkMode; }
  Color SetBkColor(Color color);
  Color SetTextColor(Color color);
  Color GetTextColor() const { return m_state.textColor; }

  // Saves objects, modes, colours, current position and clip region. Returns the
  // level of the saved state (1 for the first). RestoreDC takes such a level, or
  // a negative count back from the latest (-1 = the latest); false, changing
  // nothing, for a level that is not saved.
  int SaveDC();
  bool RestoreDC(int savedState);

  // The clip region starts as the whole surface.
  void IntersectClipRect(int left, int top, int right, int bottom);
  void IntersectClipRect(const Rect& rect);
  void ExcludeClipRect(int left, int top, int right, int bottom);
  void ExcludeClipRect(const Rect& rect);
  // The smallest rectangle around the part of the surface that can be drawn on.
  Rect GetClipBox() const;

  // Lines with the selected pen from the current position. MoveTo returns the
  // previous position. Dash and dot patterns run on from line to line until the
  // next MoveTo.
  Point MoveTo(int x, int y);
  void LineTo(int x, int y);
  Point GetCurrentPosition() const { return m_state.position; }

  // Frame with the pen, inside with the brush; either may be null. The corners
  // may be given in any order.
  void Rectangle(int left, int top, int right, int bottom);
  void Ellipse(int left, int top, int right, int bottom);
  // Fills with the brush given, whatever the raster operation; a rectangle whose
  // right or bottom lies before its left or top fills nothing.
  void FillRect(const Rect& rect, const Brush& brush);
  // Fills with a colour; the corners may be given in any order.
  void FillSolidRect(const Rect& rect, Color color);
  // Combines the selected brush with (x, y, width, height); negative extents
  // count leftwards and upwards.
  void PatBlt(int x, int y, int width, int height, PatternRop rop);
  // The rubber-band feedback of a drag: the frame of `rect` with borders
  // size.cx wide and size.cy high (a border reaching the middle fills the whole
  // rectangle) is combined with the brush by exclusive or, after the frame of
  // `last` (when given) has been taken away the same way, so drawing a frame a
  // second time removes it. A null brush is the halftone brush: every other
  // pixel, in a checkerboard fixed to the surface, is inverted.
  void DrawDragRect(const Rect& rect, Size size, const Rect* last, Size lastSize,
                    const Brush* brush, const Brush* lastBrush);
  // The top and left edges in topLeft, each one pixel short of the far corner;
  // the right and bottom edges, full length, in bottomRight.
  void Draw3dRect(const Rect& rect, Color topLeft, Color bottomRight);
  // Rows top to bottom inclusive, each a Rectangle(left, y, right, y + 1) with a
  // solid pen and brush of its colour, each channel running linearly from the
  // first colour to the second (the last row gets the second exactly); nothing
  // when bottom < top, and no row above y = 0 is drawn.
  void GradientFillVertical(Color topColor, Color bottomColor, int left, int top, int right,
                            int bottom);
  // The same along x: columns left to right inclusive, Rectangle(x, top, x + 1, bottom).
  void GradientFillHorizontal(Color leftColor, Color rightColor, int left, int top, int right,
                              int bottom);
  // Sets one pixel (whatever the raster operation); returns the colour set, or
  // kInvalidColor outside the clip region.
  Color SetPixel(int x, int y, Color color);
  // kInvalidColor outside the clip region or on a canvas without pixels.
  Color GetPixel(int x, int y) const;
  // Copies (sourceX, sourceY, width, height) of the source's pixels to (x, y).
  void BitBlt(int x, int y, int width, int height, const Canvas& source, int sourceX, int sourceY);
  // The pixels of an RGB32 image with its top-left corner at (x, y) where the mask
  // (an RGB32 image of the same size) is black; the surface keeps its own pixels
  // where the mask is not black.
  void DrawMaskedImage(int x, int y, const QImage& image, const QImage& mask);

  // Text in the selected font and text colour; the background mode decides
  // whether the text's cells are filled with the background colour. The raster
  // operation does not apply to text.
  TextMetrics GetTextMetrics() const;
  Size GetTextExtent(std::string_view text) const;
  // Text with its cell's top-left corner at (x, y).
  void TextOut(int x, int y, std::string_view text);
  // Text laid out in the rectangle by the DT_ format: horizontal alignment, with
  // DT_SINGLELINE one line aligned vertically (DT_VCENTER, DT_BOTTOM), else lines
  // broken at line feeds and, with DT_WORDBREAK, between words to fit the width.
  // Clipped to the rectangle unless DT_NOCLIP. With DT_CALCRECT nothing is drawn
  // and the rectangle's right and bottom are set to fit the text. Returns the
  // height from the rectangle's top to the bottom of the text. "&" is shown as
  // it stands.
  int DrawText(std::string_view text, Rect& rect, unsigned format);

  const FontMetrics& fontMetrics() const { return *m_metrics; }

protected:
  // The metrics measure the canvas' text; they must outlive the canvas.
  explicit Canvas(const FontMetrics& metrics);

  enum class PixelOp { Copy, Invert, Xor };

  // Rows of pixels that the canvas may change in place, each pixel a 32-bit
  // 0xFFRRGGBB (Qt's RGB32). Figures are then drawn straight into them, runs of
  // a row or a column at a time, with no call per pixel; without rows every
  // change goes through applySpan. Both give the same pixels.
  struct PixelRows {
    std::uint32_t* bits = nullptr;
    std::ptrdiff_t stride = 0;  // pixels from the start of one row to the next
  };

  // False for a canvas that only records its calls: figures are then not walked.
  virtual bool hasPixels() const = 0;
  // The rows for one figure: asked once before the figure is walked, never per
  // pixel, and valid until the figure is drawn. None by default.
  virtual PixelRows pixelRows() { return {}; }
  // Changes pixels [x0, x1) of row y; the span lies inside the surface and the
  // clip region.
  virtual void applySpan(int y, int x0, int x1, PixelOp op, Color color) = 0;
  // A pixel inside the surface.
  virtual Color readPixel(int x, int y) const = 0;
  // One line of text with its cell's top-left corner at (x, y), clipped to clip.
  virtual void renderText(int x, int y, std::string_view text, const ClipRegion& clip) = 0;
  // Copies pixels of the source image to the destination rectangle, which lies
  // inside the surface and the clip region, as does the source rectangle.
  virtual void copyPixels(const QImage& source, const Rect& destination, int sourceX,
                          int sourceY) = 0;
  // The canvas' pixels as an image, for BitBlt from it; null when it has none.
  virtual const QImage* pixelImage() const { return nullptr; }

  // Recording: when recording() is true, every call is handed to record().
  virtual bool recording() const { return false; }
  virtual void record(CanvasCall call) { (void)call; }

private:
  struct State {
    Pen pen;
    Brush brush;
    Font font;
    Color textColor = 0;
    Color bkColor = 0xFFFFFF;
    BkMode bkMode = OPAQUE;
    Rop2 rop2 = R2_COPYPEN;
    Point position;
    std::optional<ClipRegion> clip;  // none: the whole surface
  };

  // Nothing is built unless the canvas records: painting pays no allocation per call.
  void note(const char* name, std::initializer_list<int> args,
            std::initializer_list<Color> colors = {}, std::string_view text = {},
            unsigned format = 0);
  const ClipRegion& clip() const;
  void clipChanged() { ++m_clipVersion; }
  ClipRegion& storedClip();
  PixelOp penOp() const;

  void fillArea(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
                PixelOp op, Color color);
  void xorFrame(const Rect& rect, Size size, const Brush* brush);
  void xorArea(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
               const Brush* brush);
  void fillSpan(std::int64_t y, std::int64_t x0, std::int64_t x1, PixelOp op, Color color);
  // The same with the rows already taken for the figure, for figures drawn row by row.
  void fillSpan(const PixelRows& rows, std::int64_t y, std::int64_t x0, std::int64_t x1, PixelOp op,
                Color color);
  // One run of a row or of a column, inside the surface and the clip region,
  // straight into the rows when there are any, else through applySpan.
  void changeRow(const PixelRows& rows, std::int64_t y, std::int64_t x0, std::int64_t x1,
                 PixelOp op, Color color);
  void changeColumn(const PixelRows& rows, std::int64_t x, std::int64_t y0, std::int64_t y1,
                    PixelOp op, Color color);
  void drawLine(const Pen& pen, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
                std::int64_t styleStart);
  void thinLine(const Pen& pen, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
                std::int64_t styleStart);
  void wideLine(const Pen& pen, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1);
  void drawRectangle(const Pen& pen, const Brush& brush, std::int64_t left, std::int64_t top,
                     std::int64_t right, std::int64_t bottom);
  void drawEllipse(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom);
  void drawTextLine(std::int64_t x, std::int64_t y, std::string_view text,
                    const ClipRegion& region);

  const FontMetrics* m_metrics;
  State m_state;
  std::vector<State> m_saved;
  std::int64_t m_styleCounter = 0;
  std::uint64_t m_clipVersion = 0;
  mutable ClipRegion m_clipCache;
  mutable std::uint64_t m_clipCacheVersion = ~std::uint64_t{0};
  mutable int m_clipCacheWidth = -1;
  mutable int m_clipCacheHeight = -1;
};

}  // namespace platform::canvas
