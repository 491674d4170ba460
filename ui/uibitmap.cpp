/*
 * Paints a picture over a dialog item by putting a window procedure in front of the item's own.
 * initialize stores the object in GWLP_USERDATA and swaps the procedure; from then on WM_PAINT
 * runs through bitmapSubclassProc and windowProc to paint. There the bitmap is loaded, the pixels
 * under it are captured, and compose merges both off screen and copies the result back. paint also
 * records the id it shows, which update compares with the one wanted now.
 */
#include "ui/uibitmap.h"

#include "common/coremain.h"
#include "ui/dialogmessage.h"
#include "ui/featureitem.h"
#include "ui/uicntrl.h"

#define PALETTE_COLORS 256

UIBitmap::UIBitmap(const ControlDesc& desc, HWND hDlg, DWORD dwPictureId)
    : UIControl(desc, hDlg, 0),
      m_pfnOwnProc(NULL),
      m_bBackground(0),
      m_hbmBackground(NULL),
      m_hdcBackground(NULL),
      m_dwLastPictureId(0),
      m_dwFixedPictureId(dwPictureId) {}

UIBitmap::~UIBitmap() {
  freeBackground();
  // The item may be gone already; then the call fails quietly.
  if (m_pfnOwnProc != NULL && SetWindowLongPtrW(m_hwndControl, GWLP_WNDPROC, (LONG_PTR)m_pfnOwnProc) != 0) {
    SetWindowLongPtrW(m_hwndControl, GWLP_USERDATA, 0);
  }
}

LRESULT CALLBACK bitmapSubclassProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  UIBitmap* pBitmap = reinterpret_cast<UIBitmap*>(GetWindowLongPtrW(hWnd, GWLP_USERDATA));
  if (pBitmap == NULL) return DefWindowProcW(hWnd, uMsg, wParam, lParam);
  return pBitmap->windowProc(hWnd, uMsg, wParam, lParam);
}

BOOL UIBitmap::initialize() {
  // Only the first call may swap. A second one would save bitmapSubclassProc as the item's own
  // procedure, and callOwnProc would then call itself without end.
  if (m_pfnOwnProc == NULL && m_hwndControl != NULL) {
    WNDPROC pfnOwn = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(m_hwndControl, GWLP_WNDPROC));
    if (pfnOwn != NULL) {
      // The object is stored before the swap, because bitmapSubclassProc needs it from its first
      // message on.
      SetWindowLongPtrW(m_hwndControl, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
      m_pfnOwnProc = pfnOwn;
      SetWindowLongPtrW(m_hwndControl, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(bitmapSubclassProc));
    }
  }
  update();
  return TRUE;
}

DWORD UIBitmap::pictureId(DWORD, UINT, WPARAM, LPARAM) { return m_dwFixedPictureId; }

BOOL UIBitmap::update() {
  const DWORD dwId = pictureId(m_desc.dwControlId, WM_PAINT, 0, 0);
  if (dwId == m_dwLastPictureId) {
    InvalidateRect(m_hwndControl, NULL, FALSE);
  } else if (m_hwndControl != NULL) {
    RECT rc = {};
    GetWindowRect(m_hwndControl, &rc);
    // RedrawWindow wants client coordinates of the dialog; the rectangle is in screen coordinates
    // and is mapped as two points.
    MapWindowPoints(NULL, m_hDlg, reinterpret_cast<LPPOINT>(&rc), 2);
    // The dialog must erase here, or the old picture would show through the transparent pixels of
    // the new one.
    RedrawWindow(m_hDlg, &rc, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
  }
  showControl();
  return TRUE;
}

BOOL UIBitmap::showLabel() { return TRUE; }

LRESULT UIBitmap::callOwnProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (m_pfnOwnProc == NULL) return DefWindowProcW(hWnd, uMsg, wParam, lParam);
  return CallWindowProcW(m_pfnOwnProc, hWnd, uMsg, wParam, lParam);
}

LRESULT UIBitmap::windowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  // The item's own procedure follows in either case. After a full paint the update region is
  // already valid and leaves it nothing to draw; when paint gave up before BeginPaint, the region
  // is still there for it to handle.
  if (uMsg == WM_PAINT) paint(hWnd, uMsg, wParam, lParam);
  return callOwnProc(hWnd, uMsg, wParam, lParam);
}

void UIBitmap::freeBackground() {
  // The DC goes first, because a bitmap cannot be deleted while it is selected into one.
  if (m_hdcBackground != NULL) DeleteDC(m_hdcBackground);
  if (m_hbmBackground != NULL) DeleteObject(m_hbmBackground);
  m_hdcBackground = NULL;
  m_hbmBackground = NULL;
  m_bBackground = 0;
}

BOOL UIBitmap::captureBackground(HDC hdcTarget, const RECT& rcUpdate, int cx, int cy) {
  HDC hdc = CreateCompatibleDC(hdcTarget);
  HBITMAP hbm = hdc != NULL ? CreateCompatibleBitmap(hdcTarget, cx, cy) : NULL;
  if (hbm == NULL) {
    if (hdc != NULL) DeleteDC(hdc);
    return FALSE;
  }
  SelectObject(hdc, hbm);
  // Source and destination use the same coordinates, so the bitmap is as large as the client area
  // and compose needs no offset.
  BitBlt(hdc, rcUpdate.left, rcUpdate.top, rcUpdate.right - rcUpdate.left, rcUpdate.bottom - rcUpdate.top, hdcTarget,
         rcUpdate.left, rcUpdate.top, SRCCOPY);
  freeBackground();
  m_hdcBackground = hdc;
  m_hbmBackground = hbm;
  m_bBackground = 1;
  return TRUE;
}

BOOL UIBitmap::compose(HDC hdcTarget, HBITMAP hbmPicture, HPALETTE hPalette, const RECT& rcUpdate, int cx, int cy) {
  HDC hdc = CreateCompatibleDC(hdcTarget);
  HBITMAP hbm = hdc != NULL ? CreateCompatibleBitmap(hdcTarget, cx, cy) : NULL;
  BOOL bDrawn = FALSE;
  if (hbm != NULL) {
    HGDIOBJ hOld = SelectObject(hdc, hbm);
    // Background and picture meet in memory and reach the target in one copy, so no half-drawn
    // state shows.
    BitBlt(hdc, 0, 0, cx, cy, m_hdcBackground, 0, 0, SRCCOPY);
    bDrawn = drawTransparent(hdc, hbmPicture);
    if (hPalette != NULL) SelectPalette(hdcTarget, hPalette, FALSE);
    // Copies from the update corner to the far client corner: with a client area of 100 by 80 and
    // a corner at (20, 10), that is 80 by 70 pixels.
    BitBlt(hdcTarget, rcUpdate.left, rcUpdate.top, cx - rcUpdate.left, cy - rcUpdate.top, hdc, rcUpdate.left,
           rcUpdate.top, SRCCOPY);
    SelectObject(hdc, hOld);
    DeleteObject(hbm);
  }
  if (hdc != NULL) DeleteDC(hdc);
  return bDrawn;
}

BOOL UIBitmap::paint(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  const DWORD dwId = pictureId(GetDlgCtrlID(hWnd), uMsg, wParam, lParam);
  if (dwId == 0) return FALSE;
  m_dwLastPictureId = dwId;
  HBITMAP hbmPicture = NULL;
  HPALETTE hPalette = NULL;
  if (!loadPicture(hWnd, dwId, &hbmPicture, &hPalette)) return FALSE;
  PAINTSTRUCT ps = {};
  HDC hdcPaint = BeginPaint(hWnd, &ps);
  RECT rcClient = {};
  GetClientRect(hWnd, &rcClient);
  // A DC from GetDC is not clipped to the update region as the paint DC is. So when no erase is
  // pending the whole client area is redrawn, otherwise just the invalid part.
  HDC hdcWindow = ps.fErase ? NULL : GetDC(hWnd);
  HDC hdcTarget = ps.fErase ? hdcPaint : hdcWindow;
  const RECT rcUpdate = ps.fErase ? ps.rcPaint : rcClient;
  BOOL bDrawn = FALSE;
  if (hdcTarget != NULL && captureBackground(hdcTarget, rcUpdate, rcClient.right, rcClient.bottom)) {
    bDrawn = compose(hdcTarget, hbmPicture, hPalette, rcUpdate, rcClient.right, rcClient.bottom);
  }
  if (hdcWindow != NULL) ReleaseDC(hWnd, hdcWindow);
  EndPaint(hWnd, &ps);
  if (hPalette != NULL) DeleteObject(hPalette);
  DeleteObject(hbmPicture);
  return bDrawn;
}

// A palette of the DIB's 256-entry colour table, and the bits set through it.
static BOOL loadPaletteBitmap(HWND hWnd, const BITMAPINFO* pInfo, HBITMAP* phbm, HPALETTE* phPalette) {
  BYTE abPalette[sizeof(LOGPALETTE) + (PALETTE_COLORS - 1) * sizeof(PALETTEENTRY)] = {};
  LOGPALETTE* pLog = reinterpret_cast<LOGPALETTE*>(abPalette);
  pLog->palVersion = 0x300;
  pLog->palNumEntries = PALETTE_COLORS;
  for (int n = 0; n < PALETTE_COLORS; ++n) {
    pLog->palPalEntry[n].peRed = pInfo->bmiColors[n].rgbRed;
    pLog->palPalEntry[n].peGreen = pInfo->bmiColors[n].rgbGreen;
    pLog->palPalEntry[n].peBlue = pInfo->bmiColors[n].rgbBlue;
    pLog->palPalEntry[n].peFlags = 0;
  }
  HPALETTE hPalette = CreatePalette(pLog);
  HDC hdcWindow = GetDC(hWnd);
  HDC hdc = hdcWindow != NULL ? CreateCompatibleDC(hdcWindow) : NULL;
  const LONG cx = pInfo->bmiHeader.biWidth;
  // A negative height marks a top-down bitmap: -48 means 48 rows.
  const LONG cy = pInfo->bmiHeader.biHeight < 0 ? -pInfo->bmiHeader.biHeight : pInfo->bmiHeader.biHeight;
  // Made from the window's DC, because a bitmap compatible with the fresh memory DC would be
  // monochrome.
  HBITMAP hbm = hdc != NULL && hPalette != NULL ? CreateCompatibleBitmap(hdcWindow, cx, cy) : NULL;
  BOOL bSet = FALSE;
  if (hbm != NULL) {
    HPALETTE hOld = SelectPalette(hdc, hPalette, FALSE);
    RealizePalette(hdc);
    // The pixels are taken to start right behind 256 colours, so the caller must have checked
    // hasFullPalette and fitsResource.
    const BYTE* pbBits = reinterpret_cast<const BYTE*>(pInfo->bmiColors + PALETTE_COLORS);
    bSet = SetDIBits(hdc, hbm, 0, (UINT)cy, pbBits, pInfo, DIB_RGB_COLORS) != 0;
    SelectPalette(hdc, hOld, FALSE);
  }
  if (hdc != NULL) DeleteDC(hdc);
  if (hdcWindow != NULL) ReleaseDC(hWnd, hdcWindow);
  // On failure both handles are freed here and the caller's stay NULL; on success the caller owns
  // both.
  if (!bSet) {
    if (hbm != NULL) DeleteObject(hbm);
    if (hPalette != NULL) DeleteObject(hPalette);
    return FALSE;
  }
  *phbm = hbm;
  *phPalette = hPalette;
  return TRUE;
}

// The header, the 256 colours and every row of pixels lie inside the resource.
static BOOL fitsResource(const BITMAPINFOHEADER* pHeader, DWORD cbResource) {
  if (pHeader->biSize != sizeof(BITMAPINFOHEADER) || pHeader->biWidth <= 0 || pHeader->biHeight == 0) return FALSE;
  // Rows are padded to 32 bits: 10 pixels of 8 bits are 80 bits, (80 + 31) / 32 gives 3, times 4
  // is 12 bytes.
  const ULONGLONG cbRow = ((ULONGLONG)pHeader->biWidth * pHeader->biBitCount + 31) / 32 * 4;
  // Widened before the sign changes, because the negated smallest LONG does not fit a LONG.
  const ULONGLONG cRows = pHeader->biHeight < 0 ? -(LONGLONG)pHeader->biHeight : pHeader->biHeight;
  return sizeof(BITMAPINFOHEADER) + PALETTE_COLORS * sizeof(RGBQUAD) + cbRow * cRows <= cbResource;
}

static BOOL hasFullPalette(const BITMAPINFOHEADER* pHeader) {
  // A count of 0 stands for the full table of the depth, which is 256 colours at 8 bits.
  return pHeader->biClrUsed == PALETTE_COLORS || (pHeader->biClrUsed == 0 && pHeader->biBitCount == 8);
}

// On TRUE the caller must delete the bitmap, and the palette too if there is one; pictures loaded
// by LoadBitmapW leave it NULL.
BOOL UIBitmap::loadPicture(HWND hWnd, DWORD dwPictureId, HBITMAP* phbm, HPALETTE* phPalette) {
  *phbm = NULL;
  *phPalette = NULL;
  HMODULE hModel = getModelLibrary();
  HRSRC hInfo = hModel != NULL ? FindResourceW(hModel, MAKEINTRESOURCEW(dwPictureId), RT_BITMAP) : NULL;
  HGLOBAL hData = hInfo != NULL ? LoadResource(hModel, hInfo) : NULL;
  const BITMAPINFO* pInfo = hData != NULL ? static_cast<const BITMAPINFO*>(LockResource(hData)) : NULL;
  if (pInfo == NULL || SizeofResource(hModel, hInfo) < sizeof(BITMAPINFOHEADER)) return FALSE;
  BOOL bLoaded = FALSE;
  if (hasFullPalette(&pInfo->bmiHeader)) {
    bLoaded = fitsResource(&pInfo->bmiHeader, SizeofResource(hModel, hInfo)) &&
              loadPaletteBitmap(hWnd, pInfo, phbm, phPalette);
  } else {
    *phbm = LoadBitmapW(hModel, MAKEINTRESOURCEW(dwPictureId));
    bLoaded = *phbm != NULL;
  }
  FreeResource(hData);
  return bLoaded;
}

// One monochrome work bitmap in its own memory DC.
struct MonoSurface {
  HDC hdc;
  HBITMAP hbm;
  HGDIOBJ hOld;
};

// On FALSE nothing stays allocated, so freeMono is due only for a surface that was made.
static BOOL makeMono(HDC hdcLike, int cx, int cy, BOOL bCompatible, MonoSurface* pSurface) {
  pSurface->hdc = CreateCompatibleDC(hdcLike);
  if (pSurface->hdc == NULL) return FALSE;
  // A fresh memory DC holds a monochrome bitmap, so a bitmap compatible with it is one too.
  pSurface->hbm = bCompatible ? CreateCompatibleBitmap(pSurface->hdc, cx, cy) : CreateBitmap(cx, cy, 1, 1, NULL);
  if (pSurface->hbm == NULL) {
    DeleteDC(pSurface->hdc);
    return FALSE;
  }
  pSurface->hOld = SelectObject(pSurface->hdc, pSurface->hbm);
  return TRUE;
}

static void freeMono(MonoSurface* pSurface) {
  SelectObject(pSurface->hdc, pSurface->hOld);
  DeleteObject(pSurface->hbm);
  DeleteDC(pSurface->hdc);
}

BOOL UIBitmap::drawTransparent(HDC hdcDest, HBITMAP hbmPicture) {
  BITMAP bm = {};
  if (GetObjectW(hbmPicture, sizeof(bm), &bm) == 0) return FALSE;
  HDC hdcSource = CreateCompatibleDC(hdcDest);
  if (hdcSource == NULL) return FALSE;
  HGDIOBJ hOldPicture = SelectObject(hdcSource, hbmPicture);
  // Copying colour to monochrome turns pixels of the source DC's background colour white and the
  // others black; this is what builds the mask.
  const COLORREF rgbOldBack = SetBkColor(hdcSource, PICTURE_KEY_COLOR);
  MonoSurface mask = {};
  MonoSurface inverse = {};
  const BOOL bMask = makeMono(hdcDest, bm.bmWidth, bm.bmHeight, FALSE, &mask);
  const BOOL bInverse = bMask && makeMono(hdcDest, bm.bmWidth, bm.bmHeight, TRUE, &inverse);
  if (bInverse) {
    // Mask: white where the picture has the key colour; the inverse is white where it is opaque.
    BitBlt(mask.hdc, 0, 0, bm.bmWidth, bm.bmHeight, hdcSource, 0, 0, SRCCOPY);
    BitBlt(inverse.hdc, 0, 0, bm.bmWidth, bm.bmHeight, mask.hdc, 0, 0, NOTSRCCOPY);
    // From monochrome to colour, white bits take the target DC's background colour. hdcSource is
    // the next target, so its default white must be back; magenta would strip the green from
    // opaque pixels.
    SetBkColor(hdcSource, rgbOldBack);
    // The picture turns black where it was magenta and keeps its colours elsewhere.
    BitBlt(hdcSource, 0, 0, bm.bmWidth, bm.bmHeight, inverse.hdc, 0, 0, SRCAND);
    // The destination turns black where the picture is opaque. This needs the default black text
    // and white background colours in hdcDest, which the fresh DC from compose has.
    BitBlt(hdcDest, 0, 0, bm.bmWidth, bm.bmHeight, mask.hdc, 0, 0, SRCAND);
    // At each pixel one side is now black, so OR yields the other: 0x000000 with 0x336699 gives
    // 0x336699.
    BitBlt(hdcDest, 0, 0, bm.bmWidth, bm.bmHeight, hdcSource, 0, 0, SRCPAINT);
  } else {
    SetBkColor(hdcSource, rgbOldBack);
  }
  if (bInverse) freeMono(&inverse);
  if (bMask) freeMono(&mask);
  SelectObject(hdcSource, hOldPicture);
  DeleteDC(hdcSource);
  return TRUE;
}
