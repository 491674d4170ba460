// Engine memory, semaphores, printer data and spooled output over the
// platform, with the bookkeeping tests look at.
#include "host/engine/engine.h"

#include <winspool.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

namespace {

struct Semaphore {
  CRITICAL_SECTION cs;
};

struct State {
  std::mutex lock;
  std::map<const void*, engine::Block> blocks;
  std::vector<const void*> order;
  std::vector<ULONG> tags;
  std::map<HDEV, HANDLE> devices;
  std::map<HDEV, std::u16string> dataFiles;
  engine::WriteHook writeHook;
  int failSemaphores = 0;
  int liveSemaphores = 0;
};

State& state() {
  static State s;
  return s;
}

std::u16string driverDataFile(HANDLE hPrinter) {
  DWORD cbNeeded = 0;
  GetPrinterDriverW(hPrinter, nullptr, 2, nullptr, 0, &cbNeeded);
  if (cbNeeded == 0) return {};
  std::vector<BYTE> buffer(cbNeeded);
  if (!GetPrinterDriverW(hPrinter, nullptr, 2, buffer.data(), cbNeeded, &cbNeeded)) return {};
  const auto* pInfo = reinterpret_cast<const DRIVER_INFO_2W*>(buffer.data());
  return pInfo->pDataFile != nullptr ? std::u16string(pInfo->pDataFile) : std::u16string();
}

}  // namespace

namespace engine {

std::vector<Block> liveBlocks() {
  State& s = state();
  std::lock_guard guard(s.lock);
  std::vector<Block> result;
  for (const void* pv : s.order) result.push_back(s.blocks.at(pv));
  return result;
}

std::vector<ULONG> allocatedTags() {
  std::lock_guard guard(state().lock);
  return state().tags;
}

void bindDevice(HDEV hdev, HANDLE hPrinter) {
  std::lock_guard guard(state().lock);
  state().devices[hdev] = hPrinter;
}

void unbindDevice(HDEV hdev) {
  std::lock_guard guard(state().lock);
  state().devices.erase(hdev);
  state().dataFiles.erase(hdev);
}

void setWriteHook(WriteHook hook) {
  std::lock_guard guard(state().lock);
  state().writeHook = std::move(hook);
}

void failSemaphores(int n) {
  std::lock_guard guard(state().lock);
  state().failSemaphores = n;
}

int liveSemaphores() {
  std::lock_guard guard(state().lock);
  return state().liveSemaphores;
}

void reset() {
  State& s = state();
  std::lock_guard guard(s.lock);
  s.blocks.clear();
  s.order.clear();
  s.tags.clear();
  s.devices.clear();
  s.dataFiles.clear();
  s.writeHook = nullptr;
  s.failSemaphores = 0;
}

}  // namespace engine

extern "C" {

PVOID APIENTRY EngAllocMem(ULONG fl, ULONG cjMemSize, ULONG ulTag) {
  if (cjMemSize == 0) return nullptr;
  void* pv = std::malloc(cjMemSize);
  if (pv == nullptr) return nullptr;
  std::memset(pv, (fl & FL_ZERO_MEMORY) ? 0 : engine::kFillByte, cjMemSize);
  State& s = state();
  std::lock_guard guard(s.lock);
  s.blocks[pv] = engine::Block{pv, cjMemSize, ulTag, fl};
  s.order.push_back(pv);
  s.tags.push_back(ulTag);
  return pv;
}

void APIENTRY EngFreeMem(PVOID pv) {
  if (pv == nullptr) return;
  State& s = state();
  {
    std::lock_guard guard(s.lock);
    // A pointer the engine did not hand out is not freed.
    if (s.blocks.erase(pv) == 0) return;
    std::erase(s.order, pv);
  }
  std::free(pv);
}

HSEMAPHORE APIENTRY EngCreateSemaphore(void) {
  State& s = state();
  {
    std::lock_guard guard(s.lock);
    if (s.failSemaphores > 0) {
      --s.failSemaphores;
      return nullptr;
    }
    ++s.liveSemaphores;
  }
  auto* pSem = new Semaphore;
  InitializeCriticalSection(&pSem->cs);
  return reinterpret_cast<HSEMAPHORE>(pSem);
}

void APIENTRY EngAcquireSemaphore(HSEMAPHORE hsem) {
  if (hsem != nullptr) EnterCriticalSection(&reinterpret_cast<Semaphore*>(hsem)->cs);
}

void APIENTRY EngReleaseSemaphore(HSEMAPHORE hsem) {
  if (hsem != nullptr) LeaveCriticalSection(&reinterpret_cast<Semaphore*>(hsem)->cs);
}

void APIENTRY EngDeleteSemaphore(HSEMAPHORE hsem) {
  if (hsem == nullptr) return;
  std::unique_ptr<Semaphore> pSem(reinterpret_cast<Semaphore*>(hsem));
  DeleteCriticalSection(&pSem->cs);
  std::lock_guard guard(state().lock);
  --state().liveSemaphores;
}

DWORD APIENTRY EngGetPrinterData(HANDLE hPrinter, LPWSTR pValueName, LPDWORD pType, LPBYTE pData, DWORD cjSize,
                                 LPDWORD pcjNeeded) {
  DWORD cbNeeded = 0;
  DWORD dwResult = GetPrinterDataW(hPrinter, pValueName, pType, pData, cjSize, &cbNeeded);
  if (pcjNeeded != nullptr) *pcjNeeded = cbNeeded;
  return dwResult;
}

LPWSTR APIENTRY EngGetPrinterDataFileName(HDEV hdev) {
  State& s = state();
  HANDLE hPrinter = nullptr;
  {
    std::lock_guard guard(s.lock);
    auto it = s.devices.find(hdev);
    if (it == s.devices.end()) return nullptr;
    hPrinter = it->second;
  }
  std::u16string path = driverDataFile(hPrinter);
  if (path.empty()) return nullptr;
  std::lock_guard guard(s.lock);
  // The text lives as long as the device's binding.
  std::u16string& kept = s.dataFiles[hdev];
  kept = std::move(path);
  return kept.data();
}

BOOL APIENTRY EngWritePrinter(HANDLE hPrinter, LPVOID pBuf, DWORD cbBuf, LPDWORD pcWritten) {
  engine::WriteHook hook;
  {
    std::lock_guard guard(state().lock);
    hook = state().writeHook;
  }
  DWORD cWritten = 0;
  BOOL bOk = hook ? hook(hPrinter, static_cast<const BYTE*>(pBuf), cbBuf, &cWritten)
                  : WritePrinter(hPrinter, pBuf, cbBuf, &cWritten);
  if (pcWritten != nullptr) *pcWritten = cWritten;
  return bOk;
}

ULONG APIENTRY EngGetLastError(void) { return GetLastError(); }

void APIENTRY EngSetLastError(ULONG iError) { SetLastError(iError); }

}  // extern "C"
