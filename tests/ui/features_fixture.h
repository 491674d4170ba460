// A Features over the host's core driver user-interface side, reached through
// the proxy as a document sheet reaches it, on a printer of one of the model's
// printer descriptions, changed as a case needs (mono, no staple ...).
#pragma once

#include <compstui.h>
#include <gtest/gtest.h>
#include <sim/machine.h>
#include <sim/spooler.h>
#include <sim/text.h>
#include <windows.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "common/devmode.h"
#include "common/printerid.h"
#include "host/coreui/coreui.h"
#include "host/coreui/ppdmodel.h"
#include "parts_support.h"
#include "ui/coreuihelperproxy.h"
#include "ui/features.h"
#include "ui/keywordlist.h"
#include "ui_support.h"

namespace featuretest {

struct PpdVariant {
  bool color = true;
  bool staple = true;
  bool punch = true;
  bool fold = true;
  bool signature = false;
};

constexpr DWORD kAllCapabilities = 0x002BFEEA | 0x10000;
constexpr WORD kModelType = 9011;  // the type whose hard-disk keyword is "TVHardDisk"

inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every line naming the feature goes; the signature feature is added to finishing.
inline std::string variantText(std::string text, const std::string& prefix, const PpdVariant& v) {
  auto dropFeature = [&](const std::string& name) {
    const std::string key = "*" + prefix + name;
    std::string out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
      const size_t at = line.find(key);
      const bool names = at != std::string::npos &&
                         (at + key.size() == line.size() || std::strchr(" /:\r", line[at + key.size()]) != nullptr);
      if (!names) out += line + "\n";
    }
    text = out;
  };
  if (!v.color) {
    const size_t at = text.find("*ColorDevice: True");
    if (at != std::string::npos) text.replace(at, 18, "*ColorDevice: False");
  }
  if (!v.staple) dropFeature("Staple");
  if (!v.punch) dropFeature("Punch");
  if (!v.fold) dropFeature("Fold");
  if (v.signature) {
    const std::string sig = "*" + prefix + "Signature";
    const std::string block = "*OpenUI " + sig + "/Signature: PickOne\n*OrderDependency: 62 AnySetup " + sig +
                              "\n*Default" + prefix + "Signature: None\n" + sig + " None/Off: \"% sig none\"\n" + sig +
                              " Saddle/Saddle: \"% sig saddle\"\n*CloseUI: " + sig + "\n\n";
    const size_t at = text.find("*CloseGroup: Finishing");
    text.insert(at == std::string::npos ? text.size() : at, block);
  }
  return text;
}

// The private part behind the public DEVMODE and the core driver's 128 bytes.
inline std::vector<BYTE> makeDevmode(WORD printerType) {
  constexpr size_t kCoreBytes = 128;
  std::vector<BYTE> bytes(sizeof(DEVMODEW) + kCoreBytes + sizeof(OemDevmode));
  DEVMODEW* dm = reinterpret_cast<DEVMODEW*>(bytes.data());
  dm->dmSize = sizeof(DEVMODEW);
  dm->dmDriverExtra = static_cast<WORD>(kCoreBytes + sizeof(OemDevmode));
  dm->dmCopies = 1;
  dm->dmScale = 100;
  dm->dmColor = 2;
  dm->dmTTOption = 3;
  dm->dmICMMethod = 1;
  dm->dmICMIntent = 2;
  OemDevmode* oem = reinterpret_cast<OemDevmode*>(bytes.data() + sizeof(DEVMODEW) + kCoreBytes);
  initOemDevmode(oem);
  setPrinterType(oem, printerType);
  return bytes;
}

inline std::string featureRecords(const std::vector<std::pair<std::string, std::string>>& records) {
  std::string bytes;
  for (const auto& [keyword, option] : records) bytes += keyword + '\0' + option + '\0' + '\n';
  return bytes + '\0';
}

// A fresh machine with the plug-in's parts attached, for FeaturesOn.
class FeaturesBase : public testing::Test {
 protected:
  FreshMachine machine_;
  // Every line is logged, so that a test can look for what must never be.
  int logged_ = (uitest::setDebugLevel(1), 0);
  std::optional<uitest::AttachedCore> attached_{std::in_place};
};

// The feature model on a machine that Base makes (a fresh machine with the
// plug-in's parts attached), so that other fixtures can carry it.
template <class Base>
class FeaturesOn : public Base {
 protected:
  // Printer, core driver, proxy and DEVMODE; Features is built by build().
  void install(const PpdVariant& variant = {}, DWORD capability = kAllCapabilities, const char* file = "QVTEST.PPD",
               const std::string& preConfig = "", const std::u16string& printer = uitest::kPrinter) {
    prefix_ = std::strncmp(file, "TV", 2) == 0 ? "TV" : "QV";
    const std::u16string dir = sim::Machine::current().driverDir();
    const std::filesystem::path ppd = uitest::hostPath(dir + sim::toUtf16(file));
    std::ofstream(ppd, std::ios::binary)
        << variantText(readFile(std::string(KALP_PPD_DIR) + "/" + file), prefix_, variant);
    if (!preConfig.empty()) {
      std::ofstream(uitest::hostPath(dir + u"kalpdrvj.cfg"), std::ios::binary)
          << "[Tevra_Color_Lumaprint_4150D_PS]\n" << preConfig << "\n";
    }
    ASSERT_TRUE(sim::addDriver({.name = uitest::kDriver, .dataFile = sim::toUtf16(file), .configFile = u"kalpdrvu.dll"}));
    ASSERT_TRUE(sim::addPrinter({.name = printer, .driverName = uitest::kDriver}));
    sim::setAdministrator(true);
    printer_ = std::make_unique<uitest::Printer>(printer);
    printer_->setCapability(capability);
    GUID id{};
    ASSERT_TRUE(ensurePrinterId(printer_->get(), &id));  // names the per-user key
    std::string error;
    model_ = host::coreui::PpdModel::open(ppd.string(), error);
    ASSERT_TRUE(model_) << error;
    core_ = std::make_unique<host::coreui::CoreUI>(model_);
    proxy_ = CoreUIHelperProxy::create(printer_->get(), core_.get());
    ASSERT_NE(proxy_, nullptr);
    devmode_ = makeDevmode(kModelType);
  }
  void build() {
    features_ = std::make_unique<Features>(proxy_, core_->session(), printer_->get());
    ASSERT_TRUE(features_->isReady());
    ASSERT_NE(features_->createOptItems(dm()), nullptr);
  }
  void TearDown() override {
    features_.reset();
    delete proxy_;
    proxy_ = nullptr;
    Base::TearDown();
  }
  // A fresh machine with the core attached once more, for the next row of a
  // table: what stands on the old core goes first, then the core, then the machine.
  void restart() {
    features_.reset();
    delete proxy_;
    proxy_ = nullptr;
    core_.reset();
    model_.reset();
    printer_.reset();
    this->attached_.reset();
    sim::Machine::reset();
    uitest::setDebugLevel(1);
    this->attached_.emplace();
  }

  DEVMODEW* dm() { return reinterpret_cast<DEVMODEW*>(devmode_.data()); }
  OemDevmode* oem() { return findOemDevmode(dm()); }
  Features& f() { return *features_; }
  std::string word(const std::string& w) const { return w.rfind("QV", 0) == 0 ? prefix_ + w.substr(2) : w; }
  // The core driver's working option, in the description's own words.
  std::string coreOption(const std::string& feature) {
    const std::string request = word(feature) + '\0' + '\0';
    char reply[512] = {};
    DWORD needed = 0;
    if (FAILED(core_->GetOptions(core_->session(), 0, request.data(), static_cast<DWORD>(request.size()), reply,
                                 sizeof(reply), &needed))) {
      return "";
    }
    return std::string(reply + std::strlen(reply) + 1);
  }
  std::string logText() const {
    return readFile(uitest::hostPath(sim::Machine::current().tempDir() + u"kalpuitest.dll.log").string());
  }
  static std::string keyword(const OPTITEM& item) {
    return reinterpret_cast<const ItemUserData*>(item.UserData)->pszKeyword;
  }
  std::vector<std::string> listed() const {
    std::vector<std::string> out;
    const KeywordList* list = features_->keywordList();
    for (LONG l = 0; l < list->count(); ++l) out.push_back(list->at(l));
    return out;
  }

  std::string prefix_ = "QV";
  std::unique_ptr<uitest::Printer> printer_;
  std::shared_ptr<const host::coreui::PpdModel> model_;
  std::unique_ptr<host::coreui::CoreUI> core_;
  CoreUIHelperProxy* proxy_ = nullptr;
  std::vector<BYTE> devmode_;
  std::unique_ptr<Features> features_;
};

using FeaturesTest = FeaturesOn<FeaturesBase>;

}  // namespace featuretest
