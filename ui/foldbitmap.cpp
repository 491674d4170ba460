/*
 * Supplies the picture for the currently selected fold option, looked up at each request; without
 * a features object the id is 0.
 */
#include "ui/foldbitmap.h"

#include "ui/features.h"
#include "ui/paperoutputkeywords.h"
#include "ui/paperoutputpictures.h"

FoldBitmap::FoldBitmap(const ControlDesc& desc, HWND hDlg, DWORD dwCommandId)
    : UIClickBitmap(desc, hDlg, 0, dwCommandId) {}

FoldBitmap::~FoldBitmap() {}

DWORD FoldBitmap::pictureId(DWORD, UINT, WPARAM, LPARAM) {
  if (m_pFeatures == NULL) return 0;
  return foldPictureId(m_pFeatures->getOptionKeyword(kPoFold));
}
