// Dialog templates read into plain C++ data, for the dialog manager
// (CreateDialogIndirectParamW, DialogBoxParamW, ...) to build windows from.
// Both forms are read: the extended DLGTEMPLATEEX (dlgVer 1, signature
// 0xFFFF; resfmt.h) and the older DLGTEMPLATE, which starts with its style.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace platform::dialog {

// A template's sz_Or_Ord: nothing, an ordinal (0xFFFF then a WORD) or a text.
struct NameOrOrdinal {
  bool isOrdinal = false;
  WORD ordinal = 0;
  std::u16string text;

  bool none() const { return !isOrdinal && text.empty(); }
};

struct DialogItemInfo {
  DWORD helpID = 0;  // 0 in the older form
  DWORD exStyle = 0;
  DWORD style = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  DWORD id = 0;  // a WORD in the older form
  NameOrOrdinal windowClass;  // as the template gives it
  // The class to create: a predefined ordinal's name ("Button", "Edit",
  // "Static", "ListBox", "ScrollBar", "ComboBox"), a named class as given;
  // empty for an ordinal that names no predefined class.
  std::u16string className;
  // The initial text, or an ordinal: the icon or bitmap id of an SS_ICON /
  // SS_BITMAP static.
  NameOrOrdinal title;
  std::vector<BYTE> creationData;  // for the control's WM_CREATE
};

struct DialogTemplateInfo {
  bool extended = true;  // DLGTEMPLATEEX; false: the older DLGTEMPLATE
  DWORD helpID = 0;
  DWORD exStyle = 0;
  DWORD style = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  NameOrOrdinal menu;
  NameOrOrdinal windowClass;  // none: the system's dialog class
  std::u16string caption;
  // With DS_SETFONT (the older form has point size and typeface only).
  bool hasFont = false;
  WORD pointSize = 0;
  WORD weight = 0;
  bool italic = false;
  BYTE charset = 0;
  std::u16string typeface;
  std::vector<DialogItemInfo> items;  // in template (tab) order
};

// Reads a template of cbData bytes. False, out unspecified, when any part runs
// past cbData, a text is not terminated within it, or an extended template has
// another version than 1. Does not set the last error.
bool parseTemplate(const void* pData, size_t cbData, DialogTemplateInfo& out);

// The RT_DIALOG resource name of module (language 0: the caller's language
// with the usual fallbacks, else exactly that language), read. False with the
// last error: FindResource's when it is missing, ERROR_INVALID_DATA when it is
// damaged.
bool findDialogTemplate(HMODULE module, LPCWSTR name, DialogTemplateInfo& out, WORD language = 0);

// The window class of a predefined class ordinal (0x0080..0x0085), or empty.
std::u16string predefinedClassName(WORD ordinal);

}  // namespace platform::dialog
