// The document pages' classes come with their own pages: createDocumentPage
// is where they plug in, and a page is added only when it gives an object.
#include "ui/documentpages.h"

#include <commctrl.h>

#include "common/pdvalue.h"
#include "ui/documentpage.h"
#include "ui/features.h"
#include "ui/paperoutputpage.h"
#include "ui/graphicspage.h"
#include "ui/layoutpage.h"
#include "ui/propertysheets.h"

struct DocumentPageDef {
  WORD wTemplate;
  DWORD dwHelpContext;
  HANDLE* phPage;
  DocumentPage** ppPage;
};

WORD paperOutputTemplate(SheetContext* pContext, HANDLE hPrinter) {
  PDValue value(hPrinter);
  if (!value.hasCapability(CAPABILITY_LEADING_EDGE_PAGE)) return PAPER_OUTPUT_TEMPLATE;
  const Features* pFeatures = pContext->pFeatures;
  return pFeatures != NULL && pFeatures->hasNoStapleOrPunch() ? PAPER_OUTPUT_TEMPLATE_PLAIN
                                                              : PAPER_OUTPUT_TEMPLATE_FINISHING;
}

// Where the page classes plug in: the object of one document page (on the
// private heap, its help context from the definition); NULL while the
// page's class is not built, and the page is then left out.
static DocumentPage* createDocumentPage(SheetContext* pContext, POEMUIPSPARAM pOwner, const DocumentPageDef* pDef) {
  if (pDef->ppPage == &pContext->pPaperOutputPage) return new PaperOutputPage(pOwner);
  if (pDef->ppPage == &pContext->pGraphicsPage) return new GraphicsPage(pOwner, pDef->dwHelpContext);
  if (pDef->ppPage == &pContext->pLayoutPage) return new LayoutPage(pOwner, pDef->dwHelpContext);
  return NULL;
}

void deleteDocumentPages(SheetContext* pContext) {
  delete pContext->pPaperOutputPage;
  delete pContext->pGraphicsPage;
  delete pContext->pLayoutPage;
  pContext->pPaperOutputPage = NULL;
  pContext->pGraphicsPage = NULL;
  pContext->pLayoutPage = NULL;
}

static BOOL addPage(SheetContext* pContext, PROPSHEETPAGEW* pTemplate, const DocumentPageDef* pDef) {
  DocumentPage* pPage = createDocumentPage(pContext, (POEMUIPSPARAM)pTemplate->lParam, pDef);
  if (pPage == NULL) return FALSE;
  *pDef->ppPage = pPage;
  PROPSHEETPAGEW page = *pTemplate;
  page.pszTemplate = MAKEINTRESOURCEW(pDef->wTemplate);
  page.pfnDlgProc = pageDialogProc;
  page.lParam = (LPARAM)pPage;
  *pDef->phPage =
      (HANDLE)pContext->pfnComPropSheet(pContext->hComPropSheet, CPSFUNC_ADD_PROPSHEETPAGEW, (LPARAM)&page, 0);
  return *pDef->phPage != NULL;
}

BOOL addDocumentPages(SheetContext* pContext, PROPSHEETPAGEW* pTemplate, HANDLE hPrinter) {
  InitCommonControls();
  INITCOMMONCONTROLSEX controls = {sizeof(INITCOMMONCONTROLSEX), ICC_DATE_CLASSES};
  InitCommonControlsEx(&controls);
  const DocumentPageDef paper = {paperOutputTemplate(pContext, hPrinter), PAPER_OUTPUT_HELP,
                                 &pContext->hPaperOutputPage, &pContext->pPaperOutputPage};
  if (addPage(pContext, pTemplate, &paper)) {
    pContext->pfnComPropSheet(pContext->hComPropSheet, CPSFUNC_SET_HSTARTPAGE, (LPARAM)pContext->hPaperOutputPage, 0);
  }
  if (pContext->pFeatures != NULL && pContext->pFeatures->isColorDevice()) {
    const DocumentPageDef graphics = {GRAPHICS_TEMPLATE, GRAPHICS_HELP, &pContext->hGraphicsPage,
                                      &pContext->pGraphicsPage};
    addPage(pContext, pTemplate, &graphics);
  }
  const DocumentPageDef layout = {LAYOUT_TEMPLATE, LAYOUT_HELP, &pContext->hLayoutPage, &pContext->pLayoutPage};
  addPage(pContext, pTemplate, &layout);
  return TRUE;
}
