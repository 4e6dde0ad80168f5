// The rooms of the program and of the chart control include one another only the way
// the tables beside this file allow: every `#include "..."` of every source file is
// read and compared with the table of its tree.
//
// A table line is `room: allowed-room allowed-room ...`, a room being a folder of the
// tree (`simulator/files`, `chartcontrol/objects/studies`); a file belongs to the
// deepest listed room that holds it. `#` starts a comment; a line whose comment is
// `# to go` lists arrows still there that are being taken away: they are accepted, but
// left out of the check that the table itself runs one way. The platform's headers,
// the system's and the headers the build writes are always allowed.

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

namespace kesto {
namespace include_arrows {

struct RoomTable {
  std::set<std::string> rooms;
  // Rooms of another tree that rooms of this one may include (the chart control's
  // type library, which the program shares).
  std::set<std::string> outside;
  // room -> the rooms it may include, and those of them marked to go.
  std::map<std::string, std::set<std::string>> allowed;
  std::map<std::string, std::set<std::string>> toGo;
  std::vector<std::string> faults;
};

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

RoomTable ReadRoomTable(const std::string& text, const std::string& tableName) {
  RoomTable table;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    std::string comment;
    if (const auto hash = line.find('#'); hash != std::string::npos) {
      comment = Trimmed(line.substr(hash + 1));
      line.erase(hash);
    }
    line = Trimmed(line);
    if (line.empty()) continue;
    const auto colon = line.find(':');
    if (colon == std::string::npos) {
      table.faults.push_back(tableName + ":" + std::to_string(number) + ": no 'room:' in \"" +
                             line + "\"");
      continue;
    }
    const std::string room = Trimmed(line.substr(0, colon));
    table.rooms.insert(room);
    std::set<std::string>& allowed = table.allowed[room];
    std::istringstream targets(line.substr(colon + 1));
    for (std::string target; targets >> target;) {
      allowed.insert(target);
      if (comment == "to go") table.toGo[room].insert(target);
    }
  }
  // Every allowed room of the table's own tree must be a room of the table, and the
  // table must run one way (the arrows to go left out).
  const auto treeOf = [](const std::string& room) { return room.substr(0, room.find('/')); };
  for (const auto& [room, targets] : table.allowed) {
    for (const std::string& target : targets) {
      if (table.rooms.count(target)) continue;
      if (treeOf(target) == treeOf(room))
        table.faults.push_back(tableName + ": " + room + " allows " + target +
                               ", which is no room of the table");
      else
        table.outside.insert(target);
    }
  }
  std::map<std::string, int> state;  // 0 unseen, 1 on the path, 2 done
  std::vector<std::string> path;
  std::function<void(const std::string&)> visit = [&](const std::string& room) {
    state[room] = 1;
    path.push_back(room);
    for (const std::string& target : table.allowed[room]) {
      if (table.toGo[room].count(target) || !table.rooms.count(target)) continue;
      if (state[target] == 1) {
        std::string cycle;
        for (auto at = std::find(path.begin(), path.end(), target); at != path.end(); ++at)
          cycle += *at + " -> ";
        table.faults.push_back(tableName + ": the arrows run in a circle: " + cycle + target);
      } else if (state[target] == 0) {
        visit(target);
      }
    }
    path.pop_back();
    state[room] = 2;
  };
  for (const std::string& room : table.rooms)
    if (state[room] == 0) visit(room);
  return table;
}

// The deepest room of the table that holds `path` (a path from the top of the tree).
std::optional<std::string> RoomOf(const RoomTable& table, const std::string& path) {
  std::optional<std::string> found;
  std::set<std::string> rooms = table.rooms;
  rooms.insert(table.outside.begin(), table.outside.end());
  for (const std::string& room : rooms) {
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

// The includes of `files` against the rooms of `table`; one line for each that goes
// against it: the file, the line, the arrow and the include.
std::vector<std::string> IncludesAgainstTable(
    const RoomTable& table, const std::vector<SourceFile>& files,
    const std::function<bool(const std::string&)>& isSourceFile) {
  static const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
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
      std::string target = match[1].str();
      const std::string folder = std::filesystem::path(file.path).parent_path().string();
      if (target.find('/') == std::string::npos && isSourceFile(folder + "/" + target))
        target = folder + "/" + target;
      if (target.rfind("platform/", 0) == 0) continue;
      const std::optional<std::string> targetRoom = RoomOf(table, target);
      if (!targetRoom) {
        // A header the build writes, or one of another tree's rooms.
        if (!isSourceFile(target)) continue;
        faults.push_back(file.path + ":" + std::to_string(number) + ": " + *room + " includes \"" +
                         match[1].str() + "\", which lies in no room");
        continue;
      }
      if (*targetRoom == *room) continue;
      const auto allowed = table.allowed.find(*room);
      if (allowed != table.allowed.end() && allowed->second.count(*targetRoom)) continue;
      faults.push_back(file.path + ":" + std::to_string(number) + ": " + *room + " -> " +
                       *targetRoom + " (\"" + match[1].str() + "\") is not an allowed arrow");
    }
  }
  return faults;
}

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

const std::filesystem::path& SourceTop() {
  static const std::filesystem::path top(TARVENTO_SOURCE_DIR);
  return top;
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

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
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
    EXPECT_TRUE(std::filesystem::is_directory(SourceTop() / room))
        << tableName << " lists " << room << ", which is no folder";
  }
  const std::vector<SourceFile> files = SourceFilesUnder(tree);
  ASSERT_FALSE(files.empty());
  const std::vector<std::string> faults = IncludesAgainstTable(table, files, IsFileOfTheTree);
  EXPECT_TRUE(faults.empty()) << Joined(faults);
}

INSTANTIATE_TEST_SUITE_P(Trees, IncludeArrows, ::testing::Values("simulator", "chartcontrol"));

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
