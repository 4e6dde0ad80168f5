// Saving the chart as a bitmap file.
#include <memory>
#include <optional>
#include <string>

#include "chartcontrol/control/plotvane_ctrl.h"
#include "chartcontrol/files/bitmap_file.h"
#include "chartcontrol/model/control_errors.h"

namespace plotvane {

void CPlotvaneCtrl::SaveChartBitmap(const std::string& fileName) {
  // The chart is painted afresh so that the back buffer shows what the window does.
  if (FrontAtWindowSize()) {
    const std::unique_ptr<platform::canvas::ImageCanvas> dc = m_buffers->frontCanvas();
    PaintBackground(*dc);
  }
  const platform::canvas::Surface& back = m_buffers->backBuffer();
  if (const std::optional<std::string> reason = WriteBitmapFile(fileName, EncodeBitmap24(back)))
    ThrowControlError(control_error::kFileIoNumber, IoErrorSavingText(fileName, *reason));
}

}  // namespace plotvane
