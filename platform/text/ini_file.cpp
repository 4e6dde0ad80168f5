/*
 * Answers single keys from the bytes of an initialisation file. One pass over the lines gathers
 * the wanted section into a map by lower-case key, and each lookup then strips quotes and cuts to
 * the buffer size. The two free functions build such a section for a single lookup and drop it
 * again, so a caller with several keys reads the bytes just once by keeping an IniSection.
 */
#include "platform/text/ini_file.h"

#include <exception>
#include <optional>

#include "platform/files/file_util.h"
#include "platform/text/ascii_case.h"

namespace platform {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimBlanks(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (asciiLower(a[i]) != asciiLower(b[i])) return false;
  }
  return true;
}

std::string cutToBuffer(std::string_view text, std::size_t bufferSize) {
  // Without this, bufferSize - 1 would wrap round to the largest size and the whole text would be
  // returned.
  if (bufferSize == 0) return {};
  return std::string(text.substr(0, bufferSize - 1));
}

// Calls `visit` with each line of the text, without its line end (CR LF, LF or CR).
// Stops early when `visit` returns false.
template <typename Visit>
void forEachLine(std::string_view text, Visit visit) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = start;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
    if (!visit(text.substr(start, end - start))) return;
    // CR is tested before LF so that a CR LF pair ends one line, not two.
    if (end < text.size() && text[end] == '\r') ++end;
    if (end < text.size() && text[end] == '\n') ++end;
    start = end;
  }
}

}  // namespace

// The map holds its own copies of keys and values, so `fileBytes` need not outlive the
// constructor.
IniSection::IniSection(std::string_view fileBytes, std::string_view section) {
  bool inSection = false;
  bool sectionSeen = false;
  forEachLine(fileBytes, [&](std::string_view rawLine) {
    const std::string_view line = trimBlanks(rawLine);
    if (!line.empty() && line.front() == '[') {
      // The last bracket closes the name, and text behind it is ignored: "[ Main ] x" names the
      // section "Main". A line with "[" but no "]" is no header and is read as a key line.
      const std::size_t close = line.rfind(']');
      if (close != std::string_view::npos) {
        // Only the first section of the name is searched.
        if (sectionSeen) return false;
        inSection = equalsIgnoringCase(trimBlanks(line.substr(1, close - 1)), section);
        sectionSeen = inSection;
        return true;
      }
    }
    if (!inSection) return true;
    // The first "=" divides the line, so "a=b=c" gives key "a" and value "b=c".
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return true;
    std::string key(trimBlanks(line.substr(0, equals)));
    for (char& c : key) c = asciiLower(c);
    // The first line of a key counts.
    m_values.emplace(std::move(key), trimBlanks(line.substr(equals + 1)));
    return true;
  });
}

std::string IniSection::value(std::string_view key, std::string_view defaultValue,
                              std::size_t bufferSize) const {
  std::string lowered(key);
  for (char& c : lowered) c = asciiLower(c);
  const auto found = m_values.find(lowered);
  if (found == m_values.end()) {
    while (!defaultValue.empty() && isBlank(defaultValue.back())) defaultValue.remove_suffix(1);
    return cutToBuffer(defaultValue, bufferSize);
  }
  std::string_view value = found->second;
  // The size test keeps a lone quote from counting as both ends of a pair. Blanks inside the
  // quotes stay, since trimming was done before, and the cut comes last, so the quotes take no
  // room in the buffer.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return cutToBuffer(value, bufferSize);
}

std::string iniStringFromBytes(std::string_view fileBytes, std::string_view section,
                               std::string_view key, std::string_view defaultValue,
                               std::size_t bufferSize) {
  return IniSection(fileBytes, section).value(key, defaultValue, bufferSize);
}

std::string readIniString(const std::filesystem::path& file, std::string_view section,
                          std::string_view key, std::string_view defaultValue,
                          std::size_t bufferSize) {
  // A file that cannot be read answers like a missing one.
  std::optional<std::string> bytes;
  if (fileExists(file)) {
    try {
      bytes = readFileBytes(file);
    } catch (const std::exception&) {
      bytes.reset();
    }
  }
  // With no bytes the section is empty and the lookup falls to the default, which is thus trimmed
  // and cut as usual.
  return iniStringFromBytes(bytes ? std::string_view(*bytes) : std::string_view(), section, key,
                            defaultValue, bufferSize);
}

}  // namespace platform
