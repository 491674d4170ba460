#include "ui/leadingedgebitmap.h"

#include "ui/features.h"
#include "ui/paperoutputpictures.h"

static const CHAR kKeyword[] = "QVMSILeadingEdge";

LeadingEdgeBitmap::LeadingEdgeBitmap(const ControlDesc& desc, HWND hDlg, DWORD dwCommandId)
    : UIClickBitmap(desc, hDlg, 0, dwCommandId) {}

LeadingEdgeBitmap::~LeadingEdgeBitmap() {}

DWORD LeadingEdgeBitmap::pictureId(DWORD, UINT, WPARAM, LPARAM) {
  if (m_pFeatures == NULL) return 0;
  return leadingEdgePictureId(m_pFeatures->getOptionKeyword(kKeyword));
}
