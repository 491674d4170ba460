// UIControl: one dialog control (and its label) bound to one keyword of the
// sheet's Features through a FeatureItem. The dialogs create, attach,
// initialize, update and validate their controls and route messages to them.
#pragma once

#include <printoem.h>
#include <windows.h>

class DialogMessage;
class FeatureItem;
class Features;

// Descriptor flag: the control stays enabled on a sheet without update permission.
#define CONTROLDESC_KEEP_ENABLED 0x1

struct ControlDesc {
  LPCSTR pszKeyword;  // "$FeatureNone" for a control bound to no setting
  DWORD dwControlId;
  DWORD dwLabelId;  // 0: no label
  DWORD dwFlags;
};

class UIControl {
 public:
  UIControl(const ControlDesc& desc, HWND hDlg, DWORD dwHelpId);
  virtual ~UIControl();
  UIControl(const UIControl&) = delete;
  UIControl& operator=(const UIControl&) = delete;

  virtual BOOL initialize();
  virtual BOOL update();
  virtual BOOL disable();
  virtual BOOL onDrawItem(LPDRAWITEMSTRUCT pDis);
  virtual BOOL onCommand(DialogMessage* pMsg);
  virtual BOOL onControlCommand(DialogMessage* pMsg);
  virtual BOOL onNotify(DialogMessage* pMsg);
  virtual BOOL validate();
  virtual BOOL showControl();
  virtual BOOL showLabel();
  virtual BOOL hasWindow(HWND hWnd) const;
  virtual BOOL hasId(DWORD dwId) const;
  virtual BOOL hasLabelWindow(HWND hWnd) const;
  virtual DWORD helpId(DWORD dwControlId) const;
  virtual BOOL attach(POEMUIPSPARAM pOwner);

  LPCSTR keyword() const { return m_desc.pszKeyword; }
  DWORD controlId() const { return m_desc.dwControlId; }
  DWORD descFlags() const { return m_desc.dwFlags; }
  HWND controlWindow() const { return m_hwndControl; }
  HWND labelWindow() const { return m_hwndLabel; }
  FeatureItem* item() const { return m_pItem; }

 protected:
  // Shows, disables, hides as the item's state says.
  BOOL applyItemState(HWND hWnd) const;

  HWND m_hwndControl;
  HWND m_hDlg;
  HWND m_hwndLabel;
  POEMUIPSPARAM m_pOwner;
  FeatureItem* m_pItem;
  ControlDesc m_desc;
  Features* m_pFeatures;
  DWORD m_dwHelpId;
};
