// The user-interface plug-in object, its class factory, and the work behind
// their methods: plug-in information, the private DEVMODE part, printer
// installation and upgrade, printer events and job attributes.
#pragma once

#include <prcomoem.h>
#include <windows.h>
#include <winspool.h>

struct OemDevmode;
class PDValue;
class CoreUIHelperProxy;

// Answer of GetInfo, one DWORD per mode.

// Capability bits that this object's work tests.
#define CAPABILITY_PORT_PROTOCOL 0x00001000
#define CAPABILITY_AUTH_TOOL 0x00100000

// The largest printer record that setRawOnlyAttribute rewrites, exclusive.
#define RAWONLY_RECORD_LIMIT 8192

// GetInfo: OEMGI_GETSIGNATURE, OEMGI_GETINTERFACEVERSION or OEMGI_GETVERSION
// as one DWORD; *pcbNeeded must be given and receives 4 (0 for a refused mode
// or an unwritable buffer).
BOOL getPluginInfo(DWORD dwMode, PVOID pBuffer, DWORD cbSize, PDWORD pcbNeeded);
// DevMode modes 1..4. CONVERT and MERGE refuse a cbBufSize below the private
// part; MERGE refuses records that are not of the current version.
BOOL handleOemDevMode(DWORD dwMode, POEMDMPARAM pParam);
// Printer type, printer ID, paper-size, document-server and document-name
// defaults.
BOOL defaultOemDevmode(HANDLE hPrinter, OemDevmode* pDevmode);

// Writes the model's capability and support values into the printer data;
// bInstall also forgets the network address, classifies the port and sets
// the raw-only attribute.
BOOL initializePrinter(HANDLE hPrinter, BOOL bInstall);
// Questions 1001, 102, 103 (else 101) and 105; FALSE without a document-server
// answer or when a value cannot be written.
BOOL storeCapabilities(PDValue* pValue, WORD wPrinterType);
// PRINTER_ATTRIBUTE_RAW_ONLY into a printer record below RAWONLY_RECORD_LIMIT
// bytes.
void setRawOnlyAttribute(HANDLE hPrinter);
// DRIVER_UPGRADE_INFO_1: initializePrinter of the named printer without the
// installation steps.
BOOL upgradePrinter(DWORD dwLevel, PBYTE pUpgradeInfo);
// PRINTER_EVENT_INITIALIZE installs; the delete events drop the per-user key.
BOOL printerEvent(PWSTR pszPrinterName, INT iEvent, DWORD dwFlags, LPARAM lParam);
// Whether the outside authentication component can be used for the printer.
BOOL isAuthToolInstalled(PDValue* pValue);
// "$BookletSetting" of the DEVMODE's private part from the driver's page order.
BOOL queryJobAttributes(PDEVMODEW pDevmode, const BYTE* pAttributeInfo);
// Print-speed priority: the plug-ins' PostScript features are switched off.
BOOL arePsFeaturesDisabled(HANDLE hPrinter);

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
