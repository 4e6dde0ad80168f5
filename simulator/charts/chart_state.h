// What the program keeps about its four chart windows between calls: per chart
// the records shown, the ticks per vertical division, the value range last given
// to the price panel and the move counter; shared by the four, the zoom flag,
// the time of the last press-Pause hint and the series list a chart reports when
// asked to enumerate its series.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kesto {

inline constexpr int kChartCount = 4;
// Records a chart shows when its window loads.
inline constexpr std::int32_t kDefaultRecordsShown = 100;

// The value range last computed for a price panel. A session starts with an
// empty range (maximum 0, minimum 999999) so that the first fit takes the
// visible bars alone.
struct PriceScaleBounds {
  double Max = 0.0;
  double Min = 999999.0;
};

struct ChartState {
  std::int32_t RecordsShown = kDefaultRecordsShown;
  std::int32_t TicksPerDivision = 100;
  PriceScaleBounds Bounds;  // charts 1 to 3
  // Stepped by Move Chart Up/Down; nothing reads it.
  std::int32_t MoveCounter = 0;
  // The window shows the drawings of its object template: it has read the file,
  // or found none, since the last general template took its drawings off. Only
  // such a window writes its drawings over the file.
  bool DrawingsLoaded = false;
  // The general template could not be read whole, nor renamed out of the way:
  // the window writes no studies over it, so the trader's file stays as it is.
  bool StudiesFileHeld = false;
};

// One series of a chart as its enumeration reports it.
struct EnumeratedSeriesEntry {
  std::string Name;
  std::int32_t Panel = 0;
  friend bool operator==(const EnumeratedSeriesEntry&, const EnumeratedSeriesEntry&) = default;
};

struct ChartWindowsState {
  std::array<ChartState, kChartCount> Charts;
  // A zoom chosen with Zoom In is in force.
  bool ZoomActive = false;
  // Monotonic milliseconds of the last press-Pause hint.
  std::int64_t LastHintTimeMs = 0;
  // The series of the chart last enumerated, in the chart's order. It takes
  // every series the chart reports, however many that is.
  std::vector<EnumeratedSeriesEntry> EnumeratedSeries;

  // Chart 1 to 4; throws std::out_of_range otherwise.
  ChartState& chart(int number) { return Charts.at(static_cast<std::size_t>(number - 1)); }
  const ChartState& chart(int number) const {
    return Charts.at(static_cast<std::size_t>(number - 1));
  }
};

// The program's one set.
ChartWindowsState& chartWindows();

// What a new session starts with: empty value ranges, move counters 0 and the
// hint clock set to `nowMs`, so the first hint waits its full interval.
void ResetChartWindowsForSession(ChartWindowsState& state, std::int64_t nowMs);

}  // namespace kesto
