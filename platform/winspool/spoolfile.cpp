/*
 * Collects small writes in one 64 KiB buffer, allocated at the first of them, and sends it to the
 * descriptor when the next would not fit. Large writes flush it first, which keeps the bytes in
 * order. A negative m_fd means closed.
 */
#include "winspool/spoolfile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace platform::spool {
namespace {

// Writes at least this large skip the buffer.
constexpr size_t kGatherBytes = 64 * 1024;

bool writeAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    // Interrupted before any byte was written, so the same range is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

SpoolFile::SpoolFile(SpoolFile&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)),
      m_buffer(std::move(other.m_buffer)),
      m_used(std::exchange(other.m_used, 0)) {}

SpoolFile& SpoolFile::operator=(SpoolFile&& other) noexcept {
  if (this != &other) {
    close();
    m_fd = std::exchange(other.m_fd, -1);
    m_buffer = std::move(other.m_buffer);
    m_used = std::exchange(other.m_used, 0);
  }
  return *this;
}

bool SpoolFile::open(const std::filesystem::path& file) {
  close();
  m_fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  m_used = 0;
  return m_fd >= 0;
}

bool SpoolFile::flush() {
  if (m_used == 0) return true;
  // Cleared before writing, so after a failure close() does not send the same bytes again.
  const size_t used = std::exchange(m_used, 0);
  return writeAll(m_fd, m_buffer.get(), used);
}

bool SpoolFile::write(const void* data, size_t size) {
  if (m_fd < 0) {
    errno = EBADF;
    return false;
  }
  const auto* bytes = static_cast<const char*>(data);
  if (size >= kGatherBytes) return flush() && writeAll(m_fd, bytes, size);
  // With 65000 bytes gathered, 536 more still fit exactly; 537 flush first.
  if (m_used + size > kGatherBytes && !flush()) return false;
  if (!m_buffer) m_buffer = std::make_unique_for_overwrite<char[]>(kGatherBytes);
  std::memcpy(m_buffer.get() + m_used, bytes, size);
  m_used += size;
  return true;
}

bool SpoolFile::close() {
  if (m_fd < 0) return true;
  bool ok = flush();
  // The descriptor is closed even when the flush failed.
  ok = ::close(std::exchange(m_fd, -1)) == 0 && ok;
  m_buffer.reset();
  return ok;
}

}  // namespace platform::spool
