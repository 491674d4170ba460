#include "host/coreui/treebuilder.h"

#include <printoem.h>

#include <algorithm>

namespace host::coreui {
namespace {

constexpr std::string_view kPageRegionFeature = "PageRegion";
constexpr std::string_view kInputSlotFeature = "InputSlot";

ItemName text(std::u16string name) { return ItemName{0, std::move(name)}; }
ItemName resource(WORD id) { return ItemName{id, {}}; }

std::vector<TreeOption> optionsOf(const FeatureInfo& feature) {
  std::vector<TreeOption> options;
  for (const OptionInfo& option : feature.options) options.push_back({option.displayName, option.keyword, 0});
  return options;
}

// The paper sizes under their form names; the custom size, when offered, has icon 0.
std::vector<TreeOption> formsOf(const PpdModel& model, const FeatureInfo& pageSize, bool withCustom) {
  const FeatureInfo* custom = model.feature(kCustomPageSizeFeature);
  std::vector<TreeOption> forms;
  for (const OptionInfo& option : pageSize.options) {
    if (option.keyword != kCustomPageSizeOption) {
      forms.push_back({option.displayName, option.keyword, kStdFormIcon});
    } else if (withCustom && custom) {
      forms.push_back({custom->displayName, option.keyword, 0});
    }
  }
  return forms;
}

bool isInstallable(const FeatureInfo& feature) { return !feature.driverFeature && feature.group == kInstallableGroup; }

// Features with an item of their own in the document tree's printer features.
bool isDocumentFeature(const FeatureInfo& feature) {
  return !feature.driverFeature && !isInstallable(feature) && !feature.options.empty() &&
         feature.keyword != kPageSizeFeature && feature.keyword != kPageRegionFeature;
}

}  // namespace

std::unique_ptr<DriverTree> buildDocumentTree(const PpdModel& model) {
  auto tree = std::make_unique<DriverTree>(OEMCUIP_DOCPROP);
  tree->addHeader(0, text(model.nickName() + u" Advanced Document Settings"));
  tree->addHeader(1, text(u"Paper/Output"));
  if (const FeatureInfo* pageSize = model.feature(kPageSizeFeature)) {
    tree->addList(2, text(pageSize->displayName), pageSize->keyword, formsOf(model, *pageSize, true), DMPUB_FORMNAME);
  }
  if (model.customSizeParams()) tree->addPush(2, resource(kCustomSizeItemName), kCustomSizeEditTitle);
  tree->addHeader(1, text(u"Document Options"));
  tree->addHeader(2, text(u"PostScript Options"));
  for (const FeatureInfo& feature : model.features()) {
    if (feature.driverFeature && feature.enumerable && !feature.options.empty()) {
      tree->addList(3, text(feature.displayName), feature.keyword, optionsOf(feature));
    }
  }
  tree->addHeader(2, text(u"Printer Features"));
  for (const FeatureInfo& feature : model.features()) {
    if (isDocumentFeature(feature)) tree->addList(3, text(feature.displayName), feature.keyword, optionsOf(feature));
  }
  return tree;
}

std::unique_ptr<DriverTree> buildPrinterTree(const PpdModel& model) {
  auto tree = std::make_unique<DriverTree>(OEMCUIP_PRNPROP);
  tree->addHeader(0, text(model.nickName() + u" Device Settings"));
  tree->addHeader(1, resource(kFormTrayTableName));
  const FeatureInfo* pageSize = model.feature(kPageSizeFeature);
  const FeatureInfo* inputSlot = model.feature(kInputSlotFeature);
  if (pageSize && inputSlot) {
    // The table is the printer's; the trays carry no feature of the session.
    // Every tray starts with the default paper size.
    const std::vector<TreeOption> forms = formsOf(model, *pageSize, false);
    const LONG defaultForm = std::max(0, pageSize->indexOf(pageSize->defaultOption));
    for (const OptionInfo& tray : inputSlot->options) {
      if (tray.keyword == kFormTrayTableSlot) continue;
      tree->addList(2, text(tray.displayName), "", forms);
      tree->items()[tree->count() - 1].Sel = defaultForm;
    }
  }
  tree->addHeader(1, text(u"Installable Options"));
  for (const FeatureInfo& feature : model.features()) {
    if (isInstallable(feature)) tree->addList(2, text(feature.displayName), feature.keyword, optionsOf(feature));
  }
  return tree;
}

}  // namespace host::coreui
