#include "chartcontrol/files/file_saving.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "platform/files/file_util.h"

namespace plotvane {

std::optional<std::string> SaveFileBytes(const std::string& fileName, const std::string& bytes) {
  namespace fs = std::filesystem;
  if (fileName.empty()) return "no file name";
  const fs::path target(fileName);
  if (target.filename().empty()) return "no file name";
  const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  std::error_code error;
  const fs::file_status folderStatus = fs::status(folder, error);
  if (error) return error.message();
  if (!fs::is_directory(folderStatus)) return "the folder is not a folder";
  // The status of what a link leads to: a link to a regular file is accepted, and the
  // new file takes the link's place (the file it named is left as it was).
  const fs::file_status status = fs::status(target, error);
  if (fs::exists(status)) {
    if (!fs::is_regular_file(status)) return "not a regular file";
    if (platform::isReadOnly(target)) return "the file is read-only";
  }
  // A file that already holds these bytes is left as it is: templates are saved
  // again unchanged at every rewind, and a replaced file has to reach the disk.
  if (platform::fileHoldsBytes(target, bytes)) return std::nullopt;
  try {
    platform::writeFileAtomically(target, bytes);
  } catch (const std::exception& failure) {
    return std::string(failure.what());
  }
  return std::nullopt;
}

}  // namespace plotvane
