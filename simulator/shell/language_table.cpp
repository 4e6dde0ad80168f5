// Placeholder until the language table reader lands.
#include "simulator/shell/language_table.h"

#include "simulator/shared/app_services.h"

namespace kesto {

void SetLanguageCommandLine(const std::string&) {}
// Only -1 gives an empty text, which callers can test for to use their own wording; 364 gives
// "Text 364".
std::string Lexo_RTString(int number) { return number == -1 ? "" : "Text " + std::to_string(number); }
// Leaves both output arguments as the caller set them.
bool ReadLanguageKey(const std::string&, bool, std::string&, int&) { return false; }
void LanguageFileFatal(const std::filesystem::path&) { EndProgram(1); }
void UnloadLanguageTable() {}

}  // namespace kesto
