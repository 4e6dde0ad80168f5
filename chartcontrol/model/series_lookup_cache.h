// Remembers where recent lookups of series by name ended in the chart's panels. A
// lookup compares names without regard to case, series by series, which a replay
// appending hundreds of thousands of ticks a day pays on every one. The chart
// numbers the states of its panels (SeriesLayoutEpoch): every series added,
// removed, renamed or moved, every panel added, removed, shown or hidden moves the
// number on. A remembered lookup answers again only while the number is the one
// it was made under, so the answer is always the one a full scan gives, and a
// series remembered is never handed out after it has left the chart.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plotvane {

class ChartPanel;
class ChartSeries;

class SeriesLookupCache {
public:
  using Panels = std::vector<std::unique_ptr<ChartPanel>>;

  // A series found, and the index of its panel (-1 when none was found).
  struct Found {
    ChartSeries* series = nullptr;
    int panel = -1;
  };

  // The first series named `name` (without regard to case) in the visible panels,
  // the panels in order and each panel's series in order. `epoch` is the number
  // of the panels' present state.
  Found FindVisible(const Panels& panels, std::uint64_t epoch, std::string_view name) {
    return Find(panels, epoch, name, true);
  }
  // The same over all panels, hidden ones included.
  Found FindInAll(const Panels& panels, std::uint64_t epoch, std::string_view name) {
    return Find(panels, epoch, name, false);
  }

private:
  // One lookup as the full scan made it.
  struct Entry {
    bool used = false;
    bool visibleOnly = true;
    std::uint64_t epoch = 0;
    std::string query;
    Found found;
  };

  static constexpr std::size_t kEntries = 8;

  Found Find(const Panels& panels, std::uint64_t epoch, std::string_view name, bool visibleOnly);
  static Found Scan(const Panels& panels, std::string_view name, bool visibleOnly);

  std::array<Entry, kEntries> m_entries;
  std::size_t m_next = 0;
};

}  // namespace plotvane
