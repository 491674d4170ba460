// Building blocks of the model library's dialog templates: one maker per kind
// of control with the styles its users rely on, the texts that several
// templates share, and the button rows.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "tools/resgen/resspec.h"

#ifndef LBS_USETABSTOPS
#define LBS_USETABSTOPS 0x0080L
#endif

namespace resgen::dlg {

// ---- texts that more than one template shows
inline constexpr const char16_t* kFontProportional = u"ＭＳ Ｐゴシック";
inline constexpr const char16_t* kFontFixed = u"ＭＳ ゴシック";
inline constexpr WORD kPointSize = 9;

inline constexpr const char16_t* kTextOk = u"OK";
inline constexpr const char16_t* kTextCancel = u"キャンセル";
inline constexpr const char16_t* kTextDefaults = u"標準に戻す(&D)";
inline constexpr const char16_t* kTextHelp = u"ヘルプ(&H)";
inline constexpr const char16_t* kTextMillimetres = u"mm";
inline constexpr const char16_t* kTextStapleLabel = u"ホチキス(&S):";

inline constexpr WORD kIdOk = 10000;
inline constexpr WORD kIdCancel = 10001;
inline constexpr WORD kIdDefaults = 10002;
inline constexpr WORD kIdHelp = 10003;
inline constexpr WORD kIdSeparator = 10004;
inline constexpr WORD kIdSeparator2 = 10007;
inline constexpr WORD kIdNoteIcon = 10109;
inline constexpr WORD kIconInformation = 10005;

// Property pages sit in a sheet; the others are modal dialogs.
inline constexpr DWORD kPageStyle = WS_CHILD | WS_CAPTION | DS_3DLOOK;
inline constexpr DWORD kModalStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_3DLOOK | DS_CENTER;

inline constexpr short kMargin = 7;
inline constexpr short kButtonWidth = 50;
inline constexpr short kButtonHeight = 14;
inline constexpr short kButtonGap = 4;
inline constexpr short kComboDropHeight = 300;

// ---- controls
inline ControlSpec make(WORD wId, const char16_t* pszClass, std::u16string text, DWORD dwStyle, short x, short y,
                        short cx, short cy) {
  return ControlSpec{wId, pszClass, std::move(text), dwStyle, x, y, cx, cy};
}

// A static text: labels (the access key moves to the control after it) and notes.
inline ControlSpec text(WORD wId, std::u16string text, short x, short y, short cx, short cy = 8,
                        DWORD dwAlign = SS_LEFT) {
  return make(wId, WC_STATICW, std::move(text), dwAlign, x, y, cx, cy);
}

// A static that a picture control of the plug-in paints; clickable ones need
// the mouse messages.
inline ControlSpec picture(WORD wId, short x, short y, short cx, short cy, bool bClickable) {
  return make(wId, WC_STATICW, u"", SS_LEFT | (bClickable ? SS_NOTIFY : 0), x, y, cx, cy);
}

inline ControlSpec icon(WORD wId, WORD wIconId, short x, short y) {
  ControlSpec c = make(wId, WC_STATICW, u"", SS_ICON, x, y, 9, 9);
  c.wImageId = wIconId;
  return c;
}

inline ControlSpec bitmap(WORD wId, WORD wBitmapId, short x, short y, short cx, short cy) {
  ControlSpec c = make(wId, WC_STATICW, u"", SS_BITMAP, x, y, cx, cy);
  c.wImageId = wBitmapId;
  return c;
}

inline ControlSpec line(WORD wId, short x, short y, short cx) {
  return make(wId, WC_STATICW, u"", SS_ETCHEDHORZ, x, y, cx, 1);
}

inline ControlSpec frame(WORD wId, short x, short y, short cx, short cy) {
  return make(wId, WC_STATICW, u"", SS_ETCHEDFRAME, x, y, cx, cy);
}

inline ControlSpec push(WORD wId, std::u16string text, short x, short y, short cx, short cy = kButtonHeight) {
  return make(wId, WC_BUTTONW, std::move(text), BS_PUSHBUTTON | WS_TABSTOP, x, y, cx, cy);
}

inline ControlSpec defaultPush(WORD wId, std::u16string text, short x, short y, short cx = kButtonWidth) {
  return make(wId, WC_BUTTONW, std::move(text), BS_DEFPUSHBUTTON | WS_TABSTOP, x, y, cx, kButtonHeight);
}

// The user interface reads a box's state after the click: the button toggles itself.
inline ControlSpec check(WORD wId, std::u16string text, short x, short y, short cx, short cy = 10) {
  return make(wId, WC_BUTTONW, std::move(text), BS_AUTOCHECKBOX | WS_TABSTOP, x, y, cx, cy);
}

// Radio buttons of one choice follow each other; the first starts the group,
// and the control after the last one must start the next (startsGroup).
inline ControlSpec radio(WORD wId, std::u16string text, short x, short y, short cx, bool bFirst) {
  return make(wId, WC_BUTTONW, std::move(text), BS_AUTORADIOBUTTON | (bFirst ? WS_GROUP | WS_TABSTOP : 0), x, y, cx,
              10);
}

inline ControlSpec groupBox(WORD wId, std::u16string text, short x, short y, short cx, short cy) {
  return make(wId, WC_BUTTONW, std::move(text), BS_GROUPBOX, x, y, cx, cy);
}

inline ControlSpec edit(WORD wId, short x, short y, short cx, DWORD dwExtra = 0) {
  return make(wId, WC_EDITW, u"", ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | dwExtra, x, y, cx, 12);
}

// Drop-down lists whose items the user interface draws (the conflict mark),
// in option order.
inline ControlSpec combo(WORD wId, short x, short y, short cx, short cyDrop = kComboDropHeight) {
  return make(wId, WC_COMBOBOXW, u"", CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_VSCROLL | WS_TABSTOP,
              x, y, cx, cyDrop);
}

inline ControlSpec listBox(WORD wId, short x, short y, short cx, short cy, DWORD dwExtra = 0) {
  return make(wId, WC_LISTBOXW, u"", LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP | dwExtra,
              x, y, cx, cy);
}

// Placed right after its edit, which it takes as buddy and sits beside.
inline ControlSpec upDown(WORD wId, short x, short y) {
  return make(wId, UPDOWN_CLASSW, u"",
              UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS, x, y, 10, 12);
}

inline ControlSpec trackBar(WORD wId, short x, short y, short cx, short cy) {
  return make(wId, TRACKBAR_CLASSW, u"", TBS_HORZ | TBS_AUTOTICKS | WS_TABSTOP, x, y, cx, cy);
}

inline ControlSpec timePicker(WORD wId, std::u16string text, short x, short y, short cx) {
  return make(wId, DATETIMEPICK_CLASSW, std::move(text), DTS_TIMEFORMAT | WS_TABSTOP, x, y, cx, 12);
}

inline ControlSpec hidden(ControlSpec c) {
  c.bHidden = true;
  return c;
}

inline ControlSpec startsGroup(ControlSpec c) {
  c.dwStyle |= WS_GROUP;
  return c;
}

// ---- shared pieces

// The shared buttons (OK, Cancel, Defaults, Help) named by ids, in that
// order, right-aligned at the bottom of a dialog; OK is the default and
// starts a tab group.
inline void addButtonRow(std::vector<ControlSpec>& controls, short cxDialog, short cyDialog,
                         std::initializer_list<WORD> ids) {
  const short y = static_cast<short>(cyDialog - kMargin - kButtonHeight);
  short x = static_cast<short>(cxDialog - kMargin - static_cast<short>(ids.size()) * (kButtonWidth + kButtonGap) +
                               kButtonGap);
  for (WORD wId : ids) {
    switch (wId) {
      case kIdOk: controls.push_back(startsGroup(defaultPush(kIdOk, kTextOk, x, y))); break;
      case kIdCancel: controls.push_back(push(kIdCancel, kTextCancel, x, y, kButtonWidth)); break;
      case kIdDefaults: controls.push_back(push(kIdDefaults, kTextDefaults, x, y, kButtonWidth)); break;
      case kIdHelp: controls.push_back(push(kIdHelp, kTextHelp, x, y, kButtonWidth)); break;
      default: break;
    }
    x = static_cast<short>(x + kButtonWidth + kButtonGap);
  }
}

inline void addOkCancelDefaultsHelp(std::vector<ControlSpec>& controls, short cxDialog, short cyDialog) {
  addButtonRow(controls, cxDialog, cyDialog, {kIdOk, kIdCancel, kIdDefaults, kIdHelp});
}

// A property page's Defaults button, bottom right.
inline ControlSpec pageDefaults(short cxDialog, short cyDialog) {
  const short cx = 60;
  return push(kIdDefaults, kTextDefaults, static_cast<short>(cxDialog - kMargin - cx),
              static_cast<short>(cyDialog - kMargin - kButtonHeight), cx);
}

inline DialogSpec dialog(WORD wId, std::u16string caption, short cx, short cy, DWORD dwStyle,
                         const char16_t* pszFont = kFontProportional) {
  return DialogSpec{wId, std::move(caption), cx, cy, pszFont, kPointSize, dwStyle, {}};
}

// The 32-bit build's labels of some templates end without the colon.
inline void dropLabelColons(DialogSpec& spec) {
  for (ControlSpec& c : spec.controls)
    if (c.windowClass == WC_STATICW && !c.text.empty() && c.text.back() == u':') c.text.pop_back();
}

inline ControlSpec* findControl(DialogSpec& spec, WORD wId) {
  for (ControlSpec& c : spec.controls)
    if (c.wId == wId) return &c;
  return nullptr;
}

// The groups of templates (dialogs_settings.cpp, dialogs_pages.cpp,
// dialogs_sub.cpp, dialogs_graphics.cpp).
void addSettingsDialogs(Variant variant, std::vector<DialogSpec>& specs);
void addPaperOutputPages(Variant variant, std::vector<DialogSpec>& specs);
void addSubDialogs(Variant variant, std::vector<DialogSpec>& specs);
void addGraphicsDialogs(Variant variant, std::vector<DialogSpec>& specs);

}  // namespace resgen::dlg
