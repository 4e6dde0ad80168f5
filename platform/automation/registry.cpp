/*
 * Keeps a map of entries beside the lines they were parsed from, so that a rewrite disturbs only
 * what was edited. parse fills both, set and remove touch the map alone, and text merges the two
 * again. updateRegistryFile wraps this in a read, change, compare and write sequence. The lookups
 * at the end follow two keys, from a ProgID to its class and from the class to its library.
 */
#include "platform/automation/registry.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "platform/automation/dispatch_table.h"
#include "platform/files/file_util.h"

namespace platform::automation {

namespace {

// This text contains the separator itself; the leading '#' is what keeps parse from reading it as
// an entry.
constexpr std::string_view kHeader =
    "# Tarvento registry of in-process components: one \"key = value\" entry per line.\n";
// The space written after it is left out, so that a line ending in " =" still parses, as an entry
// with an empty value.
constexpr std::string_view kSeparator = " =";

// Keeps a value on one line. Backslashes are doubled as well, because a folder written as \new
// would otherwise read back as a line feed followed by "ew".
std::string escapeValue(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (const char c : value) {
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else {
      out += c;
    }
  }
  return out;
}

// Undoes escapeValue. A backslash before any other character yields that character, and a lone one
// at the end of the text is kept.
std::string unescapeValue(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size()) {
      const char next = text[++i];
      out += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

bool Registry::NoCaseLess::operator()(const std::string& a, const std::string& b) const {
  return CompareNoCase(a, b) < 0;
}

std::filesystem::path Registry::defaultPath() {
  if (const char* path = std::getenv(kPathVariable); path != nullptr && *path != '\0') {
    return path;
  }
  std::filesystem::path folder;
  // Only an absolute path counts; an empty or relative value falls through to HOME.
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && *config == '/') {
    folder = config;
  } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    folder = std::filesystem::path(home) / ".config";
  } else {
    // The last resort when neither variable is usable. This overload throws when there is no
    // temporary directory.
    folder = std::filesystem::temp_directory_path();
  }
  return folder / "tarvento" / "registry.txt";
}

Registry Registry::read(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::exists(path, error)) return {};
  const std::optional<std::string> bytes = readFileBytes(path);
  if (!bytes) throw std::runtime_error("cannot read the registry file " + path.string());
  return parse(*bytes);
}

void Registry::write(const std::filesystem::path& path) const {
  std::error_code error;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
  // A folder that already exists leaves the error clear, so this is a real failure.
  if (error) {
    throw std::runtime_error("cannot create the folder of the registry file " + path.string());
  }
  writeFileAtomically(path, text());
}

std::optional<std::string> Registry::value(std::string_view key) const {
  const auto it = m_entries.find(std::string(key));
  if (it == m_entries.end()) return std::nullopt;
  return it->second;
}

void Registry::set(std::string_view key, std::string_view value) {
  // A key must read back as it was set. The key "a =b" with the value 1 would be written as "a =b
  // = 1" and parsed as the key "a" with the value "b = 1"; a line break would split the entry, and
  // a leading '#' would turn it into a comment.
  if (key.empty() || key.find(kSeparator) != std::string_view::npos ||
      key.find_first_of("\r\n") != std::string_view::npos || key.front() == '#' ||
      key.front() == ' ') {
    throw std::invalid_argument("not a registry key: " + std::string(key));
  }
  // When the key exists in another case, the map keeps the old spelling and replaces only the
  // value.
  m_entries.insert_or_assign(std::string(key), std::string(value));
}

bool Registry::remove(std::string_view key) { return m_entries.erase(std::string(key)) > 0; }

std::vector<RegistryEntry> Registry::entries() const {
  std::vector<RegistryEntry> out;
  out.reserve(m_entries.size());
  for (const auto& [key, value] : m_entries) out.push_back({key, value});
  return out;
}

std::string Registry::text() const {
  const auto entryLine = [](const std::string& key, const std::string& value) {
    return key + std::string(kSeparator) + ' ' + escapeValue(value) + '\n';
  };
  std::string out;
  // Applies to a registry built in memory or parsed from empty text; a parsed file keeps its own
  // first lines.
  if (m_lines.empty()) out = kHeader;
  // The last line of a key holds its value, as parse reads it; earlier lines of
  // the same key (in another case) stay as they were while the key lives.
  std::map<std::string, std::size_t, NoCaseLess> lastLine;
  for (std::size_t i = 0; i < m_lines.size(); ++i) {
    if (m_lines[i].key) lastLine[*m_lines[i].key] = i;
  }
  for (std::size_t i = 0; i < m_lines.size(); ++i) {
    const Line& line = m_lines[i];
    if (!line.key) {
      out += line.text + '\n';
      continue;
    }
    const auto entry = m_entries.find(*line.key);
    if (entry == m_entries.end()) continue;  // removed
    // An unchanged line is copied raw, so its spacing and any trailing '\r' survive; a changed one
    // is rebuilt. With the lines "A = 1" and "a = 2", setting "a" to 3 leaves the first and turns
    // the second into "a = 3".
    const bool changed = lastLine[*line.key] == i && entry->second != line.value;
    out += changed ? entryLine(*line.key, entry->second) : line.text + '\n';
  }
  for (const auto& [key, value] : m_entries) {
    if (!lastLine.contains(key)) out += entryLine(key, value);
  }
  return out;
}

Registry Registry::parse(std::string_view text) {
  Registry registry;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    // When no line feed is left, the npos length is clamped and the rest of the text is the last
    // line.
    const std::string_view raw = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    std::string_view line = raw;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    Line kept{std::string(raw), std::nullopt, {}};
    // The first separator splits the line, so a value may contain another: "k = a = b" gives the
    // key "k" and the value "a = b".
    const std::size_t separator = line.find(kSeparator);
    if (!line.empty() && line.front() != '#' && separator != std::string_view::npos &&
        separator != 0) {
      std::string_view value = line.substr(separator + kSeparator.size());
      // Drops just the one space that text writes, so a value's own leading spaces survive.
      if (!value.empty() && value.front() == ' ') value.remove_prefix(1);
      kept.key = std::string(line.substr(0, separator));
      kept.value = unescapeValue(value);
      registry.m_entries.insert_or_assign(*kept.key, kept.value);
    }
    registry.m_lines.push_back(std::move(kept));
  }
  return registry;
}

bool updateRegistryFile(const std::filesystem::path& path,
                        const std::function<void(Registry&)>& change, std::string* error) {
  try {
    Registry registry = Registry::read(path);
    // Compared with this text and not with the file's bytes, since text may add a header or a
    // final line feed, which should not count as a change.
    const std::string before = registry.text();
    change(registry);
    // Nothing changed: the file is left as it is (and not made when it was absent).
    if (registry.text() == before) return true;
    registry.write(path);
    return true;
  } catch (const std::exception& failure) {
    if (error != nullptr) *error = failure.what();
    return false;
  }
}

std::string progIdClassKey(std::string_view progId) { return std::string(progId) + "\\CLSID"; }

std::string classServerKey(std::string_view classId) {
  return "CLSID\\" + std::string(classId) + "\\InprocServer32";
}

std::optional<std::string> classIdOfProgId(const Registry& registry, std::string_view progId) {
  // A ProgID is one name: a "\\" would reach into other keys.
  if (progId.empty() || progId.find('\\') != std::string_view::npos) return std::nullopt;
  std::optional<std::string> classId = registry.value(progIdClassKey(progId));
  // An entry with an empty value counts as missing.
  if (classId && classId->empty()) return std::nullopt;
  return classId;
}

std::optional<std::filesystem::path> serverPathOfClass(const Registry& registry,
                                                       std::string_view classId) {
  if (classId.empty() || classId.find('\\') != std::string_view::npos) return std::nullopt;
  const std::optional<std::string> path = registry.value(classServerKey(classId));
  if (!path || path->empty()) return std::nullopt;
  return std::filesystem::path(*path);
}

}  // namespace platform::automation
