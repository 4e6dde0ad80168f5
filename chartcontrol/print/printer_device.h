// What printing the chart needs of a printer: the page's size and resolution, its
// colour capability, the print job's document and page, and the stretching of a
// device-independent bitmap (DIB) onto the page. The Qt printer implements it for
// the program; tests give a device that records what it is asked.
#pragma once

#include <QImage>
#include <cstdint>
#include <string>

#include "platform/canvas/canvas_types.h"

namespace plotvane {

// The 40-byte header in front of every DIB, little-endian, fields in file order.
struct DibHeader {
  std::uint32_t size = 40;
  std::int32_t width = 0;
  std::int32_t height = 0;  // positive: the bottom row is stored first
  std::uint16_t planes = 1;
  std::uint16_t bitCount = 0;
  std::uint32_t compression = 0;  // 0: uncompressed RGB
  std::uint32_t sizeImage = 0;
  std::int32_t xPelsPerMeter = 0;
  std::int32_t yPelsPerMeter = 0;
  std::uint32_t clrUsed = 0;
  std::uint32_t clrImportant = 0;
};
static_assert(sizeof(DibHeader) == 40);

inline constexpr std::uint32_t kDibRgb = 0;
inline constexpr std::uint32_t kDibBitFields = 3;

// The row length in bytes of a DIB of that width and bit count (rows padded to 4).
int DibRowStride(int width, int bitCount);

// A DIB held elsewhere: the header and colour table, and the first pixel row.
struct DibView {
  const std::uint8_t* info = nullptr;  // the header, then the colour table
  const std::uint8_t* bits = nullptr;

  DibHeader header() const;
  // The entries of the colour table that follows the header.
  int colourCount() const;
  // The pixels as an image, top row first; a null image for a layout it cannot
  // show (a compressed DIB or an unusual bit count).
  QImage toImage() const;
};

class PrinterDevice {
public:
  virtual ~PrinterDevice() = default;

  // The printable area in device pixels.
  virtual int pageWidth() const = 0;
  virtual int pageHeight() const = 0;
  // Device pixels per inch across and down; they may differ.
  virtual int dotsPerInchX() const = 0;
  virtual int dotsPerInchY() const = 0;
  // A device that shows colours only through a palette of its own.
  virtual bool isPaletteDevice() const = 0;
  // A device whose driver takes a page in bands, one after the other.
  virtual bool usesBanding() const = 0;
  // The next band of the page; false when the driver fails. An empty band ends
  // the page.
  virtual bool nextBand(platform::canvas::Rect& band) = 0;
  // Turns the page to landscape for the coming job.
  virtual void setLandscape() = 0;

  // The job number (above 0), or 0 or less when the job cannot start.
  virtual int startDocument(const std::string& name) = 0;
  virtual bool startPage() = 0;
  virtual bool endPage() = 0;
  // Above 0 when the job went out.
  virtual int endDocument() = 0;

  // Stretches columns and rows of the DIB onto the destination without smoothing
  // (each device pixel takes the colour of one source pixel). The source's rows
  // are counted upward from the bottom row of a bottom-up DIB, as its storage
  // runs. False when the device fails.
  virtual bool stretchDib(const platform::canvas::Rect& destination,
                          const platform::canvas::Rect& source, const DibView& dib) = 0;
};

}  // namespace plotvane
