// The process's table of kernel objects: files, mappings and whatever kind
// other areas add. A handle names one object until CloseHandle drops it.
#pragma once

#include <windows.h>

#include <memory>
#include <new>

namespace platform {

class KernelObject {
 public:
  virtual ~KernelObject() = default;
};

// A new handle for the object; never NULL or INVALID_HANDLE_VALUE, never reused.
HANDLE insertHandle(std::shared_ptr<KernelObject> object);
// The object of a handle, or null for a handle that names nothing.
std::shared_ptr<KernelObject> lookupHandle(HANDLE handle);
// Drops the handle; the object dies with its last user. False for a bad handle.
bool closeHandle(HANDLE handle);

// The object of a handle when it is of kind T; else null with ERROR_INVALID_HANDLE set.
template <class T>
std::shared_ptr<T> handleAs(HANDLE handle) {
  auto object = std::dynamic_pointer_cast<T>(lookupHandle(handle));
  if (!object) SetLastError(ERROR_INVALID_HANDLE);
  return object;
}

// A process-wide table that outlives static destruction, so that modules
// detached at exit can still free memory and close handles.
template <class T>
class Immortal {
 public:
  Immortal() { ::new (static_cast<void*>(m_storage)) T(); }
  T& get() { return *std::launder(reinterpret_cast<T*>(m_storage)); }

 private:
  alignas(T) unsigned char m_storage[sizeof(T)];
};

}  // namespace platform
