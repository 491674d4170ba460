// ImageQualityDialog: the RGB corrections, gamma, input profile and colour
// temperature, and the CMYK corrections where the printer has them.
#pragma once

#include "ui/subdialog.h"

#define HELP_IMAGE_QUALITY 11500

class ImageQualityDialog : public SubDialog {
 public:
  ImageQualityDialog(POEMUIPSPARAM pOwner, DWORD dwHelpContextId);
  ~ImageQualityDialog() override;

  BOOL createControls() override;
};
