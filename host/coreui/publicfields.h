// The public DEVMODE fields that the core driver takes over as they are from
// an outside DEVMODE whose dmFields names them, with the keywords ("#Copies")
// and option names by which a user sets them.
#pragma once

#include <windows.h>
#include <wingdi.h>

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace host::coreui {

struct PublicOption {
  std::string_view name;
  long value;
};

struct PublicField {
  std::string_view keyword;  // empty: taken over, but set by no keyword
  DWORD dmField;
  size_t offset;
  size_t size;                            // a short or a DWORD
  std::span<const PublicOption> options;  // empty: a number from min to max
  long min;
  long max;
};

std::span<const PublicField> publicFields();
// The field of a keyword; nullptr for none.
const PublicField* findPublicField(std::string_view keyword);

long readPublicField(const DEVMODEW& pub, const PublicField& field);
// Writes the value and names the field in dmFields, so that a merge takes it
// over.
void writePublicField(DEVMODEW& pub, const PublicField& field, long value);

// A value text as the keyword takes it (an option name, or a whole decimal
// number in range); nullopt when it takes no such text.
std::optional<long> publicValueOf(const PublicField& field, std::string_view text);
// The value as an option name, else as a number.
std::string publicValueText(const PublicField& field, long value);

}  // namespace host::coreui
