// The attributes the core driver publishes for the printer, its features and
// their options, each with its EATTRIBUTE_DATATYPE and the bytes it answers
// (texts with their terminator, lengths in micrometres).
#pragma once

#include <printoem.h>
#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/coreui/ppdmodel.h"

namespace host::coreui {

struct AttributeValue {
  DWORD type = kADT_UNKNOWN;
  std::string bytes;
};

// nullopt: the attribute does not exist there.
std::optional<AttributeValue> globalAttribute(const PpdModel& model, std::string_view name);
std::optional<AttributeValue> featureAttribute(const FeatureInfo& feature, std::string_view name);
std::optional<AttributeValue> optionAttribute(const PpdModel& model, const FeatureInfo& feature,
                                              const OptionInfo& option, std::string_view name);

// The names a NULL attribute asks for, as an ASCII multi-string.
AttributeValue globalAttributeNames(const PpdModel& model);
AttributeValue featureAttributeNames(const FeatureInfo& feature);
AttributeValue optionAttributeNames(const PpdModel& model, const FeatureInfo& feature, const OptionInfo& option);

}  // namespace host::coreui
