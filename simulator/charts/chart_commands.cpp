/*
 * Works out the numbers and names behind the chart commands: how far to scroll or zoom, what a
 * typed answer means, and which series or drawing a key denotes. Apart from ObjectKeys the
 * functions keep no state and leave it to the caller to store and apply the result. ObjectKeys
 * remembers what it has issued, so a drawing's key must come from Issue before it is used.
 */
#include "simulator/charts/chart_commands.h"

#include <cmath>
#include <limits>

#include "platform/text/ascii_case.h"
#include "simulator/shared/typed_number.h"

namespace kesto {

namespace {

constexpr std::int32_t kMostRecordsToCompress = 200;
constexpr std::int32_t kFewestRecordsToExpand = 50;
constexpr std::int32_t kRecordsStep = 40;
constexpr std::int32_t kTicksStep = 20;
constexpr std::int32_t kFewestTicks = 20;
constexpr double kDefaultDarvasPercent = 0.01;
constexpr std::string_view kAnswerBlanks = " \t\r\n";

}  // namespace

std::int32_t ScrollAmount(std::int32_t recordsShown) {
  // Dividing by 10.0 keeps the fraction, so the rounding has a real half to settle: 15 gives 4.5
  // and moves 4, 25 gives 7.5 and moves 8.
  return static_cast<std::int32_t>(RoundHalfEvenValue(recordsShown / 10.0 * 3.0));
}

std::optional<std::int32_t> CompressedRecords(std::int32_t recordsShown) {
  // The limit is tested before the step, so 200 still goes to 240, and 240 is then refused.
  if (recordsShown > kMostRecordsToCompress) return std::nullopt;
  return recordsShown + kRecordsStep;
}

std::optional<std::int32_t> ExpandedRecords(std::int32_t recordsShown) {
  // Tested before the step as well: 50 still shrinks to 10, the fewest records this can return,
  // while 49 is refused.
  if (recordsShown < kFewestRecordsToExpand) return std::nullopt;
  return recordsShown - kRecordsStep;
}

std::int32_t CompressedTicks(std::int32_t ticksPerDivision) {
  return ticksPerDivision + kTicksStep;
}

std::int32_t ExpandedTicks(std::int32_t ticksPerDivision) {
  const std::int32_t ticks = ticksPerDivision - kTicksStep;
  // The floor replaces the result instead of refusing the command: 30 less 20 would be 10 and
  // becomes 20.
  return ticks <= kFewestTicks ? kFewestTicks : ticks;
}

std::string BitmapFileName(const std::string& symbol, const platform::CalendarDate& date) {
  return symbol + "-" + std::to_string(date.month) + "-" + std::to_string(date.day) + "-" +
         std::to_string(date.year) + ".bmp";
}

double TypedBoxValue(std::string_view answer) {
  const double value = LeadingNumber(WithCommasAsPoints(answer));
  // The leading-number rule holds a number too large for a double at the largest
  // one; such an answer is no number here.
  if (!std::isfinite(value) || std::fabs(value) >= std::numeric_limits<double>::max()) return 0.0;
  return value;
}

std::optional<double> TypedLinePrice(std::string_view answer) {
  std::string text;
  for (const char c : WithCommasAsPoints(answer)) {
    // Blanks are dropped inside the number too, so "1 250,5" is parsed as "1250.5".
    if (kAnswerBlanks.find(c) == std::string_view::npos) text += c;
  }
  const std::optional<double> value = platform::parseDecimalNumber(text);
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return value;
}

bool IsBlankAnswer(std::string_view answer) {
  return answer.find_first_not_of(kAnswerBlanks) == std::string_view::npos;
}

double DarvasStopPercentOf(std::string_view answer) {
  const double value = TypedBoxValue(answer);
  // Both ends of the range are kept. An answer without a leading number arrives here as 0 and
  // therefore stays 0, while 5 becomes .01.
  return value < 0.0 || value > 1.0 ? kDefaultDarvasPercent : value;
}

bool IsPriceGroupSeries(const std::string& symbol, std::string_view name) {
  const std::string lower = platform::asciiLowerCase(name);
  const std::string prefix = platform::asciiLowerCase(symbol);
  for (const char* field : {".open", ".high", ".low", ".close", ".volume"}) {
    if (lower == prefix + field) return true;
  }
  return false;
}

bool HintDue(std::int64_t nowMs, std::int64_t lastHintMs) {
  // The integer division drops the part second: 5999 ms counts as 5 and is not due, 6000 ms counts
  // as 6 and is.
  return (nowMs - lastHintMs) / 1000 > kHintIntervalSeconds;
}

std::string StudyKey(const std::string& caption, std::int32_t number) {
  return caption + " " + std::to_string(number);
}

std::string ObjectKeys::Issue(const std::string& key) {
  std::string issued = key;
  for (int number = 2; Issued(issued); ++number) issued = key + " " + std::to_string(number);
  // Stored in lower case to match the lookup in Issued; the caller gets the key in its own letter
  // case.
  m_issued.insert(platform::asciiLowerCase(issued));
  return issued;
}

bool ObjectKeys::Issued(std::string_view key) const {
  return m_issued.contains(platform::asciiLowerCase(key));
}

}  // namespace kesto
