#include "platform/files/file_util.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <stdexcept>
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
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (ec) return false;
  return (status.permissions() & fs::perms::owner_write) == fs::perms::none;
}

void setReadOnly(const fs::path& path, bool readOnly) {
  fs::permissions(path, fs::perms::owner_write,
                  readOnly ? fs::perm_options::remove : fs::perm_options::add);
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

void writeFileAtomically(const fs::path& path, const std::string& bytes) {
  static std::atomic<unsigned> counter{0};
  const fs::path folder = path.parent_path();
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
