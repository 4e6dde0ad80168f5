// Reading one key of an initialisation file ("[section]" headers, "key=value"
// lines), the way the classic private-profile-string call answers it. Bytes in,
// bytes out: the caller converts the file's code page.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

namespace platform {

// The value of `key` in `section`, or `defaultValue` when the file, the section or
// the key is missing (or the key's line has no "="). Section and key names match
// without regard to case; only the first section of a name is searched, and the
// first line of the key in it counts. The value is stripped of blanks at both ends
// and of one surrounding pair of double or single quotes, and cut to
// `bufferSize` - 1 bytes, as a text buffer of that size holds it with its end mark.
// The default is stripped of trailing blanks and cut the same way.
std::string readIniString(const std::filesystem::path& file, std::string_view section,
                          std::string_view key, std::string_view defaultValue,
                          std::size_t bufferSize);

// One section of a file's bytes, read once: every key is answered as
// readIniString answers it, without reading the bytes again.
class IniSection {
public:
  IniSection(std::string_view fileBytes, std::string_view section);
  std::string value(std::string_view key, std::string_view defaultValue,
                    std::size_t bufferSize) const;

private:
  std::unordered_map<std::string, std::string> m_values;  // by lower-case key
};

// The same on a file's bytes already in memory.
std::string iniStringFromBytes(std::string_view fileBytes, std::string_view section,
                               std::string_view key, std::string_view defaultValue,
                               std::size_t bufferSize);

}  // namespace platform
