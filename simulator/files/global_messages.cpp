/*
 * Keeps one set of message texts for the program, filled by LoadGlobalMessages and read elsewhere
 * through a constant reference. The texts are empty until that load has run, so it has to come
 * before the first reader.
 */
#include "simulator/files/global_messages.h"

#include <exception>

#include "platform/services/services.h"
#include "simulator/files/error_report.h"
#include "simulator/files/language_table.h"

namespace kesto {

namespace {

constexpr const char* kLocation = "93";

GlobalMessages& messages() {
  static GlobalMessages instance;
  return instance;
}

}  // namespace

const GlobalMessages& globalMessages() { return messages(); }

void LoadGlobalMessages() {
  try {
    GlobalMessages& m = messages();
    m.SupportSuffix = Lexo_RTString(1388);
    m.PressPauseText = Lexo_RTString(1290);
    m.PressPauseEditHint = kPressPauseEditHint;
    m.PlayingRefusalText = Lexo_RTString(1294);
    m.NoDailyDataText = Lexo_RTString(1298) + "\r\n" + Lexo_RTString(1300);
    m.DataFileMissingText = Lexo_RTString(1306);
    m.MarketBuyRefusalText = Lexo_RTString(1326);
    m.MarketSellRefusalText = Lexo_RTString(1330);
    m.OrderTicketRefusalText = Lexo_RTString(1344);
  } catch (const platform::ProgramEnded&) {
    // Caught ahead of the general handler so that an ending already under way is passed on, not
    // reported as a new error.
    throw;
  } catch (const std::exception& error) {
    ReportUnexpectedError(error.what(), kLocation);
  }
}

}  // namespace kesto
