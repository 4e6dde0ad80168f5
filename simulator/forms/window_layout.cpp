/*
 * Arranges the session and chart windows inside a client area, either tiled or at the places kept
 * in a SetupRecord, and writes their places back to that record. Tiling the charts reads the
 * control panel's width and the trade log's height, so the session windows are to be tiled first.
 * Sizes are read back after they are set, and the neighbours are placed by what a window really
 * took. Restoring sets the stored places, pulls shown windows inside the area and minimizes the
 * charts last.
 */
#include "simulator/forms/window_layout.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>

#include "simulator/files/setup_file.h"

namespace kesto {

namespace {

// Restoring compares with exactly this value, so a flag holding another non-zero number counts as
// not minimized.
constexpr std::int16_t kMinimizedFlag = -1;

// Runs one assignment of a restore; a window that refuses it keeps its value.
void tryAssign(const std::function<void()>& assignment) {
  try {
    assignment();
  } catch (...) {
  }
}

// Points into the record being saved. The order top, left, height, width must match the braced
// lists in SaveLayout, as the four types are the same and a swap would compile.
struct StoredPlace {
  std::int32_t* top;
  std::int32_t* left;
  std::int32_t* height;
  std::int32_t* width;
};

// A window with a minimized flag: its place when it is shown, else the flag.
void saveFlaggedPlace(const LayoutWindow* window, StoredPlace place, std::int16_t& flag) {
  if (window == nullptr) return;
  if (window->IsMinimized()) {
    // Only the flag changes: the record keeps the last place the window had while shown, which is
    // where it is put on a restore.
    flag = kMinimizedFlag;
    return;
  }
  *place.top = window->Top();
  *place.left = window->Left();
  *place.height = window->Height();
  *place.width = window->Width();
  flag = 0;
}

// A window that is to be moved or sized: minimized or maximized it could not be.
void showNormal(LayoutWindow& window) {
  if (window.IsMinimized() || window.IsMaximized()) window.ShowNormal();
}

// A log window the user has minimised stays where it is. One the record holds
// minimised is put at its place first, as a chart is, and then minimised: that
// place is where it comes back when restored.
void restoreLogWindow(LayoutWindow* window, std::int32_t top, std::int32_t left,
                      std::int32_t height, std::int32_t width, std::int16_t flag) {
  if (window->IsMinimized()) return;
  showNormal(*window);
  window->SetTop(top);
  window->SetLeft(left);
  window->SetHeight(height);
  window->SetWidth(width);
  if (flag == kMinimizedFlag) window->Minimize();
}

// A shown window that does not lie inside the area (saved on a larger screen, or
// wider now than when it was saved, in a language with longer texts) is moved in:
// to the nearest place where it lies inside as far as it fits.
void keepInside(LayoutWindow* window, ClientArea area) {
  if (window == nullptr || window->IsMinimized() || area.width <= 0 || area.height <= 0) return;
  // Holds a position between 0 and the room left over. At 9000 with size 3000 in a room of 10000
  // it becomes 7000; with size 12000 the upper bound is raised to 0, so the window starts at the
  // edge and overhangs at the far side. The 64-bit arithmetic keeps the subtraction from
  // overflowing.
  const auto inside = [](std::int64_t at, std::int64_t size, std::int32_t room) {
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(at, 0, std::max<std::int64_t>(0, room - size)));
  };
  const std::int32_t top = window->Top();
  const std::int32_t left = window->Left();
  const std::int32_t insideTop = inside(top, window->Height(), area.height);
  const std::int32_t insideLeft = inside(left, window->Width(), area.width);
  if (insideTop != top) tryAssign([&] { window->SetTop(insideTop); });
  if (insideLeft != left) tryAssign([&] { window->SetLeft(insideLeft); });
}

// Every place and flag a saved layout sets.
auto layoutFields(const SetupRecord& s) {
  // The tuple holds references, so it must not outlive the record. HasSavedLayout compares through
  // it: a field left out here could change without being noticed.
  return std::tie(s.Chart1Top, s.Chart1Left, s.Chart1Height, s.Chart1Width, s.Chart2Top,
                  s.Chart2Left, s.Chart2Height, s.Chart2Width, s.Chart3Top, s.Chart3Left,
                  s.Chart3Height, s.Chart3Width, s.Chart4Top, s.Chart4Left, s.Chart4Height,
                  s.Chart4Width, s.ControlPanelTop, s.ControlPanelLeft, s.QuoteTop, s.QuoteLeft,
                  s.StatsTop, s.StatsLeft, s.TradeLogTop, s.TradeLogLeft, s.TradeLogHeight,
                  s.TradeLogWidth, s.DailyLogTop, s.DailyLogLeft, s.DailyLogHeight,
                  s.DailyLogWidth, s.Chart2Minimized, s.Chart3Minimized, s.Chart4Minimized,
                  s.TradeLogMinimized, s.DailyLogMinimized);
}

}  // namespace

bool HasSavedLayout(const SetupRecord& setup) {
  // A record whose layout fields all equal the defaults counts as never saved. One differing field
  // is enough, provided that chart 1 has a real size.
  SetupRecord fresh;
  SetDefaultSetup(fresh, "");
  return layoutFields(setup) != layoutFields(fresh) && setup.Chart1Height > 0 &&
         setup.Chart1Width > 0;
}

bool RestoresSavedLayout(const SetupRecord& setup, bool firstRun) {
  return !firstRun && setup.RestoreLayout != 0 && HasSavedLayout(setup);
}

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The result must fit in 32 bits.
std::int32_t RoundHalfEven(double value) {
  return static_cast<std::int32_t>(std::nearbyint(value));  // the default mode rounds to even
}

void TileSessionWindows(const SessionWindowSet& w, ClientArea area, int& stepsDone) {
  // Counts up after each assignment through the caller's reference, so if a window throws, the
  // caller still sees the last step that succeeded. The numbers are fixed to the steps: with both
  // logs minimized the count goes from 4 straight to 13.
  stepsDone = 0;
  LayoutWindow& panel = *w.controlPanel;
  showNormal(panel);
  showNormal(*w.stats);
  showNormal(*w.quote);
  panel.SetTop(0);
  stepsDone = 1;
  panel.SetLeft(area.width - panel.Width());
  stepsDone = 2;

  w.stats->SetTop(panel.Height());
  stepsDone = 3;
  w.stats->SetLeft(panel.Left());
  stepsDone = 4;

  LayoutWindow& tradeLog = *w.tradeLog;
  if (!tradeLog.IsMinimized()) {
    showNormal(tradeLog);
    tradeLog.SetHeight(kTiledTradeLogHeight);
    stepsDone = 5;
    // Uses the height the log really took, so that its bottom edge meets the area's even if the
    // height asked for was not granted.
    tradeLog.SetTop(area.height - tradeLog.Height());
    stepsDone = 6;
    tradeLog.SetLeft(0);
    stepsDone = 7;
    tradeLog.SetWidth(RoundHalfEven(area.width / 2.0));
    stepsDone = 8;
  }

  LayoutWindow& dailyLog = *w.dailyLog;
  if (!dailyLog.IsMinimized()) {
    showNormal(dailyLog);
    // The daily log copies the trade log's height, top and width, so it comes second. The trade
    // log starts at 0, which makes its width the daily log's left edge.
    dailyLog.SetHeight(tradeLog.Height());
    stepsDone = 9;
    dailyLog.SetTop(tradeLog.Top());
    stepsDone = 10;
    dailyLog.SetLeft(tradeLog.Width());
    stepsDone = 11;
    dailyLog.SetWidth(tradeLog.Width());
    stepsDone = 12;
  }

  w.quote->SetTop(w.stats->Height() + panel.Height());
  stepsDone = 13;
  w.quote->SetLeft(panel.Left());
  // A language with longer texts may make the results or quote window wider than
  // the panel: it keeps to the column as far as it stays inside.
  keepInside(w.stats, area);
  keepInside(w.quote, area);
}

void TileChartWindowSet(const ChartWindowSet& charts, const SessionWindowSet& windows,
                        ClientArea area) {
  // A minimized trade log leaves its strip to the charts.
  const std::int32_t logStrip = windows.tradeLog->IsMinimized() ? 0 : windows.tradeLog->Height();
  LayoutWindow* chart1 = charts[0];
  LayoutWindow* chart2 = charts[1];
  LayoutWindow* chart3 = charts[2];
  LayoutWindow* chart4 = charts[3];

  std::int32_t chart1Width = area.width - windows.controlPanel->Width();
  // Chart 1 takes two thirds of the height above the logs: with 9000 in all and a strip of 1500,
  // 7500 / 1.5 = 5000, which leaves 2500 for the row below.
  std::int32_t chart1Height = RoundHalfEven((area.height - logStrip) / 1.5);
  if (chart1 != nullptr) {
    chart1->SetTop(0);
    chart1->SetLeft(0);
    chart1->SetWidth(chart1Width);
    // The size it really took replaces the planned one for the row below. Without a chart 1 the
    // planned size stands, so the other charts keep their places.
    chart1Width = chart1->Width();
    chart1->SetHeight(chart1Height);
    chart1Height = chart1->Height();
  }

  // Charts 2 and 3 take a third each (rounded down), chart 4 the remainder.
  std::int32_t rowTop = chart1Height;
  // A width of 10000 gives 3333 for charts 2 and 3, and 10000 - 6666 = 3334 for chart 4, whose
  // right edge then meets chart 1's.
  auto thirdWidth = static_cast<std::int32_t>(std::floor(chart1Width / 3.0));
  std::int32_t rowHeight = area.height - chart1Height - logStrip;
  if (chart2 != nullptr) {
    chart2->SetTop(rowTop);
    chart2->SetLeft(0);
    chart2->SetWidth(thirdWidth);
    chart2->SetHeight(rowHeight);
    rowTop = chart2->Top();
    thirdWidth = chart2->Width();
    rowHeight = chart2->Height();
  }
  std::int32_t chart3Width = thirdWidth;
  if (chart3 != nullptr) {
    chart3->SetTop(rowTop);
    chart3->SetLeft(thirdWidth);
    chart3->SetWidth(thirdWidth);
    chart3->SetHeight(rowHeight);
    chart3Width = chart3->Width();
  }
  if (chart4 != nullptr) {
    chart4->SetTop(rowTop);
    chart4->SetLeft(chart3Width + thirdWidth);
    chart4->SetWidth(chart1Width - (thirdWidth + chart3Width));
    chart4->SetHeight(rowHeight);
  }
}

void SaveLayout(const SessionWindowSet& w, const ChartWindowSet& charts, SetupRecord& s) {
  // Chart 1 has no minimized flag, so its place is stored whatever its state. A chart that is not
  // open leaves its fields in the record untouched.
  if (const LayoutWindow* chart1 = charts[0]) {
    s.Chart1Top = chart1->Top();
    s.Chart1Left = chart1->Left();
    s.Chart1Height = chart1->Height();
    s.Chart1Width = chart1->Width();
  }
  saveFlaggedPlace(charts[1], {&s.Chart2Top, &s.Chart2Left, &s.Chart2Height, &s.Chart2Width},
                   s.Chart2Minimized);
  saveFlaggedPlace(charts[2], {&s.Chart3Top, &s.Chart3Left, &s.Chart3Height, &s.Chart3Width},
                   s.Chart3Minimized);
  saveFlaggedPlace(charts[3], {&s.Chart4Top, &s.Chart4Left, &s.Chart4Height, &s.Chart4Width},
                   s.Chart4Minimized);
  saveFlaggedPlace(w.tradeLog,
                   {&s.TradeLogTop, &s.TradeLogLeft, &s.TradeLogHeight, &s.TradeLogWidth},
                   s.TradeLogMinimized);
  saveFlaggedPlace(w.dailyLog,
                   {&s.DailyLogTop, &s.DailyLogLeft, &s.DailyLogHeight, &s.DailyLogWidth},
                   s.DailyLogMinimized);
  // These three windows have only their position stored; a restore leaves their sizes alone.
  s.ControlPanelTop = w.controlPanel->Top();
  s.ControlPanelLeft = w.controlPanel->Left();
  s.QuoteTop = w.quote->Top();
  s.QuoteLeft = w.quote->Left();
  s.StatsTop = w.stats->Top();
  s.StatsLeft = w.stats->Left();
}

void RestoreSessionLayout(const SessionWindowSet& w, const SetupRecord& s, ClientArea area) {
  for (LayoutWindow* window : {w.controlPanel, w.quote, w.stats}) showNormal(*window);
  w.controlPanel->SetTop(s.ControlPanelTop);
  w.controlPanel->SetLeft(s.ControlPanelLeft);
  w.quote->SetTop(s.QuoteTop);
  w.quote->SetLeft(s.QuoteLeft);
  w.stats->SetTop(s.StatsTop);
  w.stats->SetLeft(s.StatsLeft);
  restoreLogWindow(w.tradeLog, s.TradeLogTop, s.TradeLogLeft, s.TradeLogHeight, s.TradeLogWidth,
                   s.TradeLogMinimized);
  restoreLogWindow(w.dailyLog, s.DailyLogTop, s.DailyLogLeft, s.DailyLogHeight, s.DailyLogWidth,
                   s.DailyLogMinimized);
  // Runs after both logs are restored; one that was minimized is passed over by keepInside.
  for (LayoutWindow* window : {w.controlPanel, w.quote, w.stats, w.tradeLog, w.dailyLog}) {
    keepInside(window, area);
  }
}

void RestoreChartSet(const ChartWindowSet& charts, const SetupRecord& s, ClientArea area) {
  struct Place {
    std::int32_t top, left, height, width;
  };
  const std::array<Place, 4> places = {{
      {s.Chart1Top, s.Chart1Left, s.Chart1Height, s.Chart1Width},
      {s.Chart2Top, s.Chart2Left, s.Chart2Height, s.Chart2Width},
      {s.Chart3Top, s.Chart3Left, s.Chart3Height, s.Chart3Width},
      {s.Chart4Top, s.Chart4Left, s.Chart4Height, s.Chart4Width},
  }};
  for (std::size_t i = 0; i < charts.size(); ++i) {
    LayoutWindow* chart = charts[i];
    if (chart == nullptr) continue;
    const Place& place = places[i];
    // Each assignment is guarded by itself, so a chart that refuses one value still gets the
    // others.
    tryAssign([&] { chart->SetTop(place.top); });
    tryAssign([&] { chart->SetLeft(place.left); });
    tryAssign([&] { chart->SetHeight(place.height); });
    tryAssign([&] { chart->SetWidth(place.width); });
    // Done while the chart is still shown, since keepInside skips minimized windows. Minimizing
    // therefore waits for the second loop.
    keepInside(chart, area);
  }
  const std::array<std::int16_t, 3> flags = {s.Chart2Minimized, s.Chart3Minimized,
                                             s.Chart4Minimized};
  for (std::size_t i = 0; i < flags.size(); ++i) {
    // The flags start at chart 2, so flag 0 belongs to charts[1].
    LayoutWindow* chart = charts[i + 1];
    if (chart != nullptr && flags[i] == kMinimizedFlag) tryAssign([&] { chart->Minimize(); });
  }
}

}  // namespace kesto
