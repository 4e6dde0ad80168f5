// The arrangement of the child windows in the main window: the fixed tiled layout
// of the five session windows and the four chart windows, and the user's layout
// saved in and restored from the setup record. Places are in twips, measured in
// the main window's client area below the toolbar. The routines work on windows
// through `LayoutWindow`, reading every value back from the window just placed,
// so they run the same on real windows and on plain values.
#pragma once

#include <array>
#include <cstdint>

#include "simulator/shared/setup_record.h"

namespace kesto {

// Twips per screen pixel.
inline constexpr int kTwipsPerPixel = 15;

inline constexpr int TwipsToPixels(double twips) {
  const double pixels = twips / kTwipsPerPixel;
  return static_cast<int>(pixels < 0 ? pixels - 0.5 : pixels + 0.5);
}
inline constexpr int PixelsToTwips(int pixels) { return pixels * kTwipsPerPixel; }

// `value` rounded to the nearest whole number, a half to the even neighbour.
std::int32_t RoundHalfEven(double value);

// One child window as the layout sees it. A setter may throw when the window
// cannot take the value (a minimized or maximized window cannot be moved or
// sized).
class LayoutWindow {
public:
  virtual ~LayoutWindow() = default;
  virtual std::int32_t Top() const = 0;
  virtual std::int32_t Left() const = 0;
  virtual std::int32_t Height() const = 0;
  virtual std::int32_t Width() const = 0;
  virtual void SetTop(std::int32_t twips) = 0;
  virtual void SetLeft(std::int32_t twips) = 0;
  virtual void SetHeight(std::int32_t twips) = 0;
  virtual void SetWidth(std::int32_t twips) = 0;
  virtual bool IsMinimized() const = 0;
  virtual bool IsMaximized() const = 0;
  virtual void Minimize() = 0;
  // Neither minimized nor maximized.
  virtual void ShowNormal() = 0;
};

// The five session windows. The layout routines need all of them.
struct SessionWindowSet {
  LayoutWindow* controlPanel = nullptr;
  LayoutWindow* stats = nullptr;
  LayoutWindow* quote = nullptr;
  LayoutWindow* tradeLog = nullptr;
  LayoutWindow* dailyLog = nullptr;
};

// Charts 1 to 4; a chart window that is not loaded is null and left out.
using ChartWindowSet = std::array<LayoutWindow*, 4>;

// The client area the windows lie in.
struct ClientArea {
  std::int32_t width = 0;   // W
  std::int32_t height = 0;  // H
};

// The height of today's trading activity window in the tiled layout.
inline constexpr std::int32_t kTiledTradeLogHeight = 2500;

// The control panel, results and quote windows in a column at the right edge (one
// wider than the panel as far left as it takes to lie inside), the two log
// windows side by side in a strip at the bottom. A minimized log window
// keeps its place; every other window placed is first brought back from
// minimized or maximized. Returns the number of steps done (13 when all ran), for the
// error report of a step that failed part way: `stepsDone` is kept up to date.
void TileSessionWindows(const SessionWindowSet& windows, ClientArea area, int& stepsDone);

// Chart 1 over two thirds of the height above the log strip, left of the control
// panel column; charts 2, 3 and 4 share the row below it. Charts that are not
// loaded are passed over.
void TileChartWindowSet(const ChartWindowSet& charts, const SessionWindowSet& windows,
                        ClientArea area);

// Copies the current places into the layout fields of `setup`. Minimized windows
// other than chart 1 keep their stored place and get their flag set to -1.
void SaveLayout(const SessionWindowSet& windows, const ChartWindowSet& charts, SetupRecord& setup);

// Whether a window layout has been saved into `setup` (by a Stop): its places
// are no longer those of a new setup file, and chart 1, always stored, has a
// size.
bool HasSavedLayout(const SetupRecord& setup);

// Whether a data open or Play places the windows as saved rather than tiling
// them: not on a first run, only when the setup asks for it and only when a
// layout has been saved.
bool RestoresSavedLayout(const SetupRecord& setup, bool firstRun);

// Places the five session windows from `setup`; a log window flagged minimized is
// minimized and keeps its place, one minimized by the user stays so. Every other
// window placed is first brought back from minimized or maximized. A window that
// does not lie inside `area` at its place (a place saved on a larger screen, or a
// window widened since for a language's longer texts) is moved inside it as far
// as it fits.
void RestoreSessionLayout(const SessionWindowSet& windows, const SetupRecord& setup,
                          ClientArea area);

// Places the four chart windows from `setup`, then minimizes charts 2 to 4 that
// are flagged. An assignment a window refuses is passed over. A chart that does
// not lie inside `area` at its place is moved inside it as far as it fits.
void RestoreChartSet(const ChartWindowSet& charts, const SetupRecord& setup, ClientArea area);

}  // namespace kesto
