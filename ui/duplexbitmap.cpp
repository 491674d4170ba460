/*
 * Picks the picture from the duplex and orientation options as they stand at the time of the call,
 * ignoring the message arguments, and answers 0 without a feature model.
 */
#include "ui/duplexbitmap.h"

#include "ui/features.h"
#include "ui/paperoutputkeywords.h"
#include "ui/paperoutputpictures.h"

DuplexBitmap::DuplexBitmap(const ControlDesc& desc, HWND hDlg, DWORD dwCommandId)
    : UIClickBitmap(desc, hDlg, 0, dwCommandId) {}

DuplexBitmap::~DuplexBitmap() {}

DWORD DuplexBitmap::pictureId(DWORD, UINT, WPARAM, LPARAM) {
  if (m_pFeatures == NULL) return 0;
  return duplexPictureId(m_pFeatures->getOptionKeyword(kPoDuplex), m_pFeatures->getOptionKeyword(kPoOrientation));
}
