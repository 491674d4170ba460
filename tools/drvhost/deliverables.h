// The system's deliverables and the entry points each one exports by name.
#pragma once

#include <string_view>
#include <vector>

namespace drvhost {

struct Deliverable {
  std::string_view fileName;
  std::vector<std::string_view> exports;
};

// The setup helper that installers load.
inline constexpr std::string_view kSetupHelperFile = "kalpdrvz.dll";

const std::vector<Deliverable>& deliverables();

// Puts a built module into the machine's driver folder as a link to the build's
// file, which a run's machine folder can take without copying it; a copy where
// no link can be made. False when the module is not built.
bool installDeliverable(std::string_view fileName);

}  // namespace drvhost
