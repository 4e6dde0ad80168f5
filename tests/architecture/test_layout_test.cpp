// The tests are laid out as the code they test: every file under tests/ lies in a
// folder that mirrors a room of the platform, the chart control or the program
// (tests/chartcontrol/paint for chartcontrol/paint), so that a room's tests are found
// where the room stands. The shared helpers (support), the data files (fixtures), the
// architecture checks and the tools' tests have folders of their own.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/architecture/room_table.h"

namespace kesto::architecture {
namespace {

// The folders of tests/ that stand apart from the rooms.
const std::set<std::string> kFoldersOfTheirOwn = {"support", "fixtures", "architecture", "tools"};

// One line for each of `files` (paths under tests/) that lies in a folder mirroring
// none of `roomFolders` (rooms that are folders, from the top of the tree). Only the
// build's own file stands at the top of tests/.
std::vector<std::string> FilesOutsideTheRooms(const std::set<std::string>& roomFolders,
                                              const std::vector<std::string>& files) {
  namespace fs = std::filesystem;
  std::vector<std::string> faults;
  for (const std::string& file : files) {
    const fs::path path(file);
    const std::string folder = path.parent_path().generic_string();
    if (folder.empty()) {
      if (file != "CMakeLists.txt")
        faults.push_back("tests/" + file + ": lies at the top of tests/, in no room");
      continue;
    }
    if (kFoldersOfTheirOwn.count(path.begin()->generic_string())) continue;
    if (roomFolders.count(folder)) continue;
    faults.push_back("tests/" + file + ": lies in tests/" + folder + ", which mirrors no room");
  }
  return faults;
}

TEST(TestLayout, EveryTestFileLiesInAFolderThatMirrorsARoom) {
  namespace fs = std::filesystem;
  std::set<std::string> roomFolders;
  for (const char* tree : {"platform", "chartcontrol", "simulator"}) {
    const std::string tableName = "tests/architecture/" + std::string(tree) + "_rooms.txt";
    const RoomTable table = ReadRoomTable(ReadText(SourceTop() / tableName), tableName);
    ASSERT_TRUE(table.faults.empty()) << Joined(table.faults);
    for (const std::string& room : table.rooms) {
      if (fs::is_directory(SourceTop() / room)) roomFolders.insert(room);
    }
  }
  ASSERT_TRUE(roomFolders.count("platform/canvas"));
  ASSERT_TRUE(roomFolders.count("chartcontrol/objects/studies"));
  ASSERT_TRUE(roomFolders.count("simulator/trading"));

  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(SourceTop() / "tests")) {
    if (!entry.is_regular_file()) continue;
    files.push_back(fs::relative(entry.path(), SourceTop() / "tests").generic_string());
  }
  std::sort(files.begin(), files.end());
  ASSERT_FALSE(files.empty());
  const std::vector<std::string> faults = FilesOutsideTheRooms(roomFolders, files);
  EXPECT_TRUE(faults.empty()) << Joined(faults);
}

// The check itself, on the rooms of a small tree: a file in a folder that is a room's
// passes, one in a tree's own folder, under a room's deeper folder that is no room, or
// in a folder of no tree fails.
TEST(TestLayout, NamesEveryFileInAFolderThatMirrorsNoRoom) {
  const std::set<std::string> roomFolders = {"app/top", "app/top/inner", "lib/ground"};
  const std::vector<std::string> files = {
      "CMakeLists.txt",
      "app/top/a_test.cpp",
      "app/top/a_fixture.h",
      "app/top/inner/b_test.cpp",
      "lib/ground/c_test.cpp",
      "support/helper.h",
      "fixtures/data/records.bin",
      "architecture/rooms.txt",
      "tools/generator_test.cpp",
      "app/d_test.cpp",
      "app/top/deeper/e_test.cpp",
      "top/f_test.cpp",
      "lib/g_fixture.h",
      "stray_test.cpp",
  };
  EXPECT_EQ(FilesOutsideTheRooms(roomFolders, files),
            (std::vector<std::string>{
                "tests/app/d_test.cpp: lies in tests/app, which mirrors no room",
                "tests/app/top/deeper/e_test.cpp: lies in tests/app/top/deeper, which mirrors no "
                "room",
                "tests/top/f_test.cpp: lies in tests/top, which mirrors no room",
                "tests/lib/g_fixture.h: lies in tests/lib, which mirrors no room",
                "tests/stray_test.cpp: lies at the top of tests/, in no room",
            }));
}

}  // namespace
}  // namespace kesto::architecture
