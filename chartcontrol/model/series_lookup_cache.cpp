#include "chartcontrol/model/series_lookup_cache.h"

#include "chartcontrol/model/chart_panel.h"
#include "chartcontrol/model/chart_series.h"
#include "chartcontrol/model/series_names.h"

namespace plotvane {

SeriesLookupCache::Found SeriesLookupCache::Find(const Panels& panels, std::string_view name,
                                                 bool visibleOnly) {
  Entry* same = nullptr;
  for (Entry& entry : m_entries) {
    if (entry.used && entry.visibleOnly == visibleOnly && SameBytes(entry.query, name)) {
      same = &entry;
      break;
    }
  }
  if (same != nullptr) {
    Found found;
    if (StillHolds(*same, panels, found)) return found;
  } else {
    same = &m_entries[m_next];
    m_next = (m_next + 1) % kEntries;
  }
  return Scan(panels, name, visibleOnly, *same);
}

bool SeriesLookupCache::StillHolds(const Entry& entry, const Panels& panels, Found& found) {
  const std::size_t crossed = entry.passed.size();
  // A series found needs its panel and those above it; a name not found needs
  // every panel there is, and no more.
  if (entry.found ? panels.size() < crossed : panels.size() != crossed) return false;
  std::size_t name = 0;
  for (std::size_t p = 0; p < crossed; ++p) {
    const ChartPanel& panel = *panels[p];
    const int passed = entry.passed[p];
    const bool searched = !entry.visibleOnly || panel.m_visible != 0;
    if (searched != (passed >= 0)) return false;
    if (passed < 0) continue;
    const bool foundHere = entry.found && p + 1 == crossed;
    const int count = panel.SeriesCount();
    if (foundHere ? count < passed : count != passed) return false;
    for (int i = 0; i < passed; ++i) {
      if (!SameBytes(panel.SeriesAt(i)->m_name, entry.names[name++])) return false;
    }
  }
  if (entry.found) {
    found.panel = static_cast<int>(crossed) - 1;
    found.series = panels[crossed - 1]->SeriesAt(entry.passed.back() - 1);
  }
  return true;
}

SeriesLookupCache::Found SeriesLookupCache::Scan(const Panels& panels, std::string_view name,
                                                 bool visibleOnly, Entry& entry) {
  entry.used = true;
  entry.visibleOnly = visibleOnly;
  entry.query.assign(name);
  entry.passed.clear();
  entry.names.clear();
  entry.found = false;
  for (std::size_t p = 0; p < panels.size(); ++p) {
    const ChartPanel& panel = *panels[p];
    if (visibleOnly && !panel.m_visible) {
      entry.passed.push_back(-1);
      continue;
    }
    const int count = panel.SeriesCount();
    for (int i = 0; i < count; ++i) {
      ChartSeries* series = panel.SeriesAt(i);
      entry.names.push_back(series->m_name);
      if (NameEquals(series->m_name, name)) {
        entry.passed.push_back(i + 1);
        entry.found = true;
        return {series, static_cast<int>(p)};
      }
    }
    entry.passed.push_back(count);
  }
  return {};
}

}  // namespace plotvane
