/*
 * Chooses the punch picture from the current punch option and the hole count, ignoring the
 * message's own parameters; without a feature model it answers 0.
 */
#include "ui/punchbitmap.h"

#include "ui/features.h"
#include "ui/paperoutputkeywords.h"
#include "ui/paperoutputpictures.h"

PunchBitmap::PunchBitmap(const ControlDesc& desc, HWND hDlg, DWORD dwCommandId)
    : UIClickBitmap(desc, hDlg, 0, dwCommandId) {}

PunchBitmap::~PunchBitmap() {}

DWORD PunchBitmap::pictureId(DWORD, UINT, WPARAM, LPARAM) {
  if (m_pFeatures == NULL) return 0;
  return punchPictureId(m_pFeatures->getOptionKeyword(kPoPunch), punchHoleCount(m_pFeatures));
}
