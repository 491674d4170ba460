/*
 * Fills one page of the document property sheet with its controls and guards two rules about the
 * job type. createControls builds lists, buttons and pictures from one descriptor table, indexed
 * by the enum, and gives each object to the base class through addControl. onInitDialog warns
 * about a job type set on a printer without a hard disk, and onKillActive holds the user on the
 * page until passesStoredJobCheck succeeds. Current settings come from features(), which can be
 * NULL, so the methods that read it test it first.
 */
#include "ui/paperoutputpage.h"

#include <string.h>

#include "ui/colormodebitmap.h"
#include "ui/devicebitmap.h"
#include "ui/duplexbitmap.h"
#include "ui/ewsbutton.h"
#include "ui/features.h"
#include "ui/foldbitmap.h"
#include "ui/jobtypebitmap.h"
#include "ui/jobtypebutton.h"
#include "ui/jobtypecombo.h"
#include "ui/leadingedgebitmap.h"
#include "ui/mixsizebutton.h"
#include "ui/pagesizebutton.h"
#include "ui/pagesizecombo.h"
#include "ui/paperoutputids.h"
#include "ui/paperoutputkeywords.h"
#include "ui/punchbitmap.h"
#include "ui/punchcombo.h"
#include "ui/staplebitmap.h"
#include "ui/staplecombo.h"
#include "ui/uicntrl.h"
#include "ui/uicombobox.h"
#include "ui/webpagelinkicon.h"

// Each value is the index of a row in kDescs, so both lists must keep the same order and be
// changed together. DESC_HOLES, for example, counts as 8, and kDescs[8] is the "QVNumPunchHoles"
// row. An entry inserted in only one list would give the later controls another row's keyword and
// dialog IDs.
enum ListDesc {
  DESC_PAGE_SIZE,
  DESC_PAGE_SIZE_BUTTON,
  DESC_INPUT_SLOT,
  DESC_MEDIA_TYPE,
  DESC_DUPLEX,
  DESC_COLOR_MODE,
  DESC_STAPLE,
  DESC_PUNCH,
  DESC_HOLES,
  DESC_FOLD,
  DESC_OUTPUT_BIN,
  DESC_MIX_SIZE_BUTTON,
  DESC_EWS_BUTTON,
  DESC_JOB_TYPE,
  DESC_JOB_TYPE_BUTTON,
  DESC_DEVICE_BITMAP,
  DESC_LINK_ICON,
  DESC_JOB_TYPE_BITMAP,
  DESC_DUPLEX_BITMAP,
  DESC_COLOR_MODE_BITMAP,
  DESC_STAPLE_BITMAP,
  DESC_PUNCH_BITMAP,
  DESC_FOLD_BITMAP,
  DESC_LEADING_EDGE,
  DESC_LEADING_EDGE_BITMAP,
};

// The page's controls in the order they are made.
static const ControlDesc kDescs[] = {
    {kPoPageSize, IDC_PO_PAGE_SIZE, IDC_PO_PAGE_SIZE_LABEL, 0},
    {"!PageSizeButton", IDC_PO_PAGE_SIZE_BUTTON, 0, 0},
    {"InputSlot", IDC_PO_INPUT_SLOT, IDC_PO_INPUT_SLOT_LABEL, 0},
    {"MediaType", IDC_PO_MEDIA_TYPE, IDC_PO_MEDIA_TYPE_LABEL, 0},
    {kPoDuplex, IDC_PO_DUPLEX, IDC_PO_DUPLEX_LABEL, 0},
    {kPoColorMode, IDC_PO_COLOR_MODE, IDC_PO_COLOR_MODE_LABEL, 0},
    {kPoStaple, IDC_PO_STAPLE, IDC_PO_STAPLE_LABEL, 0},
    {kPoPunch, IDC_PO_PUNCH, IDC_PO_PUNCH_LABEL, 0},
    {"QVNumPunchHoles", IDC_PO_HOLES, IDC_PO_HOLES_LABEL, 0},
    {kPoFold, IDC_PO_FOLD, IDC_PO_FOLD_LABEL, 0},
    {"OutputBin", IDC_PO_OUTPUT_BIN, IDC_PO_OUTPUT_BIN_LABEL, 0},
    {"!MixSizeButton", IDC_PO_MIX_SIZE_BUTTON, 0, 0},
    {"!EwsButton", IDC_PO_EWS_BUTTON, 0, 0},
    {kPoJobType, IDC_PO_JOB_TYPE, IDC_PO_JOB_TYPE_LABEL, 0},
    {"!JobTypeButton", IDC_PO_JOB_TYPE_BUTTON, 0, 0},
    {"!DeviceBitmap", IDC_PO_DEVICE_BITMAP, 0, 0},
    {"!WebPageLinkIcon", IDC_PO_LINK_ICON, 0, 0},
    {"!JobTypeBitmap", IDC_PO_JOB_TYPE_BITMAP, 0, 0},
    {"!DuplexBitmap", IDC_PO_DUPLEX_BITMAP, 0, 0},
    {"!ColorModeBitmap", IDC_PO_COLOR_MODE_BITMAP, 0, 0},
    {"!StapleBitmap", IDC_PO_STAPLE_BITMAP, 0, 0},
    {"!PunchBitmap", IDC_PO_PUNCH_BITMAP, 0, 0},
    {"!FoldBitmap", IDC_PO_FOLD_BITMAP, 0, 0},
    {kPoLeadingEdge, IDC_PO_LEADING_EDGE, IDC_PO_LEADING_EDGE_LABEL, 0},
    {"!MSILeadingEdgeBitmap", IDC_PO_LEADING_EDGE_BITMAP, 0, 0},
};

PaperOutputPage::PaperOutputPage(POEMUIPSPARAM pOwner) : DocumentPage(pOwner, PAPER_OUTPUT_HELP_CONTEXT) {}

PaperOutputPage::~PaperOutputPage() {}

// Serves the settings that need no combo class of their own. The new object is handed straight to
// addControl by the callers here, which keep no pointer to it.
static UIControl* plainCombo(ListDesc desc, HWND hDlg) { return new UIComboBox(kDescs[desc], hDlg, 0, FALSE); }

// The controls from the page-size list to the web-page button, in table order.
void PaperOutputPage::addListControls() {
  HWND hDlg = window();
  addControl(new PageSizeCombo(kDescs[DESC_PAGE_SIZE], hDlg));
  addControl(new PageSizeButton(kDescs[DESC_PAGE_SIZE_BUTTON], hDlg));
  addControl(plainCombo(DESC_INPUT_SLOT, hDlg));
  addControl(plainCombo(DESC_MEDIA_TYPE, hDlg));
  addControl(plainCombo(DESC_DUPLEX, hDlg));
  addControl(plainCombo(DESC_COLOR_MODE, hDlg));
  addControl(new StapleCombo(kDescs[DESC_STAPLE], hDlg));
  addControl(new PunchCombo(kDescs[DESC_PUNCH], hDlg));
  addControl(plainCombo(DESC_HOLES, hDlg));
  addControl(plainCombo(DESC_FOLD, hDlg));
  addControl(plainCombo(DESC_OUTPUT_BIN, hDlg));
  addControl(new MixSizeButton(kDescs[DESC_MIX_SIZE_BUTTON], hDlg));
  addControl(new EwsButton(kDescs[DESC_EWS_BUTTON], hDlg));
}

void PaperOutputPage::addButtons() {
  HWND hDlg = window();
  // The combo is told the ID of its companion button, the same button that onKillActive clicks
  // when the user ID is empty.
  addControl(new JobTypeCombo(kDescs[DESC_JOB_TYPE], hDlg, IDC_PO_JOB_TYPE_BUTTON));
  addControl(new JobTypeButton(kDescs[DESC_JOB_TYPE_BUTTON], hDlg));
}

void PaperOutputPage::addPictures() {
  HWND hDlg = window();
  addControl(new DeviceBitmap(kDescs[DESC_DEVICE_BITMAP], hDlg));
  addControl(new WebPageLinkIcon(kDescs[DESC_LINK_ICON], hDlg));
  // From here on each bitmap also receives the dialog ID of the list it belongs to. The ID must
  // name the list of the same setting, as IDC_PO_DUPLEX does for the duplex bitmap.
  addControl(new JobTypeBitmap(kDescs[DESC_JOB_TYPE_BITMAP], hDlg, IDC_PO_JOB_TYPE));
  addControl(new DuplexBitmap(kDescs[DESC_DUPLEX_BITMAP], hDlg, IDC_PO_DUPLEX));
  addControl(new ColorModeBitmap(kDescs[DESC_COLOR_MODE_BITMAP], hDlg, IDC_PO_COLOR_MODE));
  addControl(new StapleBitmap(kDescs[DESC_STAPLE_BITMAP], hDlg, IDC_PO_STAPLE));
  addControl(new PunchBitmap(kDescs[DESC_PUNCH_BITMAP], hDlg, IDC_PO_PUNCH));
  addControl(new FoldBitmap(kDescs[DESC_FOLD_BITMAP], hDlg, IDC_PO_FOLD));
}

// The bypass tray's feed direction has a place only on the newer page without finishing.
void PaperOutputPage::addLeadingEdge() {
  // Both conditions must hold: the page capability and the absence of stapling and punching.
  // Without features nothing is known about the model, so the list and its bitmap are left out
  // together.
  Features* pFeatures = features();
  if (pFeatures == NULL || !pFeatures->hasCapability(FEATCAP_LEADING_EDGE_PAGE) || !pFeatures->hasNoStapleOrPunch()) {
    return;
  }
  HWND hDlg = window();
  addControl(plainCombo(DESC_LEADING_EDGE, hDlg));
  addControl(new LeadingEdgeBitmap(kDescs[DESC_LEADING_EDGE_BITMAP], hDlg, IDC_PO_LEADING_EDGE));
}

// The calls follow the table's order, with the conditional pair last, so leaving it out does not
// disturb the order of the other controls.
BOOL PaperOutputPage::createControls() {
  addListControls();
  addButtons();
  addPictures();
  addLeadingEdge();
  return TRUE;
}

// The base class initializes first and its result is returned on each path; the warning neither
// changes that result nor resets the job type.
INT_PTR PaperOutputPage::onInitDialog(DialogMessage* pMsg) {
  const INT_PTR nResult = DocumentPage::onInitDialog(pMsg);
  Features* pFeatures = features();
  // The warning needs a pre-configuration record for the job type as well as a missing hard disk.
  // Without such a record the page says nothing.
  if (pFeatures == NULL || !pFeatures->hasPreConfigRecord(kPoJobType) || pFeatures->isHardDiskPresent()) return nResult;
  LPCSTR pszJobType = pFeatures->getOptionKeyword(kPoJobType);
  if (pszJobType != NULL && strcmp(pszJobType, kPoNormal) != 0) {
    showMessage(window(), MAKEINTRESOURCEW(IDS_NO_HARD_DISK_FOR_JOB_TYPE), MB_ICONEXCLAMATION);
  }
  return nResult;
}

// Decides whether onKillActive may let the page go. Missing features, a missing job type and a
// user ID text of NULL all pass; only a text that exists and is empty fails. "Secure" with "" is
// refused, while "Normal" with "" passes at the job type test.
BOOL PaperOutputPage::passesStoredJobCheck() const {
  Features* pFeatures = features();
  if (pFeatures == NULL) return TRUE;
  LPCSTR pszJobType = pFeatures->getOptionKeyword(kPoJobType);
  if (pszJobType == NULL) return TRUE;
  if (strcmp(pszJobType, kPoSecure) != 0 && strcmp(pszJobType, kPoProof) != 0) return TRUE;
  LPCWSTR pszUserId = pFeatures->getText(kPoStoredJobUserId);
  return pszUserId == NULL || pszUserId[0] != 0;
}

// When the check fails the base class is not called, so it never handles a deactivation that does
// not take place.
INT_PTR PaperOutputPage::onKillActive(DialogMessage* pMsg) {
  if (passesStoredJobCheck()) return DocumentPage::onKillActive(pMsg);
  showMessage(window(), MAKEINTRESOURCEW(IDS_NO_STORED_JOB_USER), MB_ICONEXCLAMATION);
  // Posted rather than sent, so the click is handled after this notification has returned and the
  // sheet knows that the page stays.
  PostMessageW(window(), WM_COMMAND, MAKEWPARAM(IDC_PO_JOB_TYPE_BUTTON, BN_CLICKED), 0);
  // A property sheet reads the answer to a notification from DWLP_MSGRESULT, where TRUE keeps the
  // page active; the return value only says that the message was handled. It is set last because
  // the message box above dispatches other messages, which could overwrite it.
  SetWindowLongPtrW(window(), DWLP_MSGRESULT, TRUE);
  return TRUE;
}

INT_PTR PaperOutputPage::onReset(DialogMessage* pMsg) { return DocumentPage::onReset(pMsg); }
