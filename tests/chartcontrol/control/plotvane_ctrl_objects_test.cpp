// The members that place, find, change and remove a chart's drawings, through the
// dispatch interface as hosts call them; and the order engine's fill markers on a
// chart control loaded from the registry as the program loads it.
#include "chartcontrol/control/plotvane_ctrl_objects.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <memory>
#include <string>

#include "chartcontrol/objects/symbol_object.h"
#include "platform/automation/library_loader.h"
#include "platform/widgets/control_container.h"
#include "simulator/charts/dispatch_chart_calls.h"
#include "simulator/files/language_table.h"
#include "simulator/trading/order_engine.h"
#include "tests/chartcontrol/control/chart_control_fixture.h"
#include "tests/support/qt_application.h"
#include "tests/support/registry_sandbox.h"
#include "tests/support/scripted_app.h"

namespace plotvane::charttest {
namespace {

// ORs the number into the low half of 0x800A0000, so 1000 (0x3E8) gives 0x800A03E8. The number
// must lie in 0 to 0xFFFF, as higher bits would alter the upper half; the inner cast keeps the OR
// unsigned.
constexpr automation::HResult controlErrorCode(std::int32_t number) {
  return static_cast<automation::HResult>(0x800A0000u | static_cast<std::uint32_t>(number));
}

class ObjectMembersTest : public ChartControlTest {
public:
  // Leaves two visible panels, 0 and 1, holding five series of five bars. Tests below rely on
  // those counts, so another panel or series here would change what they expect.
  void SetUp() override {
    ChartControlTest::SetUp();
    addGroup("ES");  // price in panel 0, volume in panel 1
    appendBars("ES", 5);
    update();
  }
  // The second and third arguments, 100.0 and 3, are fixed because no test here depends on them;
  // tests vary the panel, the type, the key and the text.
  void addMarker(std::int32_t panelIndex, std::int32_t type, const std::string& key,
                 const std::string& text = "txt") {
    call(dispid::AddSymbolObject, {Variant(panelIndex), Variant(100.0), Variant(std::int32_t{3}),
                                   Variant(type), Variant(key), Variant(text)});
  }
  int markers(int panelIndex) { return panel(panelIndex).SymbolCount(); }
  // Reads the exception details that the fixture's last invoke left behind. The invoke is
  // therefore written as the first argument, so that it has run before the body looks at them.
  void expectError(automation::HResult hr, const ControlErrorInfo& error) {
    EXPECT_EQ(hr, automation::kException);
    EXPECT_EQ(exception.scode, controlErrorCode(error.number));
    EXPECT_EQ(exception.description, error.text);
  }
  // Passes its two arguments in the order given, because the members differ: ObjectText,
  // ObjectSelectable, ObjectColor, ObjectWeight and ObjectStyle take type then key, while
  // ObjectZOrder and ObjectFillStyle take key then type.
  Variant objectGet(automation::DispId id, Variant first, Variant second) {
    return get(id, {std::move(first), std::move(second)});
  }
};

TEST_F(ObjectMembersTest, RemoveSymbolObjectTakesOneMarkerAndRemoveObjectOnePerPanel) {
  addMarker(0, 1, "7");
  addMarker(1, 2, "7");
  addMarker(0, 1, "7");
  // Of three markers with key 7, two in panel 0 and one in panel 1, only one goes, and it comes
  // from panel 0. That leaves one in each.
  call(dispid::RemoveSymbolObject, {Variant("7")});
  EXPECT_EQ(markers(0), 1);
  EXPECT_EQ(markers(1), 1);
  // A key that no marker has is not an error and removes nothing.
  call(dispid::RemoveSymbolObject, {Variant("missing")});
  EXPECT_EQ(control->Changed, 1);

  addMarker(0, 1, "7");
  // Panel 0 goes from two markers to one and panel 1 from one to none. The marker in panel 1 was
  // added with type 2, so code 1 selects markers as a kind and does not have to equal the marker's
  // own type.
  call(dispid::RemoveObject, {Variant(std::int32_t{1}), Variant("7")});
  EXPECT_EQ(markers(0), 1);
  EXPECT_EQ(markers(1), 0);
  // Codes that name no marker delete none.
  for (std::int32_t type : {504, 510, 604, 497, 0}) {
    // The key does exist, so only the code can keep the marker from being deleted.
    call(dispid::RemoveObject, {Variant(type), Variant("7")});
  }
  EXPECT_EQ(markers(0), 1);
  // Code 4 counts as a marker code here, although the marker was added with type 1.
  call(dispid::RemoveObject, {Variant(std::int32_t{4}), Variant("7")});
  EXPECT_EQ(markers(0), 0);
}

TEST_F(ObjectMembersTest, KeysCompareWithRegardToCaseExceptForStackingOrderAndFill) {
  addMarker(0, 1, "Buy1");
  // The code is one for markers, so the marker stays only because BUY1 differs from Buy1 in case.
  call(dispid::RemoveObject, {Variant(std::int32_t{505}), Variant("BUY1")});
  EXPECT_EQ(markers(0), 1);
  EXPECT_EQ(objectGet(dispid::ObjectText, Variant(std::int32_t{1}), Variant("BUY1")).stringValue(),
            "");
  // The same key in the wrong case does find the marker here. A new marker starts at the front,
  // which also tells a hit from the 0 that a miss returns.
  EXPECT_EQ(
      objectGet(dispid::ObjectZOrder, Variant("BUY1"), Variant(std::int32_t{505})).longValue(),
      kZOrderFront);
  // Code 4, which RemoveObject accepts for markers, finds nothing here: each member has its own
  // set of accepted codes.
  EXPECT_EQ(objectGet(dispid::ObjectZOrder, Variant("BUY1"), Variant(std::int32_t{4})).longValue(),
            0);
  // The write ignores case as the read does, and code 2 reaches a marker that was added with type
  // 1.
  put(dispid::ObjectZOrder, {Variant("buy1"), Variant(std::int32_t{2}), Variant(kZOrderBack)});
  EXPECT_EQ(panel(0).SymbolAt(0)->m_zOrder, kZOrderBack);
  EXPECT_EQ(control->Changed, 1);
}

TEST_F(ObjectMembersTest, TextAndSelectableAreReadAndWrittenOnTheMarkerWithTheKey) {
  addMarker(0, 1, "Trade 1", "Bought 2 at 101");
  addMarker(1, 2, "Trade 1", "in the volume panel");
  // The text comes from the last visible panel that has the key.
  EXPECT_EQ(
      objectGet(dispid::ObjectText, Variant(std::int32_t{505}), Variant("Trade 1")).stringValue(),
      "in the volume panel");
  // A write changes the marker in each panel that has the key, while a read returns a single text.
  // Both panels are checked for that reason.
  put(dispid::ObjectText, {Variant(std::int32_t{2}), Variant("Trade 1"), Variant("changed")});
  EXPECT_EQ(panel(0).SymbolAt(0)->m_text, "changed");
  EXPECT_EQ(panel(1).SymbolAt(0)->m_text, "changed");

  // A marker is selectable until told otherwise, so the false read further down can only come from
  // the put.
  EXPECT_TRUE(objectGet(dispid::ObjectSelectable, Variant(std::int32_t{1}), Variant("Trade 1"))
                  .boolValue());
  put(dispid::ObjectSelectable,
      {Variant(std::int32_t{1}), Variant("Trade 1"), Variant::boolean(false)});
  EXPECT_FALSE(panel(0).SymbolAt(0)->m_selectable);
  EXPECT_FALSE(objectGet(dispid::ObjectSelectable, Variant(std::int32_t{1}), Variant("Trade 1"))
                   .boolValue());
  EXPECT_EQ(control->Changed, 1);

  // Series by name, without regard to case.
  put(dispid::ObjectSelectable,
      {Variant(std::int32_t{501}), Variant("es.CLOSE"), Variant::boolean(false)});
  EXPECT_EQ(series("ES.close").m_selectable, 0);
  // Set back to true through the interface, so that the read that follows cannot pass on the false
  // stored just before.
  put(dispid::ObjectSelectable,
      {Variant(std::int32_t{501}), Variant("ES.close"), Variant::boolean(true)});
  EXPECT_TRUE(objectGet(dispid::ObjectSelectable, Variant(std::int32_t{501}), Variant("ES.close"))
                  .boolValue());
}

TEST_F(ObjectMembersTest, MarkersHaveNoColourPenOrFillToSet) {
  addMarker(0, 1, "k");
  EXPECT_EQ(objectGet(dispid::ObjectColor, Variant(std::int32_t{505}), Variant("k")).longValue(),
            0);
  // Cleared so that the 1 expected below can come only from the colour put.
  control->Changed = 0;
  // The put is accepted and marks the chart changed, yet the marker keeps the colour it was
  // created with, and reading the colour gives 0.
  put(dispid::ObjectColor, {Variant(std::int32_t{505}), Variant("k"), Variant(std::int32_t{255})});
  EXPECT_EQ(control->Changed, 1);
  EXPECT_EQ(panel(0).SymbolAt(0)->m_color, 0xDCFDFF);
  EXPECT_EQ(objectGet(dispid::ObjectWeight, Variant(std::int32_t{604}), Variant("k")).longValue(),
            0);
  EXPECT_EQ(objectGet(dispid::ObjectStyle, Variant(std::int32_t{604}), Variant("k")).longValue(),
            0);

  // Fill style refuses these codes with an error on both read and write, unlike colour, weight and
  // style, which answer 0 for a marker. Code 505 is among them although the key names an existing
  // marker.
  for (std::int32_t type : {1, 2, 3, 5, 6, 7, 504, 505, 510}) {
    SCOPED_TRACE(type);
    expectError(invoke(dispid::ObjectFillStyle, automation::kInvokePropertyGet,
                       {Variant("k"), Variant(type)}),
                control_error::kInvalidType);
    expectError(invoke(dispid::ObjectFillStyle, automation::kInvokePropertyPut,
                       {Variant("k"), Variant(type), Variant(std::int32_t{1})}),
                control_error::kInvalidType);
  }
  // Code 604 is a valid type for fill style. The key belongs to a marker and not to an object of
  // that type, so the answer is 0 and no error.
  EXPECT_EQ(
      objectGet(dispid::ObjectFillStyle, Variant("k"), Variant(std::int32_t{604})).longValue(), 0);
}

TEST_F(ObjectMembersTest, AMarkerGoesOnlyIntoAVisiblePanel) {
  control->Changed = 0;
  // Only panels 0 and 1 are visible. The indexes -1 and 25 lie outside the panel range, while 2
  // and 24 lie inside it but are hidden; all four are ignored without an error.
  for (std::int32_t index : {-1, 2, 24, 25}) {
    addMarker(index, 1, "k");
  }
  // Looks through hidden panels too, since a marker stored in one would not be seen on the chart.
  for (int p = 0; p < kPanelCount; ++p) EXPECT_EQ(markers(p), 0) << p;
  EXPECT_EQ(control->Changed, 0);
}

TEST_F(ObjectMembersTest, TextsGoIntoVisiblePanelsAndTrendLinesIntoPanelsZeroTo24) {
  // Returns the result code instead of expecting success, so that a text that is ignored can be
  // shown to report success as well.
  const auto addText = [this](std::int32_t index) {
    return invoke(dispid::AddStaticText, automation::kInvokeMethod,
                  {Variant(index), Variant("note"), Variant("t"), Variant(std::int32_t{0}),
                   Variant::boolean(true), Variant(std::int32_t{10}), Variant(std::int32_t{10})});
  };
  EXPECT_EQ(addText(0), automation::kOk);
  EXPECT_EQ(panel(0).TextCount(), 1);
  // A hidden panel is ignored, as for every drawing.
  EXPECT_EQ(addText(5), automation::kOk);
  EXPECT_EQ(panel(5).TextCount(), 0);
  // Adds no text yet: it only puts the mouse into the drawing mode and changes the cursor.
  EXPECT_EQ(invoke(dispid::AddUserDefinedText, automation::kInvokeMethod, {Variant("t")}),
            automation::kOk);
  EXPECT_EQ(control->m_interaction.mouseMode, MouseMode::kHeldByDrawing);
  EXPECT_EQ(control->m_interaction.cursorId, 214);
  // Only a panel outside 0 to 24 fails.
  for (std::int32_t index : {-1, 25}) {
    // Both values lie just past the ends of the range, and here the host gets an error where a
    // marker or a text would be ignored.
    expectError(invoke(dispid::DrawTrendLine, automation::kInvokeMethod,
                       {Variant(index), Variant(100.0), Variant(std::int32_t{1}), Variant(100.0),
                        Variant(std::int32_t{2000}), Variant("line")}),
                control_error::kFailedToAddTrendline);
  }
  // Code 504 selects texts. The key is t and the text is note, so this also shows that the two
  // were not swapped when the text was added.
  EXPECT_EQ(objectGet(dispid::ObjectText, Variant(std::int32_t{504}), Variant("t")).stringValue(),
            "note");
}

TEST_F(ObjectMembersTest, AddUserSymbolObjectArmsThePlacing) {
  struct Case {
    std::int32_t type;
    int cursor;
  };
  // Types 1, 2 and 3 have cursors of their own, and 5 and 9 share 235. Each pass arms again while
  // the one before is still armed, so the latest call must replace the stored type and cursor.
  for (const Case& c : {Case{1, 224}, Case{2, 225}, Case{3, 226}, Case{5, 235}, Case{9, 235}}) {
    call(dispid::AddUserSymbolObject, {Variant(c.type), Variant("exit"), Variant("Exit here")});
    EXPECT_EQ(control->m_interaction.cursorId, c.cursor);
    EXPECT_EQ(control->m_interaction.mouseMode, MouseMode::kPlacingMarker);
    EXPECT_EQ(control->m_interaction.drawingArmed, 1);
    EXPECT_EQ(control->m_interaction.m_userSymbol.type, c.type);
    EXPECT_EQ(control->m_interaction.m_userSymbol.key, "exit");
    EXPECT_EQ(control->m_interaction.m_userSymbol.text, "Exit here");
  }
  // An update cancels a placing that the user has not finished.
  update();
  EXPECT_EQ(control->m_interaction.mouseMode, MouseMode::kFree);
  EXPECT_EQ(control->m_interaction.drawingArmed, 0);
}

TEST_F(ObjectMembersTest, ClearDrawingsKeepsSeriesAndLinesAndRemoveAllSeriesEmptiesTheChart) {
  addMarker(0, 1, "a");
  addMarker(1, 6, "b");
  // The line gives ClearDrawings something in panel 0 that it must leave alone, next to the marker
  // that it must remove.
  call(dispid::AddHorizontalLine, {Variant(std::int32_t{0}), Variant(101.0)});
  call(dispid::ClearDrawings);
  EXPECT_EQ(markers(0), 0);
  EXPECT_EQ(markers(1), 0);
  EXPECT_EQ(get(dispid::SeriesCount).longValue(), 5);
  EXPECT_EQ(panel(0).m_horizontalLines, std::vector<double>{101.0});

  addMarker(0, 1, "a");
  // Selected so that the count is 1 before the removal; the 0 expected afterwards then proves that
  // the selection went with the marker.
  panel(0).SymbolAt(0)->m_selected = true;
  EXPECT_EQ(control->CountSelected(), 1);
  // A value that a new info box does not have. Reading 0 afterwards shows that the box was reset
  // and did not keep its old position.
  control->m_infoBox->m_x1 = 777;
  control->Changed = 0;
  call(dispid::RemoveAllSeries);
  EXPECT_EQ(get(dispid::PanelCount).longValue(), 0);
  EXPECT_EQ(get(dispid::SeriesCount).longValue(), 0);
  EXPECT_EQ(objectGet(dispid::ObjectZOrder, Variant("a"), Variant(std::int32_t{1})).longValue(), 0);
  EXPECT_EQ(control->CountSelected(), 0);
  // Emptying the chart does not mark it as changed, unlike the puts tested above.
  EXPECT_EQ(control->Changed, 0);
  // Asserted, not just expected, because the next lines dereference the pointer.
  ASSERT_NE(control->m_infoBox, nullptr);
  EXPECT_EQ(control->m_infoBox->m_x1, 0);
  EXPECT_EQ(control->m_infoBox->Control(), control.get());
  // PanelCount is 0 but the list keeps its full length. Each entry must have its own position as
  // index and point back to the control, or building the chart again would work on wrong panels.
  ASSERT_EQ(control->m_panels.size(), static_cast<std::size_t>(kPanelCount));
  for (int p = 0; p < kPanelCount; ++p) {
    EXPECT_EQ(panel(p).m_index, p);
    EXPECT_EQ(panel(p).Control(), control.get());
  }
  // The chart is built again as before.
  addGroup("NQ");
  appendBars("NQ", 3);
  update();
  EXPECT_EQ(get(dispid::SeriesCount).longValue(), 5);
  host->show();
  EXPECT_NE(get(dispid::hWnd).longValue(), 0);
}

TEST_F(ObjectMembersTest, AnUpdateDeselectsMarkers) {
  addMarker(0, 1, "a");
  panel(0).SymbolAt(0)->m_selected = true;
  // Set by hand together with the selection, because the update has to end both: an edit left open
  // would have no selected object.
  control->m_interaction.objectEditing = 1;
  update();
  EXPECT_FALSE(panel(0).SymbolAt(0)->m_selected);
  EXPECT_EQ(control->m_interaction.objectEditing, 0);
}

}  // namespace
}  // namespace plotvane::charttest

// ---------------------------------------------------------------------------
// The order engine's markers on a control loaded by ProgID

namespace kesto {
namespace {

namespace automation = platform::automation;
namespace typelib = plotvane::typelib;
namespace dispid = typelib::dispid;
using automation::Variant;

class FillMarkersTest : public testing::ScriptedAppTest {
protected:
  // The order matters: Qt needs its application object before the first widget, and the library
  // must be registered before the container can find the control by ProgID in the sandbox's
  // registry file.
  void SetUp() override {
    ScriptedAppTest::SetUp();
    useBundledLanguageFile();
    testing::ensureQtApplication();
    std::string detail;
    ASSERT_EQ(automation::registerLibrary(testing::plotvaneLibraryPath(), true, &detail),
              automation::kOk)
        << detail;
    m_host = std::make_unique<QWidget>();
    m_container = std::make_unique<automation::ControlContainer>(m_host.get());
    m_container->area()->resize(640, 480);
    ASSERT_EQ(m_container->create(typelib::kProgId, m_sandbox.registryFile(), nullptr, &detail),
              automation::kOk)
        << detail;
    m_chart = std::make_unique<DispatchChartCalls>(m_container->dispatch());

    // The member returns the new panel's index, which is passed on to each AddSeries call.
    const Variant panel = invoke(dispid::AddChartPanel, automation::kInvokeMethod);
    for (const char* field : {".open", ".high", ".low", ".close"}) {
      invoke(dispid::AddSeries, automation::kInvokeMethod,
             {Variant(std::string("ES") + field), Variant(std::int32_t{typelib::stCandleChart}),
              panel});
    }
    for (int bar = 0; bar < 4; ++bar) {
      for (const char* field : {".open", ".high", ".low", ".close"}) {
        // Dates count in days, so bar / 1440.0 puts the bars one minute apart. Bar 3 gets the
        // value 103 in all four series.
        m_chart->AppendValue(std::string("ES") + field, kFirstDate + bar / 1440.0, 100.0 + bar);
      }
    }
    m_chart->Update();

    // Matches the prefix of the series names added above.
    m_program.Instrument.Symbol = "ES";
    m_program.Instrument.UnitName = "contracts";
    // Only the first chart of the set is present. The engine works through the raw pointer, so
    // m_chart must outlive it.
    m_engine = std::make_unique<OrderEngine>(m_program,
                                             ChartSet(m_chart.get(), nullptr, nullptr, nullptr));
  }

  // Releases in the reverse order of creation, since each object uses the one made before it:
  // engine, chart calls, container, host widget. All are gone before the base class tears down.
  void TearDown() override {
    m_engine.reset();
    m_chart.reset();
    m_container.reset();
    m_host.reset();
    ScriptedAppTest::TearDown();
  }

  // A failed call is reported with the member's id and description but does not stop the test; the
  // caller then gets whatever the result holds.
  Variant invoke(automation::DispId id, automation::InvokeKind kind,
                 std::vector<Variant> args = {}) {
    Variant result;
    automation::ExceptionInfo exception;
    EXPECT_EQ(m_container->dispatch().invoke(id, kind, args, &result, &exception), automation::kOk)
        << "member " << id << ": " << exception.description;
    return result;
  }
  // An empty string means that no marker has the key, which the tests use to check for removal.
  std::string markerText(const std::string& key) {
    return invoke(dispid::ObjectText, automation::kInvokePropertyGet,
                  {Variant(std::int32_t{505}), Variant(key)})
        .stringValue();
  }
  bool markerSelectable(const std::string& key) {
    return invoke(dispid::ObjectSelectable, automation::kInvokePropertyGet,
                  {Variant(std::int32_t{505}), Variant(key)})
        .boolValue();
  }
  // One fill at the current quote, as the engine carries out a due execution.
  void fill(const char* side, std::int32_t orderNumber, double bid, double ask) {
    SessionState& session = m_program.Session;
    session.CurrentBid = bid;
    session.CurrentAsk = ask;
    // Half a minute after the last bar, which stands at 3 / 1440.
    session.CurrentTickTime = kFirstDate + 3.5 / 1440.0;
    m_program.Trades.PendingFills.push_back(PendingFill{1, side, orderNumber});
    m_engine->ExecutePendingFill();
  }

  static constexpr double kFirstDate = 2455995.0;
  testing::RegistrySandbox m_sandbox;
  Program m_program;
  std::unique_ptr<QWidget> m_host;
  std::unique_ptr<automation::ControlContainer> m_container;
  std::unique_ptr<DispatchChartCalls> m_chart;
  std::unique_ptr<OrderEngine> m_engine;
};

TEST_F(FillMarkersTest, EachFillPutsAnUnselectableMarkerAndTheLastOnlySettingKeepsOne) {
  fill("Buy", 1, 102.0, 102.25);
  // Failed chart calls are collected, not thrown, so they have to be asked for. The message is
  // evaluated only on failure, so front() is not reached on an empty list.
  ASSERT_EQ(m_chart->failureCount(), 0) << m_chart->failures().front().description;
  // The key is the order number with a space in front of it.
  const std::string bought = markerText(" 1");
  // A buy fills at the ask, 102.25, and not at the bid of 102.0.
  EXPECT_NE(bought.find("102.25"), std::string::npos) << bought;
  EXPECT_FALSE(markerSelectable(" 1"));

  fill("Sell", 2, 102.5, 102.75);
  // A sell fills at the bid, 102.5; the ask of 102.75 does not contain that text, so the search
  // cannot match by mistake.
  EXPECT_NE(markerText(" 2").find("102.5"), std::string::npos);
  EXPECT_EQ(markerText(" 1"), bought);

  // From here on a new fill removes the marker of the fill before it. Marker 2 goes when order 3
  // fills, but marker 1, placed earlier, stays, as the last check on it shows.
  m_program.Setup.ShowLastSymbolOnly = 1;
  fill("Buy", 3, 101.0, 101.25);
  EXPECT_EQ(markerText(" 2"), "");
  EXPECT_NE(markerText(" 3"), "");
  EXPECT_FALSE(markerSelectable(" 3"));

  // Deleting the trade takes its own marker off the chart and leaves the others.
  m_engine->DeleteExecutedTrade(3);
  EXPECT_EQ(markerText(" 3"), "");
  EXPECT_NE(markerText(" 1"), "");
  EXPECT_EQ(m_chart->failureCount(), 0);
}

}  // namespace
}  // namespace kesto
