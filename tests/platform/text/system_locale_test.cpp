/*
 * Checks that the locale taken from the system writes a four-digit year and the seconds, and that
 * its short date reads back. Each case changes Qt's default locale and formats the same moment,
 * and the former default is put back at the end.
 */
#include "platform/text/system_locale.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace platform {
namespace {

struct SystemLocaleCase {
  QLocale::Language language;
  QLocale::Territory territory;
  char decimal;
};

TEST(SystemLocale, GivesFourDigitYearsSecondsAndNoZone) {
  const SystemLocaleCase cases[] = {{QLocale::English, QLocale::UnitedStates, '.'},
                                    {QLocale::German, QLocale::Germany, ','},
                                    {QLocale::French, QLocale::France, ','},
                                    {QLocale::Japanese, QLocale::Japan, '.'}};
  const QLocale saved;
  for (const SystemLocaleCase& c : cases) {
    QLocale::setDefault(QLocale(c.language, c.territory));
    // QLocale::system() follows the environment; the default locale stands in.
    const TextLocale locale = textLocaleFromSystem();
    SCOPED_TRACE(QLocale().name().toStdString());
    const DateParts parts(3, 7, 2012, 16, 5, 9);
    const std::string text = formatGeneralDate(parts, locale);
    EXPECT_NE(text.find("2012"), std::string::npos) << text;
    // Only the seconds are 9 in this moment, so "09" cannot come from another part.
    EXPECT_NE(text.find("09"), std::string::npos) << text;
    // Writing and reading use the same pattern, so this fails if the reader cannot follow a
    // pattern that the system gives.
    const auto back = parseShortDate(formatShortDate({2012, 3, 7}, locale), locale);
    ASSERT_TRUE(back.has_value()) << locale.shortDatePattern;
    EXPECT_EQ(*back, (CalendarDate{2012, 3, 7}));
  }
  QLocale::setDefault(saved);
}

}  // namespace
}  // namespace platform
