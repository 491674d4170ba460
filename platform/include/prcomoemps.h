// COM interfaces between the PostScript core driver's rendering side and its
// rendering plug-ins, with the records they pass: abstract classes whose
// virtual tables have the slot order below (no virtual destructor, which would
// add slots).
#pragma once

#include <objbase.h>
#include <printoem.h>
#include <unknwn.h>
#include <windows.h>
#include <winddi.h>

// The rendering plug-in's class.
inline constexpr CLSID CLSID_OEMRENDER = {0x6D6ABF26, 0x9F38, 0x11D1, {0x88, 0x2A, 0x00, 0xC0, 0x4F, 0xB9, 0x61, 0xEC}};
inline constexpr IID IID_IPrintCorePS2 = {0xCDBB0B0B, 0xA917, 0x40D7, {0x9F, 0xBF, 0x48, 0x3B, 0x3B, 0xE7, 0xEF, 0x22}};
// These three are this platform's own values, shared by the simulated core
// driver and the plug-ins and distinct from every other interface id.
inline constexpr IID IID_IPrintOemPS = {0x5B1B3C60, 0x4E2A, 0x4C8B, {0x9A, 0x61, 0x2F, 0x0D, 0x7E, 0x31, 0x50, 0x01}};
inline constexpr IID IID_IPrintOemPS2 = {0x5B1B3C60, 0x4E2A, 0x4C8B, {0x9A, 0x61, 0x2F, 0x0D, 0x7E, 0x31, 0x50, 0x02}};
inline constexpr IID IID_IPrintOemDriverPS = {0x5B1B3C60, 0x4E2A, 0x4C8B, {0x9A, 0x61, 0x2F, 0x0D, 0x7E, 0x31, 0x50, 0x03}};

// Injection points of IPrintOemPS::Command, in the order of a document's
// structure; the core driver writes its own text for each of them.
#define PSINJECT_BEGINSTREAM 1
#define PSINJECT_PSADOBE 2
#define PSINJECT_PAGESATEND 3
#define PSINJECT_PAGES 4
#define PSINJECT_DOCNEEDEDRES 5
#define PSINJECT_DOCSUPPLIEDRES 6
#define PSINJECT_PAGEORDER 7
#define PSINJECT_ORIENTATION 8
#define PSINJECT_BOUNDINGBOX 9
#define PSINJECT_DOCUMENTPROCESSCOLORS 10
#define PSINJECT_COMMENTS 11
#define PSINJECT_BEGINDEFAULTS 12
#define PSINJECT_ENDDEFAULTS 13
#define PSINJECT_BEGINPROLOG 14
#define PSINJECT_ENDPROLOG 15
#define PSINJECT_BEGINSETUP 16
#define PSINJECT_ENDSETUP 17
#define PSINJECT_TRAILER 18
#define PSINJECT_EOF 19
#define PSINJECT_ENDSTREAM 20
#define PSINJECT_DOCUMENTPROCESSCOLORSATEND 21
#define PSINJECT_PAGENUMBER 100
#define PSINJECT_BEGINPAGESETUP 101
#define PSINJECT_ENDPAGESETUP 102
#define PSINJECT_PAGETRAILER 103
#define PSINJECT_PLATECOLOR 104
#define PSINJECT_SHOWPAGE 105
#define PSINJECT_PAGEBBOX 106
#define PSINJECT_ENDPAGECOMMENTS 107
#define PSINJECT_VMSAVE 200
#define PSINJECT_VMRESTORE 201

// IPrintOemPS2::GetPDEVAdjustment types; the paper margin's buffer is a
// PDEV_ADJUST_PAPER_MARGIN with the imageable area in micrometres.
#define PDEV_ADJUST_PAPER_MARGIN_TYPE 1
#define PDEV_HOSTFONT_ENABLED_TYPE 2
#define PDEV_USE_TRUE_COLOR_TYPE 3

typedef struct _PDEV_ADJUST_PAPER_MARGIN {
  RECTL rcImageableArea;
} PDEV_ADJUST_PAPER_MARGIN;
static_assert(sizeof(PDEV_ADJUST_PAPER_MARGIN) == 16, "PDEV_ADJUST_PAPER_MARGIN is 16 bytes");

// The plug-in's private PDEV, as its EnablePDEV returned it.
typedef PVOID PDEVOEM;
typedef struct _DRVPROCS* PDRVPROCS;

// The core driver's device object of every rendering call; a hooked engine
// call finds it as SURFOBJ.dhpdev.
typedef struct _DEVOBJ {
  DWORD dwSize;
  PDEVOEM pdevOEM;
  HANDLE hEngine;
  HANDLE hPrinter;
  HANDLE hOEM;
  PDEVMODEW pPublicDM;  // the public DEVMODE, the private parts behind it
  PVOID pOEMDM;         // this plug-in's private part
  PDRVPROCS pDrvProcs;  // unused
} DEVOBJ, *PDEVOBJ;

#if defined(__LP64__) || defined(_WIN64)
static_assert(offsetof(DEVOBJ, pdevOEM) == 8 && offsetof(DEVOBJ, hPrinter) == 24 && offsetof(DEVOBJ, pPublicDM) == 40 &&
                  offsetof(DEVOBJ, pOEMDM) == 48 && sizeof(DEVOBJ) == 64,
              "DEVOBJ layout");
#endif

// Slots 3..11 of the rendering plug-in. GetInfo and DevMode answer as those of
// every plug-in (OEMGI_*, OEMDM_* modes).
struct IPrintOemPS : public IUnknown {
  STDMETHOD(GetInfo)(DWORD dwMode, PVOID pBuffer, DWORD cbSize, PDWORD pcbNeeded) PURE;
  STDMETHOD(DevMode)(DWORD dwMode, POEMDMPARAM pOemDMParam) PURE;
  // Fills pded with the plug-in's hooks of engine calls.
  STDMETHOD(EnableDriver)(DWORD dwDriverVersion, DWORD cbSize, PDRVENABLEDATA pded) PURE;
  STDMETHOD(DisableDriver)() PURE;
  // pded is the core driver's own function table; *pDevOem receives the private PDEV.
  STDMETHOD(EnablePDEV)(PDEVOBJ pdevobj, PWSTR pPrinterName, ULONG cPatterns, HSURF* phsurfPatterns, ULONG cjGdiInfo,
                        GDIINFO* pGdiInfo, ULONG cjDevInfo, DEVINFO* pDevInfo, DRVENABLEDATA* pded,
                        PDEVOEM* pDevOem) PURE;
  STDMETHOD(DisablePDEV)(PDEVOBJ pdevobj) PURE;
  STDMETHOD(ResetPDEV)(PDEVOBJ pdevobjOld, PDEVOBJ pdevobjNew) PURE;
  // The core driver's helper object; the plug-in queries it for IPrintCorePS2.
  STDMETHOD(PublishDriverInterface)(IUnknown* pIUnknown) PURE;
  // dwIndex is a PSINJECT_* point; the core driver pre-sets *pdwResult.
  STDMETHOD(Command)(PDEVOBJ pdevobj, DWORD dwIndex, PVOID pData, DWORD cbSize, PDWORD pdwResult) PURE;
};

// Slots 12..13.
struct IPrintOemPS2 : public IPrintOemPS {
  // Every byte of the core driver's output; NULL or 0 bytes asks whether the plug-in takes it.
  STDMETHOD(WritePrinter)(PDEVOBJ pdevobj, PVOID pBuf, DWORD cbBuffer, PDWORD pcbWritten) PURE;
  // dwAdjustType is a PDEV_*_TYPE; *pbAdjustmentDone TRUE when the plug-in changed the setting.
  STDMETHOD(GetPDEVAdjustment)(PDEVOBJ pdevobj, DWORD dwAdjustType, PVOID pBuf, DWORD cbBuffer,
                               BOOL* pbAdjustmentDone) PURE;
};

// Slots 3..4 of the core driver's older helper.
struct IPrintOemDriverPS : public IUnknown {
  STDMETHOD(DrvGetDriverSetting)(PVOID pdriverobj, PCSTR Feature, PVOID pOutput, DWORD cbSize, PDWORD pcbNeeded,
                                 PDWORD pdwOptionsReturned) PURE;
  STDMETHOD(DrvWriteSpoolBuf)(PDEVOBJ pdevobj, PVOID pBuffer, DWORD cbSize, PDWORD pdwResult) PURE;
};

// Slots 3..9 of the core driver's helper. Lists are ANSI, each string
// NUL-terminated and the list closed by an empty one; a buffer too small (or
// none) fails with *pcbNeeded.
struct IPrintCorePS2 : public IUnknown {
  // Into the core driver's output at the current point.
  STDMETHOD(WritePrinter)(PDEVOBJ pdevobj, PVOID pBuffer, DWORD cbSize, PDWORD pcbWritten) PURE;
  // pmszFeaturesRequested "kw\0...\0" -> "kw\0option\0...\0".
  STDMETHOD(GetOptions)(PDEVOBJ pdevobj, DWORD dwFlags, PCSTR pmszFeaturesRequested, DWORD cbIn,
                        PSTR pmszFeatureOptionBuf, DWORD cbSize, PDWORD pcbNeeded) PURE;
  // *pdwDataType is an EATTRIBUTE_DATATYPE.
  STDMETHOD(GetGlobalAttribute)(PDEVOBJ pdevobj, DWORD dwFlags, PCSTR pszAttribute, PDWORD pdwDataType, PBYTE pbData,
                                DWORD cbSize, PDWORD pcbNeeded) PURE;
  STDMETHOD(GetFeatureAttribute)(PDEVOBJ pdevobj, DWORD dwFlags, PCSTR pszFeatureKeyword, PCSTR pszAttribute,
                                 PDWORD pdwDataType, PBYTE pbData, DWORD cbSize, PDWORD pcbNeeded) PURE;
  STDMETHOD(GetOptionAttribute)(PDEVOBJ pdevobj, DWORD dwFlags, PCSTR pszFeatureKeyword, PCSTR pszOptionKeyword,
                                PCSTR pszAttribute, PDWORD pdwDataType, PBYTE pbData, DWORD cbSize,
                                PDWORD pcbNeeded) PURE;
  STDMETHOD(EnumFeatures)(PDEVOBJ pdevobj, DWORD dwFlags, PSTR pmszFeatureList, DWORD cbSize, PDWORD pcbNeeded) PURE;
  STDMETHOD(EnumOptions)(PDEVOBJ pdevobj, DWORD dwFlags, PCSTR pszFeatureKeyword, PSTR pmszOptionList, DWORD cbSize,
                         PDWORD pcbNeeded) PURE;
};

typedef IPrintOemPS* PPRINTOEMPS;
typedef IPrintOemPS2* PPRINTOEMPS2;
typedef IPrintOemDriverPS* PPRINTOEMDRIVERPS;
typedef IPrintCorePS2* PPRINTCOREPS2;
