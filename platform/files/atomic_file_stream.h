// A file written in pieces that appears whole or not at all: the bytes go through
// a buffer into a new temporary file of a unique name in the target's folder
// (created exclusively, never through a link), which `commit` flushes to the disk
// and renames over the target. Until then an existing file of the target's name
// keeps its bytes; a stream destroyed without a commit removes its temporary file.
// A full buffer is written by a writer thread while the caller fills the next one.
#pragma once

#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace platform {

class AtomicFileStream {
public:
  // Creates the temporary file; throws std::runtime_error (the path and the
  // system's reason) when it cannot be created or a read-only file has the name.
  explicit AtomicFileStream(std::filesystem::path target);
  ~AtomicFileStream();
  AtomicFileStream(const AtomicFileStream&) = delete;
  AtomicFileStream& operator=(const AtomicFileStream&) = delete;

  // Appends bytes; a failing write throws std::runtime_error.
  void write(std::string_view bytes) {
    if (bytes.size() > kBufferSize - m_used) {
      writeThrough(bytes);
      return;
    }
    bytes.copy(m_buffer + m_used, bytes.size());
    m_used += bytes.size();
  }

  // Room for `size` bytes (at most 4 KiB) at the end of the buffer, for a caller
  // that writes its bytes in place and then hands their end to `keep`.
  char* room(std::size_t size) {
    if (size > kBufferSize - m_used) flushBuffer();
    return m_buffer + m_used;
  }
  void keep(const char* end) { m_used = static_cast<std::size_t>(end - m_buffer); }

  // Writes what is buffered, flushes the file to the disk and renames it over the
  // target; throws std::runtime_error when any step fails (the target is then
  // untouched and the temporary file gone).
  void commit();

  const std::filesystem::path& target() const { return m_target; }

private:
  static constexpr std::size_t kBufferSize = 1 << 20;

  void writeThrough(std::string_view bytes);
  // Hands the filled buffer to the writer thread and goes on in the other one.
  void flushBuffer();
  // Waits until the writer thread has written what it was handed; throws its failure.
  void drain();
  void writerLoop();
  void stopWriter();
  // The system's error number, 0 when all was written.
  int writeAll(const char* data, std::size_t size);
  [[noreturn]] void fail(const std::string& what, int error);
  void discard();

  std::filesystem::path m_target;
  std::filesystem::path m_temporary;
  int m_fd = -1;
  std::size_t m_used = 0;
  std::unique_ptr<char[]> m_buffers[2];
  char* m_buffer = nullptr;

  // What the writer thread is to write, guarded by m_mutex.
  std::thread m_writer;
  std::mutex m_mutex;
  std::condition_variable m_changed;
  const char* m_pending = nullptr;
  std::size_t m_pendingSize = 0;
  int m_writeError = 0;
  bool m_stopping = false;
};

}  // namespace platform
