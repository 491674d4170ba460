// The model library's dialog templates (Japanese), by group; each group
// answers the templates of the build it is asked for.
#include "model/res/dialogs.h"

namespace resgen {

std::vector<DialogSpec> dialogTemplates(Variant variant) {
  std::vector<DialogSpec> specs;
  dlg::addSettingsDialogs(variant, specs);
  dlg::addSubDialogs(variant, specs);
  dlg::addPaperOutputPages(variant, specs);
  dlg::addGraphicsDialogs(variant, specs);
  return specs;
}

}  // namespace resgen
