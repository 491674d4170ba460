#include "host/coreui/attributes.h"

#include <cstring>

#include "host/coreui/multisz.h"

namespace host::coreui {
namespace {

template <class T>
AttributeValue binary(DWORD type, const T& value) {
  AttributeValue out{type, std::string(sizeof(T), '\0')};
  std::memcpy(out.bytes.data(), &value, sizeof(T));
  return out;
}

AttributeValue ascii(std::string_view text) { return {kADT_ASCII, std::string(text) + '\0'}; }

AttributeValue unicode(std::u16string_view text) {
  std::u16string terminated(text);
  terminated.push_back(u'\0');
  return {kADT_UNICODE,
          std::string(reinterpret_cast<const char*>(terminated.data()), terminated.size() * sizeof(char16_t))};
}

template <class... Context>
struct Row {
  std::string_view name;
  std::optional<AttributeValue> (*value)(const Context&...);
};

template <class... Context>
std::optional<AttributeValue> lookUp(const std::vector<Row<Context...>>& rows, std::string_view name,
                                     const Context&... context) {
  for (const auto& row : rows) {
    if (row.name == name) return row.value(context...);
  }
  return std::nullopt;
}

template <class... Context>
AttributeValue namesOf(const std::vector<Row<Context...>>& rows, const Context&... context) {
  std::vector<std::string> names;
  for (const auto& row : rows) {
    if (row.value(context...)) names.emplace_back(row.name);
  }
  return {kADT_ASCII, joinMultiSz(names)};
}

using GlobalRow = Row<PpdModel>;
const std::vector<GlobalRow>& globalRows() {
  static const std::vector<GlobalRow> rows = {
      {"ColorDevice",
       [](const PpdModel& m) -> std::optional<AttributeValue> {
         return binary<BOOL>(kADT_BOOL, m.colorDevice() ? TRUE : FALSE);
       }},
      {"LanguageLevel",
       [](const PpdModel& m) -> std::optional<AttributeValue> {
         return binary<DWORD>(kADT_DWORD, static_cast<DWORD>(m.languageLevel()));
       }},
      {"NickName", [](const PpdModel& m) -> std::optional<AttributeValue> { return unicode(m.nickName()); }},
  };
  return rows;
}

using FeatureRow = Row<FeatureInfo>;
const std::vector<FeatureRow>& featureRows() {
  static const std::vector<FeatureRow> rows = {
      {"DisplayName", [](const FeatureInfo& f) -> std::optional<AttributeValue> { return unicode(f.displayName); }},
      {"DefaultOption", [](const FeatureInfo& f) -> std::optional<AttributeValue> { return ascii(f.defaultOption); }},
      // The group's keyword ("InstallableOptions" for the installable options); "" outside the PPD's groups.
      {"OpenGroupType", [](const FeatureInfo& f) -> std::optional<AttributeValue> { return ascii(f.group); }},
      {"OpenUIType",
       [](const FeatureInfo& f) -> std::optional<AttributeValue> {
         if (f.driverFeature) return std::nullopt;
         return ascii(f.uiType);
       }},
  };
  return rows;
}

using OptionRow = Row<PpdModel, FeatureInfo, OptionInfo>;
const std::vector<OptionRow>& optionRows() {
  static const std::vector<OptionRow> rows = {
      {"DisplayName",
       [](const PpdModel&, const FeatureInfo&, const OptionInfo& o) -> std::optional<AttributeValue> {
         return unicode(o.displayName);
       }},
      {"Invocation",
       [](const PpdModel&, const FeatureInfo& f, const OptionInfo& o) -> std::optional<AttributeValue> {
         if (f.driverFeature) return std::nullopt;
         return AttributeValue{kADT_BINARY, o.invocation};
       }},
      {"PaperDimension",
       [](const PpdModel& m, const FeatureInfo& f, const OptionInfo& o) -> std::optional<AttributeValue> {
         if (f.keyword != kPageSizeFeature) return std::nullopt;
         auto size = m.paperSize(o.keyword);
         if (!size) return std::nullopt;
         return binary<SIZE>(kADT_SIZE, size->dimension);
       }},
      {"ParamCustomPageSize",
       [](const PpdModel& m, const FeatureInfo& f, const OptionInfo& o) -> std::optional<AttributeValue> {
         if (f.keyword != kPageSizeFeature || o.keyword != kCustomPageSizeOption || !m.customSizeParams()) {
           return std::nullopt;
         }
         return binary<CustomSizeParams>(kADT_CUSTOMSIZEPARAMS, *m.customSizeParams());
       }},
  };
  return rows;
}

}  // namespace

std::optional<AttributeValue> globalAttribute(const PpdModel& model, std::string_view name) {
  return lookUp(globalRows(), name, model);
}

std::optional<AttributeValue> featureAttribute(const FeatureInfo& feature, std::string_view name) {
  return lookUp(featureRows(), name, feature);
}

std::optional<AttributeValue> optionAttribute(const PpdModel& model, const FeatureInfo& feature,
                                              const OptionInfo& option, std::string_view name) {
  return lookUp(optionRows(), name, model, feature, option);
}

AttributeValue globalAttributeNames(const PpdModel& model) { return namesOf(globalRows(), model); }

AttributeValue featureAttributeNames(const FeatureInfo& feature) { return namesOf(featureRows(), feature); }

AttributeValue optionAttributeNames(const PpdModel& model, const FeatureInfo& feature, const OptionInfo& option) {
  return namesOf(optionRows(), model, feature, option);
}

}  // namespace host::coreui
