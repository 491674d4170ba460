// The spooler's forms: a built-in table, and user forms kept in the registry
// under kFormsPath as REG_BINARY {cx, cy, left, top, right, bottom} (LONGs, micrometres).
#pragma once

#include <windows.h>
#include <winspool.h>

#include <string>
#include <string_view>

namespace platform::spool {

inline constexpr std::u16string_view kFormsPath = u"SYSTEM\\CurrentControlSet\\Control\\Print\\Forms";

struct FormRecord {
  std::u16string name;
  DWORD flags = FORM_USER;
  SIZEL size{};
  RECTL imageableArea{};
};

// A built-in form first, then a user form; names without case.
bool findForm(std::u16string_view name, FormRecord& form);
bool isBuiltinForm(std::u16string_view name);
LSTATUS writeUserForm(const FormRecord& form);

}  // namespace platform::spool
