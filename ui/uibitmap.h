// UIBitmap: a picture of the model library painted over a static item, with
// magenta as the transparent colour; the item's window procedure is
// subclassed for the paint.
#pragma once

#include "ui/uicontrol.h"

// The pictures' transparent key colour.
#define PICTURE_KEY_COLOR RGB(0xFF, 0x00, 0xFF)

class UIBitmap : public UIControl {
 public:
  UIBitmap(const ControlDesc& desc, HWND hDlg, DWORD dwPictureId);
  ~UIBitmap() override;

  // Subclasses the item once, then updates.
  BOOL initialize() override;
  // The same picture only invalidates the item; a new one redraws the
  // dialog's area under it, background first.
  BOOL update() override;
  // Pictures have no label.
  BOOL showLabel() override;

  // The bitmap id to show for these settings; 0: none.
  virtual DWORD pictureId(DWORD dwControlId, UINT uMsg, WPARAM wParam, LPARAM lParam);
  virtual BOOL paint(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
  virtual LRESULT windowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

  DWORD lastPictureId() const { return m_dwLastPictureId; }

  // The model library's bitmap, with a palette from its colour table when it
  // has 256 colours; FALSE without a picture.
  static BOOL loadPicture(HWND hWnd, DWORD dwPictureId, HBITMAP* phbm, HPALETTE* phPalette);
  // The bitmap over hdcDest at (0, 0), its magenta pixels leaving the
  // destination as it was; TRUE once the picture could be selected.
  static BOOL drawTransparent(HDC hdcDest, HBITMAP hbmPicture);
  BOOL isSubclassed() const { return m_pfnOwnProc != NULL; }

 protected:
  // Step 4 of a paint: the window's pixels inside rcUpdate, kept for the next one.
  BOOL captureBackground(HDC hdcTarget, const RECT& rcUpdate, int cx, int cy);
  void freeBackground();
  // The captured background with the picture over it, copied to the target.
  BOOL compose(HDC hdcTarget, HBITMAP hbmPicture, HPALETTE hPalette, const RECT& rcUpdate, int cx, int cy);
  LRESULT callOwnProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

  WNDPROC m_pfnOwnProc;
  BYTE m_bBackground;
  HBITMAP m_hbmBackground;
  HDC m_hdcBackground;
  DWORD m_dwLastPictureId;
  DWORD m_dwFixedPictureId;
};

// The window procedure of every picture item: the object from GWLP_USERDATA.
LRESULT CALLBACK bitmapSubclassProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
