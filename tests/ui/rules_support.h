// A small feature model and core driver for the setting rules: keywords with
// their items, options and numbers in maps, the core's constraints as tables.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/stringlist.h"
#include "ui/corerulesource.h"
#include "ui/featurerules.h"
#include "ui/featurestate.h"

namespace rulestest {

// One OPTPARAM-sized record: the flag byte at its natural place.
struct FakeParam {
  // The fields add up to 32 bytes, with Flags at offset 2. getItemView hands out the address of
  // the first Flags and this size as the stride, so option i has its flag byte i * 32 bytes
  // further on.
  WORD cbSize;
  BYTE Flags;
  BYTE Style;
  BYTE rest[28];
};

// params runs parallel to options: entry i of one belongs to entry i of the other, so both must
// change together. number_item decides whether option or number holds the current value.
struct FakeItem {
  std::string keyword;
  StringList options;
  std::vector<FakeParam> params;
  std::string option;
  LONG number = 0;
  LONG defaultNumber = 0;
  std::string defaultOption;
  DWORD state = 0;
  DWORD flags = 0;
  bool number_item = false;
};

// Turns each char into one UTF-16 unit without decoding, and narrow cuts each unit back to a char,
// so the pair only round-trips plain ASCII keywords.
inline std::u16string widen(const std::string& text) { return std::u16string(text.begin(), text.end()); }
inline std::string narrow(const WCHAR* text) {
  std::string out;
  for (; *text != 0; ++text) out += (char)*text;
  return out;
}

class FakeCore : public CoreRuleSource {
 public:
  // Maps a feature to its constrained options. A feature without an entry gets an empty list and
  // S_OK, because the lookup by [] creates one.
  std::map<std::string, std::vector<std::string>> constrained;
  std::map<std::string, std::vector<std::string>> reasons;  // "feature/option" → pairs
  std::map<std::string, std::vector<std::string>> options;
  std::map<std::string, std::string> defaults;
  // The two failure switches return E_FAIL before the size is written, so the caller's needed
  // keeps its old value.
  bool failConstrained = false;
  bool failWhy = false;

  // Packs the list as a multi-string and follows the usual two-call pattern: the size is stored
  // first, then a null or short buffer gets E_OUTOFMEMORY. {"A3", "B4"} needs 3 + 3 + 1 = 7 bytes.
  static HRESULT answer(const std::vector<std::string>& list, LPSTR out, DWORD cb, DWORD* needed) {
    std::string multi;
    for (const auto& s : list) multi += s + '\0';
    multi += '\0';
    // An empty list is answered with a single zero byte, so needed is 1 rather than 0.
    if (list.empty()) multi = std::string(1, '\0');
    *needed = (DWORD)multi.size();
    if (out == nullptr || cb < multi.size()) return E_OUTOFMEMORY;
    memcpy(out, multi.data(), multi.size());
    return S_OK;
  }
  HRESULT enumConstrainedOptions(LPCSTR f, LPSTR out, DWORD cb, DWORD* needed) override {
    if (failConstrained) return E_FAIL;
    return answer(constrained[f], out, cb, needed);
  }
  HRESULT whyConstrained(LPCSTR f, LPCSTR o, LPSTR out, DWORD cb, DWORD* needed) override {
    if (failWhy) return E_FAIL;
    return answer(reasons[std::string(f) + "/" + o], out, cb, needed);
  }
  // Unlike the constraint queries, a feature without an entry fails here, so a test must fill
  // options for each feature whose list it wants read from the core.
  HRESULT enumOptions(LPCSTR f, LPSTR out, DWORD cb, DWORD* needed) override {
    auto it = options.find(f);
    if (it == options.end()) return E_FAIL;
    return answer(it->second, out, cb, needed);
  }
  BOOL getDefaultOptionAttribute(LPCSTR f, LPSTR out, DWORD cb) override {
    auto it = defaults.find(f);
    // Using >= leaves room for the terminator that strcpy adds: "None" needs a cb of at least 5.
    if (it == defaults.end() || it->second.size() >= cb) return FALSE;
    strcpy(out, it->second.c_str());
    return TRUE;
  }
};

class FakeFeatures : public FeatureState {
 public:
  // Items are held by pointer so that their addresses survive growth of the vector. References
  // returned by addList and the pointers in an item view stay valid when more items are added.
  std::vector<std::unique_ptr<FakeItem>> items;
  // Kept apart from items, since a private flag added by addFlag is listed without having an item.
  // A test can also erase a keyword here while its item remains.
  std::set<std::string> listed;
  std::set<std::string> fixed;
  std::map<std::string, bool> privateFlags;
  std::set<std::string> refusedFlags;
  std::map<std::string, std::string> coreOnly;  // core options of unlisted features
  // Receives successful storeOption and storeNumber calls only. Refused stores and direct changes
  // through set leave no entry.
  std::vector<std::string> stores;              // "keyword=option" in order
  std::vector<RuleNotice> notices;
  DWORD capability = 0x20 | 0x8000;
  bool hardDisk = true;
  bool authTool = false;
  bool readingDefaults = false;
  bool bulk = false;
  bool restoring = false;
  FeatureRules* rules = nullptr;  // "$UIStaple"/"$UIPunch" are written through it

  FakeItem* item(const std::string& kw) { return const_cast<FakeItem*>(find(kw)); }
  const FakeItem* find(const std::string& kw) const {
    for (const auto& p : items)
      if (p->keyword == kw) return p.get();
    return nullptr;
  }
  // Current and default option are independent, and the current one is not checked against opts.
  // An empty def selects the first option, or stays empty when there are none. The params are
  // value-initialized, so the flag bytes start at 0.
  FakeItem& addList(const std::string& kw, std::vector<std::string> opts, const std::string& current,
                    const std::string& def = "", DWORD flags = 0x4) {
    auto p = std::make_unique<FakeItem>();
    p->keyword = kw;
    for (const auto& o : opts) p->options.add(o.c_str());
    p->params.resize(opts.size());
    p->option = current;
    p->defaultOption = def.empty() ? (opts.empty() ? "" : opts[0]) : def;
    p->flags = flags;
    listed.insert(kw);
    items.push_back(std::move(p));
    return *items.back();
  }
  // Builds on addList with no options and then marks the item as a number. The default number
  // stays 0 whatever n is, unless the test sets it on the returned item.
  FakeItem& addNumber(const std::string& kw, LONG n) {
    FakeItem& it = addList(kw, {}, "");
    it.number_item = true;
    it.number = n;
    return it;
  }
  void addFlag(const std::string& kw, bool on) {
    listed.insert(kw);
    privateFlags[kw] = on;
  }
  // Changes the model behind the rules' back: no check against the offered options, no entry in
  // stores and no call into rules. Use storeOption when those effects matter.
  void set(const std::string& kw, const std::string& option) {
    ASSERT_NE(item(kw), nullptr) << kw;
    item(kw)->option = option;
  }
  // Returns 0xFF for an option the item doesn't offer, which keeps it apart from an offered option
  // with no flags set. The keyword itself must have an item.
  BYTE optionFlags(const std::string& kw, const std::string& option) {
    FakeItem* it = item(kw);
    LONG l = it->options.indexOf(option.c_str());
    return l < 0 ? 0xFF : it->params[(size_t)l].Flags;
  }
  // Adds one bit and keeps the others. The keyword must have an item and the option must be in its
  // list, as the index is used directly.
  void markConflict(const std::string& kw, const std::string& option) {
    FakeItem* it = item(kw);
    it->params[(size_t)it->options.indexOf(option.c_str())].Flags |= 0x08;
  }
  std::string current(const std::string& kw) { return item(kw) ? item(kw)->option : "<none>"; }

  BOOL isListed(LPCSTR kw) const override { return listed.count(kw) != 0; }
  BOOL isChangeable(LPCSTR kw) const override { return listed.count(kw) != 0 && fixed.count(kw) == 0; }
  // Null covers three cases: no item, a number item, and an empty current option. Otherwise the
  // pointer refers to the item's own string and lasts only until that option changes.
  LPCSTR getOptionKeyword(LPCSTR kw) const override {
    const FakeItem* it = find(kw);
    if (it == nullptr || it->number_item || it->option.empty()) return nullptr;
    return it->option.c_str();
  }
  LONG getSelection(LPCSTR kw) const override {
    const FakeItem* it = find(kw);
    return it == nullptr ? 0 : it->number;
  }
  // With the feature model's expert-mode rule for "QVRGBCorrection".
  BOOL getDefaultOption(LPCSTR kw, LPSTR out, DWORD cb) override {
    FakeItem* it = item(kw);
    if (it == nullptr || it->defaultOption.empty() || it->defaultOption.size() >= cb) return FALSE;
    std::string value = it->defaultOption;
    if (std::string(kw) == "QVRGBCorrection" && value == "None" && current("$GraphicsMode") == "Expert") {
      value = "Perceptual";
    }
    strcpy(out, value.c_str());
    return TRUE;
  }
  BOOL storeOption(LPCSTR kw, LPCSTR option) override {
    FakeItem* it = item(kw);
    // An option outside the item's list is refused before anything changes, so a failed store
    // leaves neither a new value nor an entry in stores.
    if (it == nullptr || !it->options.contains(option)) return FALSE;
    it->option = option;
    stores.push_back(std::string(kw) + "=" + option);
    std::string k = kw;
    // Runs after the item and stores are updated, so the rules already see the new option, and
    // anything they store in turn is logged after this entry. With rules unset, the write stops at
    // the item.
    if ((k == "$UIStaple" || k == "$UIPunch") && rules != nullptr) rules->mixSize()->writeUiFinishing(kw, option);
    return TRUE;
  }
  // The number mark is tested first because number items have no options either. What remains
  // without options, such as the button items, counts as having no value.
  DWORD getValueKind(LPCSTR kw) const override {
    const FakeItem* it = find(kw);
    if (it == nullptr) return FEATURE_VALUE_NONE;
    if (it->number_item) return FEATURE_VALUE_NUMBER;
    return it->options.count() > 0 ? FEATURE_VALUE_LIST : FEATURE_VALUE_NONE;
  }
  BOOL getDefaultNumber(LPCSTR kw, LONG* n) override {
    const FakeItem* it = find(kw);
    if (it == nullptr || !it->number_item) return FALSE;
    *n = it->defaultNumber;
    return TRUE;
  }
  BOOL storeDefaultText(LPCSTR) override { return FALSE; }
  void setRestoring(BOOL on) override { restoring = on != FALSE; }
  BOOL storeNumber(LPCSTR kw, LONG n) override {
    FakeItem* it = item(kw);
    if (it == nullptr) return FALSE;
    it->number = n;
    stores.push_back(std::string(kw) + "=" + std::to_string(n));
    return TRUE;
  }
  // An item hides a coreOnly entry of the same keyword, even when the item's option is empty and
  // the read therefore fails. The needed size is not reported.
  BOOL readCoreOption(LPCSTR kw, LPSTR out, DWORD cb, DWORD* /*needed*/) override {
    std::string value;
    if (FakeItem* it = item(kw)) value = it->option;
    else if (coreOnly.count(kw)) value = coreOnly[kw];
    if (value.empty() || value.size() >= cb) return FALSE;
    strcpy(out, value.c_str());
    return TRUE;
  }
  // FALSE means that the flag does not exist and leaves *on untouched; the flag's own state comes
  // back only through *on. Whether the keyword is listed plays no part.
  BOOL getPrivateFlag(LPCSTR kw, BOOL* on) override {
    auto f = privateFlags.find(kw);
    if (f == privateFlags.end()) return FALSE;
    *on = f->second;
    return TRUE;
  }
  BOOL setPrivateFlag(LPCSTR kw, BOOL on) override {
    // A refused write keeps the old value, whereas an accepted one creates the flag if it was
    // missing.
    if (refusedFlags.count(kw)) return FALSE;
    privateFlags[kw] = on != FALSE;
    return TRUE;
  }
  BOOL getDisplayNames(LPCSTR kw, LPCSTR option, LPWSTR name, DWORD cbName, LPWSTR optName,
                       DWORD cbOpt) override {
    std::u16string n = u"N:" + widen(kw), o = u"O:" + widen(option ? option : "");
    // The sizes are in bytes, terminator included. For "Duplex" and "None", "N:Duplex" needs (8 +
    // 1) * 2 = 18 and "O:None" needs 14. Both are checked before either buffer is written, so a
    // failure leaves both alone.
    if ((n.size() + 1) * 2 > cbName || (o.size() + 1) * 2 > cbOpt) return FALSE;
    std::copy(n.c_str(), n.c_str() + n.size() + 1, name);
    std::copy(o.c_str(), o.c_str() + o.size() + 1, optName);
    return TRUE;
  }
  // Every bit of the mask must be present: with 0x20 | 0x8000, a mask of 0x20 passes and 0x21 does
  // not.
  BOOL hasCapability(DWORD mask) const override { return (capability & mask) == mask; }
  BOOL isHardDiskPresent() override { return hardDisk; }
  BOOL isAuthToolInUse() override { return authTool; }
  BOOL isReadingDefaults() override { return readingDefaults; }
  BOOL isBulkWrite() const override { return bulk; }
  BOOL isRestoring() const override { return restoring; }
  WORD getItemCount() const override { return (WORD)items.size(); }
  // The index is the position in items, the same number getItemView takes. It is left unwritten
  // when the keyword has no item.
  BOOL findItemIndex(LPCSTR kw, DWORD* index) override {
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i]->keyword == kw) return *index = (DWORD)i, TRUE;
    return FALSE;
  }
  BOOL getItemView(DWORD i, FeatureItemView* view) override {
    if (i >= items.size()) return FALSE;
    // The view points into the live item, so changes made through it to state, flags or the option
    // flag bytes are changes to the model itself. An item without options has no flag bytes and
    // gets null there.
    FakeItem& it = *items[i];
    *view = {it.keyword.c_str(), &it.state, &it.flags, &it.options,
             it.params.empty() ? nullptr : &it.params[0].Flags, sizeof(FakeParam)};
    return TRUE;
  }
  void notify(const RuleNotice* notice) override { notices.push_back(*notice); }
};

// The printer of the worked cases: colour, staple, punch, fold, hard disk,
// capabilities 0x20|0x8000, no signature; nothing finished, one page per sheet.
inline void buildStandardPrinter(FakeFeatures& f, FakeCore& core) {
  // The order of these calls fixes the item indexes: "%Orientation" is 0, "#ICMMethod" is 1 and so
  // on.
  f.addList("%Orientation", {"Portrait", "Landscape"}, "Portrait");
  f.addList("#ICMMethod", {"None", "System", "Driver", "Device"}, "None");
  f.addList("#ICMIntent", {"Saturate", "Contrast", "ColorMetric", "AbsColorMetric"}, "Contrast", "Contrast");
  f.addList("#Color", {"Mono", "Color"}, "Color", "Color");
  f.addList("QVOutputMode", {"Normal", "Fine"}, "Normal");
  f.addList("$ImageRotation", {"None", "PortOnly", "LandOnly", "All"}, "None");
  f.addList("%PageOrder", {"FrontToBack", "BackToFront"}, "FrontToBack");
  f.addList("$BannerSheet", {"UsePrinterSetting", "PrintStartPage", "None"}, "UsePrinterSetting");
  f.addList("QVMixSizePrint", {"True", "False"}, "False", "False");
  f.addList("%MetafileSpooling", {"True", "False"}, "True");
  f.addList("$JobType", {"Normal", "Secure", "Proof", "Delay"}, "Normal", "", 0x2);
  f.addList("PageSize", {"A3", "B4", "A4", "B5", "Letter", "Tabloid", "Legal", "CustomPageSize"}, "A4", "A4", 0x2);
  f.addList("Duplex", {"None", "DuplexNoTumble", "DuplexTumble"}, "None", "None", 0x2);
  f.addList("QVColorMode", {"Color", "Black", "Auto"}, "Color", "Color", 0x2);
  // Offers the two MixStaple choices that "QVStaple" below lacks, so storing one of those under
  // "QVStaple" would be refused. "$UIPunch" and "QVPunch" differ in the same way by MixPunch.
  f.addList("$UIStaple", {"None", "UpperLeftSinglePort", "UpperLeftSingleLand", "TopDoublePort", "TopDoubleLand",
                          "LeftDoublePort", "LeftDoubleLand", "RightDoubleLand", "MixStapleSingle",
                          "MixStapleDouble"},
            "None", "None", 0x2);
  f.addList("$UIPunch", {"None", "TopPort", "TopLand", "LeftPort", "LeftLand", "RightLand", "MixPunch"}, "None",
            "None", 0x2);
  f.addList("QVStaple", {"None", "UpperLeftSinglePort", "UpperLeftSingleLand", "TopDoublePort", "TopDoubleLand",
                         "LeftDoublePort", "LeftDoubleLand", "RightDoubleLand"},
            "None", "None", 0x2);
  f.addList("QVPunch", {"None", "TopPort", "TopLand", "LeftPort", "LeftLand", "RightLand"}, "None", "None", 0x2);
  // Current "3" and default "2" differ on purpose of the data, so a reset to defaults shows up as
  // a change here.
  f.addList("QVNumPunchHoles", {"2", "3"}, "3", "2", 0x2);
  f.addList("QVFold", {"None", "ZFoldLeft", "ZFoldRight"}, "None", "None", 0x2);
  // Entries with an empty option list are listed and have an index, but getValueKind reports no
  // value for them.
  f.addList("!JobTypeButton", {}, "", "", 0x2);
  f.addList("!PageSizeButton", {}, "", "", 0x2);
  f.addList("!MixSizeButton", {}, "", "", 0x2);
  f.addList("$MixSizedOrientation", {"Portrait", "Landscape"}, "Portrait", "", 0x2);
  f.addList("%PagePerSheet", {"1", "2", "4", "6", "9", "16", "Booklet"}, "1", "1", 0x2);
  f.addList("$DisableFrameNup", {"True", "False"}, "False", "", 0x2);
  f.addList("$BindMarginLocation", {"None", "TopSef", "LeftSef", "RightSef", "BottomSef", "TopLef", "LeftLef",
                                    "RightLef", "BottomLef"},
            "None", "None", 0x2);
  f.addNumber("$BindMarginFrontWidth", 0);
  f.addList("QVBrightness", {"Normal", "Light"}, "Normal", "Normal", 0x2);
  f.addList("$GraphicsMode", {"General", "Expert"}, "General", "General", 0x2);
  f.addList("QVRGBImageType", {"Photo", "Graphics"}, "Photo", "Photo", 0x2);
  f.addList("QVRGBCorrection", {"None", "Perceptual", "Saturation"}, "None", "None", 0x2);
  f.addList("QVCMYKCorrectionSTD", {"None", "Standard"}, "None", "None", 0x2);
  f.addList("QVEngineScreen", {"Auto", "Fine"}, "Auto", "Auto", 0x2);
  f.addList("QVRGBInputProfile", {"sRGB", "AdobeRGB"}, "sRGB", "sRGB", 0x2);
  f.addList("QVRGBGammaCorrection", {"Off", "1.8"}, "Off", "Off", 0x2);
  f.addList("QVColorTemperature", {"5000K", "6500K"}, "6500K", "6500K", 0x2);
  f.addList("QVCMYKCorrectionTarget", {"Standard", "Japan"}, "Standard", "Standard", 0x2);
  f.addList("$ColorBalanceAdjustment", {"True", "False"}, "False", "False", 0x2);
  f.addList("$ColorBalanceTarget", {"Black", "Cyan", "Magenta", "Yellow"}, "Black", "Black", 0x2);
  f.addNumber("$ColorDensity_BlackLow", 3);
  f.addList("!ImageBalance", {}, "", "", 0x2);
  f.addFlag("$MixSizedStapleDocument", false);
  f.addFlag("$MixSizedPunchDocument", false);
  // Written straight into the map, so unlike the two flags above it can be read and set but
  // isListed answers FALSE for it.
  f.privateFlags["$StapleNotificationForDocMon"] = false;
  // Has no item, so readCoreOption finds it through coreOnly while the other queries treat the
  // keyword as unknown.
  f.coreOnly["QVDuplexOption"] = "True";
  core.options["%PagePerSheet"] = {"1", "2", "4", "6", "9", "16", "Booklet"};
  core.defaults["QVStaple"] = "None";
  core.defaults["QVPunch"] = "None";
}

// A fresh model over the standard printer, refreshed once.
struct RulesFixture : ::testing::Test {
  FakeFeatures features;
  FakeCore core;
  // Declared last and so destroyed first, while the features and core it was given still exist.
  std::unique_ptr<FeatureRules> rules;
  void SetUp() override {
    buildStandardPrinter(features, core);
    rules = std::make_unique<FeatureRules>(&features, &core);
    // Set before the refresh, so that a finishing option stored during it already passes through
    // the rules.
    features.rules = rules.get();
    rules->refreshItems();
  }
};

}  // namespace rulestest
