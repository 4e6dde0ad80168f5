/*
 * Answers lookups by name from a small ring of entries, scanning the panels only when no entry
 * fits the present epoch. An entry is matched by the exact bytes of the name and by visibleOnly,
 * so "ABC" and "abc" take separate entries even though the scan ignores case.
 */
#include "chartcontrol/model/series_lookup_cache.h"

#include "chartcontrol/model/chart_panel.h"
#include "chartcontrol/model/chart_series.h"
#include "chartcontrol/model/series_names.h"

namespace plotvane {

SeriesLookupCache::Found SeriesLookupCache::Find(const Panels& panels, std::uint64_t epoch,
                                                 std::string_view name, bool visibleOnly) {
  Entry* same = nullptr;
  for (Entry& entry : m_entries) {
    if (entry.used && entry.visibleOnly == visibleOnly && SameBytes(entry.query, name)) {
      same = &entry;
      break;
    }
  }
  if (same == nullptr) {
    same = &m_entries[m_next];
    // The slots are reused in turn, however recently one was read: after the last of them the
    // first is overwritten.
    m_next = (m_next + 1) % kEntries;
    same->used = true;
    same->visibleOnly = visibleOnly;
    same->query.assign(name);
  } else if (same->epoch == epoch) {
    return same->found;
  }
  same->epoch = epoch;
  // A stale entry is refilled in place, and a name that was not found is remembered as well.
  same->found = Scan(panels, name, visibleOnly);
  return same->found;
}

SeriesLookupCache::Found SeriesLookupCache::Scan(const Panels& panels, std::string_view name,
                                                 bool visibleOnly) {
  for (std::size_t p = 0; p < panels.size(); ++p) {
    const ChartPanel& panel = *panels[p];
    if (visibleOnly && !panel.m_visible) continue;
    const int count = panel.SeriesCount();
    for (int i = 0; i < count; ++i) {
      ChartSeries* series = panel.SeriesAt(i);
      if (NameEquals(series->m_name, name)) return {series, static_cast<int>(p)};
    }
  }
  return {};
}

}  // namespace plotvane
