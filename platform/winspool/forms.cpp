// GetFormW over the built-in forms and the machine's user forms.
#include "winspool/forms.h"

#include "winspool/packing.h"
#include "winspool/spooler_store.h"

#include "internal/text.h"

#include <cstring>
#include <vector>

namespace platform::spool {
namespace {

struct BuiltinForm {
  const char16_t* name;
  LONG cx;
  LONG cy;
};

constexpr BuiltinForm kBuiltinForms[] = {
    {u"Letter", 215900, 279400},  {u"Legal", 215900, 355600},    {u"Tabloid", 279400, 431800},
    {u"A3", 297000, 420000},      {u"A4", 210000, 297000},       {u"A5", 148000, 210000},
    {u"B4 (JIS)", 257000, 364000}, {u"B5 (JIS)", 182000, 257000},
};

constexpr size_t kStoredLongs = 6;

bool findBuiltin(std::u16string_view name, FormRecord& form) {
  for (const auto& b : kBuiltinForms) {
    if (sim::equalsNoCase(b.name, name)) {
      form = {b.name, FORM_BUILTIN, {b.cx, b.cy}, {0, 0, b.cx, b.cy}};
      return true;
    }
  }
  return false;
}

bool findUser(std::u16string_view name, FormRecord& form) {
  RegKeyOwner key;
  if (key.open(HKEY_LOCAL_MACHINE, kFormsPath, KEY_READ) != ERROR_SUCCESS) return false;
  for (DWORD index = 0;; ++index) {
    WCHAR valueName[256];
    DWORD chars = 256;
    LONG values[kStoredLongs] = {};
    DWORD type = REG_NONE;
    DWORD bytes = sizeof values;
    LSTATUS status = RegEnumValueW(key.get(), index, valueName, &chars, nullptr, &type,
                                   reinterpret_cast<LPBYTE>(values), &bytes);
    if (status == ERROR_NO_MORE_ITEMS) return false;
    if (status != ERROR_SUCCESS || type != REG_BINARY || bytes != sizeof values) continue;
    if (!sim::equalsNoCase(valueName, name)) continue;
    form = {valueName, FORM_USER, {values[0], values[1]}, {values[2], values[3], values[4], values[5]}};
    return true;
  }
}

void fillInfo1(BufferPacker& p, const FormRecord& form, FORM_INFO_1W& out) {
  out.Flags = form.flags;
  out.pName = WideForm::text(p, form.name);
  out.Size = form.size;
  out.ImageableArea = form.imageableArea;
}

}  // namespace

bool isBuiltinForm(std::u16string_view name) {
  FormRecord ignored;
  return findBuiltin(name, ignored);
}

bool findForm(std::u16string_view name, FormRecord& form) { return findBuiltin(name, form) || findUser(name, form); }

LSTATUS writeUserForm(const FormRecord& form) {
  RegKeyOwner key;
  if (LSTATUS status = key.create(HKEY_LOCAL_MACHINE, kFormsPath); status != ERROR_SUCCESS) return status;
  const LONG values[kStoredLongs] = {form.size.cx,           form.size.cy,          form.imageableArea.left,
                                     form.imageableArea.top, form.imageableArea.right, form.imageableArea.bottom};
  return key.write(form.name, REG_BINARY, values, sizeof values);
}

}  // namespace platform::spool

using namespace platform::spool;

extern "C" BOOL WINAPI GetFormW(HANDLE hPrinter, LPWSTR pFormName, DWORD Level, LPBYTE pForm, DWORD cbBuf,
                                LPDWORD pcbNeeded) {
  PrinterHandle handle;
  if (!printerOfHandle(hPrinter, handle)) return FALSE;
  if (Level != 1) {
    SetLastError(ERROR_INVALID_LEVEL);
    return FALSE;
  }
  FormRecord form;
  if (!pFormName || !findForm(pFormName, form)) {
    SetLastError(ERROR_INVALID_FORM_NAME);
    return FALSE;
  }
  std::vector<FormRecord> one{form};
  return packList<FORM_INFO_1W>(one, pForm, cbBuf, pcbNeeded, fillInfo1);
}
