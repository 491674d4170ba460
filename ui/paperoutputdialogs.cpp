#include "ui/paperoutputdialogs.h"

#include "ui/subdialog.h"

// Until a dialog's own class is built, its template opens over the plain
// sub-dialog: OK, Cancel and Help with no settings of its own.
class PlainSubDialog : public SubDialog {
 public:
  PlainSubDialog(POEMUIPSPARAM pOwner, DWORD dwHelpContextId) : SubDialog(pOwner, dwHelpContextId) {}
  BOOL createControls() override { return TRUE; }
};

static SubDialog* newPlainSubDialog(POEMUIPSPARAM pOwner, DWORD dwHelpContextId) {
  return new PlainSubDialog(pOwner, dwHelpContextId);
}

SubDialog* newCustomPageSizeDialog(POEMUIPSPARAM pOwner, DWORD dwHelpContextId) {
  return newPlainSubDialog(pOwner, dwHelpContextId);
}

SubDialog* newMixSizeDialog(POEMUIPSPARAM pOwner, DWORD dwHelpContextId) {
  return newPlainSubDialog(pOwner, dwHelpContextId);
}

SubDialog* newSecurePrintDialog(POEMUIPSPARAM pOwner, DWORD dwHelpContextId) {
  return newPlainSubDialog(pOwner, dwHelpContextId);
}

SubDialog* newSamplePrintDialog(POEMUIPSPARAM pOwner, DWORD dwHelpContextId) {
  return newPlainSubDialog(pOwner, dwHelpContextId);
}

SubDialog* newDelayedPrintDialog(POEMUIPSPARAM pOwner, DWORD dwHelpContextId) {
  return newPlainSubDialog(pOwner, dwHelpContextId);
}
