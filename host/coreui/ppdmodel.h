// The printer description as the core driver's user-interface side sees it:
// the PPD's features in file order followed by the driver's own "%" features,
// their options, attributes and constraints. Read once with the CUPS PPD API
// and kept in standard containers; the CUPS object is closed after loading.
#pragma once

#include <windows.h>

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host::coreui {

// The option keyword under which the PPD's custom page size is listed.
inline constexpr std::string_view kCustomPageSizeOption = "CustomPageSize";
inline constexpr std::string_view kPageSizeFeature = "PageSize";
inline constexpr std::string_view kCustomPageSizeFeature = "%CustomPageSize";
inline constexpr std::string_view kInstallableGroup = "InstallableOptions";

struct OptionInfo {
  std::string keyword;
  std::u16string displayName;
  std::string invocation;  // the PostScript code, empty for driver features
};

struct FeatureInfo {
  std::string keyword;
  std::u16string displayName;
  std::string defaultOption;  // for %CustomPageSize: the default value text
  std::string group;          // the *OpenGroup keyword, "" outside a group
  std::string uiType;         // "PickOne", "PickMany", "Boolean"; "" for driver features
  std::vector<OptionInfo> options;
  bool driverFeature = false;  // synthesised by the core driver ("%...")
  bool enumerable = true;      // EnumOptions lists the options (a value-only feature does not)

  const OptionInfo* option(std::string_view keyword) const;
  // Index in options, or -1.
  int indexOf(std::string_view keyword) const;
};

// *UIConstraints: option1 of feature1 excludes option2 of feature2. An empty
// option stands for every option but None, False and Off.
struct Constraint {
  std::string feature1;
  std::string option1;
  std::string feature2;
  std::string option2;
};

// One parameter of the PPD's custom page size; lengths in micrometres.
struct CustomSizeParam {
  LONG dwOrder;
  LONG lMinVal;
  LONG lMaxVal;
};
static_assert(sizeof(CustomSizeParam) == 12, "CUSTOMSIZEPARAM is 12 bytes");
inline constexpr size_t kCustomParamCount = 5;  // width, height, width offset, height offset, orientation
using CustomSizeParams = std::array<CustomSizeParam, kCustomParamCount>;

// A fixed paper size of the PPD, in micrometres.
struct PaperSize {
  SIZE dimension;
};

class PpdModel {
 public:
  // nullptr with the CUPS error text when the file does not parse.
  static std::unique_ptr<PpdModel> open(const std::filesystem::path& hostPath, std::string& error);

  const std::vector<FeatureInfo>& features() const { return m_features; }
  const FeatureInfo* feature(std::string_view keyword) const;
  const std::vector<Constraint>& constraints() const { return m_constraints; }

  bool colorDevice() const { return m_colorDevice; }
  int languageLevel() const { return m_languageLevel; }
  const std::u16string& nickName() const { return m_nickName; }
  const std::string& product() const { return m_product; }

  // Empty when the PPD offers no custom page size.
  const std::optional<CustomSizeParams>& customSizeParams() const { return m_customParams; }
  std::optional<PaperSize> paperSize(std::string_view option) const;

 private:
  struct Key {
    explicit Key() = default;
  };

 public:
  explicit PpdModel(Key) {}

 private:
  void addDriverFeatures();

  std::vector<FeatureInfo> m_features;
  std::vector<Constraint> m_constraints;
  std::vector<std::pair<std::string, PaperSize>> m_paperSizes;
  std::optional<CustomSizeParams> m_customParams;
  bool m_colorDevice = false;
  int m_languageLevel = 1;
  std::u16string m_nickName;
  std::string m_product;
};

// Micrometres of a length in PostScript points.
LONG pointsToMicrons(double points);
double micronsToPoints(LONG microns);

}  // namespace host::coreui
