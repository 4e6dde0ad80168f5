// Remembers where recent lookups of series by name ended in the chart's panels. A
// lookup compares names without regard to case, series by series, which a replay
// appending hundreds of thousands of ticks a day pays on every one; a remembered
// lookup is answered again once every name it passed has been checked for exact
// equality and every panel it crossed is still searched or passed over as it was.
// Any rename, removal, addition, move or hidden panel on the way sends the name
// back to a full scan, so the answer is always the one a full scan gives. Only
// names are kept, never a series, so nothing remembered can outlive a series.
#pragma once

#include <array>
#include <cstddef>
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
  // the panels in order and each panel's series in order.
  Found FindVisible(const Panels& panels, std::string_view name) {
    return Find(panels, name, true);
  }
  // The same over all panels, hidden ones included.
  Found FindInAll(const Panels& panels, std::string_view name) { return Find(panels, name, false); }

private:
  // One lookup as the full scan made it.
  struct Entry {
    bool used = false;
    bool visibleOnly = true;
    std::string query;
    // Per panel crossed: -1 when passed over as hidden, else how many of its
    // series were passed.
    std::vector<int> passed;
    // The names of the series passed, in scan order.
    std::vector<std::string> names;
    // The last series passed is the one found; otherwise every panel was crossed
    // in full without a match.
    bool found = false;
  };

  static constexpr std::size_t kEntries = 8;

  Found Find(const Panels& panels, std::string_view name, bool visibleOnly);
  // True, with what it finds in `found`, when the panels still hold what the
  // entry's scan passed.
  static bool StillHolds(const Entry& entry, const Panels& panels, Found& found);
  // The full scan, recorded in `entry`.
  static Found Scan(const Panels& panels, std::string_view name, bool visibleOnly, Entry& entry);

  std::array<Entry, kEntries> m_entries;
  std::size_t m_next = 0;
};

}  // namespace plotvane
