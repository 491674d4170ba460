// The rendering plug-in's private PDEV block, shared by the engine-call hooks
// and the rendering system: the driver's own functions, the job's functions,
// the per-document state, and the format of the private escape.
#pragma once

#include <stddef.h>
#include <windows.h>
#include <winddi.h>
#include <prcomoemps.h>

#include "common/growablebuffer.h"
#include "common/jobinfo.h"
#include "renderer/functioncontainer.h"

class PluginRenderingSystem;
class DocumentInfo;

// Rows of the hook table that EnableDriver hands out.
#define DRIVER_HOOK_COUNT 4
#define DRIVER_HOOK_VERSION 0x00010000

// The private escape and the tag its input begins with.
#define ESCAPE_SET_DOCUMENT_INFO 0x51565056
#define JOBINFO_ESCAPE_TAG 0x51565053

// Held output: first capacity, and the held bytes beyond which it is flushed.
#define DOCUMENT_BUFFER_INITIAL 0x10000
#define DOCUMENT_FLUSH_THRESHOLD 0x3ff000

// The plug-in's PDEV; 13 pointer-sized fields, the driver's own functions in
// the order of the hook table first. Zero-filled from the core heap.
struct OemPdev {
  PFN pfnDrvSendPage;
  PFN pfnDrvEscape;
  PFN pfnDrvStartDoc;
  PFN pfnDrvEndDoc;
  PluginRenderingSystem* pRenderingSystem;
  IFunctionContainer* pContainer;
  RenderingFunction* pJclHandler;
  PropertyHandler* pPropertyHandler;
  DocumentInfo* pDocumentInfo;
  LONG_PTR lImageLeft;
  LONG_PTR lImageTop;
  LONG_PTR lImageRight;
  LONG_PTR lImageBottom;
};
static_assert(sizeof(OemPdev) == 13 * sizeof(void*), "OemPdev has 13 fields");
static_assert(offsetof(OemPdev, pRenderingSystem) == 4 * sizeof(void*) &&
                  offsetof(OemPdev, pDocumentInfo) == 8 * sizeof(void*) &&
                  offsetof(OemPdev, lImageLeft) == 9 * sizeof(void*) &&
                  offsetof(OemPdev, lImageBottom) == 12 * sizeof(void*),
              "OemPdev field offsets");

// The input of the private escape: this tag, then a JobInfoBlob.
struct JobInfoEscape {
  DWORD dwTag;
};
static_assert(sizeof(JobInfoEscape) == 4, "JobInfoEscape header is the tag");

// One document's state on a PDEV; kept for later documents of that PDEV.
class DocumentInfo {
 public:
  DocumentInfo();
  ~DocumentInfo();
  DocumentInfo(const DocumentInfo&) = delete;
  DocumentInfo& operator=(const DocumentInfo&) = delete;

  // FALSE when the job attributes or the buffer could not be allocated.
  BOOL isComplete() const { return m_jobInfo.hasBlock() && m_pBuffer != NULL; }
  JobInfo* jobInfo() { return &m_jobInfo; }

  // All of the bytes or none.
  BOOL hold(const void* pBytes, DWORD cbBytes);
  const BYTE* heldData() const { return m_pBuffer != NULL ? m_pBuffer->data() : NULL; }
  DWORD heldLength() const { return m_pBuffer != NULL ? m_pBuffer->length() : 0; }
  // Lets go of the held bytes; their memory stays for the next document.
  void emptyBuffer();

  BOOL isEnded() const { return m_bEnded != 0; }
  void setEnded(BOOL bEnded) { m_bEnded = bEnded ? 1 : 0; }
  BOOL isPassThrough() const { return m_bPassThrough != 0; }
  void setPassThrough(BOOL bPassThrough) { m_bPassThrough = bPassThrough ? 1 : 0; }

 private:
  BYTE m_bEnded;
  BYTE m_bPassThrough;
  JobInfo m_jobInfo;
  GrowableBuffer* m_pBuffer;
};

// The table that EnableDriver returns: indexes 32, 24, 35, 34 in this order.
DRVFN* driverHookTable(void);

// Releases the job's container and clears its entries and the function pair.
void releaseJobFunctions(OemPdev* pOemPdev);

inline OemPdev* oemPdevOf(PDEVOBJ pdevobj) { return pdevobj != NULL ? (OemPdev*)pdevobj->pdevOEM : NULL; }

inline DocumentInfo* documentOf(PDEVOBJ pdevobj) {
  OemPdev* pOemPdev = oemPdevOf(pdevobj);
  return pOemPdev != NULL ? pOemPdev->pDocumentInfo : NULL;
}

// The block for a DEVOBJ with the driver's functions of the hooked indexes
// (0 where the driver has none); NULL for a NULL argument or no memory.
OemPdev* createOemPdev(PDEVOBJ pdevobj, const DRVENABLEDATA* pded);
// Frees the block only; its entries are the caller's to release first.
void freeOemPdev(OemPdev* pOemPdev);
