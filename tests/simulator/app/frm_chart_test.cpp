/*
 * Checks how the simulator registers the chart control library and then converts dates through the
 * control. The fixture gives each test a program folder with a link to the library and a sandboxed
 * registry file. RegisterChartControlIfNeeded works on these, and the tests judge it by its return
 * value, the registry file read back and the recorded message boxes. The date tests then drive a
 * ChartDateService through a frm_Chart, with and without registration.
 */
#include "simulator/app/frm_chart.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QtGlobal>
#include <bit>

#include "chartcontrol/typelib/plotvane_typelib.h"
#include "platform/automation/registry.h"
#include "simulator/app/chart_date_service.h"
#include "tests/support/qt_application.h"
#include "tests/support/registry_sandbox.h"
#include "tests/support/scripted_app.h"

namespace kesto {
namespace {

namespace automation = platform::automation;

// The program folder holds the chart control library, as an installation does.
class FrmChartTest : public testing::ScriptedAppTest {
protected:
  void SetUp() override {
    ScriptedAppTest::SetUp();
    testing::ensureQtApplication();
    std::filesystem::create_symlink(testing::plotvaneLibraryPath(),
                                    folder() / kChartControlLibrary);
  }
  void TearDown() override {
    // The text locale is process-wide and one test replaces it, so it is put back here; otherwise
    // later tests would format dates with that test's patterns.
    platform::setCurrentTextLocale(platform::TextLocale::englishUnitedStates());
    ScriptedAppTest::TearDown();
  }
  // Whether the registry leads to the library beside the program (the loader may
  // name it by the file its link points to).
  bool registeredBesideProgram() const {
    const automation::Registry registry = automation::Registry::read(sandbox.registryFile());
    // The lookup takes two steps, program id to class id and class id to library path; an entry
    // missing at either step gives false.
    const auto classId = automation::classIdOfProgId(registry, plotvane::typelib::kProgId);
    if (!classId) return false;
    const auto library = automation::serverPathOfClass(registry, *classId);
    std::error_code error;
    // With the error code, a registered path that does not exist gives false instead of throwing.
    return library && std::filesystem::equivalent(*library, folder() / kChartControlLibrary, error);
  }

  testing::RegistrySandbox sandbox;
};

TEST_F(FrmChartTest, RegistersTheLibraryBesideTheProgramWhenMissing) {
  EXPECT_TRUE(RegisterChartControlIfNeeded(m_services));
  EXPECT_TRUE(m_services.messages().empty());
  EXPECT_TRUE(registeredBesideProgram());

  // Registered already: the registry is left alone.
  const auto written = std::filesystem::last_write_time(sandbox.registryFile());
  EXPECT_TRUE(RegisterChartControlIfNeeded(m_services));
  EXPECT_EQ(std::filesystem::last_write_time(sandbox.registryFile()), written);
}

TEST_F(FrmChartTest, RegistersAgainWhenTheRegisteredLibraryIsGone) {
  automation::Registry stale;
  stale.set(automation::progIdClassKey(plotvane::typelib::kProgId), "{STALE}");
  // Both registry entries are present and agree; only the file they lead to is absent, so checking
  // the entries alone would not be enough.
  stale.set(automation::classServerKey("{STALE}"), (folder() / "moved.so").string());
  stale.write(sandbox.registryFile());
  EXPECT_TRUE(RegisterChartControlIfNeeded(m_services));
  EXPECT_TRUE(registeredBesideProgram());
}

// Another library at the registered place (here the Qt core library, which has
// no class objects) is treated like a missing one.
TEST_F(FrmChartTest, RegistersAgainWhenTheRegisteredLibraryIsNotTheControl) {
  Dl_info info{};
  ASSERT_NE(dladdr(reinterpret_cast<const void*>(&qVersion), &info), 0);
  automation::Registry foreign;
  foreign.set(automation::progIdClassKey(plotvane::typelib::kProgId), "{FOREIGN}");
  foreign.set(automation::classServerKey("{FOREIGN}"), info.dli_fname);
  foreign.write(sandbox.registryFile());
  EXPECT_TRUE(RegisterChartControlIfNeeded(m_services));
  EXPECT_TRUE(m_services.messages().empty());
  EXPECT_TRUE(registeredBesideProgram());
}

TEST_F(FrmChartTest, SaysSoWhenTheLibraryCannotBeRegistered) {
  // This removes only the link, not the library it points to.
  std::filesystem::remove(folder() / kChartControlLibrary);
  EXPECT_FALSE(RegisterChartControlIfNeeded(m_services));
  ASSERT_EQ(m_services.messages().size(), 1u);
  EXPECT_NE(m_services.messages()[0].text.find(kChartControlLibrary), std::string::npos);
  EXPECT_EQ(m_services.messages()[0].style, platform::kMbOkOnly | platform::kMbCritical);
}

TEST_F(FrmChartTest, ServesDatesThroughItsControl) {
  ASSERT_TRUE(RegisterChartControlIfNeeded(m_services));
  frm_Chart helper;
  EXPECT_FALSE(helper.IsLoaded());  // loaded when first used
  ChartDateService dates(helper);
  const double noon = dates.ToJulianDate(2000, 1, 1, 12, 0, 0);
  EXPECT_TRUE(helper.IsLoaded());
  EXPECT_FALSE(helper.isVisible());
  // Compared bit for bit, without tolerance. The value lies 0.000025005 day, about 2.16 seconds,
  // below 2451545.0, the usual Julian date of this noon, yet it converts back to 12:00:00 PM.
  EXPECT_EQ(std::bit_cast<std::uint64_t>(noon), std::bit_cast<std::uint64_t>(2451544.999974995));
  EXPECT_EQ(dates.FromJulianDate(noon), "1/1/2000 12:00:00 PM");
  // The program's locale reaches the control.
  platform::TextLocale iso;
  iso.shortDatePattern = "yyyy-MM-dd";
  iso.timePattern = "HH:mm:ss";
  // Set after the control has loaded, so the new patterns must reach a control already in use.
  platform::setCurrentTextLocale(iso);
  EXPECT_EQ(dates.FromJulianDate(dates.ToJulianDate(2013, 3, 5, 10, 0, 0)), "2013-03-05 10:00:01");
}

TEST_F(FrmChartTest, UnregisteredControlIsAnErrorOfTheCaller) {
  // Creating the helper and the service without registration raises nothing; the error comes with
  // the first conversion.
  frm_Chart helper;
  ChartDateService dates(helper);
  try {
    dates.FromJulianDate(0.0);
    ADD_FAILURE() << "no error";
  } catch (const automation::AutomationError& error) {
    EXPECT_EQ(error.scode(), automation::kClassNotRegistered);
    EXPECT_NE(std::string(error.what()).find("not registered"), std::string::npos);
  }
  // With no service set, chartDates() throws.
  setChartDates(nullptr);
  EXPECT_THROW(chartDates(), std::logic_error);
}

}  // namespace
}  // namespace kesto
