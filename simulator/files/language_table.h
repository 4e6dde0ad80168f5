// The run-time language table: nearly every text the program shows is a numbered
// text of LANGUAGE.DAT in the language chosen with "/L=" on the command line.
#pragma once

#include <filesystem>
#include <string>

namespace kesto {

// The language file, in the program folder.
inline constexpr const char* kLanguageFileName = "LANGUAGE.DAT";

// The daily trade log's base name, the same in every language and valid before the
// table is loaded.
inline constexpr const char* LogFileName = "LogFile";

// Texts this program adds to the numbered texts of the language file.
inline constexpr int kTextDataFileRefused = 1400;     // the market data file cannot be used
inline constexpr int kTextSetupFileRebuilt = 1402;    // a damaged setup file was rebuilt
inline constexpr int kTextTradeLogNotWritten = 1452;  // the daily trade log cannot be written
inline constexpr int kTextSetupValuesReset = 1456;    // settings that were not numbers were reset
// The names of the setup's money settings that no dialog shows, and of an exchange
// rate (followed by its currency's code).
inline constexpr int kTextBrokerFeePercent = 1458;
inline constexpr int kTextBrokerFeeAmount = 1460;
inline constexpr int kTextBrokerDiscount = 1462;
inline constexpr int kTextCashFeePercent = 1464;
inline constexpr int kTextFuturesFeePercent = 1466;
inline constexpr int kTextExchangeRateOf = 1468;

// Texts several windows show: the buttons of a dialog, and the parts of the
// unexpected-error report.
inline constexpr int kTextOk = 364;
inline constexpr int kTextCancel = 366;
inline constexpr int kTextHelp = 368;
inline constexpr int kTextErrorInModule = 334;   // leads the report, before the location
inline constexpr int kTextPleaseReport = 336;    // asks the user to report the error
inline constexpr int kTextSupportSuffix = 1388;  // where to report it

// The command line as the program received it: its arguments joined by single
// blanks. The language is chosen from it when the table loads: "/L=" followed by a
// language's name (without regard to case) and then a blank or the end of the line.
void SetLanguageCommandLine(const std::string& commandLine);

// Text number `number` in the chosen language (UTF-8). The first call loads the
// table; -1 loads it again and returns "". A number outside the table gives
// "Invalid Index"; one that no line set gives "".
std::string Lexo_RTString(int number);

// One key of the "Lexo" header of LANGUAGE.DAT in the program folder. Returns true
// when it was found, with its text (UTF-8) and the value of its leading number
// rounded to a whole number. A required key that is missing is fatal.
bool ReadLanguageKey(const std::string& key, bool required, std::string& text, int& value);

// Tells that the language file lacks critical information and ends the program.
[[noreturn]] void LanguageFileFatal(const std::filesystem::path& path);

// The number of the language in use (1 for the first in the file); 0 until the
// table is loaded.
int SelectedLanguage();

// Forgets the loaded table, so that the next text request loads it again.
void UnloadLanguageTable();

}  // namespace kesto
