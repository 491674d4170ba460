// The generator's resources: typed, numbered byte blocks that become rows of
// the module's resource table, and the writers that make them from the specs.
#pragma once

#include "tools/resgen/resspec.h"

namespace resgen {

struct Resource {
  WORD wType;  // RT_* number
  WORD wId;
  WORD wLanguage;
  std::vector<BYTE> data;
};

// RT_STRING rows: UTF-16 text without terminator.
void addStrings(Variant variant, std::vector<Resource>& resources);
// The RT_VERSION row.
void addVersion(std::vector<Resource>& resources);
// RT_DIALOG rows: extended dialog templates. False, after saying why on
// stderr, when a template has a control outside the dialog or an id twice.
bool addDialogs(Variant variant, std::vector<Resource>& resources);
// RT_BITMAP, RT_ICON + RT_GROUP_ICON, RT_CURSOR + RT_GROUP_CURSOR rows; false
// (with the reason on stderr) when an image's pixels do not fit its size,
// depth or palette.
bool addImages(Variant variant, std::vector<Resource>& resources);

// The C++ source of the module's resource table; false when a type/id/language
// repeats.
bool writeResourceSource(const std::vector<Resource>& resources, const std::string& path);

}  // namespace resgen
