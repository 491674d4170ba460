/*
 * Answers every picture query with the one id given at construction, whatever the message.
 */
#include "ui/uistaticbitmap.h"

UIStaticBitmap::UIStaticBitmap(const ControlDesc& desc, HWND hDlg, DWORD dwPictureId)
    : UIBitmap(desc, hDlg, dwPictureId), m_dwPicture(dwPictureId) {}

UIStaticBitmap::~UIStaticBitmap() {}

DWORD UIStaticBitmap::pictureId(DWORD, UINT, WPARAM, LPARAM) { return m_dwPicture; }
