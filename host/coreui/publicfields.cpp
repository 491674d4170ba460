#include "host/coreui/publicfields.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace host::coreui {
namespace {

constexpr PublicOption kColors[] = {{"Mono", DMCOLOR_MONOCHROME}, {"Color", DMCOLOR_COLOR}};
constexpr PublicOption kTrueTypeOptions[] = {{"SubDev", DMTT_SUBDEV}, {"DownloadSoft", DMTT_DOWNLOAD}};
// The values of DMICMMETHOD_NONE..DEVICE and DMICM_SATURATE..ABS_COLORIMETRIC.
constexpr PublicOption kIcmMethods[] = {{"None", 1}, {"System", 2}, {"Driver", 3}, {"Device", 4}};
constexpr PublicOption kIcmIntents[] = {{"Saturate", 1}, {"Contrast", 2}, {"ColorMetric", 3}, {"AbsColorMetric", 4}};

#define KALP_FIELD(member) offsetof(DEVMODEW, member), sizeof(DEVMODEW::member)
constexpr PublicField kFields[] = {
    {"#Copies", DM_COPIES, KALP_FIELD(dmCopies), {}, 1, 9999},
    {"#Scale", DM_SCALE, KALP_FIELD(dmScale), {}, 25, 400},
    {"", DM_DEFAULTSOURCE, KALP_FIELD(dmDefaultSource), {}, 0, 0},
    {"#Color", DM_COLOR, KALP_FIELD(dmColor), kColors, 0, 0},
    {"#TTOption", DM_TTOPTION, KALP_FIELD(dmTTOption), kTrueTypeOptions, 0, 0},
    {"#ICMMethod", DM_ICMMETHOD, KALP_FIELD(dmICMMethod), kIcmMethods, 0, 0},
    {"#ICMIntent", DM_ICMINTENT, KALP_FIELD(dmICMIntent), kIcmIntents, 0, 0},
};
#undef KALP_FIELD

}  // namespace

std::span<const PublicField> publicFields() { return kFields; }

const PublicField* findPublicField(std::string_view keyword) {
  if (keyword.empty()) return nullptr;
  for (const PublicField& f : kFields) {
    if (f.keyword == keyword) return &f;
  }
  return nullptr;
}

long readPublicField(const DEVMODEW& pub, const PublicField& field) {
  const BYTE* at = reinterpret_cast<const BYTE*>(&pub) + field.offset;
  if (field.size == sizeof(short)) {
    short value = 0;
    std::memcpy(&value, at, sizeof value);
    return value;
  }
  DWORD value = 0;
  std::memcpy(&value, at, sizeof value);
  return static_cast<long>(value);
}

void writePublicField(DEVMODEW& pub, const PublicField& field, long value) {
  BYTE* at = reinterpret_cast<BYTE*>(&pub) + field.offset;
  if (field.size == sizeof(short)) {
    const short v = static_cast<short>(value);
    std::memcpy(at, &v, sizeof v);
  } else {
    const DWORD v = static_cast<DWORD>(value);
    std::memcpy(at, &v, sizeof v);
  }
  pub.dmFields |= field.dmField;
}

std::optional<long> publicValueOf(const PublicField& field, std::string_view text) {
  if (!field.options.empty()) {
    auto it =
        std::find_if(field.options.begin(), field.options.end(), [&](const PublicOption& o) { return o.name == text; });
    if (it == field.options.end()) return std::nullopt;
    return it->value;
  }
  long value = 0;
  const char* end = text.data() + text.size();
  auto [at, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || at != end || value < field.min || value > field.max) return std::nullopt;
  return value;
}

std::string publicValueText(const PublicField& field, long value) {
  for (const PublicOption& o : field.options) {
    if (o.value == value) return std::string(o.name);
  }
  return std::to_string(value);
}

}  // namespace host::coreui
