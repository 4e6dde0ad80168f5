#include "simulator/files/language_table.h"

#include <QString>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/files/file_util.h"
#include "platform/text/cp1252.h"
#include "platform/text/ini_file.h"
#include "simulator/shared/app_services.h"

namespace kesto {

namespace {

constexpr const char* kHeaderSection = "Lexo";
// The header's values are read into a 64-character buffer: at most 63 characters.
constexpr std::size_t kKeyBufferSize = 64;
// More entries than any language file needs; a larger size is a damaged header.
constexpr std::int64_t kMaxTableSize = 1'000'000;

// The loaded language. `loaded` is set as soon as loading begins, so a load that
// was cut short still counts as done until the table is unloaded.
struct LanguageTableState {
  bool loaded = false;
  int selectedLanguage = 0;
  std::vector<std::string> texts;
  std::string commandLine;
};

LanguageTableState& languageTable() {
  static LanguageTableState state;
  return state;
}

std::filesystem::path languageFilePath() {
  return appServices().programFolder() / kLanguageFileName;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimBlanks(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The number at the start of a text: blanks are passed over, a sign, digits, a
// decimal point and an exponent are taken, and the first other character ends it.
// A text without a number gives 0.
double leadingNumber(std::string_view text) {
  std::string number;
  std::size_t i = 0;
  auto skipBlanks = [&] {
    while (i < text.size() && (isBlank(text[i]) || text[i] == '\n')) ++i;
  };
  auto takeDigits = [&] {
    bool any = false;
    for (skipBlanks(); i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]));
         skipBlanks()) {
      number += text[i++];
      any = true;
    }
    return any;
  };
  skipBlanks();
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) number += text[i++];
  bool digits = takeDigits();
  if (i < text.size() && text[i] == '.') {
    number += text[i++];
    digits = takeDigits() || digits;
  }
  if (!digits) return 0.0;
  if (i < text.size() && std::string_view("eEdD").find(text[i]) != std::string_view::npos) {
    std::string exponent = "e";
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) exponent += text[j++];
    const std::size_t firstDigit = j;
    while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j])))
      exponent += text[j++];
    if (j > firstDigit) number += exponent;
  }
  return std::strtod(number.c_str(), nullptr);
}

// A whole number, half-way values to the even neighbour, held within 32 bits.
int roundToInt(double value) {
  const double rounded = std::nearbyint(value);
  if (rounded <= static_cast<double>(std::numeric_limits<int>::min())) {
    return std::numeric_limits<int>::min();
  }
  if (rounded >= static_cast<double>(std::numeric_limits<int>::max())) {
    return std::numeric_limits<int>::max();
  }
  return static_cast<int>(rounded);
}

std::optional<std::string> readWholeFile(const std::filesystem::path& path) {
  try {
    return platform::readFileBytes(path);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// One key of the header as the file holds it (Windows-1252 bytes).
bool keyFromHeader(const platform::IniSection& header, const std::string& key, bool required,
                   std::string& text, int& value) {
  const std::string found = header.value(key, "?", kKeyBufferSize);
  bool ok = false;
  if (!found.empty()) {
    text = found;
    value = roundToInt(leadingNumber(found));
    ok = found != "?";
  }
  if (!ok && required) LanguageFileFatal(languageFilePath());
  return ok;
}

[[noreturn]] void languageFileMissing(const std::filesystem::path& path) {
  appServices().messageBox("Fatal Error: Language database file " + path.string() + " not found.",
                           platform::kMbOkOnly | platform::kMbCritical, "");
  EndProgram(1);
}

enum class LoadErrorChoice { kRetry, kIgnore };

// Any other failure while loading: the user may end the program, try the failed
// step again or go on without it.
LoadErrorChoice reportLoadError(const std::string& description, int code) {
  const int answer = appServices().messageBox(
      description + "(Code " + std::to_string(code) + ")",
      platform::kMbAbortRetryIgnore | platform::kMbExclamation, "Lexo_RTString()");
  if (answer == platform::kAnswerRetry) return LoadErrorChoice::kRetry;
  if (answer == platform::kAnswerIgnore) return LoadErrorChoice::kIgnore;
  EndProgram(1);
}

// True when the command line holds "/L=" and the name as a whole word: followed by
// a blank or the end of the line, so that "/L=Portuguese" does not select "Port".
bool commandLineNamesLanguage(const std::string& commandLine, const std::string& nameUtf8) {
  const QString line = QString::fromUtf8(commandLine);
  const QString wanted = QStringLiteral("/L=") + QString::fromUtf8(nameUtf8);
  for (qsizetype at = line.indexOf(wanted, 0, Qt::CaseInsensitive); at >= 0;
       at = line.indexOf(wanted, at + 1, Qt::CaseInsensitive)) {
    const qsizetype end = at + wanted.size();
    if (end == line.size() || line[end] == u' ' || line[end] == u'\t') return true;
  }
  return false;
}

// The file's lines from a byte offset on, each without its line end (CR LF, LF or
// CR). The reader never goes past the last byte.
class LineReader {
public:
  explicit LineReader(std::string_view bytes, std::size_t offset = 0)
      : m_bytes(bytes), m_offset(offset) {}

  bool atEnd() const { return m_offset >= m_bytes.size(); }
  std::size_t offset() const { return m_offset; }

  std::string_view next() {
    std::size_t end = m_offset;
    while (end < m_bytes.size() && m_bytes[end] != '\r' && m_bytes[end] != '\n') ++end;
    const std::string_view line = m_bytes.substr(m_offset, end - m_offset);
    if (end < m_bytes.size() && m_bytes[end] == '\r') ++end;
    if (end < m_bytes.size() && m_bytes[end] == '\n') ++end;
    m_offset = end;
    return line;
  }

private:
  std::string_view m_bytes;
  std::size_t m_offset;
};

// The offset of the section's first text line: the header line is looked for at
// the recorded start position (1 = the first byte) and, when it is not there, in
// the whole file from the top. A section that is missing, or whose header is the
// file's last line, is fatal.
std::size_t findSection(std::string_view bytes, const std::string& header, int start,
                        const std::filesystem::path& path) {
  if (start >= 1 && static_cast<std::size_t>(start) <= bytes.size()) {
    LineReader reader(bytes, static_cast<std::size_t>(start) - 1);
    if (trimBlanks(reader.next()) == header) return reader.offset();
  }
  LineReader reader(bytes);
  while (!reader.atEnd()) {
    if (trimBlanks(reader.next()) == header) {
      if (reader.atEnd()) break;
      return reader.offset();
    }
  }
  LanguageFileFatal(path);
}

// A text as the file holds it, made ready to show: one pair of surrounding double
// quotes dropped, "~~" turned into a line break, Windows-1252 turned into UTF-8.
std::string textOfLine(std::string_view text) {
  if (!text.empty() && text.front() == '"') text.remove_prefix(1);
  if (!text.empty() && text.back() == '"') text.remove_suffix(1);
  std::string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '~' && i + 1 < text.size() && text[i + 1] == '~') {
      result += "\r\n";
      ++i;
    } else {
      result += text[i];
    }
  }
  return platform::cp1252ToUtf8(result);
}

// Reads the texts of the chosen language into the table. The file is read once;
// the header's keys and the texts all come from that reading.
void loadLanguageTable() {
  LanguageTableState& table = languageTable();
  table.loaded = true;
  table.selectedLanguage = 0;
  table.texts.clear();

  const std::filesystem::path path = languageFilePath();
  if (!platform::fileExists(path)) languageFileMissing(path);
  std::optional<std::string> bytes;
  while (!(bytes = readWholeFile(path))) {
    // Without the file's content there is nothing to read: going on leaves the
    // table empty.
    if (reportLoadError("Path/File access error", 75) == LoadErrorChoice::kIgnore) return;
  }
  const platform::IniSection header(*bytes, kHeaderSection);
  const auto readKey = [&header](const std::string& key, bool required, std::string& text,
                                 int& value) {
    return keyFromHeader(header, key, required, text, value);
  };

  struct Language {
    std::string name;  // as the file holds it
    int start = 0;
  };
  std::string text;
  int languageCount = 0;
  readKey("NumLanguages", true, text, languageCount);
  if (languageCount < 1) LanguageFileFatal(path);
  std::vector<Language> languages;
  int selected = 0;
  for (int n = 1; n <= languageCount; ++n) {
    Language language;
    int ignored = 0;
    readKey("Language" + std::to_string(n), true, language.name, ignored);
    readKey("Language" + std::to_string(n) + "Start", true, text, language.start);
    // Every name is tried, so when several match the last one in the file wins.
    if (commandLineNamesLanguage(table.commandLine, platform::cp1252ToUtf8(language.name))) {
      selected = n;
    }
    languages.push_back(std::move(language));
  }
  if (languageCount == 1 || selected == 0) selected = 1;
  table.selectedLanguage = selected;

  int lineCount = 0;
  int indexBase = 0;
  int indexStep = 1;
  readKey("NumStrings", true, text, lineCount);
  if (!readKey("StringIndexBase", false, text, indexBase)) indexBase = 0;
  if (!readKey("StringIndexStep", false, text, indexStep)) indexStep = 1;
  const std::int64_t lastIndex =
      static_cast<std::int64_t>(lineCount) * indexStep + static_cast<std::int64_t>(indexBase);
  if (lastIndex < 0 || lastIndex >= kMaxTableSize) LanguageFileFatal(path);
  table.texts.assign(static_cast<std::size_t>(lastIndex) + 1, std::string());

  const Language& language = languages[static_cast<std::size_t>(selected) - 1];
  LineReader reader(*bytes, findSection(*bytes, "[" + language.name + "]", language.start, path));
  // Only a plainly numbered table must hold nothing but text lines.
  const bool strict = indexBase == 0 && indexStep == 1;
  for (int i = 0; i < lineCount; ++i) {
    // The file ends inside the section, before its lines and before a next
    // section. Every further line would fail alike, so Ignore ends the reading.
    bool pastEnd = false;
    while (reader.atEnd() && !pastEnd) {
      pastEnd = reportLoadError("Input past end of file", 62) == LoadErrorChoice::kIgnore;
    }
    if (pastEnd) break;
    const std::string_view line = reader.next();
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      if (!line.empty() && line.front() == '[') break;
      if (strict) LanguageFileFatal(path);
      continue;
    }
    // The line's first character is never part of the number.
    const std::string_view numberText =
        equals >= 1 ? line.substr(1, equals - 1) : std::string_view();
    const double number = std::nearbyint(leadingNumber(numberText));
    std::string value = textOfLine(line.substr(equals + 1));
    for (;;) {
      if (number >= 0 && number <= static_cast<double>(lastIndex)) {
        table.texts[static_cast<std::size_t>(number)] = std::move(value);
        break;
      }
      if (reportLoadError("Subscript out of range", 9) == LoadErrorChoice::kIgnore) break;
    }
  }
}

}  // namespace

void SetLanguageCommandLine(const std::string& commandLine) {
  languageTable().commandLine = commandLine;
}

bool ReadLanguageKey(const std::string& key, bool required, std::string& text, int& value) {
  const std::optional<std::string> file = readWholeFile(languageFilePath());
  const platform::IniSection header(file ? std::string_view(*file) : std::string_view(),
                                    kHeaderSection);
  std::string bytes;
  const bool found = keyFromHeader(header, key, required, bytes, value);
  if (found) text = platform::cp1252ToUtf8(bytes);
  return found;
}

void LanguageFileFatal(const std::filesystem::path& path) {
  appServices().messageBox(
      "Fatal Error: Language database file " + path.string() + " is missing critical information.",
      platform::kMbOkOnly | platform::kMbCritical, "");
  EndProgram(1);
}

std::string Lexo_RTString(int number) {
  LanguageTableState& table = languageTable();
  if (number == -1 || !table.loaded) {
    loadLanguageTable();
    if (number == -1) return {};
  }
  if (number < 0 || static_cast<std::size_t>(number) >= table.texts.size()) return "Invalid Index";
  return table.texts[static_cast<std::size_t>(number)];
}

int SelectedLanguage() { return languageTable().selectedLanguage; }

void UnloadLanguageTable() {
  LanguageTableState& table = languageTable();
  table.loaded = false;
  table.selectedLanguage = 0;
  table.texts.clear();
}

}  // namespace kesto
