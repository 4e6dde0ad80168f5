// The rooms of the program, of the chart control and of the platform include one another
// only the way the tables beside this file allow: every include of every source file is
// read, found as the compiler finds it, and compared with the table of its tree.
//
// A table line is `room: allowed-room allowed-room ...`, a room being a folder of the
// tree (`simulator/files`, `chartcontrol/objects/studies`) or a single file beside the
// rooms; a file belongs to the deepest listed room that holds it. `#` starts a comment; a
// line whose comment is `# to go` lists arrows still there that are being taken away:
// they are accepted, but left out of the check that the table itself runs one way. The
// system's headers and the headers the build writes are always allowed, and so are the
// platform's to the program and the chart control, which stand on it.
//
// An include is read in every form the compiler takes: `#include "room/file.h"` from the
// top of the tree, `#include "file.h"` or `#include "../room/file.h"` beside the including
// file, and `#include <room/file.h>`, which the build's include path also finds.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/architecture/room_table.h"

namespace kesto {
namespace include_arrows {

using architecture::Joined;
using architecture::ReadRoomTable;
using architecture::ReadText;
using architecture::RoomTable;
using architecture::SourceTop;

// The deepest room of the table that holds `path` (a path from the top of the tree): the
// room that is that file, or the deepest folder above it.
std::optional<std::string> RoomOf(const RoomTable& table, const std::string& path) {
  std::optional<std::string> found;
  std::set<std::string> rooms = table.rooms;
  rooms.insert(table.outside.begin(), table.outside.end());
  for (const std::string& room : rooms) {
    if (path == room) return room;
    if (path.size() > room.size() && path.compare(0, room.size(), room) == 0 &&
        path[room.size()] == '/' && (!found || room.size() > found->size()))
      found = room;
  }
  return found;
}

struct SourceFile {
  std::string path;  // from the top of the tree
  std::string text;
};

// The path from the top of the tree that an include names, found as the compiler finds
// it: a quoted name first beside the including file, then from the top of the tree (the
// build's include path); a name in angle brackets from the top only. Nothing when the
// name leads out of the tree.
std::optional<std::string> IncludedPath(
    const std::string& includer, const std::string& name, bool angled,
    const std::function<bool(const std::string&)>& isSourceFile) {
  namespace fs = std::filesystem;
  if (!angled) {
    const std::string beside =
        (fs::path(includer).parent_path() / name).lexically_normal().generic_string();
    if (isSourceFile(beside)) return beside;
  }
  const std::string fromTop = fs::path(name).lexically_normal().generic_string();
  if (fromTop.empty() || fromTop.rfind("..", 0) == 0 || fs::path(name).is_absolute())
    return std::nullopt;
  return fromTop;
}

// The includes of `files` against the rooms of `table`; one line for each that goes
// against it: the file, the line, the arrow and the include as written.
std::vector<std::string> IncludesAgainstTable(
    const RoomTable& table, const std::vector<SourceFile>& files,
    const std::function<bool(const std::string&)>& isSourceFile) {
  static const std::regex include(R"(^\s*#\s*include\s*(["<])([^">]+)[">])");
  const auto treeOf = [](const std::string& path) { return path.substr(0, path.find('/')); };
  std::vector<std::string> faults;
  for (const SourceFile& file : files) {
    const std::optional<std::string> room = RoomOf(table, file.path);
    if (!room || table.outside.count(*room)) {
      faults.push_back(file.path + ": lies in no room of the table");
      continue;
    }
    std::istringstream lines(file.text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
      ++number;
      std::smatch match;
      if (!std::regex_search(line, match, include)) continue;
      const bool angled = match[1].str() == "<";
      const std::string written =
          angled ? "<" + match[2].str() + ">" : "\"" + match[2].str() + "\"";
      const std::optional<std::string> target =
          IncludedPath(file.path, match[2].str(), angled, isSourceFile);
      if (!target) continue;
      // The platform stands below the program and the chart control.
      if (treeOf(*target) == "platform" && treeOf(file.path) != "platform") continue;
      const std::optional<std::string> targetRoom = RoomOf(table, *target);
      if (!targetRoom) {
        // A header of the system or one the build writes, or a file of no room.
        if (!isSourceFile(*target)) continue;
        faults.push_back(file.path + ":" + std::to_string(number) + ": " + *room + " includes " +
                         written + ", which lies in no room");
        continue;
      }
      if (*targetRoom == *room) continue;
      const auto allowed = table.allowed.find(*room);
      if (allowed != table.allowed.end() && allowed->second.count(*targetRoom)) continue;
      faults.push_back(file.path + ":" + std::to_string(number) + ": " + *room + " -> " +
                       *targetRoom + " (" + written + ") is not an allowed arrow");
    }
  }
  return faults;
}

std::vector<SourceFile> SourceFilesUnder(const std::string& tree) {
  std::vector<SourceFile> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(SourceTop() / tree)) {
    const std::string extension = entry.path().extension().string();
    if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
    files.push_back({std::filesystem::relative(entry.path(), SourceTop()).generic_string(),
                     ReadText(entry.path())});
  }
  std::sort(files.begin(), files.end(),
            [](const SourceFile& a, const SourceFile& b) { return a.path < b.path; });
  return files;
}

bool IsFileOfTheTree(const std::string& path) {
  return std::filesystem::is_regular_file(SourceTop() / path);
}

class IncludeArrows : public ::testing::TestWithParam<const char*> {};

TEST_P(IncludeArrows, EveryIncludeFollowsTheTable) {
  const std::string tree = GetParam();
  const std::string tableName = "tests/architecture/" + tree + "_rooms.txt";
  ASSERT_TRUE(IsFileOfTheTree(tableName)) << tableName;
  const RoomTable table = ReadRoomTable(ReadText(SourceTop() / tableName), tableName);
  EXPECT_TRUE(table.faults.empty()) << Joined(table.faults);
  std::set<std::string> rooms = table.rooms;
  rooms.insert(table.outside.begin(), table.outside.end());
  for (const std::string& room : rooms) {
    EXPECT_TRUE(std::filesystem::exists(SourceTop() / room))
        << tableName << " lists " << room << ", which is no folder or file";
  }
  const std::vector<SourceFile> files = SourceFilesUnder(tree);
  ASSERT_FALSE(files.empty());
  const std::vector<std::string> faults = IncludesAgainstTable(table, files, IsFileOfTheTree);
  EXPECT_TRUE(faults.empty()) << Joined(faults);
}

INSTANTIATE_TEST_SUITE_P(Trees, IncludeArrows,
                         ::testing::Values("simulator", "chartcontrol", "platform"));

// The check itself, on a small tree of three rooms: top over middle over ground.
TEST(IncludeArrowsCheck, NamesTheFileTheLineAndTheArrowOfAnIncludeAgainstTheTable) {
  const RoomTable table = ReadRoomTable(
      "# a small tree\n"
      "app/top: app/middle app/ground lib/types\n"
      "app/middle: app/ground\n"
      "app/ground:\n",
      "rooms.txt");
  ASSERT_TRUE(table.faults.empty()) << Joined(table.faults);
  const std::set<std::string> tree = {"app/top/a.h", "app/middle/b.h", "app/ground/c.h",
                                      "lib/types/t.h", "lib/other/o.h"};
  const auto isSource = [&tree](const std::string& path) { return tree.count(path) > 0; };
  const std::vector<SourceFile> files = {
      {"app/top/a.cpp",
       "#include \"app/top/a.h\"\n#include \"app/ground/c.h\"\n#include \"lib/types/t.h\"\n"},
      {"app/middle/b.cpp",
       "#include <vector>\n#include \"platform/text/x.h\"\n#include \"b.h\"\n"
       "#include \"generated_version.h\"\n  #  include \"app/top/a.h\"\n"
       "#include \"lib/types/t.h\"\n#include \"lib/other/o.h\"\n"},
      {"app/stray.cpp", "\n"},
  };
  EXPECT_EQ(IncludesAgainstTable(table, files, isSource),
            (std::vector<std::string>{
                "app/middle/b.cpp:5: app/middle -> app/top (\"app/top/a.h\") is not an allowed "
                "arrow",
                "app/middle/b.cpp:6: app/middle -> lib/types (\"lib/types/t.h\") is not an "
                "allowed arrow",
                "app/middle/b.cpp:7: app/middle includes \"lib/other/o.h\", which lies in no room",
                "app/stray.cpp: lies in no room of the table"}));
}

// Every form of include reaches the file the compiler would read, and is held to the
// arrows: a name beside the including file, a relative path up and across, and a name in
// angle brackets, which the build's include path finds from the top of the tree.
TEST(IncludeArrowsCheck, ReadsRelativeAndAngleBracketIncludesAsTheCompilerFindsThem) {
  const RoomTable table = ReadRoomTable(
      "app/top: app/middle app/middle/inner app/ground\n"
      "app/middle: app/ground\n"
      "app/middle/inner: app/ground\n"
      "app/ground:\n",
      "rooms.txt");
  ASSERT_TRUE(table.faults.empty()) << Joined(table.faults);
  const std::set<std::string> tree = {"app/top/a.h",    "app/middle/b.h", "app/middle/inner/i.h",
                                      "app/ground/c.h", "app/ground/d.h", "platform/text/p.h"};
  const auto isSource = [&tree](const std::string& path) { return tree.count(path) > 0; };
  struct Case {
    const char* file;
    const char* include;
    std::vector<std::string> faults;
  };
  const Case cases[] = {
      // Down the arrows, in every form.
      {"app/top/a.cpp", "#include \"../ground/c.h\"", {}},
      {"app/top/a.cpp", "#include \"./a.h\"", {}},
      {"app/top/a.cpp", "#include <app/middle/b.h>", {}},
      {"app/middle/b.cpp", "#include \"../../app/ground/c.h\"", {}},
      {"app/top/a.cpp", "#include \"../middle/inner/i.h\"", {}},
      {"app/middle/inner/i.cpp", "#include \"i.h\"", {}},
      {"app/middle/inner/i.cpp", "#include \"../../ground/d.h\"", {}},
      {"app/ground/c.cpp", "#include <platform/text/p.h>", {}},
      // The system's headers and those the build writes.
      {"app/ground/c.cpp", "#include <vector>", {}},
      {"app/ground/c.cpp", "#include <QString>", {}},
      {"app/ground/c.cpp", "#include \"generated_version.h\"", {}},
      {"app/ground/c.cpp", "#include \"../../../outside.h\"", {}},
      // Up the arrows: relative, in angle brackets, and a name beside that is a room's.
      {"app/ground/c.cpp",
       "#include \"../top/a.h\"",
       {"app/ground/c.cpp:1: app/ground -> app/top (\"../top/a.h\") is not an allowed arrow"}},
      {"app/ground/c.cpp",
       "#  include   <app/middle/b.h>",
       {"app/ground/c.cpp:1: app/ground -> app/middle (<app/middle/b.h>) is not an allowed "
        "arrow"}},
      {"app/middle/b.cpp",
       "#include \"inner/i.h\"",
       {"app/middle/b.cpp:1: app/middle -> app/middle/inner (\"inner/i.h\") is not an allowed "
        "arrow"}},
      {"app/middle/inner/i.cpp",
       "#include \"../b.h\"",
       {"app/middle/inner/i.cpp:1: app/middle/inner -> app/middle (\"../b.h\") is not an "
        "allowed arrow"}},
      {"app/middle/b.h",
       "#include \"../../app/top/a.h\"",
       {"app/middle/b.h:1: app/middle -> app/top (\"../../app/top/a.h\") is not an allowed "
        "arrow"}},
      {"app/ground/c.cpp",
       "#include \"../../app/../app/middle/inner/i.h\"",
       {"app/ground/c.cpp:1: app/ground -> app/middle/inner "
        "(\"../../app/../app/middle/inner/i.h\") is not an allowed arrow"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + ": " + c.include);
    EXPECT_EQ(IncludesAgainstTable(table, {{c.file, std::string(c.include) + "\n"}}, isSource),
              c.faults);
  }
}

// The platform is held to its own table: its rooms include one another one way, and
// nothing of the program or the chart control, which stand on it.
TEST(IncludeArrowsCheck, HoldsThePlatformToItsOwnRooms) {
  const RoomTable table = ReadRoomTable(
      "platform/widgets: platform/text\n"
      "platform/text:\n"
      "platform/defaults.h:\n",
      "rooms.txt");
  ASSERT_TRUE(table.faults.empty()) << Joined(table.faults);
  const std::set<std::string> tree = {"platform/widgets/w.h", "platform/text/t.h",
                                      "platform/defaults.h", "chartcontrol/model/m.h",
                                      "simulator/shared/s.h"};
  const auto isSource = [&tree](const std::string& path) { return tree.count(path) > 0; };
  EXPECT_EQ(
      IncludesAgainstTable(
          table,
          {{"platform/widgets/w.cpp", "#include \"platform/text/t.h\"\n#include \"w.h\"\n"},
           {"platform/text/t.cpp",
            "#include \"t.h\"\n#include \"platform/widgets/w.h\"\n#include "
            "<platform/widgets/w.h>\n#include \"../widgets/w.h\"\n"},
           {"platform/text/u.cpp",
            "#include \"chartcontrol/model/m.h\"\n#include <simulator/shared/s.h>\n"
            "#include \"../../simulator/shared/s.h\"\n#include \"platform/defaults.h\"\n"},
           {"platform/defaults.h", "#include <cstdio>\n"},
           {"platform/stray.h", "\n"}},
          isSource),
      (std::vector<std::string>{
          "platform/text/t.cpp:2: platform/text -> platform/widgets (\"platform/widgets/w.h\") "
          "is not an allowed arrow",
          "platform/text/t.cpp:3: platform/text -> platform/widgets (<platform/widgets/w.h>) is "
          "not an allowed arrow",
          "platform/text/t.cpp:4: platform/text -> platform/widgets (\"../widgets/w.h\") is not "
          "an allowed arrow",
          "platform/text/u.cpp:1: platform/text includes \"chartcontrol/model/m.h\", which lies "
          "in no room",
          "platform/text/u.cpp:2: platform/text includes <simulator/shared/s.h>, which lies in "
          "no room",
          "platform/text/u.cpp:3: platform/text includes \"../../simulator/shared/s.h\", which "
          "lies in no room",
          "platform/text/u.cpp:4: platform/text -> platform/defaults.h (\"platform/defaults.h\") "
          "is not an allowed arrow",
          "platform/stray.h: lies in no room of the table"}));
}

// The platform's table as it stands: the core library's rooms (text, dates, files,
// services, automation) link neither the canvas nor the widgets, the widgets link no
// canvas, and dates and files stand below the text that formats and reads them.
TEST(IncludeArrowsCheck, ThePlatformTableKeepsTheLibrariesApart) {
  const std::string tableName = "tests/architecture/platform_rooms.txt";
  const RoomTable table = ReadRoomTable(ReadText(SourceTop() / tableName), tableName);
  ASSERT_TRUE(table.faults.empty()) << Joined(table.faults);
  struct Case {
    const char* from;
    const char* to;
    bool allowed;
  };
  const Case cases[] = {
      {"platform/widgets", "platform/automation", true},
      {"platform/widgets", "platform/services", true},
      {"platform/automation", "platform/text", true},
      {"platform/automation", "platform/files", true},
      {"platform/canvas", "platform/text", true},
      {"platform/text", "platform/dates", true},
      {"platform/text", "platform/files", true},
      {"platform/widgets", "platform/canvas", false},
      {"platform/automation", "platform/widgets", false},
      {"platform/automation", "platform/canvas", false},
      {"platform/services", "platform/widgets", false},
      {"platform/services", "platform/automation", false},
      {"platform/text", "platform/canvas", false},
      {"platform/text", "platform/services", false},
      {"platform/files", "platform/text", false},
      {"platform/dates", "platform/text", false},
      {"platform/dates", "platform/files", false},
      {"platform/canvas", "platform/widgets", false},
  };
  std::set<std::string> tree;
  for (const Case& c : cases) tree.insert(std::string(c.to) + "/y.h");
  const auto isSource = [&tree](const std::string& path) { return tree.count(path) > 0; };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
    const std::vector<std::string> faults = IncludesAgainstTable(
        table, {{std::string(c.from) + "/x.cpp", "#include \"" + std::string(c.to) + "/y.h\"\n"}},
        isSource);
    EXPECT_EQ(faults.empty(), c.allowed) << Joined(faults);
  }
}

TEST(IncludeArrowsCheck, ATableWhoseArrowsRunInACircleIsAFault) {
  struct Case {
    const char* table;
    std::vector<std::string> faults;
  };
  const Case cases[] = {
      {"a: b\nb: a\n", {"t: the arrows run in a circle: a -> b -> a"}},
      {"a: b\nb: c\nc: a\n", {"t: the arrows run in a circle: a -> b -> c -> a"}},
      // An arrow on its way out keeps no circle.
      {"a: b\nb: c\nc:\nc: a  # to go\n", {}},
      {"x/a: x/b x/c\nx/b:\n", {"t: x/a allows x/c, which is no room of the table"}},
      {"a b\n", {"t:1: no 'room:' in \"a b\""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    EXPECT_EQ(ReadRoomTable(c.table, "t").faults, c.faults);
  }
}

TEST(IncludeArrowsCheck, AnArrowToGoIsStillAllowed) {
  const RoomTable table = ReadRoomTable("up: down\ndown:\ndown: up # to go\n", "t");
  ASSERT_TRUE(table.faults.empty()) << Joined(table.faults);
  const auto isSource = [](const std::string&) { return true; };
  EXPECT_TRUE(
      IncludesAgainstTable(table, {{"down/x.cpp", "#include \"up/y.h\"\n"}}, isSource).empty());
}

}  // namespace include_arrows
}  // namespace kesto
