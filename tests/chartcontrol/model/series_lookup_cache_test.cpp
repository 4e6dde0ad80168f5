// Remembered series lookups: after every change of names, series or panels a
// lookup must find what a full scan of the visible panels finds, never a series
// that was renamed away, deleted or hidden since it was last looked up.
#include "chartcontrol/model/series_lookup_cache.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "chartcontrol/model/series_names.h"
#include "tests/chartcontrol/control/chart_control_fixture.h"

namespace plotvane::charttest {
namespace {

class SeriesLookupTest : public ChartControlTest {
public:
  // The first series of that name and its panel, by a scan of its own over the
  // visible panels or over all of them.
  static std::pair<ChartSeries*, int> scanned(const SeriesLookupCache::Panels& panels,
                                              const std::string& name, bool visibleOnly) {
    for (std::size_t p = 0; p < panels.size(); ++p) {
      if (visibleOnly && !panels[p]->m_visible) continue;
      for (int i = 0; i < panels[p]->SeriesCount(); ++i) {
        ChartSeries* series = panels[p]->SeriesAt(i);
        if (NameEquals(series->m_name, name)) return {series, static_cast<int>(p)};
      }
    }
    return {nullptr, -1};
  }
  static std::pair<ChartSeries*, int> pairOf(SeriesLookupCache::Found found) {
    return {found.series, found.panel};
  }
  // Looks every name up through caches that see only these lookups (the second
  // answer comes from what the first one remembered) and through the control,
  // and compares the answers with the scans.
  void expectLookupsMatchScan(const std::string& after) {
    const SeriesLookupCache::Panels& panels = control->m_panels;
    const std::uint64_t epoch = control->SeriesLayoutEpoch();
    for (const char* name : kQueries) {
      const auto visible = scanned(panels, name, true);
      const auto all = scanned(panels, name, false);
      for (int twice = 0; twice < 2; ++twice) {
        EXPECT_EQ(pairOf(visibleCache.FindVisible(panels, epoch, name)), visible)
            << name << " after " << after;
        EXPECT_EQ(pairOf(allCache.FindInAll(panels, epoch, name)), all)
            << name << " after " << after;
      }
      EXPECT_EQ(control->FindVisibleSeries(name), visible.first) << name << " after " << after;
      EXPECT_EQ(control->FindSeriesInAnyPanel(name), all.first) << name << " after " << after;
      EXPECT_EQ(control->FindPanelOfSeries(name), all.second) << name << " after " << after;
    }
  }
  void removeSeries(const std::string& name) { call(dispid::RemoveSeries, {Variant(name)}); }

  // No more names than the cache remembers, so that every lookup after a change
  // is checked against what it remembered before the change.
  static constexpr const char* kQueries[] = {"ES.close", "es.CLOSE", "ES.volume", "NQ.close",
                                             "nq.open",  "ZZ.close", "öl.close",  "ES.high"};
  SeriesLookupCache visibleCache;
  SeriesLookupCache allCache;
};

TEST_F(SeriesLookupTest, LookupsFollowEveryChangeOfTheChart) {
  addGroup("ES");
  addGroup("NQ", typelib::stCandleChart, false);
  int volumePanel = -1;
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"nothing", [] {}},
      // A series before the remembered one takes its name: it is found first.
      {"renaming ES.open to NQ.CLOSE", [&] { series("ES.open").Rename("NQ.CLOSE"); }},
      {"renaming the found series away", [&] { series("ES.close").Rename("ZZ.close"); }},
      {"renaming to a name of another script", [&] { series("ES.low").Rename("ÖL.CLOSE"); }},
      {"hiding the volume panel",
       [&] { panel(volumePanel = control->FindPanelOfSeries("ES.volume")).SetVisible(false); }},
      {"showing it again", [&] { panel(volumePanel).SetVisible(true); }},
      {"removing a series", [&] { removeSeries("ES.high"); }},
      {"adding a series of a name already found later",
       [&] { addSeries("nq.open", typelib::stLineChart, 0); }},
      {"adding a series for a name not found",
       [&] { addSeries("ES.close", typelib::stLineChart, 1); }},
      {"a new panel taking the volume series", [&] { addPanel(); }},
      {"removing the volume series and its panel", [&] { removeSeries("ES.volume"); }},
      {"removing and adding a series of the same name",
       [&] {
         removeSeries("nq.open");
         addSeries("NQ.open", typelib::stLineChart, 0);
       }},
      {"removing every series", [&] { call(dispid::RemoveAllSeries); }},
      {"a new group", [&] { addGroup("ES"); }},
  };
  for (const auto& [what, change] : changes) {
    change();
    expectLookupsMatchScan(what);
  }
}

TEST_F(SeriesLookupTest, HiddenPanelsCountOnlyForLookupsOverAllPanels) {
  addGroup("ES");
  const int volumePanel = control->FindPanelOfSeries("ES.volume");
  panel(volumePanel).SetVisible(false);
  SeriesLookupCache cache;
  const auto inAll = [&](const char* name) {
    return cache.FindInAll(control->m_panels, control->SeriesLayoutEpoch(), name);
  };
  const auto visible = [&](const char* name) {
    return cache.FindVisible(control->m_panels, control->SeriesLayoutEpoch(), name);
  };
  for (int twice = 0; twice < 2; ++twice) {
    EXPECT_EQ(inAll("ES.volume").panel, volumePanel);
    EXPECT_EQ(visible("ES.volume").series, nullptr);
  }
  panel(volumePanel).SetVisible(true);
  EXPECT_EQ(visible("ES.volume").panel, volumePanel);
}

TEST_F(SeriesLookupTest, AppendsFollowARenamedSeries) {
  addGroup("ES");
  append("ES.close", 2455000.5, 10.0);
  series("ES.close").Rename("ES.last");
  append("ES.close", 2455001.5, 11.0);  // no series of that name now
  append("ES.Last", 2455001.5, 12.0);
  EXPECT_EQ(series("ES.last").RecordCount(), 2);
  EXPECT_EQ(series("ES.last").ValueAt(1), 12.0);
}

TEST_F(SeriesLookupTest, TicksFollowTheRoleOfARenamedSeries) {
  addPanel();
  addSeries("X", typelib::stLineChart, 0);
  tick("X", 2455000.5, 10.0);  // neither a close nor a volume: ignored
  EXPECT_EQ(series("X").RecordCount(), 0);

  series("X").Rename("X.close");
  tick("X.close", 2455000.5, 10.0);
  EXPECT_EQ(series("X.close").RecordCount(), 1);

  series("X.close").Rename("X.other");
  tick("X.other", 2455000.5, 11.0);
  EXPECT_EQ(series("X.other").ValueAt(0), 10.0);
}

TEST_F(SeriesLookupTest, AnAppendAfterRemovalReachesTheNewSeries) {
  addGroup("ES");
  append("ES.volume", 2455000.5, 5.0);
  removeSeries("ES.volume");
  append("ES.volume", 2455000.5, 6.0);  // nothing to append to, nothing touched
  addSeries("ES.volume", typelib::stVolumeChart, addPanel());
  append("ES.volume", 2455000.5, 7.0);
  ASSERT_EQ(series("ES.volume").RecordCount(), 1);
  EXPECT_EQ(series("ES.volume").ValueAt(0), 7.0);
}

}  // namespace
}  // namespace plotvane::charttest
