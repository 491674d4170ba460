#include "host/coreui/settings.h"

#include <algorithm>

namespace host::coreui {
namespace {

// A short-form constraint names no option: it stands for every option but these.
constexpr std::string_view kOffOptions[] = {"None", "False", "Off"};

bool matches(std::string_view constrained, std::string_view option) {
  if (!constrained.empty()) return constrained == option;
  return std::find(std::begin(kOffOptions), std::end(kOffOptions), option) == std::end(kOffOptions);
}

// A round of resolution changes at least one feature; more rounds than features cannot help.
constexpr int kMaxResolveRounds = 64;

}  // namespace

FeatureSettings::FeatureSettings(std::shared_ptr<const PpdModel> model) : m_model(std::move(model)) {
  for (const Constraint& c : m_model->constraints()) {
    m_constraintsOf[c.feature1].push_back(&c);
    if (c.feature2 != c.feature1) m_constraintsOf[c.feature2].push_back(&c);
  }
  reset();
}

const std::vector<const Constraint*>& FeatureSettings::constraintsOf(std::string_view feature) const {
  static const std::vector<const Constraint*> kNone;
  auto it = m_constraintsOf.find(feature);
  return it == m_constraintsOf.end() ? kNone : it->second;
}

void FeatureSettings::reset() {
  m_options.clear();
  for (const FeatureInfo& feature : m_model->features()) m_options[feature.keyword] = feature.defaultOption;
  if (const FeatureInfo* custom = m_model->feature(kCustomPageSizeFeature)) {
    m_customSize = parseCustomSize(custom->defaultOption).value_or(CustomSize{});
  }
}

std::optional<std::string> FeatureSettings::value(std::string_view feature) const {
  auto it = m_options.find(feature);
  if (it == m_options.end()) return std::nullopt;
  return it->second;
}

bool FeatureSettings::accepts(std::string_view feature, std::string_view option) const {
  const FeatureInfo* info = m_model->feature(feature);
  if (!info) return false;
  if (feature == kCustomPageSizeFeature) return parseCustomSize(option).has_value();
  return info->option(option) != nullptr;
}

bool FeatureSettings::set(std::string_view feature, std::string_view option) {
  if (!accepts(feature, option)) return false;
  if (feature == kCustomPageSizeFeature) {
    m_customSize = clampCustomSize(*parseCustomSize(option), *m_model->customSizeParams());
    m_options.find(feature)->second = formatCustomSize(m_customSize);
    // A custom size is a choice of paper size.
    if (m_model->feature(kPageSizeFeature)) {
      m_options.find(kPageSizeFeature)->second = std::string(kCustomPageSizeOption);
    }
    return true;
  }
  m_options.find(feature)->second = std::string(option);
  return true;
}

const std::string& FeatureSettings::current(const std::string& feature) const {
  static const std::string kNone;
  auto it = m_options.find(feature);
  return it == m_options.end() ? kNone : it->second;
}

// Constraints hold both ways, as a pair of marked options conflicts whichever way it was written.
bool FeatureSettings::excludedBy(const Constraint& c, std::string_view feature, std::string_view option,
                                 FeatureOption* reason) const {
  const auto side = [&](const std::string& f, const std::string& o, const std::string& otherF,
                        const std::string& otherO) {
    if (f != feature || otherF == feature || !matches(o, option)) return false;
    const std::string& other = current(otherF);
    if (other.empty() || !matches(otherO, other)) return false;
    if (reason) *reason = {otherF, other};
    return true;
  };
  return side(c.feature1, c.option1, c.feature2, c.option2) || side(c.feature2, c.option2, c.feature1, c.option1);
}

// Each constraint is looked at once: a side that names the feature marks the
// options it names while the other side's feature is set to its option.
std::vector<std::string> FeatureSettings::constrainedOptions(const FeatureInfo& feature) const {
  std::vector<bool> excluded(feature.options.size(), false);
  const auto mark = [&](const std::string& f, const std::string& o, const std::string& otherF,
                        const std::string& otherO) {
    if (f != feature.keyword || otherF == feature.keyword) return;
    const std::string& other = current(otherF);
    if (other.empty() || !matches(otherO, other)) return;
    for (size_t i = 0; i < feature.options.size(); ++i) {
      if (matches(o, feature.options[i].keyword)) excluded[i] = true;
    }
  };
  for (const Constraint* c : constraintsOf(feature.keyword)) {
    mark(c->feature1, c->option1, c->feature2, c->option2);
    mark(c->feature2, c->option2, c->feature1, c->option1);
  }
  std::vector<std::string> out;
  for (size_t i = 0; i < feature.options.size(); ++i) {
    if (excluded[i]) out.push_back(feature.options[i].keyword);
  }
  return out;
}

std::vector<FeatureOption> FeatureSettings::whyConstrained(const FeatureInfo& feature, std::string_view option) const {
  std::vector<FeatureOption> out;
  for (const Constraint* c : constraintsOf(feature.keyword)) {
    FeatureOption reason;
    if (excludedBy(*c, feature.keyword, option, &reason) && std::find(out.begin(), out.end(), reason) == out.end()) {
      out.push_back(std::move(reason));
    }
  }
  return out;
}

// Only the two features a constraint names can be excluded by it.
bool FeatureSettings::hasConflicts() const {
  const auto excludes = [&](const Constraint& c, const std::string& feature) {
    auto it = m_options.find(feature);
    return it != m_options.end() && excludedBy(c, it->first, it->second, nullptr);
  };
  return std::any_of(m_model->constraints().begin(), m_model->constraints().end(),
                     [&](const Constraint& c) { return excludes(c, c.feature1) || excludes(c, c.feature2); });
}

bool FeatureSettings::resolveConflicts(const std::set<std::string>& keep) {
  for (int round = 0; round < kMaxResolveRounds && hasConflicts(); ++round) {
    bool changed = false;
    for (const FeatureInfo& feature : m_model->features()) {
      if (keep.count(feature.keyword) || !feature.enumerable) continue;
      const std::vector<std::string> excluded = constrainedOptions(feature);
      const std::string& now = current(feature.keyword);
      if (std::find(excluded.begin(), excluded.end(), now) == excluded.end()) continue;
      const auto free = [&](const std::string& o) {
        return std::find(excluded.begin(), excluded.end(), o) == excluded.end();
      };
      std::string choice = free(feature.defaultOption) ? feature.defaultOption : "";
      for (size_t i = 0; choice.empty() && i < feature.options.size(); ++i) {
        if (free(feature.options[i].keyword)) choice = feature.options[i].keyword;
      }
      if (choice.empty()) continue;
      m_options.find(feature.keyword)->second = choice;
      changed = true;
    }
    if (!changed) break;
  }
  return !hasConflicts();
}

}  // namespace host::coreui
