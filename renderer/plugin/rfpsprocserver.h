// PSProcServer: the plug-in's PostScript additions at the core driver's
// injection points, and PSProcPageState, the page and sheet-side counting of
// one document that decides the additions of each page.
#pragma once

#include <windows.h>
#include <prcomoemps.h>

#include "common/growablebuffer.h"
#include "renderer/renderingfunction.h"

class DevmodeValues;
class PDValueHolder;
class PreConfig;
class PSProcServer;

// Points this system fires itself for a page that begins a new sheet side.
#define NEWSHEET_BEGINPAGESETUP 0x10100001
#define NEWSHEET_ENDPAGESETUP 0x10100002

#define PSPROC_HEAD_BYTES 220
#define PSPROC_SLOT_BYTES 64
#define PSPROC_SCRATCH_BYTES 1024
#define PSPROC_TEXT_BYTES 256
#define PSPROC_RESOURCES 10
// First capacity of the text gathered at one injection point.
#define PSPROC_OUTPUT_BYTES 0x1000
// Fields of the driver's PDEV block before its imageable area {left, top, right, bottom}.
#define PSPROC_PDEV_AREA_FIELD 9

class PSProcPageState {
 public:
  explicit PSProcPageState(PSProcServer* pServer);
  PSProcPageState(const PSProcPageState&) = delete;
  PSProcPageState& operator=(const PSProcPageState&) = delete;

  // At 101 the page is counted first; a new sheet side gets its own point first.
  void dispatch(DWORD dwIndex);
  void countPage();

  // Private settings; an unreadable one is logged and FALSE.
  BOOL readBool(LPCSTR pszKeyword, BYTE* pbValue);
  BOOL readLong(LPCSTR pszKeyword, LONG* plValue);
  BOOL readDword(LPCSTR pszKeyword, DWORD* pdwValue);
  // PSPROC_TEXT_BYTES bytes.
  BOOL readText(LPCSTR pszKeyword, LPSTR pszText);

  // "x y" in points with five decimals, by mirroring and orientation; FALSE when an option is unreadable.
  BOOL rotationOrigin(LPSTR pszOut, DWORD cbOut);

  DWORD logicalPages() const { return m_cLogical; }
  DWORD physicalPages() const { return m_cPhysical; }
  DWORD positionOnSide() const { return m_cNup; }
  DWORD pagesPerSheet() const { return m_dwPagesPerSheet; }
  BOOL rotatedSheet() const { return m_bRotatedSheet != 0; }
  BOOL newSheet() const { return m_bNewSheet != 0; }

 private:
  void runHandlers(DWORD dwIndex);
  const DEVMODEW* currentHead() const { return (const DEVMODEW*)m_abCurrentHead; }
  const DEVMODEW* previousHead() const { return (const DEVMODEW*)m_abPreviousHead; }
  BOOL sharesSide() const;

  void turnSheet();
  void userPageSize();
  void defineRotation();
  void rotatePage();
  void frameNup();
  void bindingShift();
  void saddleShift();
  void paperOrientation();
  void colorBalance();
  void graphicsMode();
  void lineCorrection();

  struct Handler {
    DWORD dwIndex;
    void (PSProcPageState::*pfnHandle)();
  };
  static const Handler s_aHandlers[];

  DWORD m_cLogical;
  DWORD m_cPhysical;
  DWORD m_cNup;
  DWORD m_dwPagesPerSheet;
  BYTE m_abCurrentHead[PSPROC_HEAD_BYTES];
  BYTE m_abPreviousHead[PSPROC_HEAD_BYTES];
  BYTE m_bRotatedSheet;
  BYTE m_bNewSheet;
  CHAR m_szCurrentSlot[PSPROC_SLOT_BYTES];
  CHAR m_szPreviousSlot[PSPROC_SLOT_BYTES];
  PSProcServer* m_pServer;
  CHAR m_szScratch[PSPROC_SCRATCH_BYTES];
};

class PSProcServer : public RenderingFunction {
 public:
  PSProcServer();
  ~PSProcServer() override;

  // E_FAIL without the page state, the driver's helper or a DEVOBJ.
  HRESULT initialize(IRenderingSystem* pSystem) override;
  HRESULT getName(LPCSTR* ppszName) override;
  HRESULT serialize() override;
  HRESULT onCommand(DWORD dwIndex) override;

  // The additions of one injection point, framed; always S_OK.
  HRESULT inject(DWORD dwIndex);

  // The begin comment before the first text of the point; NULL writes nothing.
  void emit(LPCSTR pszText);
  // A procedure-set resource in the plug-in's dictionary, listed at the end of the document.
  void addResource(LPCSTR pszName, LPCSTR pszBody);
  // Only when the driver knows the option's invocation.
  void emitPpdFeature(LPCSTR pszFeature, LPCSTR pszOption);
  void emitNonPpdFeature(LPCSTR pszName, LPCSTR pszParameter, LPCSTR pszBody);
  void emitCustomProc(LPCSTR pszName, LPCSTR pszProcedure, LPCSTR pszParameters);

  // The public DEVMODE of the current DEVOBJ, else the cached one.
  const DEVMODEW* currentDevMode() const;
  // The imageable area the driver handed over, in micrometres.
  virtual BOOL imageableArea(RECTL* prcArea) const;
  BOOL hasCapability(DWORD dwMask) const;

  DevmodeValues* devmodeValues() const { return m_pDevmodeValues; }
  PSProcPageState* pageState() const { return m_pPageState; }
  DWORD resourceCount() const { return m_cResources; }

 private:
  void listResources();
  void pointAtPrivatePart();
  // Inside inject the texts gather and go out in one write at its end.
  void put(LPCSTR pszText, DWORD cbText);
  void writeGathered();

  BYTE m_bBegun;
  BYTE m_bGathering;
  mutable BYTE m_bCapabilityRead;
  mutable DWORD m_dwCapability;
  GrowableBuffer m_output;
  DWORD m_cResources;
  LPCSTR m_apszResources[PSPROC_RESOURCES];
  PSProcPageState* m_pPageState;
  PreConfig* m_pPreConfig;
  DevmodeValues* m_pDevmodeValues;
  PDValueHolder* m_pHolder;
};
