#include "chartcontrol/objects/studies/gann_fan.h"

#include "chartcontrol/core/paint_util.h"

namespace plotvane {

bool GannRising(int referenceRow, double panelTop, double panelBottom, bool wasRising) {
  if (referenceRow > panelBottom - kGannTurnBand) return true;
  if (referenceRow < panelTop + kGannTurnBand) return false;
  return wasRising;
}

int GannFarColumn(int i, int x1, int x2, bool rising) {
  if (rising && i == 5) return PixelOf(static_cast<double>(x2) + kGannReach);
  const double run = (i + 3) * 0.125 * (static_cast<double>(x2) - x1 + kGannReach);
  return PixelOf(x1 + run);
}

int GannStartRow(int y1, int y2, bool rising) { return rising ? y2 : y1; }

int GannFarRow(int y1, int y2, bool rising) {
  return rising ? PixelOf(static_cast<double>(y1) - kGannReach)
                : PixelOf(static_cast<double>(y2) + kGannReach);
}

}  // namespace plotvane
