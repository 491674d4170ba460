#include "ui/outputmodepicture.h"

#include <string.h>

#include "ui/features.h"

namespace {

struct OutputModePictureRow {
  LPCSTR pszOption;
  DWORD dwBitmapId;
};

const OutputModePictureRow kOutputModePictures[] = {{"Standard", 12218},
                                                     {"HighQuality", 12219},
                                                     {"PrintPage", 12221},
                                                     {"HighSpeed", 12221},
                                                     {"HighResolution", 12220}};

}  // namespace

DWORD outputModePictureId(LPCSTR pszOption) {
  for (DWORD i = 0; i < sizeof(kOutputModePictures) / sizeof(kOutputModePictures[0]) && pszOption != NULL; ++i) {
    if (strcmp(kOutputModePictures[i].pszOption, pszOption) == 0) return kOutputModePictures[i].dwBitmapId;
  }
  return OUTPUT_MODE_DEFAULT_PICTURE;
}

OutputModePicture::OutputModePicture(const ControlDesc& desc, HWND hDlg, DWORD dwCommandId)
    : UIClickBitmap(desc, hDlg, 0, dwCommandId) {}

OutputModePicture::~OutputModePicture() {}

DWORD OutputModePicture::pictureId(DWORD, UINT, WPARAM, LPARAM) {
  return outputModePictureId(m_pFeatures != NULL ? m_pFeatures->getOptionKeyword("QVOutputMode") : NULL);
}
