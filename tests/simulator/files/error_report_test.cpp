/*
 * Checks, with a scripted app whose recorded message boxes can be read back, that reporting an
 * unexpected error shows two boxes and then ends the program.
 */
#include "simulator/files/error_report.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "simulator/files/language_table.h"
#include "tests/support/scripted_app.h"

namespace kesto {
namespace {

class ErrorReportTest : public testing::ScriptedAppTest {
protected:
  void SetUp() override {
    ScriptedAppTest::SetUp();
    useBundledLanguageFile();
  }
};

TEST_F(ErrorReportTest, ShowsDescriptionThenLocationAndEnds) {
  EXPECT_THROW(ReportUnexpectedError("Disk full", "921_chart1"), platform::ProgramEnded);

  const auto& shown = m_services.messages();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].text, "Disk full");
  // The parts are joined directly, so any spacing comes from the language file.
  EXPECT_EQ(shown[1].text,
            Lexo_RTString(334) + "921_chart1" + Lexo_RTString(336) + Lexo_RTString(1388));
  EXPECT_EQ(shown[1].style, platform::kMbOkOnly);
}

}  // namespace
}  // namespace kesto
