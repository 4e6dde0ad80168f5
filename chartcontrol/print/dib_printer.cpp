#include "chartcontrol/print/dib_printer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "chartcontrol/files/bitmap_file.h"
#include "platform/canvas/clip_region.h"
#include "platform/canvas/surface.h"

namespace plotvane {

namespace canvas = platform::canvas;

namespace {

constexpr std::size_t kHeaderBytes = sizeof(DibHeader);
constexpr std::size_t kDibFileHeaderBytes = 14;

[[noreturn]] void raise(const char* message) { throw std::runtime_error(message); }

// The bits per pixel of an image whose rows are stored as a DIB stores them; 0
// for any other.
int dibSectionBits(QImage::Format format) {
  switch (format) {
    case QImage::Format_Mono: return 1;
    case QImage::Format_Indexed8: return 8;
    case QImage::Format_BGR888: return 24;
    default: return 0;
  }
}

// Rounds as the printing arithmetic does: adds a half and cuts the fraction.
int roundHalfUp(double value) { return static_cast<int>(value + 0.5); }

}  // namespace

DibPrinter::DibPrinter() = default;
DibPrinter::~DibPrinter() = default;

void DibPrinter::PrintPage(PrinterDevice* printer) {
  if (m_dib.empty()) raise(dib_error::kNoBitmap);
  if (printer == nullptr) raise(dib_error::kInvalidPrinter);
  ComputeTargetRect(printer);
  PrintDib(printer);
}

int DibPrinter::Print(PrinterDevice* printer) {
  if (m_dib.empty()) raise(dib_error::kNoBitmap);
  if (printer == nullptr) raise(dib_error::kInvalidPrinter);
  const int job = printer->startDocument(GetDocumentName());
  if (job <= 0) return job;
  if (printer->startPage()) {
    try {
      PrintPage(printer);
    } catch (...) {
      printer->endPage();
      printer->endDocument();
      throw;
    }
    printer->endPage();
  }
  return printer->endDocument();
}

bool DibPrinter::PrintDib(PrinterDevice* printer) {
  if (m_target.isEmpty()) raise(dib_error::kInvalidTarget);
  if (printer == nullptr) raise(dib_error::kInvalidPrinter);
  if (printer->isPaletteDevice()) raise(dib_error::kUnsupportedPrinter);
  if (m_dib.empty() || m_bits == nullptr) raise(dib_error::kDibInfo);

  const DibView dib = Dib();
  const DibHeader header = dib.header();
  const int width = header.width;
  const int height = std::abs(header.height);
  const canvas::Rect whole{0, 0, width, height};
  bool ok = true;
  if (!printer->usesBanding()) {
    ok = printer->stretchDib(m_target, whole, dib);
  } else {
    canvas::Rect band;
    if (!printer->nextBand(band)) return true;
    while (!band.isEmpty()) {
      // Strips of 75 rows from the band's top; the last one ends at the band's
      // bottom, so that every row of the band is printed.
      const int bandHeight = static_cast<int>(band.height());
      const int stripRows = std::min(bandHeight, kStripRows);
      const int strips = (bandHeight + stripRows - 1) / stripRows;
      for (int i = 0; i < strips; ++i) {
        const int top = band.top + i * stripRows;
        canvas::Rect strip{band.left, top, band.right, std::min(top + stripRows, band.bottom)};
        canvas::Rect source = whole;
        if (!MapToSource(strip, source)) continue;
        // The source's rows are counted from the bottom of the DIB.
        const canvas::Rect stored{source.left, height - source.bottom, source.right,
                                  height - source.top};
        ok = printer->stretchDib(strip, stored, dib) && ok;
      }
      if (!printer->nextBand(band)) break;
    }
  }
  if (!ok) raise(dib_error::kPrintingDib);
  return true;
}

void DibPrinter::SetBitmap(const QImage& bitmap, const PrintPalette* palette) {
  if (bitmap.isNull()) raise(dib_error::kInvalidBitmap);
  if (dibSectionBits(bitmap.format()) != 0) {
    FromDibSection(bitmap);
  } else {
    FromDdb(bitmap, palette);
  }
}

std::string DibPrinter::GetDocumentName() const { return std::string(m_documentName.data()); }

void DibPrinter::SetDocumentName(const std::string& name) {
  m_documentName.fill('\0');
  const std::size_t length = std::min(name.size(), m_documentName.size() - 1);
  std::memcpy(m_documentName.data(), name.data(), length);
}

canvas::Rect DibPrinter::GetTargetRect() const { return m_target; }

void DibPrinter::SetTargetRect(const canvas::Rect& target) {
  m_target = target;
  m_scale = kUseTarget;
}

std::int32_t DibPrinter::GetScale() const { return m_scale; }

void DibPrinter::SetScale(std::int32_t mode) {
  if (mode < kFitWidth || mode > kUseTarget) raise(dib_error::kInvalidScale);
  m_scale = mode;
}

void DibPrinter::ComputeTargetRect(PrinterDevice* printer) {
  if (printer == nullptr || m_dib.empty()) return;
  const DibHeader header = Dib().header();
  const double w = header.width;
  const double h = std::abs(header.height);
  const int pageWidth = printer->pageWidth();
  const int pageHeight = printer->pageHeight();
  const double lx = printer->dotsPerInchX();
  const double ly = printer->dotsPerInchY();
  switch (m_scale) {
    case kFitWidth:
      m_target = {0, 0, pageWidth, roundHalfUp(h * (pageWidth / w) * (ly / lx))};
      break;
    case kFitHeight:
      // May come out wider than the page: the whole height is kept.
      m_target = {0, 0, roundHalfUp(pageHeight / h * (lx / ly) * w), pageHeight};
      break;
    case kFillPage: m_target = {0, 0, pageWidth, pageHeight}; break;
    default: break;
  }
}

bool DibPrinter::MapToSource(canvas::Rect& destination, canvas::Rect& source) {
  destination = canvas::intersection(destination, m_target);
  if (destination.isEmpty()) return false;
  const double fx = static_cast<double>(m_target.width()) / static_cast<double>(source.width());
  const double fy = static_cast<double>(m_target.height()) / static_cast<double>(source.height());
  const int left = roundHalfUp((destination.left - m_target.left) / fx);
  const int top = roundHalfUp((destination.top - m_target.top) / fy);
  source = {left, top, left + roundHalfUp(static_cast<double>(destination.width()) / fx),
            top + roundHalfUp(static_cast<double>(destination.height()) / fy)};
  return true;
}

void DibPrinter::FromDdb(const QImage& bitmap, const PrintPalette* palette) {
  if (bitmap.isNull()) raise(dib_error::kDdbInfo);
  // A palette changes what is read only on a screen that shows its colours through
  // one; ours show every colour as it is, so the rows read the same either way.
  (void)palette;
  canvas::Surface screen;
  screen.image() = bitmap.convertToFormat(QImage::Format_RGB32);
  if (screen.isNull()) raise(dib_error::kDdbBits);
  // The bitmap file's bytes after its file header are the DIB: the header and the
  // 24-bit rows, bottom row first.
  const std::string file = EncodeBitmap24(screen);
  if (file.size() <= kDibFileHeaderBytes + kHeaderBytes) raise(dib_error::kDdbBits);
  m_dib.assign(file.begin() + kDibFileHeaderBytes, file.end());
  m_bits = m_dib.data() + kHeaderBytes;
}

void DibPrinter::FromDibSection(const QImage& bitmap) {
  const int bits = bitmap.isNull() ? 0 : dibSectionBits(bitmap.format());
  if (bits == 0) raise(dib_error::kDibSectionInfo);
  const int width = bitmap.width();
  const int height = bitmap.height();
  const int stride = DibRowStride(width, bits);

  DibHeader header;
  header.width = width;
  header.height = height;
  header.bitCount = static_cast<std::uint16_t>(bits);
  header.compression = kDibRgb;
  header.sizeImage = static_cast<std::uint32_t>(stride) * static_cast<std::uint32_t>(height);
  header.clrUsed = bits <= 8 ? static_cast<std::uint32_t>(bitmap.colorCount()) : 0;
  // Every DIB an image can be is uncompressed, so a table-less one never has to be
  // read out as a screen picture instead.
  const std::size_t colours = header.clrUsed != 0 ? header.clrUsed : bits <= 8 ? 1u << bits : 0u;

  const std::size_t tableBytes = colours * 4;
  std::vector<std::uint8_t> block(kHeaderBytes + tableBytes +
                                  static_cast<std::size_t>(stride) *
                                      static_cast<std::size_t>(height));
  std::memcpy(block.data(), &header, kHeaderBytes);
  const QList<QRgb> table = bitmap.colorTable();
  for (std::size_t i = 0; i < colours && i < static_cast<std::size_t>(table.size()); ++i) {
    std::uint8_t* entry = block.data() + kHeaderBytes + i * 4;
    const QRgb rgb = table[static_cast<qsizetype>(i)];
    entry[0] = static_cast<std::uint8_t>(qBlue(rgb));
    entry[1] = static_cast<std::uint8_t>(qGreen(rgb));
    entry[2] = static_cast<std::uint8_t>(qRed(rgb));
  }
  std::uint8_t* rows = block.data() + kHeaderBytes + tableBytes;
  const auto rowBytes =
      static_cast<std::size_t>(std::min<qsizetype>(stride, bitmap.bytesPerLine()));
  for (int y = 0; y < height; ++y) {
    std::memcpy(rows + static_cast<std::ptrdiff_t>(height - 1 - y) * stride,
                bitmap.constScanLine(y), rowBytes);
  }
  m_dib = std::move(block);
  m_bits = m_dib.data() + kHeaderBytes + tableBytes;
}

}  // namespace plotvane
