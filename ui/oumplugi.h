// The user-interface plug-in object and its class factory. The work behind
// their methods lives in plugindevmode, printerevents, capabilities and
// jobattributes.
#pragma once

#include <prcomoem.h>
#include <windows.h>
#include <winspool.h>

class CoreUIHelperProxy;

// The class object of CLSID_OEMUI, on the process heap.
class ClassFactory final : public IClassFactory {
 public:
  static void* operator new(size_t cbSize);
  static void operator delete(void* pv);
  ClassFactory() : m_lRefs(1) {}

  STDMETHOD(QueryInterface)(REFIID riid, void** ppvObject) override;
  STDMETHOD_(ULONG, AddRef)() override;
  STDMETHOD_(ULONG, Release)() override;
  STDMETHOD(CreateInstance)(IUnknown* pUnkOuter, REFIID riid, void** ppvObject) override;
  STDMETHOD(LockServer)(BOOL fLock) override;

 private:
  LONG m_lRefs;
};

// The plug-in object: a core memory block on the process heap.
class UIObject final : public IPrintOemUI2 {
 public:
  static void* operator new(size_t cbSize);
  static void operator delete(void* pv);
  UIObject();
  ~UIObject();
  UIObject(const UIObject&) = delete;
  UIObject& operator=(const UIObject&) = delete;

  STDMETHOD(QueryInterface)(REFIID riid, void** ppvObject) override;
  STDMETHOD_(ULONG, AddRef)() override;
  STDMETHOD_(ULONG, Release)() override;
  STDMETHOD(GetInfo)(DWORD dwMode, PVOID pBuffer, DWORD cbSize, PDWORD pcbNeeded) override;
  STDMETHOD(DevMode)(DWORD dwMode, POEMDMPARAM pOemDMParam) override;
  STDMETHOD(PublishDriverInterface)(IUnknown* pIUnknown) override;
  STDMETHOD(CommonUIProp)(DWORD dwMode, POEMCUIPPARAM pOemCUIPParam) override;
  STDMETHOD(DocumentPropertySheets)(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam) override;
  STDMETHOD(DevicePropertySheets)(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam) override;
  STDMETHOD(DevQueryPrintEx)(POEMUIOBJ poemuiobj, PDEVQUERYPRINT_INFO pDQPInfo, PDEVMODEW pPublicDM,
                             PVOID pOEMDM) override;
  STDMETHOD(DeviceCapabilities)(POEMUIOBJ poemuiobj, HANDLE hPrinter, PWSTR pDeviceName, WORD wCapability,
                                PVOID pOutput, PDEVMODEW pPublicDM, PVOID pOEMDM, DWORD dwOld,
                                DWORD* dwResult) override;
  STDMETHOD(UpgradePrinter)(DWORD dwLevel, PBYTE pDriverUpgradeInfo) override;
  STDMETHOD(PrinterEvent)(PWSTR pPrinterName, INT iDriverEvent, DWORD dwFlags, LPARAM lParam) override;
  STDMETHOD(DriverEvent)(DWORD dwDriverEvent, DWORD dwLevel, LPBYTE pDriverInfo, LPARAM lParam) override;
  STDMETHOD(QueryColorProfile)(HANDLE hPrinter, POEMUIOBJ poemuiobj, PDEVMODEW pPublicDM, PVOID pOEMDM,
                               ULONG ulQueryMode, VOID* pvProfileData, ULONG* pcbProfileData,
                               FLONG* pflProfileData) override;
  STDMETHOD(FontInstallerDlgProc)(HWND hWnd, UINT usMsg, WPARAM wParam, LPARAM lParam) override;
  STDMETHOD(UpdateExternalFonts)(HANDLE hPrinter, HANDLE hHeap, PWSTR pwstrCartridges) override;
  STDMETHOD(QueryJobAttributes)(HANDLE hPrinter, PDEVMODEW pDevmode, DWORD dwLevel, LPBYTE lpAttributeInfo) override;
  STDMETHOD(HideStandardUI)(DWORD dwMode) override;
  STDMETHOD(DocumentEvent)(HANDLE hPrinter, HDC hdc, INT iEsc, ULONG cbIn, PVOID pvIn, ULONG cbOut, PVOID pvOut,
                           PINT piResult) override;

 private:
  LONG m_lRefs;
  IPrintCoreUI2* m_pCore;
  CoreUIHelperProxy* m_pProxy;
  BYTE m_bUI2;
};
