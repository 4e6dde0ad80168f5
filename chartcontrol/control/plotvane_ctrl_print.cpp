// Printing the chart: the chart drawn off-screen in print colours and handed to a
// DibPrinter for the printer that the user chooses.
#include <QWidget>
#include <memory>
#include <stdexcept>

#include "chartcontrol/control/plotvane_ctrl.h"
#include "chartcontrol/control/plotvane_ctrl_paint_scope.h"
#include "chartcontrol/model/control_errors.h"
#include "chartcontrol/print/dib_printer.h"
#include "chartcontrol/print/qt_printer_device.h"
#include "platform/canvas/image_canvas.h"

namespace plotvane {

namespace canvas = platform::canvas;

namespace {

constexpr std::int32_t kPrintBackColor = 0xFFFFFF;
constexpr std::int32_t kPrintForeColor = 0;
constexpr int kMaxPaletteColours = 256;

}  // namespace

QImage CPlotvaneCtrl::RenderChartForPrint(int width, int height) {
  const std::int32_t backColor = m_props.chartBackColor;
  const std::int32_t foreColor = m_props.chartForeColor;
  // A page is white throughout: the screen's background gradient is left off.
  const std::int32_t gradientTop = m_working.backGradientTop;
  const std::int32_t gradientBottom = m_working.backGradientBottom;
  const auto restoreColours = [&] {
    m_props.chartBackColor = backColor;
    m_props.chartForeColor = foreColor;
    m_working.backGradientTop = gradientTop;
    m_working.backGradientBottom = gradientBottom;
    m_printing = 0;
  };
  m_props.chartBackColor = kPrintBackColor;
  m_props.chartForeColor = kPrintForeColor;
  m_working.backGradientTop = 0;
  m_working.backGradientBottom = 0;
  m_printing = 1;
  QImage picture;
  try {
    UpdateChart(true);
    // A new picture of the screen's kind starts black, as the back buffer does.
    picture = QImage(width, height, QImage::Format_RGB32);
    picture.fill(Qt::black);
    canvas::ImageCanvas dc(picture, *m_fontMetrics);
    if (canvas::ImageCanvas* back = m_buffers->backCanvas()) dc.SetBkMode(back->GetBkMode());
    const PaintScope scope(*this);
    // The value scale's width, the record spacing and the vertical grid as the
    // screen's paint has them, also when the window has not painted the chart's
    // last state yet.
    FitValueScaleForFrame();
    for (const std::unique_ptr<ChartPanel>& panel : m_panels) {
      if (panel->m_visible) panel->SetDirty();
    }
    PlaceVerticalGrid(dc);
    for (std::size_t p = 0; p < m_panels.size(); ++p) {
      ChartPanel& panel = *m_panels[p];
      if (panel.m_visible) PaintPanel(panel, dc);
    }
    PaintDateAxis(dc);
  } catch (...) {
    // Whatever failed, the screen keeps its colours; it is painted afresh.
    restoreColours();
    m_bufferInvalid = 1;
    InvalidateControl();
    throw;
  }
  restoreColours();
  UpdateChart(true);
  return picture;
}

void CPlotvaneCtrl::PrintChart() {
  // A print asked for from inside a Paint event is ignored, as a paint is.
  if (m_painting) return;
  // The picture has the back buffer's size; before the first paint, the window's.
  int width = 0;
  int height = 0;
  if (const canvas::Surface& back = m_buffers->backBuffer(); !back.isNull()) {
    width = back.width();
    height = back.height();
  } else if (m_window) {
    width = m_window->width();
    height = m_window->height();
  }
  if (!HasPanels() || width < 1 || height < 1)
    ThrowControlError(control_error::kPrintingNumber, dib_error::kInvalidBitmap);
  const QImage picture = RenderChartForPrint(width, height);
  if (picture.isNull())
    ThrowControlError(control_error::kPrintingNumber, dib_error::kInvalidBitmap);

  // A picture with a colour table is printed through a palette of its colours.
  PrintPalette palette;
  for (const QRgb rgb : picture.colorTable().mid(0, kMaxPaletteColours))
    palette.push_back(canvas::fromQRgb(rgb));

  const std::unique_ptr<PrinterDevice> printer =
      m_printerChooser ? m_printerChooser(m_window.data())
                       : ChoosePrinterInDialog(m_window.data(), DialogServices());
  if (printer == nullptr) return;
  printer->setLandscape();
  int result = 0;
  try {
    DibPrinter dibPrinter;
    dibPrinter.SetBitmap(picture, palette.empty() ? nullptr : &palette);
    dibPrinter.SetScale(DibPrinter::kFillPage);
    dibPrinter.SetDocumentName("Plotvane");
    result = dibPrinter.Print(printer.get());
  } catch (const std::runtime_error& error) {
    ThrowControlError(control_error::kPrintingNumber, error.what());
  }
  if (result <= 0) ThrowControlError(control_error::kPrintJobFailed);
}

}  // namespace plotvane
