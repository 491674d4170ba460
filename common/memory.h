// Tagged memory blocks: every allocation carries a header naming its heap and
// a fixed signature, so a release finds the right heap and refuses strangers.
#pragma once

#include <windows.h>

#define MEMBLOCK_SIGNATURE 0x51567044

// Header in front of the caller's data. The fields keep their natural
// alignment, so on 64-bit the header is 32 bytes and the data stays 16-aligned.
struct MemBlock {
  DWORD dwSignature;
  HANDLE hHeap;
  DWORD dwSize;
  void* pData;
};
#if defined(__LP64__) || defined(_WIN64)
static_assert(sizeof(MemBlock) == 32, "MemBlock header is 32 bytes on 64-bit");
static_assert(offsetof(MemBlock, hHeap) == 8 && offsetof(MemBlock, dwSize) == 16 && offsetof(MemBlock, pData) == 24,
              "MemBlock field offsets on 64-bit");
#else
static_assert(sizeof(MemBlock) == 16, "MemBlock header is 16 bytes on 32-bit");
#endif
static_assert(offsetof(MemBlock, dwSignature) == 0, "signature leads the header");

// Takes dwSize + header from hHeap (NULL: the private heap); does not log.
MemBlock* allocMemBlock(HANDLE hHeap, DWORD dwSize, BOOL bZero);
// Signature and data pointer check; an invalid header is logged at INFO.
BOOL isValidMemBlock(const MemBlock* pBlock);
// FALSE for a NULL out pointer or size 0; *ppv untouched on failure.
BOOL memAlloc(HANDLE hHeap, void** ppv, DWORD dwSize);
// As memAlloc on the private heap, with zero-filled data.
BOOL memAllocZero(void** ppv, DWORD dwSize);
// Returns the block to the heap of its header; FALSE for an invalid block.
BOOL memFree(void* pv);
// Resizes the whole allocation; a refused in-place growth ends up moved.
MemBlock* reallocMemBlock(BOOL bAllowMove, DWORD dwSize, MemBlock* pOld);
// Resizes the block behind *ppv and stores the new data pointer.
BOOL memRealloc(void** ppv, DWORD dwSize, BOOL bAllowMove);
// Start-up and shut-down hooks called by the module context; they keep no state.
void initMemory(void);
void termMemory(void);
