#include "host/coreui/ppdmodel.h"

#include <cups/ppd.h>
#include <sim/text.h>

#include <algorithm>
#include <cmath>

#include "host/coreui/customsize.h"

namespace host::coreui {
namespace {

struct PpdClose {
  void operator()(ppd_file_t* ppd) const { ppdClose(ppd); }
};
using PpdFile = std::unique_ptr<ppd_file_t, PpdClose>;

// CUPS lists the custom page size as choice "Custom" of PageSize and PageRegion.
constexpr std::string_view kCupsCustomChoice = "Custom";
constexpr std::string_view kPageRegionFeature = "PageRegion";

struct DriverFeatureSpec {
  std::string_view keyword;
  std::u16string_view displayName;
  std::vector<std::string_view> options;
  std::string_view defaultOption;
};

// The core driver's own settings, listed after the PPD's features in this order.
const std::vector<DriverFeatureSpec>& driverFeatureSpecs() {
  static const std::vector<DriverFeatureSpec> specs = {
      {"%Orientation", u"Orientation", {"Portrait", "Landscape", "RotatedLandscape"}, "Portrait"},
      {"%OutputFormat", u"PostScript Output Option", {"Speed", "Portability", "EPS", "Archive"}, "Speed"},
      {"%TTDownloadFormat",
       u"TrueType Font Download Option",
       {"Automatic", "Outline", "Bitmap", "NativeTrueType"},
       "Automatic"},
      {"%OutputPSLevel", u"PostScript Language Level", {}, ""},  // 1 up to the PPD's level
      {"%PSErrorHandler", u"Send PostScript Error Handler", {"True", "False"}, "True"},
      {"%Mirroring", u"Mirrored Output", {"True", "False"}, "False"},
      {"%Negative", u"Negative Output", {"True", "False"}, "False"},
      {"%MetafileSpooling", u"Advanced Printing Features", {"True", "False"}, "True"},
      {"%PageOrder", u"Page Order", {"FrontToBack", "BackToFront"}, "FrontToBack"},
      {"%PagePerSheet", u"Pages per Sheet", {"1", "2", "4", "6", "9", "16", "Booklet"}, "1"},
      {kCustomPageSizeFeature, u"PostScript Custom Page Size", {}, ""},
  };
  return specs;
}

std::u16string wide(const char* utf8) { return utf8 ? sim::toUtf16(utf8) : std::u16string(); }

std::string uiTypeOf(ppd_ui_t ui) {
  switch (ui) {
    case PPD_UI_BOOLEAN:
      return "Boolean";
    case PPD_UI_PICKMANY:
      return "PickMany";
    default:
      return "PickOne";
  }
}

// The keyword under which the core lists a CUPS choice; nullopt: not listed.
std::optional<std::string> listedChoice(std::string_view feature, std::string_view choice) {
  if (choice != kCupsCustomChoice) return std::string(choice);
  if (feature == kPageSizeFeature) return std::string(kCustomPageSizeOption);
  if (feature == kPageRegionFeature) return std::nullopt;  // the region of a custom size is the size itself
  return std::string(choice);
}

FeatureInfo featureOf(const ppd_option_t& option, const std::string& group) {
  FeatureInfo feature;
  feature.keyword = option.keyword;
  feature.displayName = wide(option.text);
  feature.group = group;
  feature.uiType = uiTypeOf(option.ui);
  for (int i = 0; i < option.num_choices; ++i) {
    const ppd_choice_t& choice = option.choices[i];
    auto keyword = listedChoice(feature.keyword, choice.choice);
    if (!keyword) continue;
    feature.options.push_back({*keyword, wide(choice.text), choice.code ? choice.code : ""});
  }
  auto defaultOption = listedChoice(feature.keyword, option.defchoice);
  feature.defaultOption = defaultOption && feature.option(*defaultOption) ? *defaultOption : "";
  if (feature.defaultOption.empty() && !feature.options.empty()) feature.defaultOption = feature.options[0].keyword;
  return feature;
}

std::optional<CustomSizeParams> customParamsOf(ppd_file_t* ppd) {
  if (!ppd->variable_sizes) return std::nullopt;
  ppd_coption_t* custom = ppdFindCustomOption(ppd, std::string(kPageSizeFeature).c_str());
  if (!custom) return std::nullopt;
  constexpr const char* kNames[kCustomParamCount] = {"Width", "Height", "WidthOffset", "HeightOffset", "Orientation"};
  CustomSizeParams params{};
  for (size_t i = 0; i < kCustomParamCount; ++i) {
    ppd_cparam_t* param = ppdFindCustomParam(custom, kNames[i]);
    if (!param) return std::nullopt;
    params[i].dwOrder = param->order;
    if (param->type == PPD_CUSTOM_INT) {
      params[i].lMinVal = param->minimum.custom_int;
      params[i].lMaxVal = param->maximum.custom_int;
    } else {
      params[i].lMinVal = pointsToMicrons(param->minimum.custom_points);
      params[i].lMaxVal = pointsToMicrons(param->maximum.custom_points);
    }
  }
  return params;
}

std::string constraintChoice(std::string_view feature, const char* choice) {
  auto listed = listedChoice(feature, choice);
  return listed ? *listed : std::string(choice);
}

}  // namespace

LONG pointsToMicrons(double points) { return static_cast<LONG>(std::lround(points * 25400.0 / 72.0)); }
double micronsToPoints(LONG microns) { return microns * 72.0 / 25400.0; }

const OptionInfo* FeatureInfo::option(std::string_view keyword) const {
  const int at = indexOf(keyword);
  return at < 0 ? nullptr : &options[static_cast<size_t>(at)];
}

int FeatureInfo::indexOf(std::string_view keyword) const {
  for (size_t i = 0; i < options.size(); ++i) {
    if (options[i].keyword == keyword) return static_cast<int>(i);
  }
  return -1;
}

std::unique_ptr<PpdModel> PpdModel::open(const std::filesystem::path& hostPath, std::string& error) {
  PpdFile ppd(ppdOpenFile(hostPath.c_str()));
  if (!ppd) {
    int line = 0;
    const ppd_status_t status = ppdLastError(&line);
    error = hostPath.string() + ":" + std::to_string(line) + ": " + ppdErrorString(status);
    return nullptr;
  }
  auto model = std::make_unique<PpdModel>(Key{});
  for (int g = 0; g < ppd->num_groups; ++g) {
    const ppd_group_t& group = ppd->groups[g];
    for (int o = 0; o < group.num_options; ++o) model->m_features.push_back(featureOf(group.options[o], group.name));
    for (int s = 0; s < group.num_subgroups; ++s) {
      const ppd_group_t& sub = group.subgroups[s];
      for (int o = 0; o < sub.num_options; ++o) model->m_features.push_back(featureOf(sub.options[o], sub.name));
    }
  }
  for (int i = 0; i < ppd->num_consts; ++i) {
    const ppd_const_t& c = ppd->consts[i];
    model->m_constraints.push_back(
        {c.option1, constraintChoice(c.option1, c.choice1), c.option2, constraintChoice(c.option2, c.choice2)});
  }
  for (int i = 0; i < ppd->num_sizes; ++i) {
    const ppd_size_t& size = ppd->sizes[i];
    if (size.name == kCupsCustomChoice) continue;
    model->m_paperSizes.push_back({size.name, {{pointsToMicrons(size.width), pointsToMicrons(size.length)}}});
  }
  model->m_customParams = customParamsOf(ppd.get());
  model->m_colorDevice = ppd->color_device != 0;
  model->m_languageLevel = std::max(1, ppd->language_level);
  model->m_nickName = wide(ppd->nickname);
  model->m_product = ppd->product ? ppd->product : "";
  model->addDriverFeatures();
  return model;
}

void PpdModel::addDriverFeatures() {
  for (const DriverFeatureSpec& spec : driverFeatureSpecs()) {
    FeatureInfo feature;
    feature.keyword = spec.keyword;
    feature.displayName = spec.displayName;
    feature.driverFeature = true;
    for (std::string_view option : spec.options) {
      feature.options.push_back({std::string(option), sim::toUtf16(option), ""});
    }
    feature.defaultOption = spec.defaultOption;
    if (spec.keyword == "%OutputPSLevel") {
      for (int level = 1; level <= m_languageLevel; ++level) {
        const std::string text = std::to_string(level);
        feature.options.push_back({text, sim::toUtf16(text), ""});
      }
      feature.defaultOption = std::to_string(m_languageLevel);
    } else if (spec.keyword == kCustomPageSizeFeature) {
      if (!m_customParams) continue;  // the driver offers only what the printer can do
      feature.enumerable = false;
      // The default paper size, or the smallest custom size when it does not fit.
      const FeatureInfo* pageSize = this->feature(kPageSizeFeature);
      auto paper = pageSize ? this->paperSize(pageSize->defaultOption) : std::nullopt;
      CustomSize size;
      size.width = paper ? micronsToPoints(paper->dimension.cx) : 0;
      size.height = paper ? micronsToPoints(paper->dimension.cy) : 0;
      size.feed = 1;  // ShortEdge, the feed the plug-ins write
      size.width = std::round(size.width);
      size.height = std::round(size.height);
      feature.defaultOption = formatCustomSize(clampCustomSize(size, *m_customParams));
    }
    m_features.push_back(std::move(feature));
  }
}

const FeatureInfo* PpdModel::feature(std::string_view keyword) const {
  for (const FeatureInfo& f : m_features) {
    if (f.keyword == keyword) return &f;
  }
  return nullptr;
}

std::optional<PaperSize> PpdModel::paperSize(std::string_view option) const {
  for (const auto& [name, size] : m_paperSizes) {
    if (name == option) return size;
  }
  return std::nullopt;
}

}  // namespace host::coreui
