/*
 * Covers the registry file: where it lies, how its text is parsed and rewritten, how lookups go
 * from a name to a class to a library, and when an update touches the disk. Entries are "key =
 * value" lines whose keys ignore case. The object also remembers lines that are not its own, so
 * that parsing and writing back don't damage a file edited by hand. Most tests work on text in
 * memory; only the update test creates files.
 */
#include "platform/automation/registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "tests/support/scripted_app.h"

namespace platform::automation {
namespace {

// Sets an environment variable for one scope.
class ScopedEnv {
public:
  // Saves the old value before changing anything. A null value removes the variable, which is not
  // the same as setting it to an empty string. Only the pointer to the name is kept, so the name
  // must outlive this object.
  ScopedEnv(const char* name, const char* value) : m_name(name) {
    if (const char* old = std::getenv(name)) m_old = old;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    // A variable that did not exist before is removed again, not left behind empty.
    if (m_old) {
      setenv(m_name, m_old->c_str(), 1);
    } else {
      unsetenv(m_name);
    }
  }

private:
  const char* m_name;
  std::optional<std::string> m_old;
};

TEST(Registry, FileLiesInTheUsersConfigurationFolderUnlessNamed) {
  struct Case {
    const char* registry;
    const char* config;
    const char* home;
    const char* expected;
  };
  // The registry's own variable wins when it is set, and an empty one counts as unset. The
  // configuration folder comes next, but a relative one is ignored, so the third row falls through
  // to ".config" under the home folder.
  const Case cases[] = {
      {"/tmp/r/registry.txt", "/cfg", "/home/u", "/tmp/r/registry.txt"},
      {nullptr, "/cfg", "/home/u", "/cfg/tarvento/registry.txt"},
      {"", "relative", "/home/u", "/home/u/.config/tarvento/registry.txt"},
      {nullptr, nullptr, "/home/u", "/home/u/.config/tarvento/registry.txt"},
  };
  for (const Case& c : cases) {
    // These need names: an unnamed temporary would restore the variable at the end of its own
    // line.
    const ScopedEnv registry(Registry::kPathVariable, c.registry);
    const ScopedEnv config("XDG_CONFIG_HOME", c.config);
    const ScopedEnv home("HOME", c.home);
    EXPECT_EQ(Registry::defaultPath(), std::filesystem::path(c.expected)) << c.expected;
  }
}

TEST(Registry, TextKeepsEveryValue) {
  Registry registry;
  // The value contains the separator itself, so a line has to be split at its first " = ".
  registry.set("CLSID\\{A}\\InprocServer32", "/opt/with = sign/lib.so");
  registry.set("CLSID\\{A}\\Control", "");
  // Holds a real line break and also a backslash followed by an n. They read back as different
  // things only if backslashes are escaped as well.
  registry.set("Odd", "two\nlines \\ and a\\nfake");
  const Registry back = Registry::parse(registry.text());
  EXPECT_EQ(back.entries(), registry.entries());
  EXPECT_EQ(back.value("clsid\\{a}\\control"), "");  // keys ignore case
  // A key that is merely the beginning of others has no value, which differs from the empty value
  // above.
  EXPECT_FALSE(back.value("CLSID\\{A}").has_value());
}

TEST(Registry, ReadsPastCommentsAndStrayLines) {
  const Registry registry =
      Registry::parse("# comment\r\nno separator here\n = no key\nP.Q\\CLSID = {X}\r\n\n");
  ASSERT_EQ(registry.entries().size(), 1u);
  // The line ended in a carriage return, which must not become part of the value.
  EXPECT_EQ(classIdOfProgId(registry, "p.q"), "{X}");
}

// A rewrite keeps every line the registry does not own as it was: comments, lines
// it does not understand and keys that differ from an entry's only in case.
TEST(Registry, RewritingKeepsTheLinesItDoesNotOwn) {
  const std::string file =
      "# installed by hand\r\n"
      "no separator here\n"
      "Other\\Key = old\n"
      "OTHER\\KEY = newer\n"
      "Gone = soon\n"
      "\n"
      "P.Q\\CLSID = {X}\n";
  Registry registry = Registry::parse(file);
  EXPECT_EQ(registry.value("other\\key"), "newer");  // the last line of a key holds
  registry.set("P.Q\\CLSID", "{Y}");
  registry.remove("Gone");
  registry.set("New\\Key", "v");
  // The changed entry stays on its line, the removed one disappears and the new one goes to the
  // end. The first line even keeps its carriage return.
  EXPECT_EQ(registry.text(),
            "# installed by hand\r\n"
            "no separator here\n"
            "Other\\Key = old\n"
            "OTHER\\KEY = newer\n"
            "\n"
            "P.Q\\CLSID = {Y}\n"
            "New\\Key = v\n");
  // The older of the two "Other" lines stays in the text, but the newer still comes last and so
  // wins again.
  EXPECT_EQ(Registry::parse(registry.text()).entries(), registry.entries());
  // Unchanged, it is the same file.
  EXPECT_EQ(Registry::parse(file).text(), file);
}

TEST(Registry, RefusesKeysThatWouldNotReadBack) {
  Registry registry;
  // Each key would be lost or changed on reading: it is empty, contains the separator, spans two
  // lines, starts a comment, or begins with a blank that would be trimmed.
  for (const char* key : {"", "a = b", "two\nlines", "#comment", " lead"}) {
    EXPECT_THROW(registry.set(key, "v"), std::invalid_argument) << key;
  }
}

TEST(Registry, LooksUpTheClassAndItsLibrary) {
  Registry registry;
  registry.set(progIdClassKey("PLOTVANE.PlotvaneCtrl.1"), "{C}");
  registry.set(classServerKey("{C}"), "/lib/libPlotvane.so");
  EXPECT_EQ(classIdOfProgId(registry, "plotvane.plotvanectrl.1"), "{C}");
  EXPECT_EQ(serverPathOfClass(registry, "{C}"), std::filesystem::path("/lib/libPlotvane.so"));
  EXPECT_FALSE(classIdOfProgId(registry, "PLOTVANE.Other.1"));
  // A name with a "\" would reach into other keys.
  EXPECT_FALSE(classIdOfProgId(registry, "CLSID\\{C}\\InprocServer32\\.."));
}

TEST(Registry, UpdateWritesOnlyWhatChanged) {
  const std::filesystem::path folder = kesto::testing::makeTemporaryFolder("tarvento-registry");
  // The folder "sub" does not exist yet, so the first real write has to create it.
  const std::filesystem::path file = folder / "sub" / "registry.txt";
  std::string error;
  // Nothing to change: no file is made.
  EXPECT_TRUE(updateRegistryFile(
      file, [](Registry& r) { r.remove("X"); }, &error));
  // Removing a key that was never there counts as no change.
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_TRUE(updateRegistryFile(
      file, [](Registry& r) { r.set("X", "1"); }, &error));
  EXPECT_EQ(Registry::read(file).value("X"), "1");

  // A folder that cannot be made (a file stands in its place) fails cleanly.
  std::ofstream(folder / "blocked") << "file";
  EXPECT_FALSE(updateRegistryFile(
      folder / "blocked" / "registry.txt", [](Registry& r) { r.set("X", "1"); }, &error));
  EXPECT_FALSE(error.empty());
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace platform::automation
