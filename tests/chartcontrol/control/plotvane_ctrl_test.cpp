// The chart control object linked directly: its creation, defaults, persisted
// properties, errors, events and its container's ambient values.
#include "chartcontrol/control/plotvane_ctrl.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <array>
#include <set>

#include "chartcontrol/typelib/plotvane_typelib.h"
#include "platform/automation/event_sink.h"
#include "tests/support/qt_application.h"

namespace plotvane {
namespace {

namespace automation = platform::automation;
namespace eventid = typelib::eventid;
using automation::Variant;

// Plays the container in these tests. It answers ambient questions from plain fields that a test
// may change at any time, and keeps the modified notices it receives.
class RecordingSite final : public automation::ControlSite {
public:
  bool ambientUserMode() const override { return userMode; }
  const platform::TextLocale& ambientTextLocale() const override { return locale; }
  // Appends rather than overwrites, so a test can check how many notices came and in which order,
  // not just the last state.
  void setModifiedFlag(bool modified) override { flags.push_back(modified); }

  bool userMode = true;
  platform::TextLocale locale = platform::TextLocale::englishUnitedStates();
  std::vector<bool> flags;
};

// A control with a site and a window of 400 x 300 in a host widget.
class PlotvaneCtrlTest : public ::testing::Test {
protected:
  // Qt needs its application object before the first widget is built. The host gets its size
  // before any window is created in it, because the plot sizes expected after creation derive from
  // 400 x 300.
  void SetUp() override {
    kesto::testing::ensureQtApplication();
    host = std::make_unique<QWidget>();
    host->resize(400, 300);
    control = std::make_unique<CPlotvaneCtrl>();
    control->setClientSite(&site);
  }
  // The control goes first, while the host that its window was created in still exists.
  void TearDown() override {
    control.reset();
    host.reset();
  }
  // Brings the control up in container order: state first, from the bag or fresh when the pointer
  // is null, then the window. The order matters because creating the window writes its own
  // defaults over part of the loaded state. A failed ASSERT here leaves just this helper, not the
  // calling test.
  void create(const automation::PropertyBag* bag = nullptr) {
    ASSERT_EQ(bag != nullptr ? control->load(*bag) : control->initNew(), automation::kOk);
    ASSERT_EQ(control->createWindow(host.get()), automation::kOk);
  }

  // Declared ahead of the control, which is handed its address, so that the site is destroyed
  // after it.
  RecordingSite site;
  std::unique_ptr<QWidget> host;
  std::unique_ptr<CPlotvaneCtrl> control;
};

TEST_F(PlotvaneCtrlTest, CreationMakesTwentyFivePanelsOnce) {
  EXPECT_TRUE(control->m_panels.empty());  // no panel before the window exists
  create();
  ASSERT_EQ(control->m_panels.size(), 25u);
  // Collecting the raw pointers in a set shows that the 25 entries are separate objects and not
  // one panel repeated.
  std::set<ChartPanel*> distinct;
  for (const auto& panel : control->m_panels) {
    EXPECT_EQ(panel->Control(), control.get());
    distinct.insert(panel.get());
  }
  EXPECT_EQ(distinct.size(), 25u);
  EXPECT_EQ(control->m_interaction.m_dragPanel, control->m_panels.front().get());
  ASSERT_NE(control->m_infoBox, nullptr);
  EXPECT_EQ(control->m_infoBox->Control(), control.get());
  // The plot takes the whole window width, while its height is 20 less than the window's: 300 - 20
  // = 280.
  EXPECT_EQ(control->m_plotWidth, 400);
  EXPECT_EQ(control->m_plotHeight, 280);
  EXPECT_EQ(control->m_indicatorNames.size(), 63u);
  EXPECT_EQ(control->m_priceStyleNames.size(), 8u);
  EXPECT_EQ(control->m_created, 1);

  // A second creation keeps panels, names and settings.
  ChartPanel* first = control->m_panels.front().get();
  // Both values differ from the creation defaults (60 and true), so a second creation that applied
  // the defaults again would be noticed.
  control->m_props.barInterval = 5;
  control->m_working.yGrid = false;
  EXPECT_EQ(control->OnCreate(), 0);
  EXPECT_EQ(control->m_panels.front().get(), first);
  EXPECT_EQ(control->m_props.barInterval, 5);
  EXPECT_FALSE(control->m_working.yGrid);
  EXPECT_EQ(control->m_indicatorNames.size(), 63u);
}

TEST_F(PlotvaneCtrlTest, CreationSetsItsDefaults) {
  create();
  // References into the control: the first is the set of persisted properties, the second the
  // working copies beside them. A setting can be present in both with different values, so the
  // checks name the side they mean.
  const PropertyMembers& p = control->m_props;
  const WorkingCopies& w = control->m_working;
  EXPECT_EQ(p.barInterval, 60);
  EXPECT_EQ(p.scaleAlignment, 2);
  EXPECT_EQ(p.scaleType, 2);
  EXPECT_EQ(w.scalePrecision, 2);
  EXPECT_EQ(p.yScaleMinTick, 0.25);
  EXPECT_EQ(p.textAreaFontSize, 88);
  EXPECT_EQ(w.textAreaFontName, "Arial");
  EXPECT_EQ(p.version, w.version);
  EXPECT_FALSE(p.version.empty());
  EXPECT_EQ(p.darvasStopPercent, 0.01);  // not the persisted default
  EXPECT_EQ(p.barWidth, 1);
  EXPECT_EQ(w.horizontalSeparatorColor, 0xFFFFFF);
  EXPECT_TRUE(w.yGrid);
  EXPECT_FALSE(w.xGrid);
  EXPECT_TRUE(w.displayInfoText);
  EXPECT_EQ(w.candleUpOutlineColor, -1);
  EXPECT_EQ(w.candleDownOutlineColor, -1);
  EXPECT_EQ(control->m_priceStyleParams, std::vector<double>(10, 0.0));
  EXPECT_EQ(control->RightDrawingSpacePixels, 70);
  EXPECT_EQ(control->m_scaleWidth, 30);
  EXPECT_EQ(control->m_interaction.m_crossLines,
            (std::array<int, 8>{-1, -1, -1, -1, -1, -1, -1, -1}));
  // Persisted colours without a working copy keep their values.
  EXPECT_EQ(p.valuePanelColor, 0xD7F5FA);
  EXPECT_EQ(p.gridColor, 0x464646);
}

TEST_F(PlotvaneCtrlTest, ResetStateGivesThePersistedDefaults) {
  create();
  // 3.0 is neither the creation value nor the persisted default, so the check below passes only if
  // the reset really writes the member.
  control->m_props.darvasStopPercent = 3.0;
  control->OnResetState();
  // This is 0.01 rounded to a float and widened to double. EXPECT_EQ compares exactly, so writing
  // 0.01 here, the value that creation sets, would fail.
  EXPECT_EQ(control->m_props.darvasStopPercent, 0.009999999776482582);
  EXPECT_EQ(control->m_props.lineColor, 0xFF0000);
}

TEST_F(PlotvaneCtrlTest, LoadedPropertiesMeetTheCreationDefaults) {
  automation::PropertyBag bag;
  bag.write("ShowYGrid", Variant::boolean(false));
  bag.write("GridColor", Variant(0x010203));
  bag.write("ValuePanelColor", Variant(0x111111));
  bag.write("CandleUpOutlineColor", Variant(-1));
  bag.write("ValueViewGradientTop", Variant(0x00FF00));
  // The name is repeated with another colour so that the check below can tell which of the two
  // entries was kept.
  bag.write("ValuePanelColor", Variant(0x222222));
  bag.write("ScaleAlignment", Variant(1));
  // The bag is loaded before the window exists, so creation runs on top of it. What survives
  // differs by setting: the persisted grid flag stays false while its working copy becomes true.
  create(&bag);
  // The grid flag is saved off, but drawing shows the grid until YGrid is set again.
  EXPECT_FALSE(control->m_props.yGrid);
  EXPECT_TRUE(control->m_working.yGrid);
  EXPECT_EQ(control->m_props.gridColor, 0x010203);
  // "ValuePanelColor" is exchanged twice: the second stored value is the one kept.
  EXPECT_EQ(control->m_props.valuePanelColor, 0x222222);
  EXPECT_EQ(control->m_props.candleUpOutlineColor, -1);
  // Gradients keep their loaded working copies; the alignment gives way to creation.
  EXPECT_EQ(control->m_working.valueViewGradientTop, 0x00FF00);
  // The bag held 1; creation put its own default of 2 over it.
  EXPECT_EQ(control->m_props.scaleAlignment, 2);

  // Loaded again after creation, the values reach the working copies.
  automation::PropertyBag later;
  // No creation follows this load, so nothing overrides the grid flag: the same stored false that
  // was hidden above now reaches the working copy.
  later.write("ShowYGrid", Variant::boolean(false));
  later.write("CandleDownOutlineColor", Variant(0x0000FF));
  later.write("DisplayTitleBorder", Variant::boolean(true));
  ASSERT_EQ(control->load(later), automation::kOk);
  EXPECT_FALSE(control->m_working.yGrid);
  EXPECT_EQ(control->m_working.candleDownOutlineColor, 0x0000FF);
  // The stored value is a boolean but the working copy is a border style: true becomes 15.
  EXPECT_EQ(control->m_working.titleBorderStyle, 15);
  EXPECT_FALSE(control->m_working.displayTitles);
}

TEST_F(PlotvaneCtrlTest, SavedPropertiesReadBackUnchanged) {
  create();
  // A negative colour has to survive the round trip as it is. The 0.125 below has an exact binary
  // form, so it can be compared without rounding concerns.
  control->m_props.valuePanelColor = -1;
  control->m_props.darvasStopPercent = 0.125;
  control->m_props.xGrid = true;
  automation::PropertyBag bag;
  ASSERT_EQ(control->save(bag, true), automation::kOk);
  // The number of entries a save writes. Adding or dropping a persisted property changes it, and
  // this line with it.
  ASSERT_EQ(bag.entries().size(), 26u);

  // Has neither site nor window, so loading and saving must work without both.
  CPlotvaneCtrl other;
  ASSERT_EQ(other.load(bag), automation::kOk);
  EXPECT_EQ(other.m_props.valuePanelColor, -1);
  EXPECT_EQ(other.m_props.darvasStopPercent, 0.125);
  EXPECT_TRUE(other.m_props.xGrid);
  automation::PropertyBag again;
  ASSERT_EQ(other.save(again, false), automation::kOk);
  // Comparing the complete entries covers the properties that are not read back by name above.
  EXPECT_EQ(again.entries(), bag.entries());
}

TEST_F(PlotvaneCtrlTest, ReleasingDrawingsKeepsPanelsReleasingEverythingDoesNot) {
  create();
  control->ReleaseAll(false);
  EXPECT_EQ(control->m_panels.size(), 25u);
  EXPECT_NE(control->m_infoBox, nullptr);
  control->ReleaseAll(true);
  EXPECT_TRUE(control->m_panels.empty());
  EXPECT_EQ(control->m_infoBox, nullptr);
  // The drag panel is a plain pointer to one of the panels, so it must be cleared when they are
  // released or it would dangle.
  EXPECT_EQ(control->m_interaction.m_dragPanel, nullptr);
}

TEST_F(PlotvaneCtrlTest, DestroyingTheControlTakesItsWindow) {
  create();
  // Taken as a baseline after creation, so the check is a difference of one and does not depend on
  // other controls that may be alive.
  const int live = CPlotvaneCtrl::LiveCount();
  // A QPointer turns null by itself when its widget is deleted, so the window can be checked after
  // the control is gone.
  QPointer<QWidget> window = control->window();
  ASSERT_FALSE(window.isNull());
  control.reset();
  EXPECT_TRUE(window.isNull());
  EXPECT_EQ(CPlotvaneCtrl::LiveCount(), live - 1);
}

TEST_F(PlotvaneCtrlTest, WindowFollowsTheHostsSize) {
  create();
  // Qt delivers a resize event at once only to a visible widget; for a hidden one it waits until
  // the widget is shown.
  host->show();
  host->resize(640, 200);
  EXPECT_EQ(control->window()->size(), QSize(640, 200));
  EXPECT_EQ(control->m_plotWidth, 640);
  EXPECT_EQ(control->m_plotHeight, 180);
  // 15 - 20 would give a negative plot height, so the 180 of the previous size stays.
  host->resize(300, 15);  // too low for a panel area: nothing changes
  EXPECT_EQ(control->m_plotHeight, 180);
}

TEST_F(PlotvaneCtrlTest, ErrorsCarryTheirCodeAndText) {
  struct Case {
    ControlErrorInfo error;
    // Unsigned, because codes from 0x80000000 up do not fit a signed 32-bit integer; the thrown
    // code is cast to match.
    std::uint32_t scode;
  };
  using namespace control_error;
  // Several errors share a code, 0x800A03F2 for six of them, so the text is compared as well to
  // tell them apart. The last two rows pair a number with a text made up here.
  const Case cases[] = {
      {kFailedToAddTrendline, 0x800A03EB},
      {kFileVersion, 0x800A03F1},
      {kTooManyPanels, 0x800A03F2},
      {control_error::kGeneralTemplateSignature, 0x800A03F2},
      {kNonIndicatorInGeneralTemplate, 0x800A03F2},
      {control_error::kObjectTemplateSignature, 0x800A03F2},
      {kSavingTypeNotSupported, 0x800A03F2},
      {kLoadingTypeNotSupported, 0x800A03F2},
      {kInvalidIndicator, 0x800A04C9},
      {kSeriesLength, 0x800A04FF},
      {kInvalidType, 0x800A0515},
      {kKeyNotUnique, 0x800A054B},
      {kSeries1NotFound, 0x800A0780},
      {kSeries2NotFound, 0x800A0780},
      {kInvalidLineValue, 0x800A017C},
      {kNotSupported, 0x800A01B6},
      {{kInvalidSourceFieldNumber, "x"}, 0x800A1457},
      {{kIndicatorProblemNumber, "y"}, 0x800A1458},
  };
  // The table above has 18 rows: these 16 fixed errors and the two with a made-up text.
  EXPECT_EQ(FixedControlErrors().size(), 16u);
  for (const Case& c : cases) {
    try {
      // Has to leave by throwing. If it returned, the next line would record a failure and the
      // loop would go on to the next row.
      control->ThrowControlError(c.error);
      ADD_FAILURE() << c.error.text;
    } catch (const automation::AutomationError& error) {
      EXPECT_EQ(static_cast<std::uint32_t>(error.scode()), c.scode) << c.error.text;
      EXPECT_EQ(error.what(), c.error.text);
    }
  }
  EXPECT_EQ(IoErrorSavingText("/tmp/a.tpl"), "IO error saving file /tmp/a.tpl");
  EXPECT_EQ(IoErrorLoadingText("/tmp/a.tpl"), "IO error loading file /tmp/a.tpl");
  EXPECT_EQ(InvalidSourceFieldText("MSFT.close", "SMA 1"),
            "Invalid source field MSFT.close for indicator SMA 1");
}

TEST_F(PlotvaneCtrlTest, EventsCarryTheirArgumentsInDeclaredOrder) {
  create();
  automation::EventSink sink;
  std::vector<std::pair<automation::DispId, std::vector<Variant>>> heard;
  for (const typelib::EventInfo& event : typelib::Events()) {
    // The id is captured by value because the sink keeps the handler beyond this loop pass. The
    // arguments are copied out of the span, which does not own them.
    sink.on(event.dispid, [&heard, id = event.dispid](std::span<const Variant> args) {
      heard.emplace_back(id, std::vector<Variant>(args.begin(), args.end()));
    });
  }
  std::uint32_t cookie = 0;
  ASSERT_EQ(control->advise(&sink, &cookie), automation::kOk);

  // The item click calls below pass no position; the events take 98 and 49 from here. The mouse
  // move passes its own coordinates instead.
  control->m_interaction.mouseX = 98;
  control->m_interaction.mouseY = 49;
  control->FireItemLeftClick(505, "buy 1");
  control->FireItemRightClick(497, "SMA 1");
  control->FireClick();
  control->FireOnChar(65, 1, 30);
  control->FireEnumSeries("MSFT.close", 0, 501);
  control->FireSeriesMoved("MSFT.volume", 0, 1);
  control->FireMouseMove(10, 20, 7);
  control->FireUserDrawingComplete(2, "trend");
  EXPECT_EQ(control->m_interaction.m_itemRightClicked, 1);

  const std::vector<std::pair<automation::DispId, std::vector<Variant>>> expected = {
      {eventid::ItemLeftClick, {Variant(505), Variant("buy 1"), Variant(98), Variant(49)}},
      {eventid::ItemRightClick, {Variant(497), Variant("SMA 1"), Variant(98), Variant(49)}},
      {-600, {}},
      {eventid::OnChar,
       {Variant(std::int16_t{65}), Variant(std::int16_t{1}), Variant(std::int16_t{30})}},
      {eventid::EnumSeries, {Variant("MSFT.close"), Variant(0), Variant(501)}},
      {eventid::SeriesMoved, {Variant("MSFT.volume"), Variant(0), Variant(1)}},
      {eventid::MouseMove, {Variant(10), Variant(20), Variant(7)}},
      {eventid::UserDrawingComplete, {Variant(2), Variant("trend")}},
  };
  // Comparing whole lists also catches a wrong order, a missing event and an extra one.
  EXPECT_EQ(heard, expected);
  // The sink is local and dies before the control does, so it has to be disconnected here.
  ASSERT_EQ(control->unadvise(cookie), automation::kOk);
}

TEST_F(PlotvaneCtrlTest, ContainerSeesTheModifiedFlag) {
  create();
  EXPECT_FALSE(control->isDirty());
  // The flags are combined in one call; the two checks below see the changed mark and the dirty
  // state they leave.
  control->ApplyMemberTail(kTailChanged | kTailModified | kTailUpdate);
  EXPECT_EQ(control->Changed, 1);
  EXPECT_TRUE(control->isDirty());
  automation::PropertyBag bag;
  ASSERT_EQ(control->save(bag, true), automation::kOk);
  EXPECT_FALSE(control->isDirty());
  // Exactly two notices: true from the member tail, false from the save that cleared the dirty
  // state. Creation sent none.
  EXPECT_EQ(site.flags, (std::vector<bool>{true, false}));
}

TEST_F(PlotvaneCtrlTest, AmbientValuesComeFromTheContainer) {
  create();
  EXPECT_TRUE(control->AmbientUserMode());
  // Changed after creation, so the control has to ask the site again rather than keep an earlier
  // answer.
  site.userMode = false;
  EXPECT_FALSE(control->AmbientUserMode());

  const double noon = control->ToJulianDate(2000, 1, 1, 12, 0, 0);
  EXPECT_EQ(control->FromJulianDate(noon), "1/1/2000 12:00:00 PM");
  // The same date value is formatted again, so the new text can come only from the changed
  // patterns.
  site.locale.shortDatePattern = "yyyy-MM-dd";
  site.locale.timePattern = "HH:mm:ss";
  EXPECT_EQ(control->FromJulianDate(noon), "2000-01-01 12:00:00");

  // The site still says false, so the true below is the control's own answer when it has no
  // container.
  control->setClientSite(nullptr);
  EXPECT_TRUE(control->AmbientUserMode());
}

}  // namespace
}  // namespace plotvane
