// The Static class: text labels, SS_ICON and SS_BITMAP pictures (the image
// the template names, loaded from the creating module), etched lines. Only
// SS_NOTIFY statics are hit by the mouse and notify their parent; the rest
// answer HTTRANSPARENT, so that the mouse reaches what lies beneath.
#include <wingdi.h>

#include "user32/controlbase.h"

namespace platform::user32 {

namespace {

struct StaticData {
  HANDLE image = nullptr;
  UINT imageType = IMAGE_BITMAP;
  bool ownsImage = false;  // loaded here: deleted with the window
  WPARAM font = 0;
};

DWORD kindOf(DWORD style) { return style & SS_TYPEMASK; }

// A template names the picture by ordinal (0xFFFF, id) or by name.
LPCWSTR resourceName(LPCWSTR title) {
  if (!title || IS_INTRESOURCE(title)) return title;
  if (title[0] == 0xFFFF) return MAKEINTRESOURCEW(title[1]);
  return title[0] ? title : nullptr;
}

LRESULT onCreate(HWND hWnd, StaticData& data, LPARAM lParam) {
  auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
  DWORD kind = kindOf(styleOf(hWnd));
  if (!cs || (kind != SS_ICON && kind != SS_BITMAP)) return 0;
  LPCWSTR name = resourceName(cs->lpszName);
  if (!name) return 0;
  if (kind == SS_ICON) {
    data.imageType = IMAGE_ICON;
    data.image = LoadImageW(cs->hInstance, name, IMAGE_ICON, 0, 0, LR_SHARED);
  } else {
    data.imageType = IMAGE_BITMAP;
    data.image = LoadImageW(cs->hInstance, name, IMAGE_BITMAP, 0, 0, 0);
    data.ownsImage = data.image != nullptr;
  }
  return 0;
}

// The previous image, or 0 when it was this control's own and is gone now.
LRESULT setImage(StaticData& data, UINT type, HANDLE image) {
  if (type != IMAGE_BITMAP && type != IMAGE_ICON && type != IMAGE_CURSOR) return 0;
  HANDLE old = data.image;
  bool owned = data.ownsImage;
  if (owned && old && old != image) DeleteObject(static_cast<HGDIOBJ>(old));
  data.image = image;
  data.imageType = type;
  data.ownsImage = false;
  return owned ? 0 : reinterpret_cast<LRESULT>(old);
}

LRESULT getImage(const StaticData& data, UINT type) {
  return data.imageType == type ? reinterpret_cast<LRESULT>(data.image) : 0;
}

LRESULT staticMessage(HWND hWnd, StaticData& data, UINT message, WPARAM wParam, LPARAM lParam) {
  DWORD style = styleOf(hWnd);
  bool notifies = (style & SS_NOTIFY) != 0;
  switch (message) {
    case WM_CREATE:
      return onCreate(hWnd, data, lParam);
    case STM_SETIMAGE:
      return setImage(data, static_cast<UINT>(wParam), reinterpret_cast<HANDLE>(lParam));
    case STM_GETIMAGE:
      return getImage(data, static_cast<UINT>(wParam));
    case STM_SETICON:
      return setImage(data, IMAGE_ICON, reinterpret_cast<HANDLE>(wParam));
    case STM_GETICON:
      return getImage(data, IMAGE_ICON);
    case WM_NCHITTEST:
      return notifies ? HTCLIENT : HTTRANSPARENT;
    case WM_LBUTTONDOWN:
      if (notifies) notifyParent(hWnd, STN_CLICKED);
      return 0;
    case WM_LBUTTONDBLCLK:
      if (notifies) notifyParent(hWnd, STN_DBLCLK);
      return 0;
    case WM_ENABLE:
      if (notifies) notifyParent(hWnd, wParam ? STN_ENABLE : STN_DISABLE);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case WM_SETFONT:
      data.font = wParam;
      return 0;
    case WM_GETFONT:
      return static_cast<LRESULT>(data.font);
    default:
      return DefWindowProcW(hWnd, message, wParam, lParam);
  }
}

}  // namespace

LRESULT CALLBACK staticProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return dispatchControl<StaticData>(hWnd, message, wParam, lParam, staticMessage,
                                [](StaticData& data) {
                                  if (data.ownsImage && data.image) DeleteObject(static_cast<HGDIOBJ>(data.image));
                                });
}

}  // namespace platform::user32
