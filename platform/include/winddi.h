// The graphics engine's driver interface as the PostScript driver's rendering
// plug-ins meet it: the function table a driver hands to the engine, the
// surface of every drawing call, and the four calls that the plug-ins hook.
#pragma once

#include <windows.h>
#include <wingdi.h>

DECLARE_HANDLE(HSURF);
DECLARE_HANDLE(DHSURF);
DECLARE_HANDLE(DHPDEV);
DECLARE_HANDLE(HDEV);

typedef ULONG FLONG;

// Any engine function; the index of its DRVFN row says which one it is.
typedef LONG_PTR(APIENTRY* PFN)();

// Only pointers to these cross between the driver and its plug-ins here.
struct _GDIINFO;
struct _DEVINFO;
typedef struct _GDIINFO GDIINFO, *PGDIINFO;
typedef struct _DEVINFO DEVINFO, *PDEVINFO;

typedef struct _DRVFN {
  ULONG iFunc;  // an INDEX_Drv* value
  PFN pfn;
} DRVFN, *PDRVFN;

typedef struct _DRVENABLEDATA {
  ULONG iDriverVersion;
  ULONG c;  // rows of pdrvfn
  DRVFN* pdrvfn;
} DRVENABLEDATA, *PDRVENABLEDATA;

#if defined(__LP64__) || defined(_WIN64)
static_assert(sizeof(DRVFN) == 16 && offsetof(DRVFN, pfn) == 8, "DRVFN layout");
static_assert(sizeof(DRVENABLEDATA) == 16 && offsetof(DRVENABLEDATA, pdrvfn) == 8, "DRVENABLEDATA layout");
#endif

// A drawing surface; in a printer driver's calls dhpdev is the driver's PDEV
// (for the PostScript driver's plug-ins, the DEVOBJ).
typedef struct _SURFOBJ {
  DHSURF dhsurf;
  HSURF hsurf;
  DHPDEV dhpdev;
  HDEV hdev;
  SIZEL sizlBitmap;
  ULONG cjBits;
  PVOID pvBits;
  PVOID pvScan0;
  LONG lDelta;
  ULONG iUniq;
  ULONG iBitmapFormat;
  USHORT iType;
  USHORT fjBitmap;
} SURFOBJ, *PSURFOBJ;

#if defined(__LP64__) || defined(_WIN64)
static_assert(offsetof(SURFOBJ, dhpdev) == 16 && offsetof(SURFOBJ, sizlBitmap) == 32 &&
                  offsetof(SURFOBJ, pvBits) == 48 && offsetof(SURFOBJ, iType) == 76 && sizeof(SURFOBJ) == 80,
              "SURFOBJ layout");
#endif

// Indexes of the engine calls in a DRVFN table.
#define INDEX_DrvEscape 24L
#define INDEX_DrvSendPage 32L
#define INDEX_DrvEndDoc 34L
#define INDEX_DrvStartDoc 35L

// DrvEndDoc flags.
#define ED_ABORTDOC 0x00000001

// The escape that asks whether another escape (a DWORD in the input) is supported.
#ifndef QUERYESCSUPPORT
#define QUERYESCSUPPORT 8
#endif

typedef BOOL(APIENTRY* PFN_DrvStartDoc)(SURFOBJ* pso, LPWSTR pwszDocName, DWORD dwJobId);
typedef BOOL(APIENTRY* PFN_DrvEndDoc)(SURFOBJ* pso, FLONG fl);
typedef BOOL(APIENTRY* PFN_DrvSendPage)(SURFOBJ* pso);
typedef ULONG(APIENTRY* PFN_DrvEscape)(SURFOBJ* pso, ULONG iEsc, ULONG cjIn, PVOID pvIn, ULONG cjOut, PVOID pvOut);

// ---- Graphics engine services that a kernel-mode driver imports. ----

DECLARE_HANDLE(HSEMAPHORE);
typedef LONG NTSTATUS;
typedef const WCHAR* PCWCH;
typedef WCHAR* PWCH;
typedef UCHAR* PUCHAR;

#ifndef STATUS_SUCCESS
#define STATUS_SUCCESS ((NTSTATUS)0x00000000L)
#endif
#define STATUS_INVALID_PARAMETER ((NTSTATUS)0xC000000DL)

// EngAllocMem flags.
#define FL_ZERO_MEMORY 0x00000001
#define FL_NONPAGED_MEMORY 0x00000002

extern "C" {
// A block of cjMemSize bytes under the pool tag ulTag; zero-filled with FL_ZERO_MEMORY; NULL on failure.
PVOID APIENTRY EngAllocMem(ULONG fl, ULONG cjMemSize, ULONG ulTag);
void APIENTRY EngFreeMem(PVOID pv);

// Re-entrant locks; NULL when none can be created.
HSEMAPHORE APIENTRY EngCreateSemaphore(void);
void APIENTRY EngAcquireSemaphore(HSEMAPHORE hsem);
void APIENTRY EngReleaseSemaphore(HSEMAPHORE hsem);
void APIENTRY EngDeleteSemaphore(HSEMAPHORE hsem);

// The printer data value of the printer; answers ERROR_SUCCESS or the error
// (ERROR_MORE_DATA with *pcjNeeded when cjSize is too small).
DWORD APIENTRY EngGetPrinterData(HANDLE hPrinter, LPWSTR pValueName, LPDWORD pType, LPBYTE pData, DWORD cjSize,
                                 LPDWORD pcjNeeded);
// The full path of the device's printer description (data) file; NULL when unknown.
LPWSTR APIENTRY EngGetPrinterDataFileName(HDEV hdev);
// Writes to the spooled job of the printer.
BOOL APIENTRY EngWritePrinter(HANDLE hPrinter, LPVOID pBuf, DWORD cbBuf, LPDWORD pcWritten);
ULONG APIENTRY EngGetLastError(void);
void APIENTRY EngSetLastError(ULONG iError);

// Conversions between UTF-16 and the ANSI code page, counted in bytes on both
// sides, with no terminator handling; output is truncated at the buffer's end
// without splitting a double-byte character.
NTSTATUS APIENTRY RtlUnicodeToMultiByteN(PCHAR pMultiByte, ULONG cbMaxMultiByte, PULONG pcbMultiByte,
                                         PCWCH pUnicode, ULONG cbUnicode);
NTSTATUS APIENTRY RtlUpcaseUnicodeToMultiByteN(PCHAR pMultiByte, ULONG cbMaxMultiByte, PULONG pcbMultiByte,
                                               PCWCH pUnicode, ULONG cbUnicode);
NTSTATUS APIENTRY RtlMultiByteToUnicodeN(PWCH pUnicode, ULONG cbMaxUnicode, PULONG pcbUnicode, const CHAR* pMultiByte,
                                         ULONG cbMultiByte);
NTSTATUS APIENTRY RtlUnicodeToMultiByteSize(PULONG pcbMultiByte, PCWCH pUnicode, ULONG cbUnicode);
// The character at *ppch (one or two bytes), advancing *ppch past it.
WCHAR APIENTRY RtlAnsiCharToUnicodeChar(PUCHAR* ppch);
}
