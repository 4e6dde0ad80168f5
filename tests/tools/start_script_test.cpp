// The start command (tools/start.sh) on a fresh machine: none of the packages the
// build needs is installed, and the package tools, the compiler's build and the
// program itself are stand-ins that note what they are asked to do. Without a
// display the command's advice must work as given on that same machine.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/scripted_app.h"

namespace kesto {
namespace {

namespace fs = std::filesystem;

// What the stand-ins do. A package installed by the stand-in of apt-get is noted
// in "installed.txt"; installing xvfb or xauth puts their commands on the path.
// xvfb-run, as the real one, needs xauth and runs its command with a display.
constexpr const char* kDpkgQuery = R"(#!/usr/bin/env bash
package="${!#}"
grep -qx "$package" "$SANDBOX/installed.txt" 2>/dev/null && printf 'install ok installed'
exit 0
)";
constexpr const char* kAptGet = R"(#!/usr/bin/env bash
echo "apt-get $*" >> "$SANDBOX/apt.log"
[ "$1" = install ] || exit 0
for package in "$@"; do
  case "$package" in
    -*|install) ;;
    *) echo "$package" >> "$SANDBOX/installed.txt"
       case "$package" in
         xvfb) cp "$SANDBOX/packages/xvfb-run" "$SANDBOX/bin/" ;;
         xauth) cp "$SANDBOX/packages/xauth" "$SANDBOX/bin/" ;;
       esac ;;
  esac
done
)";
constexpr const char* kXvfbRun = R"(#!/usr/bin/env bash
while [ $# -gt 0 ]; do
  case "$1" in
    -s|-n|-f|-e|-p) shift 2 ;;
    -a) shift ;;
    *) break ;;
  esac
done
command -v xauth >/dev/null || { echo "xvfb-run: error: xauth command not found" >&2; exit 3; }
DISPLAY=:99 exec "$@"
)";
constexpr const char* kSudo = "#!/usr/bin/env bash\nexec \"$@\"\n";
constexpr const char* kXauth = "#!/usr/bin/env bash\nexit 0\n";
constexpr const char* kCmake = "#!/usr/bin/env bash\necho \"cmake $*\" >> \"$SANDBOX/cmake.log\"\n";
constexpr const char* kProgram =
    "#!/usr/bin/env bash\necho \"kesto $* on $DISPLAY\" >> \"$SANDBOX/program.log\"\n";

class StartScriptTest : public ::testing::Test {
protected:
  void SetUp() override {
    m_sandbox = testing::makeTemporaryFolder("tarvento-start");
    fs::create_directories(m_sandbox / "tools");
    for (const char* script : {"start.sh", "build-program.sh", "install-deps.sh"}) {
      fs::copy_file(fs::path(TARVENTO_SOURCE_DIR) / "tools" / script, m_sandbox / "tools" / script);
    }
    // Only the plain tools of any machine, and the stand-ins.
    fs::create_directories(m_sandbox / "bin");
    for (const char* tool : {"bash", "env", "dirname", "grep", "id", "cp", "chmod"}) {
      for (const char* folder : {"/usr/bin", "/bin"}) {
        const fs::path real = fs::path(folder) / tool;
        if (fs::exists(real)) {
          fs::create_symlink(real, m_sandbox / "bin" / tool);
          break;
        }
      }
    }
    writeCommand("bin/dpkg-query", kDpkgQuery);
    writeCommand("bin/apt-get", kAptGet);
    writeCommand("bin/sudo", kSudo);
    writeCommand("bin/cmake", kCmake);
    writeCommand("packages/xvfb-run", kXvfbRun);
    writeCommand("packages/xauth", kXauth);
    writeCommand("build/bin/kesto", kProgram);
  }

  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(m_sandbox, ignored);
  }

  void writeCommand(const std::string& name, const char* text) {
    const fs::path path = m_sandbox / name;
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add);
  }

  // Runs `command` in the sandbox with only its tools on the path, with or without
  // a display; its exit status, and what it wrote to its error output.
  int run(const std::string& command, bool display, std::string* errors = nullptr) {
    const fs::path err = m_sandbox / "errors.txt";
    const std::string line = "cd '" + m_sandbox.string() + "' && env -i PATH='" +
                             (m_sandbox / "bin").string() + "' SANDBOX='" + m_sandbox.string() +
                             "' HOME='" + m_sandbox.string() + "'" +
                             (display ? " DISPLAY=:0" : "") + " bash -c \"" + command +
                             "\" > /dev/null 2> '" + err.string() + "'";
    const int status = std::system(line.c_str());
    if (errors != nullptr) *errors = read("errors.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string read(const std::string& name) const {
    std::ifstream in(m_sandbox / name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path m_sandbox;
};

// The advice names a virtual display the command has installed: the command it
// prints starts the program under it.
TEST_F(StartScriptTest, WithoutADisplayTheAdviceWorksOnTheSameMachine) {
  std::string errors;
  EXPECT_EQ(run("bash tools/start.sh", false, &errors), 1);
  EXPECT_EQ(read("program.log"), "");
  const std::string lead = "display: ";
  const std::size_t at = errors.find(lead);
  ASSERT_NE(at, std::string::npos) << errors;
  const std::string advice =
      errors.substr(at + lead.size(), errors.find('\n', at) - at - lead.size());
  EXPECT_EQ(advice, "xvfb-run -s '-screen 0 1600x1000x24' bash tools/start.sh");
  EXPECT_NE(read("cmake.log"), "");

  // Run as given: quoted for the shell that runs it.
  std::string quoted;
  for (const char c : advice) {
    if (c == '"' || c == '\\' || c == '$') quoted += '\\';
    quoted += c;
  }
  EXPECT_EQ(run(quoted, false, &errors), 0) << errors;
  EXPECT_EQ(read("program.log"), "kesto  on :99\n");
}

// With a display the command builds and starts the program with its arguments.
TEST_F(StartScriptTest, WithADisplayItBuildsAndStartsTheProgram) {
  EXPECT_EQ(run("bash tools/start.sh /L=English", true), 0);
  EXPECT_NE(read("cmake.log").find("--target kesto"), std::string::npos);
  EXPECT_EQ(read("program.log"), "kesto /L=English on :0\n");
  EXPECT_NE(read("installed.txt").find("qt6-base-dev\n"), std::string::npos);
}

}  // namespace
}  // namespace kesto
