// File helpers shared by the program's readers and writers: the read-only
// attribute (the owner's write permission), whole-file reads and atomic writes.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace platform {

bool fileExists(const std::filesystem::path& path);
bool folderExists(const std::filesystem::path& path);

// The read-only attribute is the owner's write permission bit: read-only when the
// bit is clear. Both look at the entry itself and never follow a link: a link has
// no attribute of its own (it is never read-only, and setting it changes nothing;
// the writers replace a link rather than write through it).
bool isReadOnly(const std::filesystem::path& path);
void setReadOnly(const std::filesystem::path& path, bool readOnly);

// The whole file as bytes; nothing when it cannot be read.
std::optional<std::string> readFileBytes(const std::filesystem::path& path);

// Whether `path` is itself a regular file (never through a link) holding exactly
// `bytes`.
bool fileHoldsBytes(const std::filesystem::path& path, std::string_view bytes);

// Throws std::runtime_error when `path` names something other than a regular file
// or a link to one (a pipe, a device, a folder): the writers replace only files.
void refuseIrregularTarget(const std::filesystem::path& path);

// Replaces the file's content atomically: the bytes go to a new file of a unique
// name in the same folder, created exclusively and never through a link, flushed
// to disk, then renamed over the old one, and the folder is flushed after the
// rename. Throws std::runtime_error, with the system's reason, when the file
// cannot be written, or when the name is not a file's (`refuseIrregularTarget`);
// the old file is then left as it was. The temporaries of the
// same file that writers killed mid-way left behind are removed first.
void writeFileAtomically(const std::filesystem::path& path, const std::string& bytes);

// Gives the entry `from` the name `to` in the same step, never replacing an entry
// that already has that name, and flushes the folder. The file is neither read
// nor copied, however large. No error when renamed; std::errc::file_exists when
// `to` is taken; otherwise the system's error, and `from` is left as it was.
std::error_code renameWithoutReplacing(const std::filesystem::path& from,
                                       const std::filesystem::path& to);

// Removes the temporary files of `path` (its name, then ".tmp-", the process number,
// "-" and a count; or the streamed writer's ".", the process number, ".", sixteen
// hexadecimal digits and ".tmp") whose process no longer runs.
void removeLeftTemporaries(const std::filesystem::path& path);

}  // namespace platform
