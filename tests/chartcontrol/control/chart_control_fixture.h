// A chart control linked directly, with a window of 400 x 300 (a plot area of
// 400 x 280), driven through its dispatch interface as a host drives it, with
// every event it fires recorded.
#pragma once

#include <gtest/gtest.h>

#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "chartcontrol/control/plotvane_ctrl.h"
#include "chartcontrol/model/chart_series.h"
#include "chartcontrol/typelib/plotvane_typelib.h"
#include "platform/automation/event_sink.h"
#include "platform/canvas/canvas_types.h"
#include "tests/support/qt_application.h"

namespace plotvane::charttest {

namespace automation = platform::automation;
namespace dispid = typelib::dispid;

// The up and down colours the paint tests give their series.
inline constexpr std::int32_t kUp = 0x00FF00;
inline constexpr std::int32_t kDown = 0xFF0000;
// The colours of a control no host has set any on: its fore and grid colours, and
// the colour it gives every new series.
inline constexpr platform::canvas::Color kDefaultForeColor = 0xFFFFFF;
inline constexpr platform::canvas::Color kDefaultGridColor = 0x464646;
inline constexpr platform::canvas::Color kNewSeriesColor = 0x0000FF;
namespace eventid = typelib::eventid;
using automation::Variant;

inline constexpr double kNull = typelib::dtNullValue;

class ChartControlTest : public ::testing::Test {
public:
  struct Heard {
    automation::DispId event;
    std::vector<Variant> args;
  };

  class Site final : public automation::ControlSite {
  public:
    bool ambientUserMode() const override { return true; }
    const platform::TextLocale& ambientTextLocale() const override { return locale; }
    void setModifiedFlag(bool) override {}
    platform::TextLocale locale = platform::TextLocale::englishUnitedStates();
  };

  void SetUp() override {
    kesto::testing::ensureQtApplication();
    host = std::make_unique<QWidget>();
    host->resize(400, 300);
    control = std::make_unique<CPlotvaneCtrl>();
    control->setClientSite(&site);
    ASSERT_EQ(control->initNew(), automation::kOk);
    ASSERT_EQ(control->createWindow(host.get()), automation::kOk);
    for (const typelib::EventInfo& event : typelib::Events()) {
      sink.on(event.dispid, [this, id = event.dispid](std::span<const Variant> args) {
        heard.push_back({id, std::vector<Variant>(args.begin(), args.end())});
        if (const auto handler = handlers.find(id); handler != handlers.end())
          handler->second(args);
      });
    }
    ASSERT_EQ(control->advise(&sink, &cookie), automation::kOk);
  }

  void TearDown() override {
    control.reset();
    host.reset();
  }

  // Invokes a member and returns the result code; the result and the exception
  // record are kept in `result` and `exception`.
  automation::HResult invoke(automation::DispId id, automation::InvokeKind kind,
                             std::vector<Variant> args) {
    result = Variant();
    exception = automation::ExceptionInfo();
    return control->invoke(id, kind, args, &result, &exception);
  }
  // A method or a property get that must succeed.
  Variant call(automation::DispId id, std::vector<Variant> args = {}) {
    const automation::HResult hr = invoke(id, automation::kInvokeMethod, std::move(args));
    EXPECT_EQ(hr, automation::kOk) << "member " << id << ": " << exception.description;
    return result;
  }
  Variant get(automation::DispId id, std::vector<Variant> index = {}) {
    const automation::HResult hr = invoke(id, automation::kInvokePropertyGet, std::move(index));
    EXPECT_EQ(hr, automation::kOk) << "get " << id;
    return result;
  }
  // A property put; the new value comes last.
  void put(automation::DispId id, std::vector<Variant> indexAndValue) {
    const automation::HResult hr =
        invoke(id, automation::kInvokePropertyPut, std::move(indexAndValue));
    EXPECT_EQ(hr, automation::kOk) << "put " << id << ": " << exception.description;
  }

  int addPanel() { return call(dispid::AddChartPanel).longValue(); }
  int addSeries(const std::string& name, std::int32_t type, std::int32_t panel) {
    return call(dispid::AddSeries, {Variant(name), Variant(type), Variant(panel)}).longValue();
  }
  void append(const std::string& name, double date, double value) {
    call(dispid::AppendValue, {Variant(name), Variant(date), Variant(value)});
  }
  void tick(const std::string& name, double date, double value) {
    call(dispid::AppendValueAsTick, {Variant(name), Variant(date), Variant(value)});
  }
  void update() { call(dispid::Update); }
  double value(const std::string& name, std::int32_t record) {
    return call(dispid::GetValue, {Variant(name), Variant(record)}).doubleValue();
  }
  double date(const std::string& name, std::int32_t record) {
    return call(dispid::GetJDate, {Variant(name), Variant(record)}).doubleValue();
  }
  int intProperty(automation::DispId id) { return get(id).longValue(); }

  // A symbol group as the host builds it: the price series in a new panel and,
  // with volume, the volume series in the panel below.
  void addGroup(const std::string& symbol, std::int32_t type = typelib::stCandleChart,
                bool withVolume = true) {
    const int panel = addPanel();
    for (const char* field : {".open", ".high", ".low", ".close"}) {
      addSeries(symbol + field, type, panel);
    }
    if (withVolume) addSeries(symbol + ".volume", typelib::stVolumeChart, addPanel());
  }
  // Appends n bars to a group (and its volume when there is one).
  void appendBars(const std::string& symbol, int n, double firstDate = 2455000.5,
                  double spacing = 1.0 / 24.0) {
    for (int i = 0; i < n; ++i) {
      const double d = firstDate + i * spacing;
      const double close = 100.0 + i;
      append(symbol + ".open", d, close - 0.5);
      append(symbol + ".high", d, close + 1.0);
      append(symbol + ".low", d, close - 1.0);
      append(symbol + ".close", d, close);
      if (control->FindVisibleSeries(symbol + ".volume") != nullptr) {
        append(symbol + ".volume", d, 1000.0 + i);
      }
    }
  }

  ChartPanel& panel(int index) { return *control->m_panels[static_cast<std::size_t>(index)]; }
  ChartSeries& series(const std::string& name) {
    ChartSeries* found = control->FindVisibleSeries(name);
    EXPECT_NE(found, nullptr) << name;
    return *found;
  }
  int count(automation::DispId event) const {
    int n = 0;
    for (const Heard& h : heard) n += h.event == event ? 1 : 0;
    return n;
  }
  std::pair<int, int> window() const { return {control->m_firstVisible, control->m_lastVisible}; }

  Site site;
  std::unique_ptr<QWidget> host;
  std::unique_ptr<CPlotvaneCtrl> control;
  automation::EventSink sink;
  std::uint32_t cookie = 0;
  std::vector<Heard> heard;
  std::map<automation::DispId, std::function<void(std::span<const Variant>)>> handlers;
  Variant result;
  automation::ExceptionInfo exception;
};

// The least an indicator needs to be one to the update engine: the type code 497,
// an indicator number, records and a calculation that the tests can count.
class TestIndicator final : public ChartSeries {
public:
  TestIndicator(std::string name, ChartPanel* panel, bool* destroyed = nullptr)
      : ChartSeries(std::move(name), kIndicatorType, 1, panel), m_destroyed(destroyed) {
    m_indicatorType = 0;
  }
  ~TestIndicator() override {
    if (m_destroyed != nullptr) *m_destroyed = true;
  }
  bool Calculate() override {
    ++calculations;
    m_calculated = 1;
    if (Control() != nullptr) Control()->NoteCalculating(0);
    return true;
  }
  void OnRightClick(int, int) override {
    if (onRightClick) onRightClick();
  }

  int calculations = 0;
  std::function<void()> onRightClick;

private:
  bool* m_destroyed;
};

// Puts a test indicator at the end of a panel's list, as the control puts the
// series it makes.
inline TestIndicator& addIndicator(CPlotvaneCtrl& control, int panel, const std::string& name,
                                   bool* destroyed = nullptr) {
  ChartPanel& target = *control.m_panels[static_cast<std::size_t>(panel)];
  auto* indicator = static_cast<TestIndicator*>(
      target.AppendSeries(std::make_unique<TestIndicator>(name, &target, destroyed)));
  indicator->Attach(&control);
  return *indicator;
}

}  // namespace plotvane::charttest
