// drvhost data PRINTER NAME VALUE: sets a printer data value (dword:N, sz:TEXT,
// binary:HEX, multi:TEXT|TEXT...) or deletes it (delete) through the spooler,
// as an administrator.
#include <sim/spooler.h>
#include <sim/text.h>
#include <windows.h>
#include <winspool.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "commands.h"
#include "family.h"
#include "machine_state.h"

namespace drvhost {
namespace {

constexpr char kMultiSzSeparator = '|';

struct NewValue {
  DWORD type = REG_NONE;
  std::vector<BYTE> data;
};

std::optional<std::vector<BYTE>> bytesOfHex(std::string_view hex) {
  if (hex.size() % 2) return std::nullopt;
  std::vector<BYTE> bytes(hex.size() / 2);
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char* first = hex.data() + 2 * i;
    auto [end, ec] = std::from_chars(first, first + 2, bytes[i], 16);
    if (ec != std::errc() || end != first + 2) return std::nullopt;
  }
  return bytes;
}

// Each text with its terminator, then the list's own; a list holds no empty text.
std::optional<std::u16string> multiSzOf(std::string_view texts) {
  std::u16string list;
  for (size_t at = 0; at <= texts.size();) {
    const size_t end = std::min(texts.find(kMultiSzSeparator, at), texts.size());
    if (end == at) return std::nullopt;
    list += sim::toUtf16(texts.substr(at, end - at));
    list.push_back(u'\0');
    at = end + 1;
  }
  list.push_back(u'\0');
  return list;
}

void setText(NewValue& value, DWORD type, const std::u16string& text) {
  value.type = type;
  value.data.resize(text.size() * sizeof(char16_t));
  std::memcpy(value.data.data(), text.data(), value.data.size());
}

std::optional<NewValue> parseValue(std::string_view text) {
  NewValue value;
  if (text.starts_with("dword:")) {
    const std::string_view digits = text.substr(6);
    DWORD number = 0;
    int base = 10;
    std::string_view rest = digits;
    if (rest.starts_with("0x") || rest.starts_with("0X")) {
      base = 16;
      rest.remove_prefix(2);
    }
    auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), number, base);
    if (rest.empty() || ec != std::errc() || end != rest.data() + rest.size()) return std::nullopt;
    value.type = REG_DWORD;
    value.data.resize(sizeof number);
    std::memcpy(value.data.data(), &number, sizeof number);
  } else if (text.starts_with("sz:")) {
    std::u16string wide = sim::toUtf16(text.substr(3));
    wide.push_back(u'\0');
    setText(value, REG_SZ, wide);
  } else if (text.starts_with("multi:")) {
    auto list = multiSzOf(text.substr(6));
    if (!list) return std::nullopt;
    setText(value, REG_MULTI_SZ, *list);
  } else if (text.starts_with("binary:")) {
    auto bytes = bytesOfHex(text.substr(7));
    if (!bytes) return std::nullopt;
    value.type = REG_BINARY;
    value.data = std::move(*bytes);
  } else {
    return std::nullopt;
  }
  return value;
}

}  // namespace

int changePrinterData(const Invocation& call) {
  if (call.args.size() != 3) return badUsage();
  const bool remove = call.args[2] == "delete";
  std::optional<NewValue> value;
  if (!remove) {
    value = parseValue(call.args[2]);
    if (!value) {
      return fail("bad value \"" + call.args[2] + "\" (dword:N, sz:TEXT, binary:HEX, multi:TEXT|TEXT... or delete)");
    }
  }
  std::string error;
  if (!openMachine(call.stateDir, error)) return fail(error);
  sim::setAdministrator(true);  // changing a printer's data is an administrator's task
  std::u16string printer = sim::toUtf16(call.args[0]);
  std::u16string name = sim::toUtf16(call.args[1]);
  PRINTER_DEFAULTSW access{nullptr, nullptr, PRINTER_ALL_ACCESS};
  HANDLE handle = nullptr;
  if (!OpenPrinterW(printer.data(), &handle, &access)) return fail(noPrinter(call.args[0]));
  const DWORD status = remove ? DeletePrinterDataW(handle, name.data())
                              : SetPrinterDataW(handle, name.data(), value->type, value->data.data(),
                                                static_cast<DWORD>(value->data.size()));
  ClosePrinter(handle);
  if (status == ERROR_FILE_NOT_FOUND && remove) return fail("no value \"" + call.args[1] + "\"");
  if (status != ERROR_SUCCESS) {
    return fail(std::string(remove ? "DeletePrinterData" : "SetPrinterData") + " \"" + call.args[1] +
                "\" failed with error " + std::to_string(status));
  }
  if (!saveMachine(call.stateDir, error)) return fail(error);
  return 0;
}

}  // namespace drvhost
