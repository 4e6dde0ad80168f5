// The registry of in-process components: a readable text file in the user's
// configuration folder that maps ProgIDs to class identifiers and class
// identifiers to the libraries that serve them. Keys are paths of names joined by
// "\" and compare without regard to case.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::automation {

struct RegistryEntry {
  std::string key;
  std::string value;
  friend bool operator==(const RegistryEntry&, const RegistryEntry&) = default;
};

class Registry {
public:
  // The environment variable that names another registry file (tests, portable runs).
  static constexpr const char* kPathVariable = "TARVENTO_REGISTRY";
  // TARVENTO_REGISTRY when set; else registry.txt in "tarvento" under
  // XDG_CONFIG_HOME, or under ~/.config.
  static std::filesystem::path defaultPath();

  // The registry kept in `path`; an absent file is an empty registry. Throws
  // std::runtime_error when the file exists but cannot be read.
  static Registry read(const std::filesystem::path& path);
  // Writes the whole registry atomically, creating its folder. Throws
  // std::runtime_error when that fails.
  void write(const std::filesystem::path& path) const;

  std::optional<std::string> value(std::string_view key) const;
  // Sets an entry; a key may not be empty nor hold " =" or a line break.
  void set(std::string_view key, std::string_view value);
  // True when the entry was there.
  bool remove(std::string_view key);
  // Every entry, in key order.
  std::vector<RegistryEntry> entries() const;
  bool empty() const { return m_entries.empty(); }

  // The text form of the file: the lines that were parsed, each entry line with
  // its current value (dropped when its key was removed), every other line as it
  // was, then the entries that are new, in key order.
  std::string text() const;
  static Registry parse(std::string_view text);

private:
  struct NoCaseLess {
    bool operator()(const std::string& a, const std::string& b) const;
  };
  // A line of the parsed file: its text without the line feed and, for an entry,
  // its key and value as the line holds them.
  struct Line {
    std::string text;
    std::optional<std::string> key;
    std::string value;
  };
  std::map<std::string, std::string, NoCaseLess> m_entries;
  std::vector<Line> m_lines;
};

// Reads the registry file, lets `change` edit it and writes it back when anything
// changed. False, with the reason in `error`, when the file cannot be read or
// written.
bool updateRegistryFile(const std::filesystem::path& path,
                        const std::function<void(Registry&)>& change, std::string* error);

// The keys of the entries that tie a ProgID to its class and a class to its library.
std::string progIdClassKey(std::string_view progId);
std::string classServerKey(std::string_view classId);

// The class a ProgID names, and the library that serves a class; nothing when the
// registry lacks them.
std::optional<std::string> classIdOfProgId(const Registry& registry, std::string_view progId);
std::optional<std::filesystem::path> serverPathOfClass(const Registry& registry,
                                                       std::string_view classId);

}  // namespace platform::automation
