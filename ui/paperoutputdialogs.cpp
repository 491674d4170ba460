#include "ui/paperoutputdialogs.h"

#include "ui/custompagesizedialog.h"
#include "ui/delayedprintdialog.h"
#include "ui/mixsizedialog.h"
#include "ui/sampleprintdialog.h"
#include "ui/secureprintdialog.h"

SubDialog* newCustomPageSizeDialog(POEMUIPSPARAM pOwner, DWORD dwHelpContextId) {
  return new CustomPageSizeDialog(pOwner, dwHelpContextId);
}

SubDialog* newMixSizeDialog(POEMUIPSPARAM pOwner, DWORD dwHelpContextId) {
  return new MixSizeDialog(pOwner, dwHelpContextId);
}

SubDialog* newSecurePrintDialog(POEMUIPSPARAM pOwner, DWORD dwHelpContextId) {
  return new SecurePrintDialog(pOwner, dwHelpContextId);
}

SubDialog* newSamplePrintDialog(POEMUIPSPARAM pOwner, DWORD dwHelpContextId) {
  return new SamplePrintDialog(pOwner, dwHelpContextId);
}

SubDialog* newDelayedPrintDialog(POEMUIPSPARAM pOwner, DWORD dwHelpContextId) {
  return new DelayedPrintDialog(pOwner, dwHelpContextId);
}
