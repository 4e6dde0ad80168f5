/*
 * Checks the reading of one key from the bytes of an INI file, first from a string in memory and
 * then through a file on disk. One sample text holds the odd lines, and the tests ask it for a
 * section and key with a default and a buffer size. The default "?" is no value in the sample, so
 * an answer of "?" means that the key was not found.
 */
#include "platform/text/ini_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/scripted_app.h"

namespace platform {
namespace {

// Sections and keys as a hand-edited file may hold them.
const std::string kFile =
    "; a comment = not a key\r\n"
    "top=outside any section\r\n"
    "[Lexo]\r\n"
    "NumLanguages=2\r\n"
    "  Language1 =   English   \r\n"
    "Quoted=\"  kept blanks  \"\r\n"
    "Single='single'\r\n"
    "Unmatched=\"open only\r\n"
    "Mixed=\"mixed'\r\n"
    "LoneQuote=\"\r\n"
    "Empty=\r\n"
    "Equals=a=b\r\n"
    "NoValue\r\n"
    "Twice=first\r\n"
    "twice=second\r\n"
    "Long=" +
    std::string(70, 'x') +
    "\r\n"
    "LongQuoted=\"" +
    std::string(70, 'y') +
    "\"\r\n"
    "High=Portugu\xEAs\r\n"
    "[ Other ] trailing\r\n"
    "OnlyHere=other\n"
    "Tabbed=\tvalue\t\r"
    "[LEXO]\r\n"
    "Later=second section of the same name\r\n";

TEST(IniFile, KeysAreReadAsTheProfileCallAnswers) {
  struct Case {
    const char* section;
    const char* key;
    std::string expected;
  };
  // Names match whatever their case, so "Twice" and "twice" are one key and the first line wins.
  // Quotes come off only as a matching pair, and the blanks inside them stay. A line without an
  // equals sign is no key and gives the default, while "Empty=" gives an empty text.
  const Case cases[] = {
      {"Lexo", "NumLanguages", "2"},
      {"lexo", "NUMLANGUAGES", "2"},
      {"Lexo", "Language1", "English"},
      {"Lexo", "Quoted", "  kept blanks  "},
      {"Lexo", "Single", "single"},
      {"Lexo", "Unmatched", "\"open only"},
      {"Lexo", "Mixed", "\"mixed'"},
      {"Lexo", "LoneQuote", "\""},
      {"Lexo", "Empty", ""},
      {"Lexo", "Equals", "a=b"},
      {"Lexo", "NoValue", "?"},
      {"Lexo", "Twice", "first"},
      {"Lexo", "Long", std::string(63, 'x')},
      {"Lexo", "LongQuoted", std::string(63, 'y')},
      {"Lexo", "High", "Portugu\xEAs"},  // bytes pass through unchanged
      {"Other", "OnlyHere", "other"},
      {"Other", "Tabbed", "value"},
      {"Lexo", "OnlyHere", "?"},
      {"Lexo", "Later", "?"},  // only the first section of a name counts
      {"Lexo", "top", "?"},
      {"Missing", "NumLanguages", "?"},
      {"Lexo", "Missing", "?"},
  };
  for (const Case& c : cases) {
    // A size of n gives at most n - 1 characters, so the 70 of "Long" become 63. The quotes of
    // "LongQuoted" go before the cut, as 63 characters of its value remain.
    EXPECT_EQ(iniStringFromBytes(kFile, c.section, c.key, "?", 64), c.expected)
        << "[" << c.section << "] " << c.key;
  }
}

TEST(IniFile, BufferSizeCutsValueAndDefault) {
  EXPECT_EQ(iniStringFromBytes(kFile, "Lexo", "Language1", "?", 4), "Eng");
  EXPECT_EQ(iniStringFromBytes(kFile, "Lexo", "Language1", "?", 1), "");
  // A size of 0 must not wrap round to a huge length when one is taken off.
  EXPECT_EQ(iniStringFromBytes(kFile, "Lexo", "Language1", "?", 0), "");
  // The default is treated like a value: it loses its trailing blanks and is cut to the size.
  EXPECT_EQ(iniStringFromBytes(kFile, "Lexo", "Missing", "default   ", 64), "default");
  EXPECT_EQ(iniStringFromBytes(kFile, "Lexo", "Missing", "default", 4), "def");
  EXPECT_EQ(iniStringFromBytes("", "Lexo", "Missing", "", 64), "");
}

TEST(IniFile, ReadsFromAFileAndGivesTheDefaultWithoutOne) {
  const std::filesystem::path folder = kesto::testing::makeTemporaryFolder("ini-file-test");
  const std::filesystem::path path = folder / "settings.ini";
  {
    // Binary mode keeps the mixed line ends as they are, and the end of the block closes the
    // stream, so the bytes are written before the first read.
    std::ofstream out(path, std::ios::binary);
    out << kFile;
  }
  EXPECT_EQ(readIniString(path, "Lexo", "Language1", "?", 64), "English");
  EXPECT_EQ(readIniString(folder / "missing.ini", "Lexo", "Language1", "?", 64), "?");
  EXPECT_EQ(readIniString(folder, "Lexo", "Language1", "?", 64), "?");  // a folder, not a file
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace platform
