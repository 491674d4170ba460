// The spooler's four entry points of the job processor and its ordinal table.
#include <restable.h>
#include <string.h>
#include <windows.h>
#include <winspool.h>

#include "common/debuglog.h"
#include "common/jobinfo.h"
#include "common/memory.h"
#include "renderer/jclhandler.h"
#include "renderer/spooler/umpdrenderingsystem.h"

static const CHAR kDbgSource[] = "umpdrenderingsystem";
static const CHAR kMsgNoSystemFunction[] = "cannot create the SystemFunction, DrvSplStartDoc failed.\n";
static const CHAR kMsgErrorExit[] = "error exit.\n";

#define JOB_LEVEL_DEVMODE 2

KALP_EXPORT const ORDINAL_ENTRY KalpOrdinalTable[] = {
    {1, "DrvSplClose"},
    {2, "DrvSplEndDoc"},
    {3, "DrvSplStartDoc"},
    {4, "DrvSplWritePrinter"},
    {0, NULL},
};

// The block behind a live handle, its rendering system pointed at it; else NULL with ERROR_INVALID_HANDLE.
static SpoolerJobBlock* jobBlockOf(HANDLE hJob) {
  SpoolerJobBlock* pBlock = (SpoolerJobBlock*)hJob;
  if (pBlock == NULL || pBlock->dwSignature != SPOOLER_JOB_SIGNATURE) {
    SetLastError(ERROR_INVALID_HANDLE);
    return NULL;
  }
  pBlock->pRenderingSystem->setJobBlock(pBlock);
  return pBlock;
}

// Not fatal: without it the buffer stays zero until "__PublicDM__".
static void readJobDevMode(SpoolerJobBlock* pBlock) {
  memset(pBlock->abDevMode, 0, sizeof(pBlock->abDevMode));
  DWORD cbNeeded = 0;
  GetJobW(pBlock->hPrinter, pBlock->dwJobId, JOB_LEVEL_DEVMODE, NULL, 0, &cbNeeded);
  BYTE* pbJob = NULL;
  if (cbNeeded == 0 || !memAlloc(NULL, (void**)&pbJob, cbNeeded)) return;
  if (GetJobW(pBlock->hPrinter, pBlock->dwJobId, JOB_LEVEL_DEVMODE, pbJob, cbNeeded, &cbNeeded)) {
    const DEVMODEW* pdm = ((const JOB_INFO_2W*)pbJob)->pDevMode;
    if (pdm != NULL) {
      DWORD cbCopy = (DWORD)pdm->dmSize + pdm->dmDriverExtra;
      if (cbCopy > SPOOLER_DEVMODE_BYTES) cbCopy = SPOOLER_DEVMODE_BYTES;
      memcpy(pBlock->abDevMode, pdm, cbCopy);
    }
  }
  memFree(pbJob);
}

static void freeJobBlock(SpoolerJobBlock* pBlock) {
  if (pBlock->pRenderingSystem != NULL) pBlock->pRenderingSystem->Release();
  pBlock->pRenderingSystem = NULL;
  if (pBlock->pContainer != NULL) {
    pBlock->pContainer->Release();
  } else {
    delete pBlock->pair.pJclHandler;
    delete pBlock->pair.pPropertyHandler;
  }
  pBlock->pContainer = NULL;
  delete pBlock->pJobInfo;
  pBlock->dwSignature = 0;
  memFree(pBlock);
}

static HANDLE failStartDoc(HANDLE hPrinter, SpoolerJobBlock* pBlock, UmpdRenderingSystem* pSystem) {
  DBGLOG(DBG_ERROR, kMsgErrorExit);
  if (pBlock != NULL) {
    pBlock->pRenderingSystem = pSystem;
    freeJobBlock(pBlock);
  } else if (pSystem != NULL) {
    pSystem->Release();
  }
  AbortPrinter(hPrinter);
  SetLastError(ERROR_PRINT_CANCELLED);
  return NULL;
}

HANDLE WINAPI DrvSplStartDoc(HANDLE hPrinter, DWORD dwJobId) {
  if (hPrinter == NULL) return NULL;
  SpoolerJobBlock* pBlock = NULL;
  UmpdRenderingSystem* pSystem = new UmpdRenderingSystem();
  if (pSystem == NULL || !memAlloc(NULL, (void**)&pBlock, sizeof(SpoolerJobBlock))) {
    SetLastError(ERROR_OUTOFMEMORY);
    return failStartDoc(hPrinter, NULL, pSystem);
  }
  pBlock->dwSignature = SPOOLER_JOB_SIGNATURE;
  pBlock->hPrinter = hPrinter;
  pBlock->dwJobId = dwJobId;
  pBlock->pRenderingSystem = pSystem;
  pBlock->pContainer = NULL;
  pBlock->pair.pJclHandler = NULL;
  pBlock->pair.pPropertyHandler = NULL;
  pSystem->setJobBlock(pBlock);
  pBlock->pJobInfo = new JobInfo();
  if (pBlock->pJobInfo == NULL || !pBlock->pJobInfo->hasBlock()) return failStartDoc(hPrinter, pBlock, pSystem);
  pBlock->pJobInfo->fromPrinterAndJob(hPrinter, dwJobId);
  readJobDevMode(pBlock);
  if (FAILED(createSystemFunction(pSystem->renderingSystemPart(), &pBlock->pair))) {
    DBGLOG(DBG_ERROR, kMsgNoSystemFunction);
    return failStartDoc(hPrinter, pBlock, pSystem);
  }
  return (HANDLE)pBlock;
}

BOOL WINAPI DrvSplWritePrinter(HANDLE hJob, LPVOID pBuf, DWORD cbBuf, LPDWORD pcWritten) {
  SpoolerJobBlock* pBlock = jobBlockOf(hJob);
  if (pBlock == NULL) return FALSE;
  if (SUCCEEDED(pBlock->pRenderingSystem->writePrinter(pBuf, cbBuf, pcWritten))) return TRUE;
  AbortPrinter(pBlock->hPrinter);
  SetLastError(ERROR_PRINT_CANCELLED);
  return FALSE;
}

BOOL WINAPI DrvSplEndDoc(HANDLE hJob) {
  SpoolerJobBlock* pBlock = jobBlockOf(hJob);
  if (pBlock == NULL) return FALSE;
  pBlock->pRenderingSystem->flushPending();
  if (pBlock->pContainer != NULL) pBlock->pContainer->fireEvent(RF_ENDDOC, NULL, NULL);
  return TRUE;
}

BOOL WINAPI DrvSplClose(HANDLE hJob) {
  SpoolerJobBlock* pBlock = jobBlockOf(hJob);
  if (pBlock == NULL) return FALSE;
  pBlock->pRenderingSystem->flushPending();
  if (pBlock->pContainer != NULL) {
    pBlock->pContainer->fireEvent(RF_BEFOREENDSTREAM, NULL, NULL);
    pBlock->pContainer->fireEvent(RF_ENDSTREAM, NULL, NULL);
  }
  freeJobBlock(pBlock);
  return TRUE;
}
