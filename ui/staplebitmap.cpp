/*
 * Looks up the picture of the currently chosen staple option anew on each call; without a feature
 * model the id is 0, no picture.
 */
#include "ui/staplebitmap.h"

#include "ui/features.h"
#include "ui/paperoutputkeywords.h"
#include "ui/paperoutputpictures.h"

StapleBitmap::StapleBitmap(const ControlDesc& desc, HWND hDlg, DWORD dwCommandId)
    : UIClickBitmap(desc, hDlg, 0, dwCommandId) {}

StapleBitmap::~StapleBitmap() {}

DWORD StapleBitmap::pictureId(DWORD, UINT, WPARAM, LPARAM) {
  if (m_pFeatures == NULL) return 0;
  return staplePictureId(m_pFeatures->getOptionKeyword(kPoStaple));
}
