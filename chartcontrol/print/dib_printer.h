// Prints one picture on one page: the picture is turned into a device-independent
// bitmap (DIB) that the printer takes as it stands, and stretched onto the page as
// the scale mode says. Every failure raises a std::runtime_error with one of the
// fixed texts below. Lives on the stack of one print (final: its destructor is not
// virtual).
//
// Our pictures are QImages. An RGB32 image, such as the chart's back buffer, is a
// picture in the screen's own format: it is read out as a 24-bit DIB (FromDdb).
// An image whose pixel rows already have a DIB's layout is taken as it is stored
// (FromDibSection): Format_Mono (1 bit) and Format_Indexed8 (8 bits) with their
// colour tables, and Format_BGR888 (24 bits, blue first); all are uncompressed.
#pragma once

#include <QImage>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "chartcontrol/print/printer_device.h"
#include "platform/canvas/canvas_types.h"

namespace plotvane {

namespace dib_error {
inline constexpr const char* kInvalidBitmap = "Invalid bitmap.";
inline constexpr const char* kDdbInfo = "Error getting DDB info.";
inline constexpr const char* kDdbBits = "Error getting DDB bits.";
inline constexpr const char* kDibSectionInfo = "Error getting DIB section info.";
inline constexpr const char* kInvalidScale = "Invalid scale.";
inline constexpr const char* kNoBitmap = "No bitmap defined.";
inline constexpr const char* kInvalidPrinter = "Invalid printer DC.";
inline constexpr const char* kInvalidTarget = "Invalid target rectangle.";
inline constexpr const char* kUnsupportedPrinter = "Unsupported printer.";
inline constexpr const char* kPrintingDib = "Error printing DIB.";
inline constexpr const char* kDibInfo = "Error getting DIB info.";
}  // namespace dib_error

// The colours of a logical palette, 0x00BBGGRR each.
using PrintPalette = std::vector<platform::canvas::Color>;

class DibPrinter final {
public:
  // The scale modes: the page's width, its height, the whole page, or the target
  // rectangle as set.
  static constexpr std::int32_t kFitWidth = 0;
  static constexpr std::int32_t kFitHeight = 1;
  static constexpr std::int32_t kFillPage = 2;
  static constexpr std::int32_t kUseTarget = 3;
  // The rows of the page stretched at once when the driver takes it in bands.
  static constexpr int kStripRows = 75;

  DibPrinter();
  ~DibPrinter();
  DibPrinter(const DibPrinter&) = delete;
  DibPrinter& operator=(const DibPrinter&) = delete;

  // Checks, then the target rectangle for the page and the DIB onto it.
  virtual void PrintPage(PrinterDevice* printer);
  // The print job around PrintPage. Returns the device's answer to the start of the
  // document when that fails, else its answer to the end of the document. A
  // failure within the page ends the page and the document and is raised again.
  virtual int Print(PrinterDevice* printer);
  // Stretches the DIB into the target rectangle, in strips where the driver takes
  // the page in bands. Returns true; raises on failure.
  virtual bool PrintDib(PrinterDevice* printer);
  // The picture to print, with the palette it is shown through (or none).
  virtual void SetBitmap(const QImage& bitmap, const PrintPalette* palette);
  virtual std::string GetDocumentName() const;
  // Keeps the first 259 characters.
  virtual void SetDocumentName(const std::string& name);
  virtual platform::canvas::Rect GetTargetRect() const;
  // Stores the rectangle and turns to scale mode 3.
  virtual void SetTargetRect(const platform::canvas::Rect& target);
  virtual std::int32_t GetScale() const;
  // The target rectangle for the printer's page in the scale mode (mode 3 keeps it).
  virtual void ComputeTargetRect(PrinterDevice* printer);
  // Clips a strip of the page (destination) to the target rectangle and finds the
  // part of the source that lands on it; false when the strip misses the target.
  virtual bool MapToSource(platform::canvas::Rect& destination, platform::canvas::Rect& source);
  // The picture read out as a 24-bit DIB.
  virtual void FromDdb(const QImage& bitmap, const PrintPalette* palette);
  // The picture's own rows and colour table as the DIB.
  virtual void FromDibSection(const QImage& bitmap);

  // Mode 0 to 3; raises "Invalid scale." for any other and keeps the mode.
  void SetScale(std::int32_t mode);

  // The DIB as it stands; both pointers null before a picture is set.
  DibView Dib() const { return {m_dib.empty() ? nullptr : m_dib.data(), m_bits}; }

private:
  std::vector<std::uint8_t> m_dib;
  std::uint8_t* m_bits = nullptr;
  std::array<char, 260> m_documentName{};
  platform::canvas::Rect m_target;
  std::int32_t m_scale = kUseTarget;
};

}  // namespace plotvane
