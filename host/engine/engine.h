// The host's side of the graphics engine services: what the engine knows of
// each device, the ledger of engine memory, and seams for tests.
#pragma once

#include <windows.h>
#include <winddi.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

// One live EngAllocMem block.
struct Block {
  const void* pv;
  ULONG cb;
  ULONG tag;
  ULONG flags;
};

// Blocks not yet freed, in allocation order.
std::vector<Block> liveBlocks();
// Every tag EngAllocMem was asked for since the last reset, in order.
std::vector<ULONG> allocatedTags();
// Bytes of a block taken without FL_ZERO_MEMORY, so a reliance on zeroing shows.
constexpr BYTE kFillByte = 0xA5;

// EngGetPrinterDataFileName(hdev) answers the data file of hPrinter's driver.
void bindDevice(HDEV hdev, HANDLE hPrinter);
void unbindDevice(HDEV hdev);

// Replaces the spooler's WritePrinter behind EngWritePrinter; empty restores it.
using WriteHook = std::function<BOOL(HANDLE hPrinter, const BYTE* pb, DWORD cb, DWORD* pcWritten)>;
void setWriteHook(WriteHook hook);

// The next n calls of EngCreateSemaphore fail.
void failSemaphores(int n);
// Semaphores created and not yet deleted.
int liveSemaphores();

// Forgets the ledger, hooks, bindings and failure counters.
void reset();

}  // namespace engine
