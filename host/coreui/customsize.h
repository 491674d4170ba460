// The value of the driver feature "%CustomPageSize": "width height
// widthOffset heightOffset feedDirection", lengths in PostScript points.
#pragma once

#include <windows.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "host/coreui/ppdmodel.h"

namespace host::coreui {

struct CustomSize {
  double width = 0;
  double height = 0;
  double widthOffset = 0;
  double heightOffset = 0;
  DWORD feed = 0;  // index into kFeedDirections
};

inline constexpr std::array<std::string_view, 4> kFeedDirections = {"LongEdge", "ShortEdge", "LongEdgeFlip",
                                                                    "ShortEdgeFlip"};

// Four numbers and a feed direction separated by blanks; nullopt otherwise.
std::optional<CustomSize> parseCustomSize(std::string_view text);
// Whole points print without decimals, as the plug-ins read them back with "%d".
std::string formatCustomSize(const CustomSize& size);
// Lengths brought into the PPD's ranges (a core driver clamps what it cannot print).
CustomSize clampCustomSize(const CustomSize& size, const CustomSizeParams& params);

// OEMGDS_PSDM_CUSTOMSIZE: width, height, width offset, height offset in
// micrometres, then the feed direction.
using CustomSizeSetting = std::array<DWORD, 5>;
CustomSizeSetting customSizeSetting(const CustomSize& size);

}  // namespace host::coreui
