// LayoutPage: pages per sheet and frame lines, booklet making with its size,
// volume and saddle margin, the binding margin button and the preview.
#pragma once

#include "ui/documentpage.h"

// The page's template and help context.
#define IDD_LAYOUT_PAGE 11300
#define HELP_LAYOUT_PAGE 10800

class LayoutPage : public DocumentPage {
 public:
  LayoutPage(POEMUIPSPARAM pOwner, DWORD dwHelpContextId);
  ~LayoutPage() override;

  BOOL createControls() override;
};
