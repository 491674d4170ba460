// Critical sections over std::recursive_mutex (recursive, as on Windows), the
// Interlocked family as full-barrier atomics, and thread and process ids.
#include <windows.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <mutex>

namespace {

// The lock lives behind DebugInfo; the struct is the caller's and cannot hold it.
std::recursive_mutex* lockOf(LPCRITICAL_SECTION cs) { return static_cast<std::recursive_mutex*>(cs->DebugInfo); }

HANDLE currentThreadTag() { return reinterpret_cast<HANDLE>(static_cast<uintptr_t>(GetCurrentThreadId())); }

std::atomic_ref<HANDLE> ownerOf(LPCRITICAL_SECTION cs) { return std::atomic_ref<HANDLE>(cs->OwningThread); }

// Called with the lock held.
void noteEntered(LPCRITICAL_SECTION cs) {
  if (cs->RecursionCount++ == 0) ownerOf(cs).store(currentThreadTag());
  ++cs->LockCount;
}

}  // namespace

extern "C" {

void WINAPI InitializeCriticalSection(LPCRITICAL_SECTION lpCriticalSection) {
  lpCriticalSection->DebugInfo = std::make_unique<std::recursive_mutex>().release();
  lpCriticalSection->LockCount = -1;
  lpCriticalSection->RecursionCount = 0;
  lpCriticalSection->OwningThread = nullptr;
  lpCriticalSection->LockSemaphore = nullptr;
  lpCriticalSection->SpinCount = 0;
}

void WINAPI DeleteCriticalSection(LPCRITICAL_SECTION lpCriticalSection) {
  std::unique_ptr<std::recursive_mutex> owned(lockOf(lpCriticalSection));
  lpCriticalSection->DebugInfo = nullptr;
  lpCriticalSection->OwningThread = nullptr;
  lpCriticalSection->RecursionCount = 0;
  lpCriticalSection->LockCount = -1;
}

void WINAPI EnterCriticalSection(LPCRITICAL_SECTION lpCriticalSection) {
  lockOf(lpCriticalSection)->lock();
  noteEntered(lpCriticalSection);
}

BOOL WINAPI TryEnterCriticalSection(LPCRITICAL_SECTION lpCriticalSection) {
  if (!lockOf(lpCriticalSection)->try_lock()) return FALSE;
  noteEntered(lpCriticalSection);
  return TRUE;
}

void WINAPI LeaveCriticalSection(LPCRITICAL_SECTION lpCriticalSection) {
  // Leaving a section one does not own would corrupt the lock; ignore it.
  if (ownerOf(lpCriticalSection).load() != currentThreadTag()) return;
  --lpCriticalSection->LockCount;
  if (--lpCriticalSection->RecursionCount == 0) ownerOf(lpCriticalSection).store(nullptr);
  lockOf(lpCriticalSection)->unlock();
}

LONG WINAPI InterlockedIncrement(LONG volatile* lpAddend) { return __atomic_add_fetch(lpAddend, 1, __ATOMIC_SEQ_CST); }

LONG WINAPI InterlockedDecrement(LONG volatile* lpAddend) { return __atomic_sub_fetch(lpAddend, 1, __ATOMIC_SEQ_CST); }

LONG WINAPI InterlockedExchange(LONG volatile* lpTarget, LONG lValue) {
  return __atomic_exchange_n(lpTarget, lValue, __ATOMIC_SEQ_CST);
}

LONG WINAPI InterlockedExchangeAdd(LONG volatile* lpAddend, LONG lValue) {
  return __atomic_fetch_add(lpAddend, lValue, __ATOMIC_SEQ_CST);
}

LONG WINAPI InterlockedCompareExchange(LONG volatile* lpDestination, LONG lExchange, LONG lComparand) {
  __atomic_compare_exchange_n(lpDestination, &lComparand, lExchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
  return lComparand;  // the initial value, whether or not it was replaced
}

PVOID WINAPI InterlockedExchangePointer(PVOID volatile* lpTarget, PVOID pValue) {
  return __atomic_exchange_n(lpTarget, pValue, __ATOMIC_SEQ_CST);
}

PVOID WINAPI InterlockedCompareExchangePointer(PVOID volatile* lpDestination, PVOID pExchange, PVOID pComparand) {
  __atomic_compare_exchange_n(lpDestination, &pComparand, pExchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
  return pComparand;
}

DWORD WINAPI GetCurrentThreadId(void) {
  thread_local const DWORD id = static_cast<DWORD>(syscall(SYS_gettid));
  return id;
}

DWORD WINAPI GetCurrentProcessId(void) { return static_cast<DWORD>(getpid()); }

}  // extern "C"
