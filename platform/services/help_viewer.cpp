#include "platform/services/help_viewer.h"

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <system_error>

#include "platform/services/services.h"

namespace platform {

std::string resolveHelpPath(const std::string& name, const std::filesystem::path& programFolder) {
  if (name.starts_with("/") || name.find(":\\") != std::string::npos) return name;
  return (programFolder / name).string();
}

std::optional<std::filesystem::path> runningProgramFolder() {
  std::error_code ec;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || program.empty()) return std::nullopt;
  return program.parent_path();
}

bool ProcessHelpViewer::show(const HelpRequest& request) {
  for (const std::string& candidate : m_candidates) {
    const QString program = QStandardPaths::findExecutable(QString::fromStdString(candidate));
    if (program.isEmpty()) continue;
    const QStringList arguments{QString::fromStdString(request.path),
                                QString::number(request.topic)};
    if (QProcess::startDetached(program, arguments)) return true;
  }
  return false;
}

namespace {
HelpViewer* g_installed = nullptr;
}  // namespace

HelpViewer& helpViewer() {
  static ProcessHelpViewer processViewer;
  return g_installed != nullptr ? *g_installed : processViewer;
}

void installHelpViewer(HelpViewer* viewer) { g_installed = viewer; }

void openHelpTopic(Services& services, const std::string& fileName, std::int32_t topic) {
  const bool absolute = fileName.starts_with("/") || fileName.find(":\\") != std::string::npos;
  std::filesystem::path folder;
  if (!absolute) {
    const std::optional<std::filesystem::path> programFolder = runningProgramFolder();
    if (!programFolder) return;
    folder = *programFolder;
  }
  const HelpRequest request{resolveHelpPath(fileName, folder), topic};
  if (!helpViewer().show(request)) {
    services.messageBox("No help viewer is available to show topic " + std::to_string(topic) +
                            " of the help file " + request.path + ".",
                        kMbOkOnly | kMbInformation, "Help");
  }
}

}  // namespace platform
