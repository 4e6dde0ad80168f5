/*
 * Drives the language table loader with small language files built in memory and written to the
 * scripted app's folder. The usual path is to put a file in place, set the command line that may
 * name a language, ask for a text, and compare the text and the message boxes shown. The loaded
 * table and the command line outlive a test object, so the fixture resets both, and a test that
 * changes the file must unload the table or ask for text -1 before the new content counts. The
 * closing tests check the shipped files against the text numbers in the program's sources.
 */
#include "simulator/files/language_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <ostream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "platform/files/file_util.h"
#include "tests/support/scripted_app.h"

namespace kesto {
namespace {

namespace fs = std::filesystem;

struct Section {
  std::string name;
  std::vector<std::string> lines;
};

// The section that closes a language file, so that the last language's section
// may hold fewer lines than NumStrings.
const std::string kClosingSection = "[End]\r\n";

// A language file with CR LF line ends. The header holds NumLanguages, the
// names and their start positions, then `extraHeader` (the table's size keys);
// the closing section ends it. Starts are computed unless `starts` gives them.
std::string languageFile(const std::vector<Section>& sections,
                         const std::string& extraHeader = "NumStrings=20\r\n",
                         const std::vector<int>& starts = {}) {
  std::vector<int> positions(sections.size(), 1);
  std::string bytes;
  // The start numbers stand in the header, whose length depends on their digits, so the bytes are
  // rebuilt until the positions settle. For one empty section "English" with the default
  // extraHeader, the first pass writes 1 and finds the section at 79, the second writes 79 and
  // finds it at 80 because the number grew by a digit, and the last two write 80.
  for (int pass = 0; pass < 4; ++pass) {
    bytes = "[Lexo]\r\nNumLanguages=" + std::to_string(sections.size()) + "\r\n";
    for (std::size_t i = 0; i < sections.size(); ++i) {
      const std::string n = std::to_string(i + 1);
      // Given starts are written as they are, which lets a test put wrong ones in. A list that is
      // not empty needs an entry for each section, since it is indexed without a check.
      const int start = starts.empty() ? positions[i] : starts[i];
      bytes += "Language" + n + "=" + sections[i].name + "\r\n";
      bytes += "Language" + n + "Start=" + std::to_string(start) + "\r\n";
    }
    bytes += extraHeader + "\r\n";
    for (std::size_t i = 0; i < sections.size(); ++i) {
      positions[i] = static_cast<int>(bytes.size()) + 1;
      bytes += "[" + sections[i].name + "]\r\n";
      for (const std::string& line : sections[i].lines) bytes += line + "\r\n";
    }
    bytes += kClosingSection;
  }
  return bytes;
}

// Changes the first occurrence only. With "[English]" that is the section heading, because the
// header's name line has no brackets. If nothing matches, the expectation fails and the text comes
// back unchanged.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

std::string readSource(const std::string& relativePath) {
  const auto bytes = platform::readFileBytes(fs::path(TARVENTO_SOURCE_DIR) / relativePath);
  EXPECT_TRUE(bytes.has_value()) << relativePath;
  return bytes.value_or("");
}

// Starts each test with no table and an empty command line, and leaves the same behind for
// whatever runs next. Nothing is loaded in advance: the first text request reads the file the test
// has written.
class LanguageTableTest : public testing::ScriptedAppTest {
protected:
  void SetUp() override {
    ScriptedAppTest::SetUp();
    UnloadLanguageTable();
    SetLanguageCommandLine("");
  }
  void TearDown() override {
    UnloadLanguageTable();
    SetLanguageCommandLine("");
    ScriptedAppTest::TearDown();
  }

  fs::path languagePath() const { return folder() / "LANGUAGE.DAT"; }

  // Binary mode keeps each CR LF as exactly two bytes, which the start positions rely on. The
  // stream closes when the function returns, so the file is complete before a test asks for a
  // text.
  void writeLanguageFile(const std::string& bytes) {
    std::ofstream out(languagePath(), std::ios::binary | std::ios::trunc);
    out << bytes;
  }

  std::string notFoundMessage() const {
    return "Fatal Error: Language database file " + languagePath().string() + " not found.";
  }
  std::string criticalMessage() const {
    return "Fatal Error: Language database file " + languagePath().string() +
           " is missing critical information.";
  }
};

TEST_F(LanguageTableTest, LogFileNameIsFixedBeforeAnyTextIsLoaded) {
  EXPECT_STREQ(LogFileName, "LogFile");
  EXPECT_EQ(SelectedLanguage(), 0);
  EXPECT_TRUE(m_services.messages().empty());
}

struct SelectionCase {
  std::vector<std::string> languages;
  std::string commandLine;
  // Counted from 1 in the order of the file's list, hence the minus 1 where the test indexes the
  // vector.
  int selected;
};

void PrintTo(const SelectionCase& c, std::ostream* os) {
  for (const std::string& name : c.languages) *os << name << " ";
  *os << "with '" << c.commandLine << "'";
}

class LanguageSelectionTest : public LanguageTableTest,
                              public ::testing::WithParamInterface<SelectionCase> {};

// Text 1 of each section contains the language's own name, so the text returned shows which
// section was loaded, independent of SelectedLanguage.
TEST_P(LanguageSelectionTest, CommandLineChoosesTheLanguage) {
  const SelectionCase& c = GetParam();
  std::vector<Section> sections;
  for (const std::string& name : c.languages) sections.push_back({name, {"S1=" + name + " text"}});
  writeLanguageFile(languageFile(sections));
  SetLanguageCommandLine(c.commandLine);

  EXPECT_EQ(Lexo_RTString(1), c.languages[c.selected - 1] + " text");
  EXPECT_EQ(SelectedLanguage(), c.selected);
  EXPECT_TRUE(m_services.messages().empty());
}

// Without a switch, or with one that names no listed language, the first language is selected.
// Names compare without regard to case, and in "/L=Port data.tv1" the space ends the name.
INSTANTIATE_TEST_SUITE_P(
    Switches, LanguageSelectionTest,
    ::testing::Values(SelectionCase{{"English", "Deutsch"}, "", 1},
                      SelectionCase{{"English", "Deutsch"}, "/L=Deutsch", 2},
                      SelectionCase{{"English", "Deutsch"}, "/L=Francais", 1},
                      SelectionCase{{"Deutsch", "English"}, "/l=english", 2},
                      SelectionCase{{"English", "Deutsch"}, "data.tv1 /L=DEUTSCH -x", 2},
                      SelectionCase{{"English"}, "/L=Deutsch", 1},
                      // A name is matched only as a whole word.
                      SelectionCase{{"Port", "Portuguese"}, "/L=Portuguese", 2},
                      SelectionCase{{"Port", "Portuguese"}, "/L=Port", 1},
                      SelectionCase{{"Port", "Portuguese"}, "/L=Port data.tv1", 1},
                      SelectionCase{{"Portuguese", "Port"}, "/L=Portuguese", 1},
                      SelectionCase{{"Portuguese", "Port"}, "/L=Port", 2},
                      SelectionCase{{"English", "Deutsch"}, "/L=Deutschland", 1},
                      // Several switches: the language listed last in the file wins.
                      SelectionCase{{"English", "Deutsch"}, "/L=Deutsch /L=English", 2},
                      SelectionCase{{"Deutsch", "English"}, "/L=Deutsch /L=English", 2}));

TEST_F(LanguageTableTest, TextLinesAreReadAsTheirNumberAndText) {
  struct Case {
    const char* line;
    int number;
    std::string text;
  };
  // The number starts at the second character and the text after the first equals sign. One quote
  // is taken off each end where there is one. Pairs of tildes are replaced from the left, so three
  // tildes give a line break and one tilde.
  const std::vector<Case> cases = {
      {"S1234=\"Hello~~World\"", 1234, "Hello\r\nWorld"},
      {"1250=Hello", 250, "Hello"},  // the first character is never part of the number
      {"S5=plain", 5, "plain"},
      {"S6=\"opening quote only", 6, "opening quote only"},
      {"S7=closing quote only\"", 7, "closing quote only"},
      {"S8=\"\"", 8, ""},
      {"S9=say \"hi\" now", 9, "say \"hi\" now"},
      {"S10=a=b", 10, "a=b"},
      {"S11=~~~", 11, "\r\n~"},
      {"S 12= x ", 12, " x "},
      {"S13=Sess\xE3o \x80", 13, "Sess\xC3\xA3o \xE2\x82\xAC"},  // Windows-1252 to UTF-8
      {"S14=first", 14, "second"},
      {"S14=second", 14, "second"},  // a later line overwrites
      {"S15=", 15, ""},              // an empty text is a text
      {"S16=after the empty one", 16, "after the empty one"},
  };
  std::vector<std::string> lines;
  for (const Case& c : cases) lines.push_back(c.line);
  // The step makes the table large enough for S1234 with NumStrings at only 100: the last index is
  // 0 + 100 x 20 = 2000. The whole section is loaded before the first comparison, which is why
  // both S14 rows expect "second".
  writeLanguageFile(languageFile({{"English", lines}}, "NumStrings=100\r\nStringIndexStep=20\r\n"));

  for (const Case& c : cases) EXPECT_EQ(Lexo_RTString(c.number), c.text) << c.line;
  // The line "1250=Hello" filled 250, so 1250 stays empty. A number inside the table without a
  // line gives an empty text, not an error.
  EXPECT_EQ(Lexo_RTString(1250), "");
  EXPECT_EQ(Lexo_RTString(3), "");
  EXPECT_TRUE(m_services.messages().empty());
}

TEST_F(LanguageTableTest, TableSizeFollowsStringsBaseAndStep) {
  struct Case {
    const char* header;
    int lastIndex;
  };
  // The last index is base + NumStrings x step, with base 0 and step 1 when they are missing: 5 +
  // 10 x 2 = 25, 3 + 4 x 0 = 3, -2 + 10 x 1 = 8. Only the leading number of a value counts, so "
  // 10 lines" is 10. The base moves the upper end alone; index 0 is valid even with base 5.
  const Case cases[] = {
      {"NumStrings=10\r\n", 10},
      {"NumStrings=10\r\nStringIndexBase=5\r\nStringIndexStep=2\r\n", 25},
      {"NumStrings=4\r\nStringIndexBase=3\r\nStringIndexStep=0\r\n", 3},
      {"NumStrings=10\r\nStringIndexBase=\r\nStringIndexStep=?\r\n", 10},  // as if missing
      {"NumStrings= 10 lines\r\nStringIndexBase=-2\r\n", 8},
  };
  for (const Case& c : cases) {
    UnloadLanguageTable();
    const std::string last = std::to_string(c.lastIndex);
    writeLanguageFile(languageFile({{"English", {"S0=zero", "S" + last + "=last"}}}, c.header));
    EXPECT_EQ(Lexo_RTString(0), "zero") << c.header;
    EXPECT_EQ(Lexo_RTString(c.lastIndex), "last") << c.header;
    EXPECT_EQ(Lexo_RTString(c.lastIndex + 1), "Invalid Index") << c.header;
    // -2 is asked for and not -1, because -1 is the request to load again.
    EXPECT_EQ(Lexo_RTString(-2), "Invalid Index") << c.header;
  }
  EXPECT_TRUE(m_services.messages().empty());
}

TEST_F(LanguageTableTest, LoadsOnFirstRequestAndAgainOnlyForMinusOne) {
  writeLanguageFile(languageFile({{"English", {"S1=old"}}}));
  EXPECT_EQ(Lexo_RTString(1), "old");
  EXPECT_EQ(SelectedLanguage(), 1);

  writeLanguageFile(languageFile({{"English", {"S1=new"}}}));
  EXPECT_EQ(Lexo_RTString(1), "old");
  // -1 reads the file again and returns an empty text itself; the new texts come with the calls
  // after it.
  EXPECT_EQ(Lexo_RTString(-1), "");
  EXPECT_EQ(Lexo_RTString(1), "new");
}

TEST_F(LanguageTableTest, WrongStartPositionsFallBackToScanning) {
  const std::vector<Section> sections = {{"English", {"S1=one"}}, {"Deutsch", {"S1=eins"}}};
  const std::string correct = languageFile(sections);
  const int deutschStart = static_cast<int>(correct.find("[Deutsch]")) + 1;
  const int englishStart = static_cast<int>(correct.find("[English]")) + 1;
  // None of these hits the [Deutsch] heading: 1 is the first byte of the file's header, 0 and -7
  // lie before the file, 1000000 lies past its end, and the two derived from the correct file land
  // elsewhere. The loader has to notice that the heading is not at the given start and search for
  // it.
  const int wrongStarts[] = {1, 0, -7, deutschStart + 1, englishStart, 1000000};
  for (const int start : wrongStarts) {
    UnloadLanguageTable();
    SetLanguageCommandLine("/L=Deutsch");
    writeLanguageFile(languageFile(sections, "NumStrings=20\r\n", {1, start}));
    EXPECT_EQ(Lexo_RTString(1), "eins") << start;
  }
  EXPECT_TRUE(m_services.messages().empty());
}

TEST_F(LanguageTableTest, SectionEndsAtTheNextSection) {
  // NumStrings asks for more lines than either section has.
  const std::string bytes = languageFile(
      {{"English", {"S1=one"}}, {"Deutsch", {"S1=eins", "S2=zwei"}}}, "NumStrings=50\r\n");
  SetLanguageCommandLine("");
  writeLanguageFile(bytes);
  EXPECT_EQ(Lexo_RTString(1), "one");
  // Empty, not "zwei": reading on through the [Deutsch] heading up to 50 lines would have put that
  // section's texts into the English table.
  EXPECT_EQ(Lexo_RTString(2), "");

  UnloadLanguageTable();
  SetLanguageCommandLine("/L=Deutsch");
  EXPECT_EQ(Lexo_RTString(1), "eins");
  EXPECT_EQ(Lexo_RTString(2), "zwei");
  EXPECT_TRUE(m_services.messages().empty());
}

// A section cut short by the end of the file (fewer than NumStrings lines and no
// section after it) is a load error: Abort ends the program, Retry reads again,
// Ignore keeps the texts read so far.
TEST_F(LanguageTableTest, ASectionCutShortByTheEndOfTheFileAsksWhatToDo) {
  const std::string whole = languageFile(
      {{"English", {"S1=one"}}, {"Deutsch", {"S1=eins", "S2=zwei"}}}, "NumStrings=50\r\n");
  const std::string cut = whole.substr(0, whole.size() - kClosingSection.size());
  // The second variant also loses the last CR LF, so the file ends right after "S2=zwei" without a
  // line end; that text must still be kept.
  for (const std::string& file : {cut, cut.substr(0, cut.size() - 2)}) {
    writeLanguageFile(file);
    UnloadLanguageTable();
    SetLanguageCommandLine("/L=Deutsch");
    m_services.clearMessages();
    // Answers are used in the order queued. Retry meets the same end of file and brings a second
    // box; Ignore then finishes the load with the texts read so far.
    m_services.answerNext(platform::kAnswerRetry);
    m_services.answerNext(platform::kAnswerIgnore);
    EXPECT_EQ(Lexo_RTString(2), "zwei");
    ASSERT_EQ(m_services.messages().size(), 2u);
    for (const auto& shown : m_services.messages()) {
      EXPECT_EQ(shown.title, "Lexo_RTString()");
      EXPECT_EQ(shown.text, "Input past end of file(Code 62)");
      EXPECT_EQ(shown.style, platform::kMbAbortRetryIgnore | platform::kMbExclamation);
    }

    UnloadLanguageTable();
    m_services.answerNext(platform::kAnswerAbort);
    EXPECT_THROW(Lexo_RTString(1), platform::ProgramEnded);
  }
}

// The bundled file cut short, as a damaged installation leaves it.
TEST_F(LanguageTableTest, ABundledFileCutShortAsksWhatToDo) {
  const std::string bundled = readSource("data/LANGUAGE.DAT");
  // If the file had no more bytes than that, substr would return it whole and nothing would be cut
  // short.
  ASSERT_GT(bundled.size(), 5987u);
  writeLanguageFile(bundled.substr(0, 5987));
  m_services.answerNext(platform::kAnswerIgnore);
  EXPECT_FALSE(Lexo_RTString(364).empty());
  ASSERT_EQ(m_services.messages().size(), 1u);
  EXPECT_EQ(m_services.messages()[0].title, "Lexo_RTString()");
}

TEST_F(LanguageTableTest, NumStringsLimitsTheLinesReadAndSkippedLinesCount) {
  // In a table with a step, a line without "=" is passed over but counted.
  writeLanguageFile(languageFile({{"English", {"S1=a", "no equals sign", "", "S2=b", "S3=c"}}},
                                 "NumStrings=4\r\nStringIndexStep=2\r\n"));
  // Four lines are read: S1, the line without an equals sign, the blank line and S2. S3 is the
  // fifth, so its text stays empty. Without a step, such lines end the program, as
  // LineWithoutEquals and BlankLine show below.
  EXPECT_EQ(Lexo_RTString(1), "a");
  EXPECT_EQ(Lexo_RTString(2), "b");
  EXPECT_EQ(Lexo_RTString(3), "");
  EXPECT_TRUE(m_services.messages().empty());
}

struct FatalCase {
  // Also becomes the last part of the test's name, so it must be unique and made of letters and
  // digits.
  const char* name;
  std::string file;  // empty: no language file at all
  bool notFound;
};

void PrintTo(const FatalCase& c, std::ostream* os) { *os << c.name; }

class LanguageFileFatalTest : public LanguageTableTest,
                              public ::testing::WithParamInterface<FatalCase> {};

TEST_P(LanguageFileFatalTest, EndsTheProgramAfterTheCriticalMessage) {
  const FatalCase& c = GetParam();
  if (!c.file.empty()) writeLanguageFile(c.file);

  // One box in all: a critical fault ends the program at once and does not offer the choice that
  // an out-of-range text number gets.
  EXPECT_THROW(Lexo_RTString(1), platform::ProgramEnded);
  ASSERT_EQ(m_services.messages().size(), 1u);
  EXPECT_EQ(m_services.messages()[0].text, c.notFound ? notFoundMessage() : criticalMessage());
  EXPECT_EQ(m_services.messages()[0].style, platform::kMbCritical);
}

const std::string kGoodHeader = "NumStrings=10\r\n";

// The start of 1 in the handwritten files is not what breaks them, because a wrong start only
// leads to a search for the heading. Headings are compared with their letter case, unlike names on
// the command line. HeaderIsTheLastLine stops right after the section heading and is critical,
// while a section that is cut short after some texts shows the box with Abort, Retry and Ignore.
INSTANTIATE_TEST_SUITE_P(
    BrokenFiles, LanguageFileFatalTest,
    ::testing::Values(
        FatalCase{"MissingFile", "", true},  // no language file at all
        FatalCase{"NoHeader", "[English]\r\nS1=one\r\n", false},
        FatalCase{"NoNumLanguages",
                  "[Lexo]\r\nLanguage1=English\r\nLanguage1Start=1\r\n"
                  "NumStrings=10\r\n[English]\r\nS1=one\r\n",
                  false},
        FatalCase{"EmptyNumLanguages",
                  "[Lexo]\r\nNumLanguages=\r\nLanguage1=English\r\n"
                  "Language1Start=1\r\nNumStrings=10\r\n[English]\r\nS1=one\r\n",
                  false},
        FatalCase{"QuestionMarkNumLanguages",
                  "[Lexo]\r\nNumLanguages=?\r\nLanguage1=English\r\n"
                  "Language1Start=1\r\nNumStrings=10\r\n"
                  "[English]\r\nS1=one\r\n",
                  false},
        FatalCase{"NoLanguages",
                  "[Lexo]\r\nNumLanguages=0\r\nNumStrings=10\r\n[English]\r\nS1=one\r\n", false},
        FatalCase{"NoSecondStart",
                  "[Lexo]\r\nNumLanguages=2\r\nLanguage1=English\r\n"
                  "Language1Start=1\r\nLanguage2=Deutsch\r\nNumStrings=10\r\n"
                  "[English]\r\nS1=one\r\n[Deutsch]\r\nS1=eins\r\n",
                  false},
        FatalCase{"NoNumStrings", languageFile({{"English", {"S1=one"}}}, "StringIndexStep=1\r\n"),
                  false},
        FatalCase{"HugeTable", languageFile({{"English", {"S1=one"}}}, "NumStrings=2000000000\r\n"),
                  false},
        FatalCase{"NegativeTable", languageFile({{"English", {"S1=one"}}}, "NumStrings=-3\r\n"),
                  false},
        FatalCase{"SectionMissing",
                  replaced(languageFile({{"English", {"S1=one"}}}), "[English]", "[Englisch]"),
                  false},
        FatalCase{"SectionCaseDiffers",
                  replaced(languageFile({{"English", {"S1=one"}}}), "[English]", "[ENGLISH]"),
                  false},
        FatalCase{"HeaderIsTheLastLine",
                  replaced(languageFile({{"English", {}}}, kGoodHeader, {1}), kClosingSection, ""),
                  false},
        FatalCase{"LineWithoutEquals", languageFile({{"English", {"S1=one", "S2 two"}}}), false},
        FatalCase{"BlankLine", languageFile({{"English", {"S1=one", "", "S2=two"}}}), false}),
    [](const ::testing::TestParamInfo<FatalCase>& info) { return std::string(info.param.name); });

// Gives each test one file with two lines whose numbers fall outside the table. Good lines stand
// before, between and after them, so a test can tell whether loading went on after each bad one.
class LanguageLoadErrorTest : public LanguageTableTest {
protected:
  void SetUp() override {
    LanguageTableTest::SetUp();
    // 99 and -3 lie outside the table 0 to 10.
    writeLanguageFile(
        languageFile({{"English", {"S1=one", "S99=far", "S2=two", "S-3=below", "S3=three"}}},
                     "NumStrings=10\r\n"));
  }

  void expectLoadErrorBox(std::size_t index) {
    ASSERT_LT(index, m_services.messages().size());
    const auto& box = m_services.messages()[index];
    EXPECT_EQ(box.title, "Lexo_RTString()");
    EXPECT_EQ(box.text, "Subscript out of range(Code 9)");
    EXPECT_EQ(box.style, platform::kMbAbortRetryIgnore | platform::kMbExclamation);
  }
};

// One answer for each bad line. Text 2 stands after the first bad line and text 3 after the
// second, so finding them proves that loading went on both times.
TEST_F(LanguageLoadErrorTest, IgnoreGoesOnWithTheNextLine) {
  m_services.answerNext(platform::kAnswerIgnore);
  m_services.answerNext(platform::kAnswerIgnore);
  EXPECT_EQ(Lexo_RTString(1), "one");
  EXPECT_EQ(Lexo_RTString(2), "two");
  EXPECT_EQ(Lexo_RTString(3), "three");
  ASSERT_EQ(m_services.messages().size(), 2u);
  expectLoadErrorBox(0);
  expectLoadErrorBox(1);
}

// Retry tries the same line again and fails again. Line S99 uses up Retry, Retry and Ignore, which
// makes three boxes, and line S-3 takes the last Ignore, the fourth.
TEST_F(LanguageLoadErrorTest, RetryRepeatsTheFailedStep) {
  m_services.answerNext(platform::kAnswerRetry);
  m_services.answerNext(platform::kAnswerRetry);
  m_services.answerNext(platform::kAnswerIgnore);
  m_services.answerNext(platform::kAnswerIgnore);
  EXPECT_EQ(Lexo_RTString(3), "three");
  ASSERT_EQ(m_services.messages().size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) expectLoadErrorBox(i);
}

TEST_F(LanguageLoadErrorTest, AbortEndsTheProgram) {
  m_services.answerNext(platform::kAnswerAbort);
  EXPECT_THROW(Lexo_RTString(1), platform::ProgramEnded);
  ASSERT_EQ(m_services.messages().size(), 1u);
  expectLoadErrorBox(0);
}

TEST_F(LanguageTableTest, ReadLanguageKeyGivesTextAndLeadingNumber) {
  // Keys are read straight from the header, so no language section is needed. Section and key
  // names match without regard to case, blanks around the value are dropped, enclosing quotes are
  // removed and the bytes become UTF-8. The text of 70 characters comes back as its first 63.
  writeLanguageFile(
      "[lexo]\r\nnumlanguages = 2 \r\nLanguage2=Portugu\xEAs\r\nLanguage1Start=12.5abc\r\n"
      "NumStrings=\"40\"\r\nStringIndexBase=\r\nLanguage3=" +
      std::string(70, 'x') + "\r\n");
  struct Case {
    const char* key;
    std::string text;
    int value;
  };
  const Case found[] = {{"NumLanguages", "2", 2},
                        {"LANGUAGE2", "Portugu\xC3\xAAs", 0},
                        {"Language1Start", "12.5abc", 12},  // halves go to the even neighbour
                        {"NumStrings", "40", 40},
                        {"Language3", std::string(63, 'x'), 0}};
  for (const Case& c : found) {
    std::string text;
    int value = -1;
    EXPECT_TRUE(ReadLanguageKey(c.key, true, text, value)) << c.key;
    EXPECT_EQ(text, c.text) << c.key;
    EXPECT_EQ(value, c.value) << c.key;
  }
  // An empty value counts the same as an absent key. With false as second argument the caller just
  // gets false; with true, further down, the same absent key ends the program.
  for (const char* key : {"StringIndexBase", "StringIndexStep"}) {
    std::string text;
    int value = 0;
    EXPECT_FALSE(ReadLanguageKey(key, false, text, value)) << key;
  }
  EXPECT_TRUE(m_services.messages().empty());

  std::string text;
  int value = 0;
  EXPECT_THROW(ReadLanguageKey("StringIndexStep", true, text, value), platform::ProgramEnded);
  ASSERT_EQ(m_services.messages().size(), 1u);
  EXPECT_EQ(m_services.messages()[0].text, criticalMessage());
}

// The language files that ship: every start position is exact, so the sections
// are found without scanning, and each file loads without a message.
TEST_F(LanguageTableTest, ShippedLanguageFilesHaveExactStartsAndLoad) {
  for (const char* source : {"data/LANGUAGE.DAT", "tests/fixtures/three_languages.dat"}) {
    const std::string bytes = readSource(source);
    writeLanguageFile(bytes);
    // Start positions are byte counts in a file with CR LF line ends; line ends converted to a
    // lone LF would shift the sections after them.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      if (bytes[i] == '\n') {
        EXPECT_TRUE(i > 0 && bytes[i - 1] == '\r') << source << " byte " << i;
      }
    }
    std::string text;
    int count = 0;
    ASSERT_TRUE(ReadLanguageKey("NumLanguages", true, text, count)) << source;
    for (int n = 1; n <= count; ++n) {
      std::string name;
      int start = 0;
      int ignored = 0;
      ASSERT_TRUE(ReadLanguageKey("Language" + std::to_string(n), true, name, ignored));
      ASSERT_TRUE(ReadLanguageKey("Language" + std::to_string(n) + "Start", true, text, start));
      const std::string header = "[" + name + "]\r\n";
      // Stops before the arithmetic below: with a start under 1, start - 1 would be negative and
      // turn into a huge index.
      ASSERT_GE(start, 1) << source << " " << name;
      EXPECT_EQ(bytes.compare(start - 1, header.size(), header), 0) << source << " " << name;
      EXPECT_TRUE(start == 1 || bytes[start - 2] == '\n') << source << " " << name;

      UnloadLanguageTable();
      SetLanguageCommandLine("/L=" + name);
      Lexo_RTString(-1);
      EXPECT_EQ(SelectedLanguage(), n) << source;
    }
  }
  EXPECT_TRUE(m_services.messages().empty());
}

TEST_F(LanguageTableTest, ThreeLanguageFixtureReadsWindows1252) {
  writeLanguageFile(readSource("tests/fixtures/three_languages.dat"));
  SetLanguageCommandLine("/L=portuguese");
  EXPECT_EQ(Lexo_RTString(1), "Sess\xC3\xA3o");
  // The literal is split because "c" is a hex digit and would otherwise be read as part of the
  // escape before it.
  EXPECT_EQ(Lexo_RTString(2),
            "Data de in\xC3\xAD"
            "cio\r\nda sess\xC3\xA3o");
  EXPECT_EQ(SelectedLanguage(), 3);
}

TEST_F(LanguageTableTest, BundledEnglishHoldsEveryTextTheProgramAsksFor) {
  writeLanguageFile(readSource("data/LANGUAGE.DAT"));
  const int numbers[] = {334,
                         336,
                         1138,
                         1140,
                         1142,
                         1144,
                         1146,
                         1148,
                         1150,
                         1152,
                         1154,
                         1156,
                         1158,
                         1160,
                         1162,
                         1164,
                         1166,
                         1168,
                         1172,
                         1174,
                         1176,
                         1178,
                         1180,
                         1181,
                         1182,
                         1184,
                         1186,
                         1188,
                         1190,
                         1192,
                         1194,
                         1196,
                         1198,
                         1200,
                         1204,
                         1206,
                         1208,
                         1210,
                         1228,
                         1230,
                         1232,
                         1234,
                         1238,
                         1290,
                         1294,
                         1298,
                         1300,
                         1306,
                         1326,
                         1330,
                         1344,
                         1388,
                         kTextDataFileRefused,
                         kTextSetupFileRebuilt};
  for (const int n : numbers) EXPECT_FALSE(Lexo_RTString(n).empty()) << n;
  EXPECT_NE(Lexo_RTString(kTextDataFileRefused).find("%1"), std::string::npos);
  // The trailing blank matters: captions append the instrument's name directly after this text, so
  // neither the file nor the loader may drop it.
  EXPECT_EQ(Lexo_RTString(1182), "Tarvento - ");
  // Room for the texts still to come.
  EXPECT_NE(Lexo_RTString(1600), "Invalid Index");
  EXPECT_TRUE(m_services.messages().empty());
}

// The text numbers the program's sources name: text constants, the calls that take
// a text number and the tables of captions, windows and instruments.
std::set<int> textNumbersInSources() {
  // Each form has exactly one capturing group, the text number, because the loop below reads group
  // 1; alternatives therefore use a non-capturing group. A new way of writing text numbers in the
  // sources needs its own form here, or its numbers go unchecked.
  static const std::regex kForms[] = {
      std::regex(R"(\bkText\w*\s*=\s*(\d+)\b)"),
      std::regex(R"(\b(?:Lexo_RTString|ApplyText|LanguageCaption|tellText|applyLanguageText|)"
                 R"(setText|apply|text)\(\s*(\d+)\s*[,)])"),
      std::regex(R"(push_back\(\{\s*(\d+),)"),
      std::regex(R"(addItem\([^;]*?,\s*(\d+)\))"),
      std::regex(R"(addMenu\([^;]*?"\w+",\s*(\d+),)"),
      std::regex(R"(\{\s*"\w+",\s*(\d+),\s*")"),                // {"mnuDraw", 310, "&Draw"}
      std::regex(R"(\{\s*"\w+",\s*"[^"]*",\s*(\d+)\s*\})"),     // {"mnuFile", "&File", 564}
      std::regex(R"(\{\s*\d+,\s*(\d+),\s*")"),                  // {1, 102, "Draw Trend Line"}
      std::regex(R"(\{\s*\d+,\s*"[^"]*",\s*(\d+),)"),           // {1, "File Open", 550, ...}
      std::regex(R"(\{\s*\w+,\s*(\d+)\s*\})"),                  // {label, 790}
      std::regex(R"(\{\s*(\d+),\s*\d+\s*\})"),                  // {356, 358}
      std::regex(R"(\{\s*"\w+",\s*"[^"]*",\s*(\d+),\s*\d+,)"),  // a trading window's caption
      std::regex(R"(\{\s*"\w+",\s*"[^"]*",\s*\d+,\s*(\d+),)"),  // and its text
      std::regex(R"(\{\s*"\w+",\s*K::\w+,\s*nullptr,\s*(\d+),)"),  // an instrument's caption
  };
  std::set<int> numbers;
  const fs::path root = fs::path(TARVENTO_SOURCE_DIR) / "simulator";
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    const std::string extension = entry.path().extension().string();
    if (extension != ".cpp" && extension != ".h") continue;
    const std::string code = platform::readFileBytes(entry.path()).value_or("");
    for (const std::regex& form : kForms) {
      for (std::sregex_iterator it(code.begin(), code.end(), form), end; it != end; ++it) {
        const int number = std::stoi((*it)[1].str());
        // Below 100 such a table holds study and button indexes, not texts.
        if (number >= 100) numbers.insert(number);
      }
    }
  }
  // Texts numbered two apart from a first one: the study menus' items, the price
  // styles and the speed buttons' tool tips.
  const struct {
    int first;
    int count;
  } kSeries[] = {{158, 18}, {196, 35}, {268, 10}, {314, 9}, {394, 5}};
  for (const auto& series : kSeries) {
    // The series {158, 18} adds 158, 160 and so on up to 158 + 2 x 17 = 192.
    for (int i = 0; i < series.count; ++i) numbers.insert(series.first + 2 * i);
  }
  return numbers;
}

TEST_F(LanguageTableTest, EveryTextNumberInTheSourcesIsInTheBundledFile) {
  writeLanguageFile(readSource("data/LANGUAGE.DAT"));
  const std::set<int> numbers = textNumbersInSources();
  // The chart windows' menus and tool tips, the chart settings dialogs and the
  // Daily SMA calculator are among them.
  for (const int n : {102, 300, 332, 356, 774, 808, 822, 824, 852, 988, 996, 1048}) {
    EXPECT_EQ(numbers.count(n), 1u) << n;
  }
  for (const int n : numbers) EXPECT_FALSE(Lexo_RTString(n).empty()) << "text " << n;
  // The Daily SMA's progress window says what it calculates.
  EXPECT_NE(Lexo_RTString(1048).find("Daily SMA"), std::string::npos);
  EXPECT_TRUE(m_services.messages().empty());
}

}  // namespace
}  // namespace kesto
