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

// The help file `name` resolves to (resolveHelpPath) when it is there; else the
// file of its folder whose name is the same but for the case of its letters
// (the first such in name order); nothing when there is none.
std::optional<std::filesystem::path> findHelpFile(const std::string& name,
                                                  const std::filesystem::path& programFolder);

// What the user is told when the help file `name` is not there: "The help file
// ta.chm was not found in the program folder." for a name in the program's
// folder.
std::string helpFileMissingText(const std::string& name);
// Tells the user `text` about a missing help file: the box every Help button
// shows for it.
void tellHelpFileMissing(Services& services, const std::string& text);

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

// Shows a help file at a topic in the viewer in use. A name that is not absolute
// lies in the program's folder (`services`' programFolder), and is found
// whatever the case of its letters. A missing file is told with
// tellHelpFileMissing; when no viewer can be started, a box says so.
void openHelpTopic(Services& services, const std::string& fileName, std::int32_t topic);

}  // namespace platform
