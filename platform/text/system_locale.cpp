/*
 * Turns Qt's default locale into a TextLocale. Each pattern is rewritten first and checked
 * afterwards, and one that fails the check is replaced whole by an ISO form.
 */
#include "platform/text/system_locale.h"

#include <QLocale>
#include <QRegularExpression>

namespace platform {

namespace {

bool onlyKnownTokens(const QString& pattern) {
  static const QRegularExpression unknown(QStringLiteral("ddd|MMM|'|[^dMyhHmsAaP\\s:/.,\\-\\x{202f}]"));
  return !unknown.match(pattern).hasMatch();
}

}  // namespace

TextLocale textLocaleFromSystem() {
  const QLocale system;  // the default locale, which is the system one unless a test sets another
  TextLocale locale;
  const QString decimal = system.decimalPoint();
  // The formatter holds the separator in one char, so a longer or non-ASCII one gives way to ".".
  locale.decimalSeparator = decimal.size() == 1 && decimal.at(0).unicode() < 128
                                ? static_cast<char>(decimal.at(0).unicode())
                                : '.';

  QString date = system.dateFormat(QLocale::ShortFormat);
  // Matches only a pair standing alone: "M/d/yy" becomes "M/d/yyyy", while "yyyy" stays as it is.
  static const QRegularExpression twoDigitYear(QStringLiteral("(?<!y)yy(?!y)"));
  date.replace(twoDigitYear, QStringLiteral("yyyy"));
  locale.shortDatePattern = onlyKnownTokens(date) ? date.toStdString() : "yyyy-MM-dd";

  QString time = system.timeFormat(QLocale::LongFormat);
  static const QRegularExpression zone(QStringLiteral("\\s*t+\\s*"));
  time.replace(zone, QString()).replace(QStringLiteral("'"), QString());
  time = time.trimmed();
  // A time without seconds is replaced, not extended.
  if (!time.contains(QLatin1Char('s'))) time = QStringLiteral("HH:mm:ss");
  locale.timePattern = onlyKnownTokens(time) ? time.toStdString() : "HH:mm:ss";
  return locale;
}

}  // namespace platform
