// Files of the simulated machine: an open file is a kernel object over a host
// descriptor, with the Windows share mode enforced among the process's handles.
#pragma once

#include <windows.h>

#include <sys/types.h>

#include <filesystem>

#include "kernel32/handles.h"

namespace platform {

// The host path of a Windows path of the machine. False with the last error
// set: ERROR_PATH_NOT_FOUND for a path that does not map (no drive, UNC,
// MAX_PATH or longer), ERROR_INVALID_NAME for characters Windows refuses in names.
bool hostPathOf(LPCWSTR winPath, std::filesystem::path& hostPath);

// The Windows error for a failed host call on hostPath: a missing file is
// ERROR_FILE_NOT_FOUND when its folder exists, else ERROR_PATH_NOT_FOUND.
DWORD errorFromErrno(int error, const std::filesystem::path& hostPath);

class FileObject : public KernelObject {
 public:
  FileObject(int fd, DWORD access, DWORD share, dev_t device, ino_t inode, std::filesystem::path deleteOnClose);
  ~FileObject() override;
  FileObject(const FileObject&) = delete;
  FileObject& operator=(const FileObject&) = delete;

  int fd() const { return m_fd; }
  bool canRead() const { return m_access & GENERIC_READ; }
  bool canWrite() const { return m_access & GENERIC_WRITE; }
  DWORD access() const { return m_access; }
  DWORD share() const { return m_share; }
  dev_t device() const { return m_device; }
  ino_t inode() const { return m_inode; }

 private:
  int m_fd;
  DWORD m_access;  // GENERIC_READ and GENERIC_WRITE bits only
  DWORD m_share;
  dev_t m_device;
  ino_t m_inode;
  std::filesystem::path m_deleteOnClose;
};

}  // namespace platform
