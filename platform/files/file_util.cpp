#include "platform/files/file_util.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <signal.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;

bool fileExists(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

bool folderExists(const fs::path& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

bool isReadOnly(const fs::path& path) {
  struct stat entry {};
  if (::lstat(path.c_str(), &entry) != 0 || S_ISLNK(entry.st_mode)) return false;
  return (entry.st_mode & S_IWUSR) == 0;
}

void setReadOnly(const fs::path& path, bool readOnly) {
  struct stat entry {};
  if (::lstat(path.c_str(), &entry) != 0) {
    throw fs::filesystem_error("cannot read the attributes", path,
                               std::error_code(errno, std::generic_category()));
  }
  if (S_ISLNK(entry.st_mode)) return;
  const mode_t mode = readOnly ? (entry.st_mode & ~S_IWUSR) : (entry.st_mode | S_IWUSR);
  const auto fail = [&path](int error) {
    throw fs::filesystem_error("cannot change the attributes", path,
                               std::error_code(error, std::generic_category()));
  };
  // Changes the entry itself: a link put in its place meanwhile is refused, not
  // followed.
  if (::fchmodat(AT_FDCWD, path.c_str(), mode & 07777, AT_SYMLINK_NOFOLLOW) == 0) return;
  if (errno != EOPNOTSUPP) fail(errno);
  // The system refused (a link, or no way to change an entry by name without
  // following): through the entry opened without following.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ELOOP) return;  // a link: nothing of its own to change
    fail(errno);
  }
  const int result = ::fchmod(fd, mode & 07777);
  const int error = errno;
  ::close(fd);
  if (result != 0) fail(error);
}

std::optional<std::string> readFileBytes(const fs::path& path) {
  if (!fileExists(path)) return std::nullopt;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  // A read that fails part way gives nothing, never the part read before it.
  std::string bytes;
  char chunk[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    bytes.append(chunk, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return bytes;
}

bool fileHoldsBytes(const fs::path& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat file {};
  bool same = ::fstat(fd, &file) == 0 && S_ISREG(file.st_mode) &&
              static_cast<std::uintmax_t>(file.st_size) == bytes.size();
  char chunk[1 << 16];
  std::size_t done = 0;
  while (same && done < bytes.size()) {
    const ssize_t n = ::read(fd, chunk, std::min(sizeof chunk, bytes.size() - done));
    if (n < 0 && errno == EINTR) continue;
    same = n > 0 && bytes.substr(done, static_cast<std::size_t>(n)) ==
                        std::string_view(chunk, static_cast<std::size_t>(n));
    if (same) done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  return same;
}

namespace {

std::string systemReason(int error) {
  return std::error_code(error, std::generic_category()).message();
}

// Writes all of `bytes` to `fd`, through short writes and interruptions.
bool writeAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Flushes a folder's entries (a rename in it) to disk.
void syncFolder(const fs::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::error_code renameWithoutReplacing(const fs::path& from, const fs::path& to) {
  const auto error = [](int number) { return std::error_code(number, std::generic_category()); };
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
    // A file system that cannot rename without replacing: a second name, which
    // is refused when taken, then the first one taken away.
    if (errno != EINVAL && errno != ENOSYS) return error(errno);
    if (::link(from.c_str(), to.c_str()) != 0) return error(errno);
    if (::unlink(from.c_str()) != 0) {
      const int failed = errno;
      ::unlink(to.c_str());
      return error(failed);
    }
  }
  syncFolder(to.parent_path());
  return {};
}

namespace {

bool allDigits(std::string_view text, std::size_t least = 1) {
  return text.size() >= least &&
         text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The process number in the name of one of `name`'s temporaries; 0 for any other name.
long temporaryOwner(std::string_view name, std::string_view entry) {
  if (entry.size() <= name.size() || entry.substr(0, name.size()) != name) return 0;
  std::string_view rest = entry.substr(name.size());
  std::string_view process;
  if (rest.substr(0, 5) == ".tmp-") {
    rest.remove_prefix(5);
    const std::size_t dash = rest.find('-');
    if (dash == std::string_view::npos || !allDigits(rest.substr(dash + 1))) return 0;
    process = rest.substr(0, dash);
  } else if (rest.size() > 4 && rest.front() == '.' && rest.substr(rest.size() - 4) == ".tmp") {
    rest = rest.substr(1, rest.size() - 5);
    const std::size_t dot = rest.find('.');
    const std::string_view salt = dot == std::string_view::npos ? "" : rest.substr(dot + 1);
    if (salt.size() != 16 || salt.find_first_not_of("0123456789abcdef") != std::string_view::npos)
      return 0;
    process = rest.substr(0, dot);
  } else {
    return 0;
  }
  if (!allDigits(process) || process.size() > 9) return 0;
  return std::stol(std::string(process));
}

}  // namespace

void removeLeftTemporaries(const fs::path& path) {
  const std::string name = path.filename().string();
  const fs::path folder = path.parent_path();
  std::error_code error;
  fs::directory_iterator entries(folder.empty() ? fs::path(".") : folder, error);
  if (error) return;
  for (const fs::directory_entry& entry : entries) {
    const long process = temporaryOwner(name, entry.path().filename().string());
    if (process <= 0 || process == ::getpid()) continue;
    // Only a process that is gone is known to have left its file for good.
    if (::kill(static_cast<pid_t>(process), 0) == 0 || errno != ESRCH) continue;
    struct stat file {};
    if (::lstat(entry.path().c_str(), &file) != 0 || !S_ISREG(file.st_mode)) continue;
    ::unlink(entry.path().c_str());
  }
}

void refuseIrregularTarget(const fs::path& path) {
  struct stat target {};
  if (::stat(path.c_str(), &target) != 0 || S_ISREG(target.st_mode)) return;
  // A folder has the system's own words; a pipe or a device has none.
  const std::string reason = S_ISDIR(target.st_mode) ? systemReason(EISDIR) : "not a regular file";
  throw std::runtime_error("cannot replace " + path.string() + ": " + reason);
}

void writeFileAtomically(const fs::path& path, const std::string& bytes) {
  static std::atomic<unsigned> counter{0};
  refuseIrregularTarget(path);
  const fs::path folder = path.parent_path();
  removeLeftTemporaries(path);
  // A name of our own in the target's folder, made by us alone: never an existing
  // file and never through a link somebody left under the name.
  fs::path temporary;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temporary = path;
    temporary += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    throw std::runtime_error("cannot create a file beside " + path.string() + ": " +
                             systemReason(errno));
  }
  const auto fail = [&](const std::string& what, int error) {
    ::close(fd);
    ::unlink(temporary.c_str());
    throw std::runtime_error(what + ": " + systemReason(error));
  };
  // The new content reaches the disk before it takes the old file's name, so a
  // power loss leaves the old file or the new one.
  if (!writeAll(fd, bytes)) fail("cannot write " + temporary.string(), errno);
  if (::fsync(fd) != 0) fail("cannot write " + temporary.string(), errno);
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    throw std::runtime_error("cannot write " + temporary.string() + ": " + systemReason(error));
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    throw std::runtime_error("cannot replace " + path.string() + ": " + systemReason(error));
  }
  syncFolder(folder);
}

}  // namespace platform
