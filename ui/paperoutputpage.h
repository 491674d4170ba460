// PaperOutputPage: the document sheet's first page: job type, paper, tray,
// media, duplex, colour, finishing and output bin with their pictures, and
// the buttons of the custom size, mixed-size and stored-job dialogs.
#pragma once

#include "ui/documentpage.h"

class PaperOutputPage : public DocumentPage {
 public:
  explicit PaperOutputPage(POEMUIPSPARAM pOwner);
  ~PaperOutputPage() override;

  INT_PTR onInitDialog(DialogMessage* pMsg) override;
  BOOL createControls() override;
  // A stored job without a user ID keeps the page and opens the job type's dialog.
  INT_PTR onKillActive(DialogMessage* pMsg) override;
  // Cancel leaves the sheet: the stored-job check shows nothing and opens nothing.
  INT_PTR onReset(DialogMessage* pMsg) override;

 private:
  void addListControls();
  void addButtons();
  void addPictures();
  void addLeadingEdge();
  // Passes unless "Secure" or "Proof" has an empty user ID text.
  BOOL passesStoredJobCheck() const;
};
