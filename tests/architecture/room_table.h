// The tables of rooms beside the architecture tests, read: which rooms each tree
// has and which rooms each may include. A table line is `room: allowed-room ...`;
// `#` starts a comment, and a line whose comment is `# to go` lists arrows still
// there that are being taken away.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace kesto::architecture {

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

inline std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

inline RoomTable ReadRoomTable(const std::string& text, const std::string& tableName) {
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

inline std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline const std::filesystem::path& SourceTop() {
  static const std::filesystem::path top(TARVENTO_SOURCE_DIR);
  return top;
}

inline std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

}  // namespace kesto::architecture
