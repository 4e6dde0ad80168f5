// The printer of the program: a Qt printer as the device that DibPrinter prints
// on, and the print dialog in which the user chooses it.
#pragma once

#include <QPainter>
#include <QPrinter>
#include <memory>

#include "chartcontrol/print/printer_device.h"

class QWidget;

namespace platform {
class Services;
}

namespace plotvane {

class QtPrinterDevice final : public PrinterDevice {
public:
  // The printer as the dialog set it up, or one that writes a PDF file.
  explicit QtPrinterDevice(std::unique_ptr<QPrinter> printer);
  ~QtPrinterDevice() override;

  QPrinter& printer() { return *m_printer; }

  int pageWidth() const override;
  int pageHeight() const override;
  int dotsPerInchX() const override;
  int dotsPerInchY() const override;
  bool isPaletteDevice() const override { return false; }
  bool usesBanding() const override { return false; }
  bool nextBand(platform::canvas::Rect& band) override;
  void setLandscape() override;
  int startDocument(const std::string& name) override;
  bool startPage() override;
  bool endPage() override { return true; }
  int endDocument() override;
  bool stretchDib(const platform::canvas::Rect& destination, const platform::canvas::Rect& source,
                  const DibView& dib) override;

private:
  std::unique_ptr<QPrinter> m_printer;
  QPainter m_painter;
  int m_pages = 0;
};

// Shows the print dialog over the owner window (one page, one copy) through the
// services when given, else at once; the chosen printer, or null when the user
// cancels. The dialog's name for the services is "PrintDialog".
std::unique_ptr<PrinterDevice> ChoosePrinterInDialog(QWidget* owner, platform::Services* services);

}  // namespace plotvane
