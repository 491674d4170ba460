// COM interfaces between the PostScript core driver's user-interface side and
// its plug-ins: abstract classes whose virtual tables have the documented slot
// order (no virtual destructor, which would add slots).
#pragma once

#include <objbase.h>
#include <printoem.h>
#include <unknwn.h>
#include <windows.h>

// One definition per module that uses them, none shared between modules.
inline constexpr CLSID CLSID_OEMUI = {0xABCE80D7, 0x9F46, 0x11D1, {0x88, 0x2A, 0x00, 0xC0, 0x4F, 0xB9, 0x61, 0xEC}};
inline constexpr IID IID_IPrintOemUI = {0xC6A7A9D0, 0x774C, 0x11D1, {0x94, 0x7F, 0x00, 0xA0, 0xC9, 0x06, 0x40, 0xB8}};
inline constexpr IID IID_IPrintOemUI2 = {0x292515F9, 0xB54B, 0x489B, {0x92, 0x75, 0xBA, 0xB5, 0x68, 0x21, 0x39, 0x5E}};
inline constexpr IID IID_IPrintCoreUI2 = {0x085CCFCA, 0x3ADF, 0x4C9E, {0xB4, 0x91, 0xD8, 0x51, 0xA6, 0xED, 0xC9, 0x97}};

// DeviceCapabilities: the plug-in uses pOutput for its own answer.
#define S_DEVCAP_OUTPUT_FULL_REPLACEMENT ((HRESULT)0x00486561L)

// GetInfo and DevMode, common to every kind of plug-in.
struct IPrintOemCommon : public IUnknown {
  // OEMGI_* modes; *pcbNeeded receives the size the answer needs.
  STDMETHOD(GetInfo)(DWORD dwMode, PVOID pBuffer, DWORD cbSize, PDWORD pcbNeeded) PURE;
  // OEMDM_* modes on the plug-in's private DEVMODE part.
  STDMETHOD(DevMode)(DWORD dwMode, POEMDMPARAM pOemDMParam) PURE;
};

// Slots 3..16 of the user-interface plug-in.
struct IPrintOemUI : public IPrintOemCommon {
  // The core driver's helper object; the plug-in queries it for the helper interface it wants.
  STDMETHOD(PublishDriverInterface)(IUnknown* pIUnknown) PURE;
  STDMETHOD(CommonUIProp)(DWORD dwMode, POEMCUIPPARAM pOemCUIPParam) PURE;
  STDMETHOD(DocumentPropertySheets)(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam) PURE;
  STDMETHOD(DevicePropertySheets)(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam) PURE;
  STDMETHOD(DevQueryPrintEx)(POEMUIOBJ poemuiobj, PDEVQUERYPRINT_INFO pDQPInfo, PDEVMODEW pPublicDM,
                             PVOID pOEMDM) PURE;
  STDMETHOD(DeviceCapabilities)(POEMUIOBJ poemuiobj, HANDLE hPrinter, PWSTR pDeviceName, WORD wCapability,
                                PVOID pOutput, PDEVMODEW pPublicDM, PVOID pOEMDM, DWORD dwOld,
                                DWORD* dwResult) PURE;
  STDMETHOD(UpgradePrinter)(DWORD dwLevel, PBYTE pDriverUpgradeInfo) PURE;
  STDMETHOD(PrinterEvent)(PWSTR pPrinterName, INT iDriverEvent, DWORD dwFlags, LPARAM lParam) PURE;
  STDMETHOD(DriverEvent)(DWORD dwDriverEvent, DWORD dwLevel, LPBYTE pDriverInfo, LPARAM lParam) PURE;
  STDMETHOD(QueryColorProfile)(HANDLE hPrinter, POEMUIOBJ poemuiobj, PDEVMODEW pPublicDM, PVOID pOEMDM,
                               ULONG ulQueryMode, VOID* pvProfileData, ULONG* pcbProfileData,
                               FLONG* pflProfileData) PURE;
  STDMETHOD(FontInstallerDlgProc)(HWND hWnd, UINT usMsg, WPARAM wParam, LPARAM lParam) PURE;
  STDMETHOD(UpdateExternalFonts)(HANDLE hPrinter, HANDLE hHeap, PWSTR pwstrCartridges) PURE;
};

// Slots 17..19.
struct IPrintOemUI2 : public IPrintOemUI {
  // lpAttributeInfo is an ATTRIBUTE_INFO_<dwLevel>.
  STDMETHOD(QueryJobAttributes)(HANDLE hPrinter, PDEVMODEW pDevmode, DWORD dwLevel, LPBYTE lpAttributeInfo) PURE;
  STDMETHOD(HideStandardUI)(DWORD dwMode) PURE;
  STDMETHOD(DocumentEvent)(HANDLE hPrinter, HDC hdc, INT iEsc, ULONG cbIn, PVOID pvIn, ULONG cbOut, PVOID pvOut,
                           PINT piResult) PURE;
};

// Slots 3..5 of the core driver's helper.
struct IPrintOemDriverUI : public IUnknown {
  // pci is the OEMUIOBJ of the session; Feature a keyword or an OEMGDS_* index.
  STDMETHOD(DrvGetDriverSetting)(PVOID pci, PCSTR Feature, PVOID pOutput, DWORD cbSize, PDWORD pcbNeeded,
                                 PDWORD pdwOptionsReturned) PURE;
  STDMETHOD(DrvUpgradeRegistrySetting)(HANDLE hPrinter, PCSTR pFeature, PCSTR pOption) PURE;
  STDMETHOD(DrvUpdateUISetting)(PVOID pci, PVOID pOptItem, DWORD dwPreviousSelection, DWORD dwMode) PURE;
};

// Slots 6..15. Lists are ANSI, each string NUL-terminated and the list closed by
// an empty one; a buffer too small (or none) answers E_OUTOFMEMORY with *pcbNeeded.
struct IPrintCoreUI2 : public IPrintOemDriverUI {
  // pmszFeaturesRequested "kw\0...\0" -> "kw\0option\0...\0".
  STDMETHOD(GetOptions)(POEMUIOBJ poemuiobj, DWORD dwFlags, PCSTR pmszFeaturesRequested, DWORD cbIn,
                        PSTR pmszFeatureOptionBuf, DWORD cbSize, PDWORD pcbNeeded) PURE;
  // "kw\0option\0...\0"; dwFlags SETOPTIONS_FLAG_*, *pdwResult SETOPTIONS_RESULT_*.
  STDMETHOD(SetOptions)(POEMUIOBJ poemuiobj, DWORD dwFlags, PCSTR pmszFeatureOptionBuf, DWORD cbIn,
                        PDWORD pdwResult) PURE;
  STDMETHOD(EnumConstrainedOptions)(POEMUIOBJ poemuiobj, DWORD dwFlags, PCSTR pszFeatureKeyword,
                                    PSTR pmszConstrainedOptionList, DWORD cbSize, PDWORD pcbNeeded) PURE;
  // "kw\0option\0...\0" pairs that constrain the option.
  STDMETHOD(WhyConstrained)(POEMUIOBJ poemuiobj, DWORD dwFlags, PCSTR pszFeatureKeyword, PCSTR pszOptionKeyword,
                            PSTR pmszReasonList, DWORD cbSize, PDWORD pcbNeeded) PURE;
  // *pdwDataType is an EATTRIBUTE_DATATYPE.
  STDMETHOD(GetGlobalAttribute)(POEMUIOBJ poemuiobj, DWORD dwFlags, PCSTR pszAttribute, PDWORD pdwDataType,
                                PBYTE pbData, DWORD cbSize, PDWORD pcbNeeded) PURE;
  STDMETHOD(GetFeatureAttribute)(POEMUIOBJ poemuiobj, DWORD dwFlags, PCSTR pszFeatureKeyword, PCSTR pszAttribute,
                                 PDWORD pdwDataType, PBYTE pbData, DWORD cbSize, PDWORD pcbNeeded) PURE;
  STDMETHOD(GetOptionAttribute)(POEMUIOBJ poemuiobj, DWORD dwFlags, PCSTR pszFeatureKeyword,
                                PCSTR pszOptionKeyword, PCSTR pszAttribute, PDWORD pdwDataType, PBYTE pbData,
                                DWORD cbSize, PDWORD pcbNeeded) PURE;
  STDMETHOD(EnumFeatures)(POEMUIOBJ poemuiobj, DWORD dwFlags, PSTR pmszFeatureList, DWORD cbSize,
                          PDWORD pcbNeeded) PURE;
  STDMETHOD(EnumOptions)(POEMUIOBJ poemuiobj, DWORD dwFlags, PCSTR pszFeatureKeyword, PSTR pmszOptionList,
                         DWORD cbSize, PDWORD pcbNeeded) PURE;
  STDMETHOD(QuerySimulationSupport)(HANDLE hPrinter, DWORD dwLevel, PBYTE pCaps, DWORD cbSize,
                                    PDWORD pcbNeeded) PURE;
};

typedef IPrintOemUI* PPRINTOEMUI;
typedef IPrintOemUI2* PPRINTOEMUI2;
typedef IPrintCoreUI2* PPRINTCOREUI2;
