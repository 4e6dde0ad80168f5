// What the benchmarks share: a Qt application on the offscreen platform, and the
// chart control library beside the benchmark program registered in a registry of
// its own, so that controls are made by ProgID as the program makes them.
#pragma once

#include <filesystem>
#include <string>

namespace benchsupport {

void ensureApplication();

// A fresh temporary folder holding a registry file in which the library beside
// this program is registered; the registry path variable names it. The folder
// goes when this goes.
class ControlRegistry {
public:
  explicit ControlRegistry(const std::string& name);
  ~ControlRegistry();
  ControlRegistry(const ControlRegistry&) = delete;
  ControlRegistry& operator=(const ControlRegistry&) = delete;

  bool ok() const { return m_ok; }
  std::filesystem::path file() const { return m_folder / "registry.txt"; }

private:
  std::filesystem::path m_folder;
  bool m_ok = false;
};

}  // namespace benchsupport
