/*
 * Follows the creation of a control from its registered name to its library and expects a distinct
 * status for each stage that fails. The tests write entries to a sandboxed registry file and then
 * let the loader work from that file alone. Within the first test each new registration gets one
 * stage further than the one before.
 */
#include "platform/automation/library_loader.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QtGlobal>

#include "platform/automation/registry.h"
#include "tests/support/registry_sandbox.h"

namespace platform::automation {
namespace {

// The path of a library that is loaded but serves no controls (Qt's core).
std::filesystem::path libraryWithoutEntryPoints() {
  // Looks up which shared object holds the address of a Qt function, so no path has to be
  // configured.
  Dl_info info{};
  dladdr(reinterpret_cast<const void*>(&qVersion), &info);
  return info.dli_fname;
}

class LibraryLoaderTest : public ::testing::Test {
protected:
  void registerClass(const std::string& classId, const std::filesystem::path& library) {
    // Reads the file before writing, so registering "{C}" again replaces its library and keeps
    // other entries.
    Registry registry = Registry::read(sandbox.registryFile());
    registry.set(progIdClassKey("Test.Control.1"), classId);
    registry.set(classServerKey(classId), library.string());
    registry.write(sandbox.registryFile());
  }
  HResult create() {
    return createControl("Test.Control.1", sandbox.registryFile(), control, &detail);
  }

  kesto::testing::RegistrySandbox sandbox;
  ControlHandle control;
  std::string detail;
};

TEST_F(LibraryLoaderTest, EachStepThatFailsSaysSo) {
  EXPECT_EQ(create(), kClassNotRegistered);  // no registry file at all
  EXPECT_NE(detail.find("not registered"), std::string::npos);

  registerClass("{C}", sandbox.folder() / "missing.so");
  EXPECT_EQ(create(), kLibraryNotFound);

  registerClass("{C}", libraryWithoutEntryPoints());
  // The library loads, but lacks the functions the loader needs.
  EXPECT_EQ(create(), kErrorInLibrary);

  // The real control library, asked for a class it does not serve.
  registerClass("{00000000-0000-0000-0000-000000000000}", kesto::testing::plotvaneLibraryPath());
  EXPECT_EQ(create(), kClassNotAvailable);
  // A failed creation leaves the handle empty.
  EXPECT_FALSE(control);
}

TEST_F(LibraryLoaderTest, RegistrationNeedsALibraryThatRegistersItself) {
  EXPECT_EQ(registerLibrary(sandbox.folder() / "missing.so", true, &detail), kLibraryNotFound);
  EXPECT_EQ(registerLibrary(libraryWithoutEntryPoints(), true, &detail), kErrorInLibrary);
}

}  // namespace
}  // namespace platform::automation
