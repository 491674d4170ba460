// Tagged memory blocks over the module's heaps.
#include "common/memory.h"

#include <string.h>

#include "common/coremain.h"
#include "common/debuglog.h"
#ifdef KALP_KERNEL_MODE
#include <winddi.h>
#endif

static const CHAR kDbgSource[] = "memory";

static const CHAR kMsgInvalidBlock[] = "Invalid MemBlock, addr = %08x.\n";
static const CHAR kMsgAllocFailed[] = "hHeap(%08x), dwSize(%d).\n";
static const CHAR kMsgSizeFailed[] = "dwSize(%d).\n";
static const CHAR kMsgRealloc[] = "reallocMemBlock: pOld = 0x%08x pNew = 0x%08x dwSize = 0x%08x";

// The log shows addresses and handles in 32 bits, as the system's lines do.
static DWORD logAddress(const void* pv) { return (DWORD)(ULONG_PTR)pv; }


static MemBlock* headerOf(void* pv) { return (MemBlock*)((BYTE*)pv - sizeof(MemBlock)); }

static void* dataOf(MemBlock* pBlock) { return (BYTE*)pBlock + sizeof(MemBlock); }

#ifdef KALP_KERNEL_MODE
// The kernel-mode build takes its blocks from engine memory, under the
// signature as pool tag; the header's heap field keeps what the caller gave.
MemBlock* allocMemBlock(HANDLE hHeap, DWORD dwSize, BOOL bZero) {
  MemBlock* pBlock =
      (MemBlock*)EngAllocMem(bZero ? FL_ZERO_MEMORY : 0, dwSize + (ULONG)sizeof(MemBlock), MEMBLOCK_SIGNATURE);
  if (pBlock == NULL) return NULL;
  pBlock->dwSignature = MEMBLOCK_SIGNATURE;
  pBlock->hHeap = hHeap;
  pBlock->dwSize = dwSize;
  pBlock->pData = dataOf(pBlock);
  return pBlock;
}

static BOOL releaseBlock(MemBlock* pBlock) {
  EngFreeMem(pBlock);
  return TRUE;
}
#else
static HANDLE heapOrPrivate(HANDLE hHeap) { return hHeap != NULL ? hHeap : getPrivateHeap(); }

MemBlock* allocMemBlock(HANDLE hHeap, DWORD dwSize, BOOL bZero) {
  HANDLE hUse = heapOrPrivate(hHeap);
  if (hUse == NULL) return NULL;
  MemBlock* pBlock = (MemBlock*)HeapAlloc(hUse, bZero ? HEAP_ZERO_MEMORY : 0, (SIZE_T)dwSize + sizeof(MemBlock));
  if (pBlock == NULL) return NULL;
  pBlock->dwSignature = MEMBLOCK_SIGNATURE;
  pBlock->hHeap = hUse;
  pBlock->dwSize = dwSize;
  pBlock->pData = dataOf(pBlock);
  return pBlock;
}

static BOOL releaseBlock(MemBlock* pBlock) { return HeapFree(pBlock->hHeap, 0, pBlock); }
#endif

BOOL isValidMemBlock(const MemBlock* pBlock) {
  if (pBlock != NULL && pBlock->dwSignature == MEMBLOCK_SIGNATURE &&
      pBlock->pData == (const BYTE*)pBlock + sizeof(MemBlock)) {
    return TRUE;
  }
  DBGLOG(DBG_INFO, kMsgInvalidBlock, logAddress(pBlock));
  return FALSE;
}

BOOL memAlloc(HANDLE hHeap, void** ppv, DWORD dwSize) {
  if (ppv == NULL || dwSize == 0) return FALSE;
  MemBlock* pBlock = allocMemBlock(hHeap, dwSize, FALSE);
  if (pBlock == NULL) {
    DBGLOG(DBG_NOTICE, kMsgAllocFailed, logAddress(hHeap), dwSize);
    return FALSE;
  }
  *ppv = pBlock->pData;
  return TRUE;
}

BOOL memAllocZero(void** ppv, DWORD dwSize) {
  if (ppv == NULL || dwSize == 0) return FALSE;
  MemBlock* pBlock = allocMemBlock(NULL, dwSize, TRUE);
  if (pBlock == NULL) {
    DBGLOG(DBG_NOTICE, kMsgSizeFailed, dwSize);
    return FALSE;
  }
  *ppv = pBlock->pData;
  return TRUE;
}

BOOL memFree(void* pv) {
  if (pv == NULL) return FALSE;
  MemBlock* pBlock = headerOf(pv);
  if (!isValidMemBlock(pBlock)) return FALSE;
  return releaseBlock(pBlock);
}

#ifdef KALP_KERNEL_MODE
// Engine memory cannot grow in place: a new block, the common bytes, the old one freed.
MemBlock* reallocMemBlock(BOOL, DWORD dwSize, MemBlock* pOld) {
  if (!isValidMemBlock(pOld)) return NULL;
  MemBlock* pNew = allocMemBlock(pOld->hHeap, dwSize, FALSE);
  if (pNew == NULL) return NULL;
  memcpy(pNew->pData, pOld->pData, pOld->dwSize < dwSize ? pOld->dwSize : dwSize);
  releaseBlock(pOld);
  return pNew;
}
#else
MemBlock* reallocMemBlock(BOOL bAllowMove, DWORD dwSize, MemBlock* pOld) {
  if (!isValidMemBlock(pOld)) return NULL;
  HANDLE hHeap = pOld->hHeap;
  MemBlock* pNew = (MemBlock*)HeapReAlloc(hHeap, bAllowMove ? 0 : HEAP_REALLOC_IN_PLACE_ONLY, pOld,
                                          (SIZE_T)dwSize + sizeof(MemBlock));
  DBGLOG(DBG_INFO, kMsgRealloc, logAddress(pOld), logAddress(pNew), dwSize);
  if (pNew != NULL) {
    pNew->pData = dataOf(pNew);
    pNew->dwSize = dwSize;
    return pNew;
  }
  // The heap refused: move by hand, so that even a block that may not move can grow.
  pNew = allocMemBlock(hHeap, dwSize, FALSE);
  if (pNew == NULL) return NULL;
  memcpy(pNew->pData, pOld->pData, pOld->dwSize < dwSize ? pOld->dwSize : dwSize);
  if (isValidMemBlock(pOld)) HeapFree(hHeap, 0, pOld);
  return pNew;
}
#endif

BOOL memRealloc(void** ppv, DWORD dwSize, BOOL bAllowMove) {
  if (ppv == NULL || *ppv == NULL || dwSize == 0) return FALSE;
  MemBlock* pOld = headerOf(*ppv);
  if (!isValidMemBlock(pOld)) return FALSE;
  MemBlock* pNew = reallocMemBlock(bAllowMove, dwSize, pOld);
  if (pNew == NULL) {
    DBGLOG(DBG_NOTICE, kMsgSizeFailed, dwSize);
    return FALSE;
  }
  *ppv = pNew->pData;
  return TRUE;
}

void initMemory(void) {}

void termMemory(void) {}
