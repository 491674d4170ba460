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

}  // namespace drvhost
