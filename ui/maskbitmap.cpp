/*
 * Draws a bitmap resource with magenta left out, centred in a dialog item. The entry function
 * loads the resource and finds the item, drawInto composes the picture in an off-screen bitmap,
 * and blendOnto does the masking there. Only the finished picture is copied to the screen, so the
 * intermediate steps are not seen.
 */
#include "ui/maskbitmap.h"

#include "common/debuglog.h"
#include "ui/oumabout.h"

static const CHAR kDbgSource[] = "oumutil";

namespace {

// The mask is white where the bitmap is magenta and black elsewhere; the
// bitmap's magenta goes black so that OR leaves the background there.
void blendOnto(HDC hdcBack, POINT pt, HBITMAP hBitmap, HBITMAP hMaskSource, SIZE size) {
  HDC hdcSource = CreateCompatibleDC(hdcBack);
  HDC hdcMono = CreateCompatibleDC(hdcBack);
  HDC hdcMask = CreateCompatibleDC(hdcBack);
  HBITMAP hMono = CreateBitmap(size.cx, size.cy, 1, 1, NULL);
  HBITMAP hMask = CreateCompatibleBitmap(hdcBack, size.cx, size.cy);
  HGDIOBJ hOldSource = SelectObject(hdcSource, hMaskSource);
  HGDIOBJ hOldMono = SelectObject(hdcMono, hMono);
  HGDIOBJ hOldMask = SelectObject(hdcMask, hMask);
  // When GDI copies colour to monochrome, pixels of the source's background colour become white
  // and others black, so this must be set before the next BitBlt.
  SetBkColor(hdcSource, MASK_TRANSPARENT_COLOR);
  BitBlt(hdcMono, 0, 0, size.cx, size.cy, hdcSource, 0, 0, SRCCOPY);
  BitBlt(hdcMask, 0, 0, size.cx, size.cy, hdcMono, 0, 0, SRCCOPY);
  // Cuts the shape out of the background: a black mask pixel clears it, a white one keeps it.
  BitBlt(hdcBack, pt.x, pt.y, size.cx, size.cy, hdcMask, 0, 0, SRCAND);
  // DSTINVERT reads no source, hence the NULL device context.
  BitBlt(hdcMask, 0, 0, size.cx, size.cy, NULL, 0, 0, DSTINVERT);
  SelectObject(hdcSource, hBitmap);
  // This changes hBitmap itself, so the caller's bitmap can't serve for another draw afterwards.
  BitBlt(hdcSource, 0, 0, size.cx, size.cy, hdcMask, 0, 0, SRCAND);
  BitBlt(hdcBack, pt.x, pt.y, size.cx, size.cy, hdcSource, 0, 0, SRCPAINT);
  // The old objects go back first, because a bitmap can't be deleted while it is selected into a
  // device context.
  SelectObject(hdcSource, hOldSource);
  SelectObject(hdcMono, hOldMono);
  SelectObject(hdcMask, hOldMask);
  DeleteObject(hMono);
  DeleteObject(hMask);
  DeleteDC(hdcSource);
  DeleteDC(hdcMono);
  DeleteDC(hdcMask);
}

void drawInto(HWND hItem, HBITMAP hBitmap, HBITMAP hMaskSource) {
  RECT rc;
  GetClientRect(hItem, &rc);
  BITMAP info = {};
  GetObjectW(hBitmap, sizeof(info), &info);
  SIZE size = {info.bmWidth, info.bmHeight};
  POINT pt;
  BOOL bIsNormal = getCenterOfBitmapRect(size, &rc, &pt);
  DBGLOG(1, "OumuDrawMaskBitmap()\n getCenterOfBitmapRect() RC(bIsNormal)=[%d]", bIsNormal);
  HDC hdcItem = GetDC(hItem);
  HDC hdcBack = CreateCompatibleDC(hdcItem);
  HBITMAP hBack = CreateCompatibleBitmap(hdcItem, rc.right - rc.left, rc.bottom - rc.top);
  HGDIOBJ hOldBack = SelectObject(hdcBack, hBack);
  RECT rcBack = {0, 0, rc.right - rc.left, rc.bottom - rc.top};
  FillRect(hdcBack, &rcBack, GetSysColorBrush(COLOR_BTNFACE));
  blendOnto(hdcBack, pt, hBitmap, hMaskSource, size);
  BitBlt(hdcItem, rc.left, rc.top, rcBack.right, rcBack.bottom, hdcBack, 0, 0, SRCCOPY);
  SelectObject(hdcBack, hOldBack);
  DeleteObject(hBack);
  DeleteDC(hdcBack);
  ReleaseDC(hItem, hdcItem);
}

}  // namespace

void OumuDrawMaskBitmap(HWND hDlg, HMODULE hModule, int nItemId, WORD wBitmapId) {
  HBITMAP hBitmap = LoadBitmapW(hModule, MAKEINTRESOURCEW(wBitmapId));
  // Loaded a second time because blendOnto reads the mask from one copy and overwrites the other.
  HBITMAP hMaskSource = LoadBitmapW(hModule, MAKEINTRESOURCEW(wBitmapId));
  HWND hItem = GetDlgItem(hDlg, nItemId);
  if (hBitmap && hMaskSource && hItem) drawInto(hItem, hBitmap, hMaskSource);
  if (hBitmap) DeleteObject(hBitmap);
  if (hMaskSource) DeleteObject(hMaskSource);
}
