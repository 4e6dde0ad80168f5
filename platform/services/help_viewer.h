// Help files: where a help file named by a program lies, and the viewer that
// shows it at a topic. The viewer is started with an argument vector, never
// through a shell; tests put a recording viewer in its place.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class Services;

struct HelpRequest {
  std::string path;
  std::int32_t topic = 0;
  bool operator==(const HelpRequest&) const = default;
};

// The help file's path: an absolute name (starting with "/", or holding a drive
// and a backslash as ":\") as it stands; any other name in the program's folder.
std::string resolveHelpPath(const std::string& name, const std::filesystem::path& programFolder);

// The folder of the running program's executable; nothing when it cannot be had.
std::optional<std::filesystem::path> runningProgramFolder();

class HelpViewer {
public:
  virtual ~HelpViewer() = default;
  // Shows the file at the topic; false when no viewer could be started.
  virtual bool show(const HelpRequest& request) = 0;
};

// Starts the first help-viewer program found on the search path with the file
// and the topic number as its two arguments.
class ProcessHelpViewer final : public HelpViewer {
public:
  explicit ProcessHelpViewer(std::vector<std::string> candidates = {"xchm", "kchmviewer"})
      : m_candidates(std::move(candidates)) {}
  bool show(const HelpRequest& request) override;

private:
  std::vector<std::string> m_candidates;
};

// Keeps every request and starts nothing.
class RecordingHelpViewer final : public HelpViewer {
public:
  bool show(const HelpRequest& request) override {
    requests.push_back(request);
    return available;
  }
  std::vector<HelpRequest> requests;
  bool available = true;
};

// The viewer in use: the process viewer unless one has been installed. Installing
// null puts the process viewer back.
HelpViewer& helpViewer();
void installHelpViewer(HelpViewer* viewer);

// Shows a help file at a topic in the viewer in use (a name that is not absolute
// lies in the running program's folder; nothing when that folder cannot be had);
// when no viewer can be started, says so in a box through `services`.
void openHelpTopic(Services& services, const std::string& fileName, std::int32_t topic);

}  // namespace platform
