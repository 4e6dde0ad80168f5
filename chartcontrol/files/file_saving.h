// Saving the control's files (templates, chart files, chart pictures): the bytes go
// to a new file in the target's folder that is then renamed over the target, so a
// failed save leaves the old file as it was. Only a regular file, or a link to
// one, is ever replaced: a folder, a pipe or a device named as the target is
// refused, as is a read-only file. A file that already holds the same bytes is
// left untouched.
#pragma once

#include <optional>
#include <string>

namespace plotvane {

// Nothing when the bytes were saved; otherwise the reason, in the system's words
// where the system gave one.
std::optional<std::string> SaveFileBytes(const std::string& fileName, const std::string& bytes);

}  // namespace plotvane
