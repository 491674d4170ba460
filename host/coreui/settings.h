// The working options of one user-interface session: one option per feature
// (for "%CustomPageSize" its value text), starting at the PPD's defaults, and
// the constraints of the PPD evaluated against them.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/coreui/customsize.h"
#include "host/coreui/ppdmodel.h"

namespace host::coreui {

using FeatureOption = std::pair<std::string, std::string>;

class FeatureSettings {
 public:
  explicit FeatureSettings(std::shared_ptr<const PpdModel> model);

  const PpdModel& model() const { return *m_model; }
  // Every feature back at the PPD's default.
  void reset();

  // The feature's current option (value text for %CustomPageSize); nullopt for an unknown feature.
  std::optional<std::string> value(std::string_view feature) const;
  // An option of the feature, or a value a value-only feature accepts; false leaves everything as it was.
  bool accepts(std::string_view feature, std::string_view option) const;
  // Sets one feature without resolving conflicts; false when !accepts.
  bool set(std::string_view feature, std::string_view option);

  const CustomSize& customSize() const { return m_customSize; }

  // Options of the feature that the constraints exclude under the other features' current options.
  std::vector<std::string> constrainedOptions(const FeatureInfo& feature) const;
  // The feature/option pairs currently set that exclude this option of the feature.
  std::vector<FeatureOption> whyConstrained(const FeatureInfo& feature, std::string_view option) const;
  bool hasConflicts() const;
  // Moves every conflicting feature outside `keep` to an option that conflicts
  // with nothing, the default first; true when no conflict remains.
  bool resolveConflicts(const std::set<std::string>& keep);

 private:
  const std::string& current(const std::string& feature) const;
  bool excludedBy(const Constraint& c, std::string_view feature, std::string_view option, FeatureOption* reason) const;
  // The constraints that name the feature on either side, in the model's order.
  const std::vector<const Constraint*>& constraintsOf(std::string_view feature) const;

  std::shared_ptr<const PpdModel> m_model;
  std::map<std::string, std::string, std::less<>> m_options;
  CustomSize m_customSize;
  std::map<std::string, std::vector<const Constraint*>, std::less<>> m_constraintsOf;
};

}  // namespace host::coreui
