/*
 * Bytes go into a temporary file beside the target, and a rename puts it in the target's place
 * once they are on the disk. The caller fills one of two buffers while a writer thread, started at
 * the first flush with bytes in it, writes the other. A non-null `m_pending` means the writer
 * still holds a block; the caller waits for null before handing over the next, which keeps the
 * blocks in order. A write error stays in `m_writeError` until `drain` throws it on the caller's
 * thread.
 */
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
  // `removeLeftTemporaries` knows its files by this pattern and wants exactly 16 hex digits, hence
  // the zero padding: process 4242 and salt 0x1f give ".4242.000000000000001f.tmp".
  char suffix[48];
  std::snprintf(suffix, sizeof suffix, ".%ld.%016llx.tmp", static_cast<long>(::getpid()),
                static_cast<unsigned long long>(salt));
  fs::path name = target;
  name += suffix;
  return name;
}

}  // namespace

AtomicFileStream::AtomicFileStream(fs::path target)
    : m_target(std::move(target)),
      m_buffers{std::make_unique_for_overwrite<char[]>(kBufferSize),
                std::make_unique_for_overwrite<char[]>(kBufferSize)},
      m_buffer(m_buffers[0].get()) {
  // A read-only file at the name keeps its bytes, as writing into it would be
  // refused (a link there is replaced, never followed).
  struct stat existing {};
  // The final rename needs rights on the folder only, so it would replace a read-only file without
  // complaint.
  if (::lstat(m_target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode) &&
      (existing.st_mode & S_IWUSR) == 0) {
    throw std::runtime_error(m_target.string() + ": " + reason(EACCES));
  }
  refuseIrregularTarget(m_target);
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
  // The writer uses `m_fd` without the lock, so it must have ended before the descriptor is
  // closed.
  stopWriter();
  if (m_fd < 0) return;
  ::close(m_fd);
  m_fd = -1;
  ::unlink(m_temporary.c_str());
}

void AtomicFileStream::fail(const std::string& what, int error) {
  discard();
  throw std::runtime_error(what + ": " + reason(error));
}

int AtomicFileStream::writeAll(const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(m_fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // Zero bytes written for a non-empty block counts as an error, or the loop might never end.
    if (written == 0) return EIO;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return 0;
}

void AtomicFileStream::writerLoop() {
  std::unique_lock lock(m_mutex);
  for (;;) {
    m_changed.wait(lock, [this] { return m_pending != nullptr || m_stopping; });
    // A block still pending when the stop is asked for is handled first; the thread ends only with
    // nothing left.
    if (m_pending == nullptr) return;
    const char* data = m_pending;
    const std::size_t size = m_pendingSize;
    const bool failed = m_writeError != 0;
    lock.unlock();
    // After a failure nothing more is written; the caller hears of it at its next step.
    const int error = failed ? 0 : writeAll(data, size);
    lock.lock();
    if (error != 0) m_writeError = error;
    m_pending = nullptr;
    m_changed.notify_all();
  }
}

void AtomicFileStream::stopWriter() {
  if (!m_writer.joinable()) return;
  {
    std::lock_guard lock(m_mutex);
    m_stopping = true;
  }
  m_changed.notify_all();
  m_writer.join();
}

void AtomicFileStream::drain() {
  int error = 0;
  {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_pending == nullptr; });
    error = m_writeError;
  }
  if (error != 0) fail(m_target.string(), error);
}

void AtomicFileStream::flushBuffer() {
  // The other buffer may be filled again only after the writer has let go of it.
  drain();
  if (m_fd < 0) throw std::runtime_error(m_target.string() + ": the file is closed");
  if (m_used == 0) return;
  if (!m_writer.joinable()) m_writer = std::thread([this] { writerLoop(); });
  {
    std::lock_guard lock(m_mutex);
    m_pending = m_buffer;
    m_pendingSize = m_used;
  }
  m_changed.notify_all();
  m_buffer = m_buffer == m_buffers[0].get() ? m_buffers[1].get() : m_buffers[0].get();
  m_used = 0;
}

void AtomicFileStream::writeThrough(std::string_view bytes) {
  flushBuffer();
  // A piece of 1 MiB or more skips the copy and is written from the caller's memory, after `drain`
  // so that it follows the block just handed over.
  if (bytes.size() >= kBufferSize) {
    drain();
    if (const int error = writeAll(bytes.data(), bytes.size())) fail(m_target.string(), error);
  } else {
    bytes.copy(m_buffer, bytes.size());
    m_used = bytes.size();
  }
}

void AtomicFileStream::commit() {
  flushBuffer();
  // Waits for the last block too; without this its failure would go unseen and a cut-off file
  // would be renamed over the target.
  drain();
  stopWriter();
  if (::fsync(m_fd) != 0) fail(m_target.string(), errno);
  const int fd = m_fd;
  // Cleared before the close, so that `discard` neither closes the number again nor unlinks the
  // name, and later flushes are refused.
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
