// DialogBase: what every property page and sub-dialog of the plug-in shares:
// the sheet's owner record, the dialog window, the list of controls bound to
// the feature model, context help, and the dispatch of window messages to
// its own operations and to its controls.
#pragma once

#include <printoem.h>
#include <windows.h>

class DialogMessage;
class Features;
class StringList;
class UIControl;
struct SheetContext;

// The control list's room; a control beyond it is refused.
#define DIALOG_MAX_CONTROLS 30
// The Defaults button of every page and sub-dialog.
#define IDC_DEFAULTS 10002

// One row of a help table: {control id, help id}; a table ends with id 0.
struct HelpPair {
  DWORD dwControlId;
  DWORD dwHelpId;
};

class DialogBase {
 public:
  DialogBase(POEMUIPSPARAM pOwner, DWORD dwHelpContextId);
  virtual ~DialogBase();
  DialogBase(const DialogBase&) = delete;
  DialogBase& operator=(const DialogBase&) = delete;

  // The dialog procedure's answer for one message.
  virtual INT_PTR onMessage(DialogMessage* pMsg);
  virtual INT_PTR onInitDialog(DialogMessage* pMsg) = 0;
  // Every control's update, then the no-permission pass.
  virtual INT_PTR refresh(DialogMessage* pMsg);
  virtual INT_PTR onCommand(DialogMessage* pMsg);
  virtual INT_PTR onControlCommand(DialogMessage* pMsg);
  virtual INT_PTR onDrawItem(DialogMessage* pMsg);
  // The defaults of every control's keyword and the dialog's own.
  virtual INT_PTR onDefaults(DialogMessage* pMsg);
  virtual void addOwnedKeywords(StringList* pKeywords);
  virtual INT_PTR onContextMenu(DialogMessage* pMsg);
  virtual INT_PTR onHelp(DialogMessage* pMsg);
  virtual INT_PTR onDestroy(DialogMessage* pMsg);
  virtual INT_PTR onNotify(DialogMessage* pMsg);
  virtual INT_PTR onDateTimeChange(DialogMessage* pMsg);
  // Every control's initialize, then the no-permission pass; 1.
  virtual INT_PTR initControls();
  // On a sheet without update permission, disables what may not change; 1.
  virtual INT_PTR afterRefresh();
  // Makes the dialog's controls with addControl; FALSE fails the dialog.
  virtual BOOL createControls() = 0;

  // The window becomes the dialog's and holds the object in DWLP_USER.
  BOOL attachWindow(HWND hWnd);
  // Attaches and keeps the control; a control that cannot attach, or one
  // beyond the list's room, is deleted and FALSE.
  BOOL addControl(UIControl* pControl);
  UIControl* findControl(const DialogMessage* pMsg) const;
  UIControl* findControlByWindow(HWND hWnd) const;
  UIControl* findControlByLabel(HWND hWnd) const;

  HWND window() const { return m_hDlg; }
  POEMUIPSPARAM owner() const { return m_pOwner; }
  Features* features() const { return m_pFeatures; }
  DWORD helpContextId() const { return m_dwHelpContextId; }
  WORD controlCount() const { return m_cControls; }
  UIControl* control(WORD wIndex) const { return wIndex < m_cControls ? m_apControls[wIndex] : NULL; }
  BOOL keepsEnabled() const { return m_bKeepsEnabled != 0; }

 protected:
  // The sheet's shared record; NULL without an owner.
  SheetContext* sheet() const;
  // Set once createControls has succeeded: some control stays enabled.
  void markKeepsEnabled();
  // WinHelpW with {control id, help id, 0, 0} for the control window.
  INT_PTR showContextHelp(HWND hHelp, HWND hControl, UINT uCommand);
  // HELP_CONTEXT with the dialog's context id.
  INT_PTR showHelpContext();
  // Every control validates in order; FALSE at the first refusal.
  BOOL validateControls();
  // The dialog's own {control id, help id} table, searched after the common one.
  void setPageHelp(const HelpPair* pPageHelp) { m_pPageHelp = pPageHelp; }

 private:
  BOOL findHelpId(HWND hControl, DWORD dwControlId, DWORD* pdwHelpId) const;

  POEMUIPSPARAM m_pOwner;
  HWND m_hDlg;
  WORD m_cControls;
  Features* m_pFeatures;
  DWORD m_dwHelpContextId;
  BYTE m_bKeepsEnabled;
  UIControl* m_apControls[DIALOG_MAX_CONTROLS];
  const HelpPair* m_pPageHelp;
};
