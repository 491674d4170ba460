// What the Graphics page and its image-quality button decide from the model:
// the brightness scale, the image-quality button and template by the
// printer's colour corrections, and the Expert rule.
#pragma once

#include <windows.h>

#include "ui/documentpage.h"

class Features;

// The page's template and help context.
#define IDD_GRAPHICS_PAGE 12223
#define HELP_GRAPHICS_PAGE 11400

// Brightness options run from +5 (index 0) down to -5 (index 10).
#define BRIGHTNESS_MAX 5
#define BRIGHTNESS_MIN (-5)

// The shown brightness of option index lIndex.
LONG brightnessValueOf(LONG lIndex);
// The option index of shown brightness lValue.
LONG brightnessIndexOf(LONG lValue);
// The image-quality button's id by the correction kinds (Features::getCorrectionKinds).
DWORD imageQualityButtonId(DWORD dwKinds);
// The image-quality dialog's template by the correction kinds.
DWORD imageQualityTemplateId(DWORD dwKinds);
// "QVRGBCorrection" "None" becomes "Perceptual" through the model's rules,
// only in Expert mode unless bAnyMode; TRUE when nothing had to change or
// the change was made.
BOOL applyExpertRule(Features* pFeatures, BOOL bAnyMode);

// GraphicsPage: output mode, brightness, graphics mode, image type, the RGB
// and CMYK corrections, the screen and the two sub-dialogs' buttons.
class GraphicsPage : public DocumentPage {
 public:
  GraphicsPage(POEMUIPSPARAM pOwner, DWORD dwHelpContextId);
  ~GraphicsPage() override;

  // The Expert rule, then the page's own initialization.
  INT_PTR onInitDialog(DialogMessage* pMsg) override;
  BOOL createControls() override;

 private:
  void addBrightness(HWND hDlg);
  void addCorrections(HWND hDlg, DWORD dwKinds);
};
