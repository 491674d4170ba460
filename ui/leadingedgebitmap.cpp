/*
 * Shows the picture for the model's current leading edge option, looked up anew at each request
 * whatever the message; without a model there is no picture.
 */
#include "ui/leadingedgebitmap.h"

#include "ui/features.h"
#include "ui/paperoutputkeywords.h"
#include "ui/paperoutputpictures.h"

LeadingEdgeBitmap::LeadingEdgeBitmap(const ControlDesc& desc, HWND hDlg, DWORD dwCommandId)
    : UIClickBitmap(desc, hDlg, 0, dwCommandId) {}

LeadingEdgeBitmap::~LeadingEdgeBitmap() {}

DWORD LeadingEdgeBitmap::pictureId(DWORD, UINT, WPARAM, LPARAM) {
  if (m_pFeatures == NULL) return 0;
  return leadingEdgePictureId(m_pFeatures->getOptionKeyword(kPoLeadingEdge));
}
