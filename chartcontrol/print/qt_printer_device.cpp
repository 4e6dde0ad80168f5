/*
 * Paints DIBs through a QPainter on a QPrinter, and lets the user set that printer up in a dialog.
 * The painter is active from startDocument to endDocument, and startPage and stretchDib fail
 * outside that span. A job therefore runs startDocument, startPage, stretchDib, endDocument. The
 * dialog is wrapped as a ModalDialog so that the services can run it, and its printer passes to
 * the device once the user accepts.
 */
#include "chartcontrol/print/qt_printer_device.h"

#include <QPrintDialog>
#include <QRect>
#include <QString>

#include "platform/services/services.h"

namespace plotvane {

namespace {

// The print dialog as the services run a modal dialog.
class PrintDialogRun final : public platform::ModalDialog {
public:
  // The answer is taken from the finished signal, so it is set alike whether the user closes the
  // dialog or finish() does.
  explicit PrintDialogRun(QPrintDialog& dialog) : m_dialog(dialog) {
    QObject::connect(&m_dialog, &QDialog::finished, &m_dialog, [this](int result) {
      m_answer = result == QDialog::Accepted ? platform::kAnswerOk : platform::kAnswerCancel;
    });
  }
  std::string dialogName() const override { return "PrintDialog"; }
  int execModal() override {
    m_dialog.exec();
    return m_answer;
  }
  bool setCheckBox(const std::string&, bool) override { return false; }
  bool pressButton(const std::string&) override { return false; }
  void finish(int answer) override {
    if (answer == platform::kAnswerOk) {
      m_dialog.accept();
    } else {
      m_dialog.reject();
    }
  }
  bool isClosed() const override { return m_answer != 0; }
  int answer() const override { return m_answer; }

private:
  QPrintDialog& m_dialog;
  int m_answer = 0;
};

}  // namespace

QtPrinterDevice::QtPrinterDevice(std::unique_ptr<QPrinter> printer)
    : m_printer(std::move(printer)) {}

// Ends a job left open while m_printer still exists, since the painter paints on it.
QtPrinterDevice::~QtPrinterDevice() {
  if (m_painter.isActive()) m_painter.end();
}

int QtPrinterDevice::pageWidth() const { return m_printer->width(); }
int QtPrinterDevice::pageHeight() const { return m_printer->height(); }
int QtPrinterDevice::dotsPerInchX() const { return m_printer->logicalDpiX(); }
int QtPrinterDevice::dotsPerInchY() const { return m_printer->logicalDpiY(); }

// Bands are not used here (usesBanding is false), so a call reports failure with an empty band.
bool QtPrinterDevice::nextBand(platform::canvas::Rect& band) {
  band = {};
  return false;
}

void QtPrinterDevice::setLandscape() { m_printer->setPageOrientation(QPageLayout::Landscape); }

int QtPrinterDevice::startDocument(const std::string& name) {
  m_printer->setDocName(QString::fromStdString(name));
  m_pages = 0;
  return m_painter.begin(m_printer.get()) ? 1 : -1;
}

bool QtPrinterDevice::startPage() {
  // The painter's start is the first page's.
  if (!m_painter.isActive()) return false;
  // Only later pages need newPage: the first call finds m_pages at 0 and succeeds at once, the
  // second finds 1 and feeds a page.
  return m_pages++ == 0 || m_printer->newPage();
}

int QtPrinterDevice::endDocument() {
  if (!m_painter.isActive()) return -1;
  return m_painter.end() ? 1 : -1;
}

bool QtPrinterDevice::stretchDib(const platform::canvas::Rect& destination,
                                 const platform::canvas::Rect& source, const DibView& dib) {
  if (!m_painter.isActive()) return false;
  const QImage image = dib.toImage();
  if (image.isNull()) return false;
  // The sign of the height tells the row order. In a bottom-up DIB of 100 rows, source rows 0 to
  // 25 are the lowest quarter of the image, so top is 100 - 25 = 75.
  const DibHeader header = dib.header();
  // The image runs top row first; the source's rows were counted from the bottom.
  const int top = header.height > 0 ? image.height() - source.bottom : source.top;
  m_painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  m_painter.drawImage(
      QRect(destination.left, destination.top, static_cast<int>(destination.width()),
            static_cast<int>(destination.height())),
      image,
      QRect(source.left, top, static_cast<int>(source.width()), static_cast<int>(source.height())));
  return true;
}

std::unique_ptr<PrinterDevice> ChoosePrinterInDialog(QWidget* owner, platform::Services* services) {
  // Declared before the dialog, which keeps a plain pointer to it, so that the printer outlives
  // the dialog on every return.
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer->setCopyCount(1);
  QPrintDialog dialog(printer.get(), owner);
  dialog.setMinMax(1, 1);
  dialog.setFromTo(1, 1);
  PrintDialogRun run(dialog);
  const int answer = services != nullptr ? services->runModalDialog(run) : run.execModal();
  if (answer != platform::kAnswerOk) return nullptr;
  return std::make_unique<QtPrinterDevice>(std::move(printer));
}

}  // namespace plotvane
