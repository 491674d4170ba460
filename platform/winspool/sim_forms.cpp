// The simulation's user forms (sim/spooler.h).
#include <sim/spooler.h>

#include "winspool/forms.h"

namespace sim {

bool addForm(std::u16string_view name, LONG cx, LONG cy) {
  using namespace platform::spool;
  if (name.empty() || name.size() >= 256 || isBuiltinForm(name)) return false;
  FormRecord form{std::u16string(name), FORM_USER, {cx, cy}, {0, 0, cx, cy}};
  return writeUserForm(form) == ERROR_SUCCESS;
}

}  // namespace sim
