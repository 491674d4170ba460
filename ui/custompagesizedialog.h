// CustomPageSizeDialog: the short and long edge of the PostScript custom page
// size in millimetres, inches or points, checked against the core driver's
// limits and written to the core driver's "%CustomPageSize" at OK. Its values
// live in the dialog, never in the feature model.
#pragma once

#include "ui/subdialog.h"

#define IDD_CUSTOM_PAGE_SIZE 10400
#define HELP_CUSTOM_PAGE_SIZE 11000

class CustomSizeEdit;
struct CustomSizeValues;

class CustomPageSizeDialog : public SubDialog {
 public:
  CustomPageSizeDialog(POEMUIPSPARAM pOwner, DWORD dwHelpContextId);
  ~CustomPageSizeDialog() override;

  INT_PTR onDefaults(DialogMessage* pMsg) override;
  BOOL createControls() override;
  INT_PTR onOk(DialogMessage* pMsg) override;
  INT_PTR onCancel(DialogMessage* pMsg) override;

 private:
  // The current size and its limits from the core driver; zeros where a call fails.
  void loadValues();
  BOOL readCurrentSize();
  BOOL readLimits();
  BOOL writeSize();
  BOOL addEdges();

  CustomSizeValues* m_pValues;
  CustomSizeEdit* m_pWidth;
  CustomSizeEdit* m_pHeight;
};
