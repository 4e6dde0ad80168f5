/*
 * Turns a help file name into an existing file and hands it, with a topic number, to a viewer.
 * openHelpTopic runs the whole path: findHelpFile looks for the file, helpViewer picks the viewer,
 * and a message box reports whichever step fails. The viewer choice is shared by the whole
 * process, so a viewer installed once serves later calls until it is replaced.
 */
#include "platform/services/help_viewer.h"

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cctype>
#include <system_error>

#include "platform/services/services.h"

namespace platform {

namespace {

bool isAbsoluteHelpName(const std::string& name) {
  return name.starts_with("/") || name.find(":\\") != std::string::npos;
}

// The sizes are compared first because std::equal reads as many characters of b as a has. The
// casts keep bytes above 127 from reaching std::tolower as negative numbers, which is undefined.
bool sameButForCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// The error code overload makes a missing or unreadable path count as no file instead of throwing;
// a link to a regular file counts as one.
bool isFile(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

std::string resolveHelpPath(const std::string& name, const std::filesystem::path& programFolder) {
  if (isAbsoluteHelpName(name)) return name;
  return (programFolder / name).string();
}

std::optional<std::filesystem::path> runningProgramFolder() {
  std::error_code ec;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || program.empty()) return std::nullopt;
  return program.parent_path();
}

std::optional<std::filesystem::path> findHelpFile(const std::string& name,
                                                  const std::filesystem::path& programFolder) {
  const std::filesystem::path path = resolveHelpPath(name, programFolder);
  if (isFile(path)) return path;
  const std::string wanted = path.filename().string();
  std::error_code ec;
  std::filesystem::directory_iterator entries(path.parent_path(), ec);
  std::optional<std::filesystem::path> found;
  // A folder that cannot be opened sets ec, so the loop never starts; an error midway ends it and
  // keeps the match found so far.
  for (; !ec && entries != std::filesystem::directory_iterator(); entries.increment(ec)) {
    const std::filesystem::path& candidate = entries->path();
    if (!sameButForCase(candidate.filename().string(), wanted) || !isFile(candidate)) continue;
    // Folder order is unspecified, so the smallest name wins: for "ta.chm", "TA.chm" replaces an
    // earlier "Ta.chm" because "A" sorts before "a".
    if (!found || candidate.filename() < found->filename()) found = candidate;
  }
  return found;
}

std::string helpFileMissingText(const std::string& name) {
  if (isAbsoluteHelpName(name)) return "The help file " + name + " was not found.";
  return "The help file " + name + " was not found in the program folder.";
}

void tellHelpFileMissing(Services& services, const std::string& text) {
  services.messageBox(text, kMbOkOnly, "");
}

bool ProcessHelpViewer::show(const HelpRequest& request) {
  for (const std::string& candidate : m_candidates) {
    const QString program = QStandardPaths::findExecutable(QString::fromStdString(candidate));
    if (program.isEmpty()) continue;
    const QStringList arguments{QString::fromStdString(request.path),
                                QString::number(request.topic)};
    // A program that is found but fails to start does not end the search; the next candidate is
    // tried.
    if (QProcess::startDetached(program, arguments)) return true;
  }
  return false;
}

namespace {
// Not owned: an installed viewer must outlive its use, or be uninstalled with null first.
HelpViewer* g_installed = nullptr;
}  // namespace

HelpViewer& helpViewer() {
  static ProcessHelpViewer processViewer;
  return g_installed != nullptr ? *g_installed : processViewer;
}

void installHelpViewer(HelpViewer* viewer) { g_installed = viewer; }

void openHelpTopic(Services& services, const std::string& fileName, std::int32_t topic) {
  const std::optional<std::filesystem::path> file =
      findHelpFile(fileName, services.programFolder());
  if (!file) {
    tellHelpFileMissing(services, helpFileMissingText(fileName));
    return;
  }
  const HelpRequest request{file->string(), topic};
  if (!helpViewer().show(request)) {
    services.messageBox("No help viewer is available to show topic " + std::to_string(topic) +
                            " of the help file " + request.path + ".",
                        kMbOkOnly | kMbInformation, "Help");
  }
}

}  // namespace platform
