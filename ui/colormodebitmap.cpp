/*
 * Chooses the picture from the colour mode option's current keyword, ignoring the ID and message
 * it is given; without feature access it returns 0.
 */
#include "ui/colormodebitmap.h"

#include "ui/features.h"
#include "ui/paperoutputkeywords.h"
#include "ui/paperoutputpictures.h"

ColorModeBitmap::ColorModeBitmap(const ControlDesc& desc, HWND hDlg, DWORD dwCommandId)
    : UIClickBitmap(desc, hDlg, 0, dwCommandId) {}

ColorModeBitmap::~ColorModeBitmap() {}

DWORD ColorModeBitmap::pictureId(DWORD, UINT, WPARAM, LPARAM) {
  if (m_pFeatures == NULL) return 0;
  return colorModePictureId(m_pFeatures->getOptionKeyword(kPoColorMode));
}
