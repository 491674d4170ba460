/*
 * Builds the Graphics page and fits it to the colour corrections the printer has. createControls
 * reads the correction kinds once and uses them to pick the image-quality button, the correction
 * lists and whether the mode buttons work. Before that, onInitDialog applies the Expert rule, so
 * the page does not open in Expert mode with the RGB correction at "None" if the rule's change
 * succeeds. The free functions hold the mappings from kinds to ids and between brightness and
 * option index.
 */
#include "ui/graphicspage.h"

#include <string.h>

#include "ui/brightnessspin.h"
#include "ui/brightnesstrackbar.h"
#include "ui/colorbalancebutton.h"
#include "ui/colorbalancedialog.h"
#include "ui/features.h"
#include "ui/imagequalitybutton.h"
#include "ui/imagequalitydialog.h"
#include "ui/optionlistbox.h"
#include "ui/outputmodepicture.h"
#include "ui/uicntrl.h"
#include "ui/uicombobox.h"
#include "ui/uiradiogroup.h"

namespace {

#define IMAGE_BUTTON_RGB 12216
#define IMAGE_BUTTON_GAMMA 12231
#define IMAGE_TEMPLATE_RGB_CMYK 12300
#define IMAGE_TEMPLATE_RGB 12315
#define IMAGE_TEMPLATE_GAMMA 12316

#define IDC_OUTPUT_MODE 12203
#define IDC_MODE_GENERAL 12206
#define IDC_MODE_EXPERT 12207

const ControlDesc kOutputPicture = {"!OutputModeBitmap", 12201, 0, 0};
const ControlDesc kOutputMode = {"QVOutputMode", IDC_OUTPUT_MODE, 12202, 0};
const ControlDesc kBrightnessTrack = {"QVBrightness", 12226, 12204, 0};
// The track bar and the number field are bound to the same keyword, so they are two views of one
// setting.
const ControlDesc kBrightnessNumber = {"QVBrightness", 12224, 12204, 0};
const ControlDesc kBrightnessPicture = {"!BrightnessBitmap", 12230, 0, 0};
const ControlDesc kGraphicsMode = {"$GraphicsMode", IDC_MODE_GENERAL, 0, 0};
const ControlDesc kImageType = {"QVRGBImageType", 12209, 12208, 0};
const ControlDesc kRgbCorrection = {"QVRGBCorrection", 12211, 12210, 0};
const ControlDesc kCmykCorrection = {"QVCMYKCorrectionSTD", 12213, 12212, 0};
const ControlDesc kScreen = {"QVEngineScreen", 12215, 12214, 0};
const ControlDesc kColorBalance = {"!ColorBalance", 12217, 0, 0};
// The scale's "-5", "+5" and "0" follow the track bar.
const LONG kBrightnessScale[] = {12227, 12228, 12229};
const TrackRange kBrightnessTrackRange = {BRIGHTNESS_MIN, BRIGHTNESS_MAX, 1, 3, kBrightnessScale};
const SpinRange kBrightnessSpinRange = {12225, BRIGHTNESS_MIN, BRIGHTNESS_MAX, 1};
// The array is handed over without a count; the zero row closes it.
const RadioButtonDesc kModeButtons[] = {
    {IDC_MODE_GENERAL, 11403, "General"}, {IDC_MODE_EXPERT, 11404, "Expert"}, {0, 0, NULL}};

BOOL optionIs(const Features* pFeatures, LPCSTR pszKeyword, LPCSTR pszOption) {
  const LPCSTR pszCurrent = pFeatures->getOptionKeyword(pszKeyword);
  return pszCurrent != NULL && strcmp(pszCurrent, pszOption) == 0;
}

}  // namespace

// The scale runs against the index: 0 gives 5, 5 gives 0 and 10 gives -5. The mapping is its own
// inverse, so brightnessIndexOf uses the same subtraction.
LONG brightnessValueOf(LONG lIndex) {
  return BRIGHTNESS_MAX - lIndex;
}

LONG brightnessIndexOf(LONG lValue) {
  return BRIGHTNESS_MAX - lValue;
}

// Only the RGB bit decides. A printer with CMYK correction alone gets the gamma button, in step
// with the template below.
DWORD imageQualityButtonId(DWORD dwKinds) {
  return (dwKinds & CORRECTION_RGB) != 0 ? IMAGE_BUTTON_RGB : IMAGE_BUTTON_GAMMA;
}

DWORD imageQualityTemplateId(DWORD dwKinds) {
  // RGB is tested first, so the CMYK bit matters only together with it: both bits give the
  // combined template, RGB alone the RGB one.
  if ((dwKinds & CORRECTION_RGB) == 0) return IMAGE_TEMPLATE_GAMMA;
  return (dwKinds & CORRECTION_CMYK) != 0 ? IMAGE_TEMPLATE_RGB_CMYK : IMAGE_TEMPLATE_RGB;
}

// A model without "QVRGBCorrection" has no current option, which is not "None", so nothing is
// changed and the result is TRUE. FALSE can come only from setOptionAndApply.
BOOL applyExpertRule(Features* pFeatures, BOOL bAnyMode) {
  if (pFeatures == NULL || !optionIs(pFeatures, "QVRGBCorrection", "None")) return TRUE;
  if (!bAnyMode && !optionIs(pFeatures, "$GraphicsMode", "Expert")) return TRUE;
  return pFeatures->setOptionAndApply("QVRGBCorrection", "Perceptual");
}

GraphicsPage::GraphicsPage(POEMUIPSPARAM pOwner, DWORD dwHelpContextId) : DocumentPage(pOwner, dwHelpContextId) {}

GraphicsPage::~GraphicsPage() {}

INT_PTR GraphicsPage::onInitDialog(DialogMessage* pMsg) {
  // Runs before the base initialization, so the controls start from the corrected option.
  applyExpertRule(features(), FALSE);
  return DocumentPage::onInitDialog(pMsg);
}

void GraphicsPage::addBrightness(HWND hDlg) {
  addControl(new BrightnessTrackBar(kBrightnessTrack, hDlg, 0, kBrightnessTrackRange));
  addControl(new BrightnessSpin(kBrightnessNumber, hDlg, 0, kBrightnessSpinRange));
  addControl(new UIBitmap(kBrightnessPicture, hDlg, 0));
}

void GraphicsPage::addCorrections(HWND hDlg, DWORD dwKinds) {
  addControl(new OptionListBox(kImageType, hDlg, 0, FALSE));
  if ((dwKinds & CORRECTION_RGB) != 0) addControl(new OptionListBox(kRgbCorrection, hDlg, 0, TRUE));
  if ((dwKinds & CORRECTION_CMYK) != 0) addControl(new OptionListBox(kCmykCorrection, hDlg, 0, FALSE));
}

BOOL GraphicsPage::createControls() {
  const HWND hDlg = window();
  // Without features the kinds are 0: the gamma button is used, no correction list is added and
  // the mode buttons are greyed.
  const DWORD dwKinds = features() != NULL ? features()->getCorrectionKinds() : 0;
  addControl(new OutputModePicture(kOutputPicture, hDlg, IDC_OUTPUT_MODE));
  addControl(new UIComboBox(kOutputMode, hDlg, 0, FALSE));
  addBrightness(hDlg);
  if ((dwKinds & CORRECTION_RGB) != 0) {
    addControl(new UIRadioGroup(kGraphicsMode, hDlg, 0, kModeButtons));
  } else {
    // No radio group is created in this case, so the two buttons are disabled directly by their
    // ids.
    enableDlgItem(hDlg, IDC_MODE_GENERAL, FALSE);
    enableDlgItem(hDlg, IDC_MODE_EXPERT, FALSE);
  }
  // Described at run time because the button's id depends on the correction kinds.
  const ControlDesc imageButton = {"!ImageBalance", imageQualityButtonId(dwKinds), 0, 0};
  addControl(new ImageQualityButton(imageButton, hDlg, 0, HELP_IMAGE_QUALITY));
  addCorrections(hDlg, dwKinds);
  addControl(new UIComboBox(kScreen, hDlg, 0, FALSE));
  addControl(new ColorBalanceButton(kColorBalance, hDlg, 0, IDD_COLOR_BALANCE, HELP_COLOR_BALANCE));
  return TRUE;
}
