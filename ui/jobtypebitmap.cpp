/*
 * Derives the picture from the job type the features currently hold, whatever the message
 * arguments, and gives 0 without features.
 */
#include "ui/jobtypebitmap.h"

#include "ui/features.h"
#include "ui/paperoutputkeywords.h"
#include "ui/paperoutputpictures.h"

JobTypeBitmap::JobTypeBitmap(const ControlDesc& desc, HWND hDlg, DWORD dwCommandId)
    : UIClickBitmap(desc, hDlg, 0, dwCommandId) {}

JobTypeBitmap::~JobTypeBitmap() {}

DWORD JobTypeBitmap::pictureId(DWORD, UINT, WPARAM, LPARAM) {
  if (m_pFeatures == NULL) return 0;
  return jobTypePictureId(m_pFeatures->getOptionKeyword(kPoJobType));
}
