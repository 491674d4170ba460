#include "host/coreui/customsize.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace host::coreui {
namespace {

std::vector<std::string> words(std::string_view text) {
  std::vector<std::string> out;
  size_t at = 0;
  while (at < text.size()) {
    const size_t start = text.find_first_not_of(" \t", at);
    if (start == std::string_view::npos) break;
    const size_t end = std::min(text.find_first_of(" \t", start), text.size());
    out.emplace_back(text.substr(start, end - start));
    at = end;
  }
  return out;
}

std::optional<double> number(const std::string& word) {
  char* end = nullptr;
  const double value = std::strtod(word.c_str(), &end);
  if (end == word.c_str() || *end != '\0' || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::string formatPoints(double points) {
  char text[32];
  const double whole = std::round(points);
  if (std::fabs(points - whole) < 0.005) {
    std::snprintf(text, sizeof text, "%ld", static_cast<long>(whole));
  } else {
    std::snprintf(text, sizeof text, "%.2f", points);
  }
  return text;
}

double clampPoints(double points, const CustomSizeParam& param) {
  return std::clamp(points, micronsToPoints(param.lMinVal), micronsToPoints(param.lMaxVal));
}

}  // namespace

std::optional<CustomSize> parseCustomSize(std::string_view text) {
  const std::vector<std::string> parts = words(text);
  if (parts.size() != 5) return std::nullopt;
  std::array<double, 4> values{};
  for (size_t i = 0; i < values.size(); ++i) {
    auto value = number(parts[i]);
    if (!value || *value < 0) return std::nullopt;
    values[i] = *value;
  }
  const auto feed = std::find(kFeedDirections.begin(), kFeedDirections.end(), parts[4]);
  if (feed == kFeedDirections.end()) return std::nullopt;
  return CustomSize{values[0], values[1], values[2], values[3], static_cast<DWORD>(feed - kFeedDirections.begin())};
}

std::string formatCustomSize(const CustomSize& size) {
  return formatPoints(size.width) + " " + formatPoints(size.height) + " " + formatPoints(size.widthOffset) + " " +
         formatPoints(size.heightOffset) + " " + std::string(kFeedDirections.at(size.feed));
}

CustomSize clampCustomSize(const CustomSize& size, const CustomSizeParams& params) {
  CustomSize out = size;
  out.width = clampPoints(size.width, params[0]);
  out.height = clampPoints(size.height, params[1]);
  out.widthOffset = clampPoints(size.widthOffset, params[2]);
  out.heightOffset = clampPoints(size.heightOffset, params[3]);
  return out;
}

CustomSizeSetting customSizeSetting(const CustomSize& size) {
  return {static_cast<DWORD>(pointsToMicrons(size.width)), static_cast<DWORD>(pointsToMicrons(size.height)),
          static_cast<DWORD>(pointsToMicrons(size.widthOffset)), static_cast<DWORD>(pointsToMicrons(size.heightOffset)),
          size.feed};
}

}  // namespace host::coreui
