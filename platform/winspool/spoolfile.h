// A job's spool file open for writing: small writes gather in a buffer, large
// ones go to the file at once, so a stream of large writes costs one system
// call each and is never copied on the way.
#pragma once

#include <windows.h>

#include <cstddef>
#include <filesystem>
#include <memory>

namespace platform::spool {

class SpoolFile {
 public:
  SpoolFile() = default;
  ~SpoolFile() { close(); }
  SpoolFile(SpoolFile&& other) noexcept;
  SpoolFile& operator=(SpoolFile&& other) noexcept;
  SpoolFile(const SpoolFile&) = delete;
  SpoolFile& operator=(const SpoolFile&) = delete;

  // Creates or truncates the file; false with errno set.
  bool open(const std::filesystem::path& file);
  bool isOpen() const { return m_fd >= 0; }
  // All of the bytes or false with errno set.
  bool write(const void* data, size_t size);
  // Writes what is gathered and closes; false when any of it failed.
  bool close();

 private:
  bool flush();

  int m_fd = -1;
  std::unique_ptr<char[]> m_buffer;
  size_t m_used = 0;
};

}  // namespace platform::spool
