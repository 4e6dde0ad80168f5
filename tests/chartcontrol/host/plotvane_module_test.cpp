// The chart control as its host meets it: the library registers itself in a
// registry file, is loaded by path through its ProgID, hands out its instance
// through its class factory and is placed in a container site with its window.
#include <gtest/gtest.h>

#include <QWidget>
#include <array>
#include <bit>
#include <cctype>
#include <fstream>
#include <limits>
#include <sstream>
#include <vector>

#include "chartcontrol/typelib/plotvane_typelib.h"
#include "platform/automation/event_sink.h"
#include "platform/automation/library_loader.h"
#include "platform/automation/registry.h"
#include "platform/widgets/control_container.h"
#include "tests/support/qt_application.h"
#include "tests/support/registry_sandbox.h"

namespace platform::automation {
namespace {

namespace typelib = plotvane::typelib;
namespace dispid = typelib::dispid;
namespace eventid = typelib::eventid;

// Two fixtures exercise the control from outside its library. PlotvaneModuleTest registers the
// library, creates the control in a container and sends requests through its dispatch interface by
// member id, with a sink collecting the events that come back. PlotvaneRegistrationTest stays with
// the registration entry point and compares the registry file before and after. Both begin with a
// RegistrySandbox, and registration has to come before creation, because the class is looked up in
// that sandbox's registry file. The helpers write their outcome into fixture members, so a value
// must be read before the next call replaces it.
std::string fileText(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The members are destroyed in reverse order of declaration, so the sandbox, declared first,
// outlives the container that was created from its registry file.
class PlotvaneModuleTest : public ::testing::Test {
protected:
  // The order matters: Qt must run before a widget is made, the library must be registered before
  // its ProgID can be found, and the sink is connected once there is a control to connect it to. A
  // failed ASSERT here keeps the test body from running.
  void SetUp() override {
    kesto::testing::ensureQtApplication();
    ASSERT_EQ(registerLibrary(kesto::testing::plotvaneLibraryPath(), true, &detail), kOk) << detail;
    container = std::make_unique<ControlContainer>();
    // The expected date texts, such as "3/5/2013 10:00:01 AM", are written for this locale, so it
    // is fixed instead of being left to the machine that runs the tests.
    container->setTextLocale(TextLocale::englishUnitedStates());
    // Sized before the control is created: the window test expects to find 400 x 300 without
    // having resized anything itself.
    container->area()->resize(400, 300);
    ASSERT_EQ(container->create(typelib::kProgId, sandbox.registryFile(), nullptr, &detail), kOk)
        << detail;
    // The sink is connected while it has no handlers; a test adds its own with sink.on before the
    // call that fires the events.
    ASSERT_EQ(container->advise(sink), kOk);
  }

  // Clears the exception first, so that a text or code from an earlier refusal cannot satisfy a
  // later check. The result is not cleared here, so read it only after a call that returned kOk.
  HResult call(DispId id, std::vector<Variant> args, InvokeKind kind = kInvokeMethod) {
    exception = {};
    return container->dispatch().invoke(id, kind, args, &result, &exception);
  }
  // Uses EXPECT because the fatal ASSERT macros cannot be used in a function that returns a value.
  // After a failed call the test therefore goes on with whatever number the result converts to.
  double julian(std::int32_t y, std::int32_t m, std::int32_t d, std::int32_t h, std::int32_t mi,
                std::int32_t s) {
    EXPECT_EQ(call(dispid::ToJulianDate,
                   {Variant(y), Variant(m), Variant(d), Variant(h), Variant(mi), Variant(s)}),
              kOk);
    return result.doubleValue();
  }
  // Overwrites the shared result just as julian does. Nesting the two, dateText(julian(...)), is
  // fine because the number is copied out before the second call starts.
  std::string dateText(double jd) {
    EXPECT_EQ(call(dispid::FromJulianDate, {Variant(jd)}), kOk);
    return result.stringValue();
  }

  kesto::testing::RegistrySandbox sandbox;
  std::unique_ptr<ControlContainer> container;  // made once Qt runs
  EventSink sink;
  Variant result;
  ExceptionInfo exception;
  // Receives the reason when registration or creation fails; the assertions stream it into their
  // failure message.
  std::string detail;
};

// The first size check covers the size the area had at creation, the second a later change. The
// area is shown before that change because Qt holds back the resize event of a hidden widget until
// it is shown.
TEST_F(PlotvaneModuleTest, ControlWindowLivesInTheHostsArea) {
  QWidget* window = container->control()->window();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->parentWidget(), container->area());
  EXPECT_EQ(window->size(), QSize(400, 300));
  container->area()->show();
  container->area()->resize(500, 200);
  EXPECT_EQ(window->size(), QSize(500, 200));
}

// The count pins the size of the interface: adding or removing a member means changing 174 here
// too. Each name is looked up as declared, in lower case and in upper case, and has to give the
// same id.
TEST_F(PlotvaneModuleTest, EveryMemberNameResolvesInAnyCase) {
  ASSERT_EQ(typelib::Members().size(), 174u);
  for (const typelib::MemberInfo& member : typelib::Members()) {
    std::string lower(member.name);
    std::string upper(member.name);
    // The cast to unsigned char is needed because tolower and toupper are undefined for negative
    // values, which a plain char may hold.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const std::string& name : {std::string(member.name), lower, upper}) {
      // Declared afresh for each spelling, so an id found for the previous one cannot pass for
      // this one.
      DispId id = 0;
      EXPECT_EQ(container->dispatch().idOfName(name, &id), kOk) << name;
      EXPECT_EQ(id, member.dispid) << name;
    }
  }
}

TEST_F(PlotvaneModuleTest, UnknownNamesAndMembersFailCleanly) {
  // A value to recognise later: both failed lookups must leave the caller's id as it was.
  DispId id = 5;
  EXPECT_EQ(container->dispatch().idOfName("AppendValueAsTicks", &id), kUnknownName);
  EXPECT_EQ(container->dispatch().idOfName("", &id), kUnknownName);
  EXPECT_EQ(id, 5);
  // From here the failure lies in the call, and each kind has its own code: an id that does not
  // exist, one argument where six are needed, and a text that cannot be converted to a number.
  EXPECT_EQ(call(999, {}), kMemberNotFound);
  EXPECT_EQ(call(dispid::ToJulianDate, {Variant(2000)}), kBadParamCount);
  EXPECT_EQ(call(dispid::FromJulianDate, {Variant("noon")}), kTypeMismatch);
  EXPECT_EQ(call(dispid::AboutBox, {}), kOk);
}

// A month far outside the calendar still gives the formula's date, worked out in
// whole numbers: for month 2147483647 of 2000, (m + 9) / 12 = 178956971,
// floor((2000 + 178956971) x 1.75) = 313178199 and 275 m / 9 = 65617555880, so
// day 1 is 734000 - 313178199 + 65617555880 + 1 + 1721013.5 - g + 0.5 with g just
// over 0.5; for month -2147483648 the three are -178956969, -313171196 and
// -65617555911. Neither overflows 32-bit arithmetic on the way.
TEST_F(PlotvaneModuleTest, ToJulianDateOfAMonthFarOffStaysInRange) {
  // The tolerance of 1e-3 day, about 86 seconds, takes in the small excess of g over 0.5, which
  // the whole-number sum leaves out.
  EXPECT_NEAR(julian(2000, std::numeric_limits<std::int32_t>::max(), 1, 0, 0, 0),
              65306832695.5, 1e-3);
  // The terms listed above add up to -65301929700.5 here. The expected value is one day higher
  // because for a month this far below zero g is close to -0.5, so that -g + 0.5 adds a whole day
  // instead of nearly nothing.
  EXPECT_NEAR(julian(2000, std::numeric_limits<std::int32_t>::min(), 1, 0, 0, 0),
              -65301929699.5, 1e-3);
  // An ordinary date for comparison: noon on this day is 2451545 exactly, and the sign term makes
  // it about 0.000025 day, or 2.2 seconds, early.
  EXPECT_NEAR(julian(2000, 1, 1, 12, 0, 0), 2451544.999974995, 1e-9);
}

// The blank space right of the last record is held within a million pixels, as
// a template holds it, whatever a caller puts.
TEST_F(PlotvaneModuleTest, RightDrawingSpaceIsHeldWithinAMillionPixels) {
  // The panel and the series are needed further down, where records are appended and the chart is
  // updated with the held value in force.
  ASSERT_EQ(call(dispid::AddChartPanel, {}), kOk);
  ASSERT_EQ(call(dispid::AddSeries, {Variant("L"), Variant(std::int32_t{typelib::stLineChart}),
                                     Variant(std::int32_t{0})}),
            kOk);
  struct Case {
    std::int32_t put, held;
  };
  // Covers both ends of the 32-bit range, one pixel past the lower limit, the upper limit itself,
  // and -40, which shows that a negative value within the limits is kept as it is.
  for (const Case c : {Case{std::numeric_limits<std::int32_t>::min(), -1000000},
                       Case{std::numeric_limits<std::int32_t>::max(), 1000000},
                       Case{-1000001, -1000000}, Case{1000000, 1000000}, Case{-40, -40}}) {
    ASSERT_EQ(call(dispid::RightDrawingSpacePixels, {Variant(c.put)}, kInvokePropertyPut), kOk);
    ASSERT_EQ(call(dispid::RightDrawingSpacePixels, {}, kInvokePropertyGet), kOk);
    EXPECT_EQ(result.longValue(), c.held) << c.put;
    // Reading the value back is not enough: the update must also succeed with it while there are
    // records to lay out.
    for (int i = 0; i < 3; ++i) {
      ASSERT_EQ(call(dispid::AppendValue, {Variant("L"), Variant(2456000.5 + i), Variant(1.0 + i)}),
                kOk);
    }
    EXPECT_EQ(call(dispid::Update, {}), kOk) << c.put;
    // Empties the series, so the next case can append the same three dates to it again.
    EXPECT_EQ(call(dispid::ClearValues, {Variant("L")}), kOk);
  }
}

// A horizontal line at no number or at infinity is refused, and none is added.
TEST_F(PlotvaneModuleTest, AHorizontalLineAtNoNumberIsRefused) {
  ASSERT_EQ(call(dispid::AddChartPanel, {}), kOk);
  ASSERT_EQ(call(dispid::AddSeries, {Variant("L"), Variant(std::int32_t{typelib::stLineChart}),
                                     Variant(std::int32_t{0})}),
            kOk);
  for (const double level : {std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity()}) {
    // The refusal arrives as an exception, with its code and text in the exception record, and not
    // as a plain type error: NaN and infinity are valid doubles.
    EXPECT_EQ(call(dispid::AddHorizontalLine, {Variant(std::int32_t{0}), Variant(level)}),
              kException);
    EXPECT_EQ(exception.scode, hresult(0x800A017C));  // 380
    EXPECT_EQ(exception.description, "Invalid value for a horizontal line");
  }
  // Huge but finite, and accepted: what is refused is a value that is not finite, not a large one.
  EXPECT_EQ(call(dispid::AddHorizontalLine, {Variant(std::int32_t{0}), Variant(1e300)}), kOk);
}

// Custom indicators fed by the host and watched trend lines are in the interface
// but not carried out: each member refuses with the same control error.
TEST_F(PlotvaneModuleTest, UnsupportedMembersRefuseWithOneControlError) {
  struct Case {
    DispId id;
    std::vector<Variant> args;
  };
  const Case cases[] = {
      {dispid::AddCustomIndDlgIndPropStr, {Variant("Custom 1"), Variant(0), Variant("x")}},
      {dispid::AddCustomIndDlgIndPropInt, {Variant("Custom 1"), Variant(1), Variant(14)}},
      {dispid::AddCustomIndDlgIndPropDbl, {Variant("Custom 1"), Variant(2), Variant(0.5)}},
      {dispid::SetCustomIndicatorData, {Variant("Custom 1"), Variant(1.5), Variant::boolean(true)}},
      {dispid::AddTrendLineWatch, {Variant("tl"), Variant("ES.close")}},
      {dispid::RemoveTrendLineWatch, {Variant("tl"), Variant("ES.close")}},
  };
  for (const Case& c : cases) {
    // kException differs from the kBadParamCount and kTypeMismatch of a malformed call, so this
    // answer is about the member and not about its arguments.
    EXPECT_EQ(call(c.id, c.args), kException) << c.id;
    EXPECT_EQ(exception.scode, hresult(0x800A01B6)) << c.id;  // 438
    EXPECT_EQ(exception.description, "This member is not supported by this control") << c.id;
  }
}

// The events are fired from within invoke. The lists are checked straight after the call, without
// running an event loop, so an event posted for later would be missed and the counts would fall
// short.
TEST_F(PlotvaneModuleTest, EnumerationsDeliverEveryNameBeforeReturning) {
  std::vector<std::pair<std::string, std::int32_t>> indicators;
  std::vector<std::pair<std::string, std::int32_t>> styles;
  sink.on(eventid::EnumIndicator, [&](std::span<const Variant> args) {
    indicators.emplace_back(args[0].stringValue(), args[1].longValue());
  });
  sink.on(eventid::EnumPriceStyle, [&](std::span<const Variant> args) {
    styles.emplace_back(args[0].stringValue(), args[1].longValue());
  });

  ASSERT_EQ(call(dispid::EnumIndicators, {}), kOk);
  ASSERT_EQ(indicators.size(), 63u);
  EXPECT_EQ(indicators.front(), std::make_pair(std::string("Simple Moving Average"), 0));
  EXPECT_EQ(indicators.back(), std::make_pair(std::string("MACD Histogram"), 62));
  // The codes run from 0 to 62 without a gap or a repeat, so a position in the list is also the
  // indicator's code.
  for (std::size_t i = 0; i < indicators.size(); ++i) EXPECT_EQ(indicators[i].second, int(i));

  ASSERT_EQ(call(dispid::EnumPriceStyles, {}), kOk);
  ASSERT_EQ(styles.size(), 8u);
  EXPECT_EQ(styles.front(), std::make_pair(std::string("Standard"), 0));
  EXPECT_EQ(styles.back(), std::make_pair(std::string("Candle Volume"), 7));
}

TEST_F(PlotvaneModuleTest, HandlerMayCallBackIntoTheControl) {
  std::vector<std::string> heard;
  int styles = 0;
  sink.on(eventid::EnumPriceStyle, [&](std::span<const Variant> args) {
    ++styles;
    // Just the first style, code 0, does the nested work. Without this return the indicator
    // enumeration would run for each of the eight styles and the count below would be 504 instead
    // of 63.
    if (args[1].longValue() != 0) return;
    // From inside the first event: a member with a result, and a nested enumeration.
    heard.push_back(dateText(2451544.999974995));
    // The nested call has a result of its own and passes no exception record, which the control
    // has to accept as well.
    Variant nestedResult;
    EXPECT_EQ(container->dispatch().invoke(dispid::EnumIndicators, kInvokeMethod, {}, &nestedResult,
                                           nullptr),
              kOk);
  });
  int indicators = 0;
  sink.on(eventid::EnumIndicator, [&](std::span<const Variant>) { ++indicators; });
  ASSERT_EQ(call(dispid::EnumPriceStyles, {}), kOk);
  EXPECT_EQ(heard, std::vector<std::string>{"1/1/2000 12:00:00 PM"});
  EXPECT_EQ(indicators, 63);
  // All eight styles still arrive, so the nested calls did not disturb the outer enumeration's
  // place.
  EXPECT_EQ(styles, 8);
}

TEST_F(PlotvaneModuleTest, HostMayLetGoOfTheControlInsideItsEvent) {
  int heard = 0;
  sink.on(eventid::EnumIndicator, [&](std::span<const Variant>) {
    // The container lets go of the control while that control is still inside invoke and has 62
    // indicators left to announce.
    if (++heard == 1) container->close();
  });
  // Taken once, ahead of the call. The object behind it must stay valid until invoke returns,
  // although its host has released it by then.
  Dispatch& control = container->dispatch();
  EXPECT_EQ(control.invoke(dispid::EnumIndicators, kInvokeMethod, {}, nullptr, nullptr), kOk);
  EXPECT_EQ(heard, 1);  // the sink went with the control
  EXPECT_EQ(container->control(), nullptr);
}

TEST_F(PlotvaneModuleTest, ReadOnlyPutsAreRefusedWithAnEmptyText) {
  struct Case {
    DispId id;
    std::vector<Variant> args;
  };
  // In a property put the new value is the last argument, so SeriesName, which takes an index, has
  // two arguments and the others have one.
  const Case cases[] = {
      {dispid::SeriesCount, {Variant(3)}},
      {dispid::SelectedKey, {Variant("key")}},
      {dispid::SeriesName, {Variant(0), Variant("name")}},
      {dispid::hWnd, {Variant(0)}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(call(c.id, c.args, kInvokePropertyPut), kException) << c.id;
    // The low word 0x17F is 383. The text is empty, so this code is what tells the refusal apart
    // from the others.
    EXPECT_EQ(exception.scode, hresult(0x800A017F)) << c.id;
    EXPECT_EQ(exception.description, "") << c.id;
  }
}

TEST_F(PlotvaneModuleTest, JulianDatesToTheLastBit) {
  // Comparing the bit patterns allows no tolerance: a change in the order of the floating-point
  // steps that moves the last bit fails here.
  EXPECT_EQ(std::bit_cast<std::uint64_t>(julian(2000, 1, 1, 12, 0, 0)),
            std::bit_cast<std::uint64_t>(2451544.999974995));
  EXPECT_EQ(std::bit_cast<std::uint64_t>(julian(2013, 3, 5, 10, 0, 0)),
            std::bit_cast<std::uint64_t>(2456356.9166445425));
  // Arguments that arrive as other types are converted first.
  EXPECT_EQ(call(dispid::ToJulianDate, {Variant("2000"), Variant(1.0), Variant(std::int16_t{1}),
                                        Variant(12), Variant::boolean(false), Variant()}),
            kOk);
  // The converted arguments amount to 2000, 1, 1, 12, 0, 0: the text becomes a number, false
  // becomes 0 and the empty Variant becomes 0. The result is therefore the same as that of the
  // first line.
  EXPECT_EQ(result.doubleValue(), 2451544.999974995);
}

TEST_F(PlotvaneModuleTest, DatesComeBackAsTheLocalesText) {
  struct Case {
    std::array<std::int32_t, 6> date;
    const char* text;
  };
  // Converted early by the sign term, split with 3 seconds added.
  const Case cases[] = {
      {{2000, 1, 1, 12, 0, 0}, "1/1/2000 12:00:00 PM"},
      {{2013, 3, 5, 10, 0, 0}, "3/5/2013 10:00:01 AM"},
      {{2013, 3, 5, 23, 59, 58}, "3/5/2013 11:59:59 PM"},
      {{2000, 1, 1, 0, 0, 0}, "1/1/2000 12:00:00 AM"},  // midnight carry
      {{2012, 2, 29, 23, 59, 59}, "3/1/2012 12:00:00 AM"},
      {{2024, 2, 29, 0, 0, 0}, "2/29/2024 12:00:00 AM"},
      {{1999, 12, 31, 23, 59, 59}, "12/31/1999 11:59:59 PM"},
      {{2010, 2, 28, 16, 0, 0}, "2/28/2010 4:00:01 PM"},
      {{1950, 7, 4, 9, 30, 0}, "7/4/1950 9:29:58 AM"},
      {{1901, 6, 30, 8, 15, 0}, "6/30/1901 8:11:33 AM"},  // far from 2000 the sign term grows
      {{2099, 12, 31, 12, 0, 0}, "12/31/2099 12:00:01 PM"},
  };
  for (const Case& c : cases) {
    const auto& d = c.date;
    // For 2013-03-05 10:00:00 the number is about 1.9 seconds early; with 3 seconds added it
    // splits to 10:00:01. For 2000-01-01 12:00:00 it is 2.2 seconds early, and the 0.8 left over
    // is cut off, giving 12:00:00.
    EXPECT_EQ(dateText(julian(d[0], d[1], d[2], d[3], d[4], d[5])), c.text) << c.text;
  }
  // This number has not been through the sign term, so the 3 added seconds show in full: day 0
  // begins at noon and reads 12:00:03. The year is printed without an era.
  EXPECT_EQ(dateText(0.0), "1/1/4713 12:00:03 PM");
  // 1582-10-15 splits to 1582-10-03 of the old calendar, a year the text refuses.
  EXPECT_EQ(dateText(julian(1582, 10, 15, 0, 0, 0)), "No Date Time");
}

TEST_F(PlotvaneModuleTest, PropertiesComeOutInTheirExchangeOrder) {
  PropertyBag bag;
  ASSERT_EQ(container->saveProperties(bag), kOk);
  // A sequence and not a set: ValuePanelColor is written twice, at positions 1 and 14, and both
  // entries have to stay for the order to match.
  const std::vector<std::string> expected = {"HorizontalSeparatorColor",
                                             "ValuePanelColor",
                                             "ChartBackColor",
                                             "ChartForeColor",
                                             "GridColor",
                                             "UpColor",
                                             "DownColor",
                                             "LineColor",
                                             "ValueViewGradientTop",
                                             "ValueViewGradientBottom",
                                             "BackGradientTop",
                                             "BackGradientBottom",
                                             "CandleUpOutlineColor",
                                             "CandleDownOutlineColor",
                                             "ValuePanelColor",
                                             "ScaleAlignment",
                                             "ScaleType",
                                             "ScalePrecision",
                                             "PriceStyle",
                                             "RealTimeXLabels",
                                             "ShowRecordsForXLabels",
                                             "DarvasStopPercent",
                                             "HorizontalSeparators",
                                             "DisplayTitleBorder",
                                             "ShowYGrid",
                                             "ShowXGrid"};
  std::vector<std::string> names;
  for (const PropertyBag::Entry& entry : bag.entries()) names.push_back(entry.name);
  EXPECT_EQ(names, expected);
  // The positions refer to the list above: 1 is ValuePanelColor, 4 is GridColor and 24 is
  // ShowYGrid. They have to move along if the list changes.
  EXPECT_EQ(bag.entries()[1].value, Variant(0xD7F5FA));
  EXPECT_EQ(bag.entries()[4].value, Variant(0x464646));
  EXPECT_EQ(bag.entries()[24].value, Variant::boolean(true));
  EXPECT_EQ(bag.versionMajor(), 5);
  EXPECT_EQ(bag.versionMinor(), 0);
  // Neither creating the control nor saving it may leave it marked as modified.
  EXPECT_FALSE(container->isModified());
}

// Registration as an installer and the host see it, without a window.
class PlotvaneRegistrationTest : public ::testing::Test {
protected:
  // Passes true to write the entries and false to remove them. No registry path is given; the
  // tests find the outcome in the sandbox's registry file.
  HResult runEntryPoint(bool registering) {
    return registerLibrary(kesto::testing::plotvaneLibraryPath(), registering, &detail);
  }
  HResult create() { return createControl(typelib::kProgId, sandbox.registryFile(), control); }

  kesto::testing::RegistrySandbox sandbox;
  // Declared after the sandbox and so released before it.
  ControlHandle control;
  std::string detail;
};

TEST_F(PlotvaneRegistrationTest, RegisterUnregisterRegisterGivesTheSameEntries) {
  // Another component's entry, which must survive.
  Registry other;
  other.set("CLSID\\{OTHER}\\InprocServer32", "/opt/other.so");
  other.write(sandbox.registryFile());

  ASSERT_EQ(runEntryPoint(true), kOk) << detail;
  // The file is kept as text, so the later comparisons cover its order and layout as well as its
  // entries. Registering twice must change nothing.
  const std::string once = fileText(sandbox.registryFile());
  ASSERT_EQ(runEntryPoint(true), kOk);
  EXPECT_EQ(fileText(sandbox.registryFile()), once);

  ASSERT_EQ(runEntryPoint(false), kOk);
  const Registry after = Registry::read(sandbox.registryFile());
  // Comparing with the complete foreign registry shows two things at once: nothing of this library
  // is left, and the other component's entry is untouched.
  EXPECT_EQ(after.entries(), other.entries());
  EXPECT_EQ(create(), kClassNotRegistered);

  ASSERT_EQ(runEntryPoint(true), kOk);
  EXPECT_EQ(fileText(sandbox.registryFile()), once);
  EXPECT_EQ(create(), kOk);
}

TEST_F(PlotvaneRegistrationTest, EntriesNameTheClassTheLibraryAndOneVersion) {
  ASSERT_EQ(runEntryPoint(true), kOk) << detail;
  const Registry registry = Registry::read(sandbox.registryFile());
  // The class id is read through the ProgID, as a host would find it, and the keys checked below
  // are built from it.
  const std::optional<std::string> classId = classIdOfProgId(registry, typelib::kProgId);
  ASSERT_TRUE(classId);
  EXPECT_EQ(registry.value("CLSID\\" + *classId), std::string(typelib::kClassName));
  EXPECT_EQ(registry.value("CLSID\\" + *classId + "\\ProgID"), std::string(typelib::kProgId));
  // The stored path has to be absolute, since a host may load the library from a different working
  // directory.
  EXPECT_EQ(serverPathOfClass(registry, *classId),
            std::filesystem::absolute(kesto::testing::plotvaneLibraryPath()));
  EXPECT_EQ(registry.value("CLSID\\" + *classId + "\\InprocServer32\\ThreadingModel"), "Apartment");
  EXPECT_EQ(registry.value("CLSID\\" + *classId + "\\MiscStatus\\1"), "131473");

  const std::optional<std::string> library = registry.value("CLSID\\" + *classId + "\\TypeLib");
  const std::optional<std::string> version = registry.value("CLSID\\" + *classId + "\\Version");
  // Stops the test here if either value is missing, because both are dereferenced in the lines
  // that follow.
  ASSERT_TRUE(library && version);
  EXPECT_EQ(registry.value("TypeLib\\" + *library + "\\" + *version),
            std::string(typelib::kLibraryName));
  // Every entry that carries a version carries the same one.
  for (const RegistryEntry& entry : registry.entries()) {
    if (entry.key.ends_with("\\Version")) {
      EXPECT_EQ(entry.value, *version) << entry.key;
    }
    // Catches an entry left under a second library id or a second version, which the exact lookup
    // above would not notice.
    if (entry.key.starts_with("TypeLib\\")) {
      EXPECT_TRUE(entry.key.starts_with("TypeLib\\" + *library + "\\" + *version)) << entry.key;
    }
  }
}

TEST_F(PlotvaneRegistrationTest, FailureToWriteTheRegistryIsReported) {
  // A plain file takes the name of the folder, so the folder cannot be made. The stream is a
  // temporary and is closed at the end of this statement, before the entry point runs.
  std::ofstream(sandbox.folder() / "config") << "a file where the folder should be";
  EXPECT_EQ(runEntryPoint(true), kRegisterTypeLibraryFailed);
}

TEST_F(PlotvaneRegistrationTest, LibraryStaysLoadedWhileItsControlLives) {
  ASSERT_EQ(runEntryPoint(true), kOk) << detail;
  ASSERT_EQ(create(), kOk);
  // This share keeps the library loaded after the control is released. Without it the function
  // pointer below could point into unloaded code at the last check.
  const std::shared_ptr<LoadedLibrary> library = control.library();
  const auto canUnloadNow = reinterpret_cast<DllCanUnloadNowFn>(library->symbol(kDllCanUnloadNow));
  ASSERT_NE(canUnloadNow, nullptr);
  // kFalse is the answer "not yet" while a control exists. After the reset the same function has
  // to answer kOk, which shows that the control's release was counted.
  EXPECT_EQ(canUnloadNow(), kFalse);
  control.reset();
  EXPECT_EQ(canUnloadNow(), kOk);
}

}  // namespace
}  // namespace platform::automation
