#include "platform/files/atomic_file_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <stdexcept>
#include <system_error>

#include "platform/files/file_util.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

std::string reason(int error) { return std::generic_category().message(error); }

// A name beside the target that no other writer picks: the target's name, the
// process and a random suffix.
fs::path temporaryNameFor(const fs::path& target, std::uint64_t salt) {
  char suffix[48];
  std::snprintf(suffix, sizeof suffix, ".%ld.%016llx.tmp", static_cast<long>(::getpid()),
                static_cast<unsigned long long>(salt));
  fs::path name = target;
  name += suffix;
  return name;
}

}  // namespace

AtomicFileStream::AtomicFileStream(fs::path target) : m_target(std::move(target)) {
  // A read-only file at the name keeps its bytes, as writing into it would be
  // refused (a link there is replaced, never followed).
  struct stat existing {};
  if (::lstat(m_target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode) &&
      (existing.st_mode & S_IWUSR) == 0) {
    throw std::runtime_error(m_target.string() + ": " + reason(EACCES));
  }
  removeLeftTemporaries(m_target);
  std::random_device device;
  std::mt19937_64 generator((static_cast<std::uint64_t>(device()) << 32) ^ device());
  // O_EXCL with O_CREAT never follows a link at the name, and fails when the name
  // is taken: then another name is tried.
  for (int attempt = 0; attempt < 16; ++attempt) {
    m_temporary = temporaryNameFor(m_target, generator());
    m_fd = ::open(m_temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (m_fd >= 0) return;
    if (errno != EEXIST) break;
  }
  const int error = errno;
  throw std::runtime_error(m_target.string() + ": " + reason(error));
}

AtomicFileStream::~AtomicFileStream() { discard(); }

void AtomicFileStream::discard() {
  if (m_fd < 0) return;
  ::close(m_fd);
  m_fd = -1;
  ::unlink(m_temporary.c_str());
}

void AtomicFileStream::fail(const std::string& what, int error) {
  discard();
  throw std::runtime_error(what + ": " + reason(error));
}

void AtomicFileStream::writeAll(const char* data, std::size_t size) {
  if (m_fd < 0) throw std::runtime_error(m_target.string() + ": the file is closed");
  while (size > 0) {
    const ssize_t written = ::write(m_fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      fail(m_target.string(), errno);
    }
    if (written == 0) fail(m_target.string(), EIO);
    data += written;
    size -= static_cast<std::size_t>(written);
  }
}

void AtomicFileStream::flushBuffer() {
  const std::size_t used = m_used;
  m_used = 0;
  writeAll(m_buffer, used);
}

void AtomicFileStream::writeThrough(std::string_view bytes) {
  flushBuffer();
  if (bytes.size() >= kBufferSize) {
    writeAll(bytes.data(), bytes.size());
  } else {
    bytes.copy(m_buffer, bytes.size());
    m_used = bytes.size();
  }
}

void AtomicFileStream::commit() {
  flushBuffer();
  if (::fsync(m_fd) != 0) fail(m_target.string(), errno);
  const int fd = m_fd;
  m_fd = -1;
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(m_temporary.c_str());
    throw std::runtime_error(m_target.string() + ": " + reason(error));
  }
  if (::rename(m_temporary.c_str(), m_target.c_str()) != 0) {
    const int error = errno;
    ::unlink(m_temporary.c_str());
    throw std::runtime_error(m_target.string() + ": " + reason(error));
  }
}

}  // namespace platform
