/*
 * Finds the picture that shows the printer in its present setup. On a paint, the model library
 * names the keywords it needs, the core answers with their current options, and the model turns
 * those into a picture id. A missing owner or core, or a failing step, gives 0.
 */
#include "ui/devicebitmap.h"

#include "common/coremain.h"
#include "common/devmode.h"
#include "common/modelquery.h"
#include "ui/features.h"

// The keyword list and the core's answer: a multi-string each.
#define PICTURE_LIST_BYTES 2048

DeviceBitmap::DeviceBitmap(const ControlDesc& desc, HWND hDlg) : UIBitmap(desc, hDlg, 0) {}

DeviceBitmap::~DeviceBitmap() {}

DWORD DeviceBitmap::pictureId(DWORD, UINT uMsg, WPARAM, LPARAM) {
  if (uMsg != WM_PAINT || m_pOwner == NULL || m_pFeatures == NULL || m_pFeatures->core() == NULL) return 0;
  const WORD wPrinterType = getPrinterType(static_cast<const OemDevmode*>(m_pOwner->pOEMDM));
  CHAR szKeywords[PICTURE_LIST_BYTES] = {0};
  DWORD dwCapacity = sizeof(szKeywords);
  if (!callModel(OUPF_FUNCID_GETPICTUREKEYWORDS, wPrinterType, &dwCapacity, szKeywords)) return 0;
  CHAR szOptions[PICTURE_LIST_BYTES] = {0};
  DWORD cbNeeded = 0;
  // Success codes other than S_OK end here too, so the model is not asked with such an answer.
  if (m_pFeatures->core()->GetOptions(m_pFeatures->coreObject(), 0, szKeywords, sizeof(szKeywords), szOptions,
                                      sizeof(szOptions), &cbNeeded) != S_OK) {
    return 0;
  }
  DWORD dwPictureId = 0;
  if (!callModel(OUPF_FUNCID_GETPICTUREID, wPrinterType, szOptions, &dwPictureId)) return 0;
  return dwPictureId;
}
