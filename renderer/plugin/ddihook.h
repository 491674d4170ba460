// The engine calls the rendering plug-in hooks (DrvStartDoc, DrvEndDoc,
// DrvSendPage, DrvEscape) and the private escape that carries the job
// attributes; the PDEV block they work on is in oempdev.h.
#pragma once

#include <windows.h>
#include <winddi.h>

BOOL APIENTRY hookDrvStartDoc(SURFOBJ* pso, LPWSTR pwszDocName, DWORD dwJobId);
BOOL APIENTRY hookDrvEndDoc(SURFOBJ* pso, FLONG fl);
BOOL APIENTRY hookDrvSendPage(SURFOBJ* pso);
ULONG APIENTRY hookDrvEscape(SURFOBJ* pso, ULONG iEsc, ULONG cjIn, PVOID pvIn, ULONG cjOut, PVOID pvOut);

// Loads the job attributes from the blob behind the tag, within cjIn; always 1.
ULONG escapeSetDocumentInfo(SURFOBJ* pso, ULONG iEsc, ULONG cjIn, PVOID pvIn, ULONG cjOut, PVOID pvOut);
