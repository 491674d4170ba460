// The user paper-size item over the core driver's real document tree of the
// family's description (prefix "TV"), with a small model library in the driver
// folder that answers the user-size questions the shipped model does not.
#pragma once

#include <compstui.h>
#include <gtest/gtest.h>
#include <printoem.h>
#include <restable.h>
#include <sim/machine.h>
#include <sim/modules.h>
#include <windows.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/coremain.h"
#include "common/devmode.h"
#include "common/modelquery.h"
#include "common/modulestrings.h"
#include "driver_settings.h"
#include "fresh_machine.h"
#include "host/coreui/coreui.h"
#include "host/coreui/ppdmodel.h"
#include "test_printer.h"
#include "ui/commonuiprop.h"
#include "ui/driveritemstore.h"
#include "ui/userpapersize.h"

namespace usersize {

// What the model fixture answers: question 600's keyword (nullopt: the
// question is not supported) and the options question 601 allows.
struct ModelAnswers {
  std::optional<std::string> feature;
  // Options are matched exactly, case included.
  std::set<std::string> allowed;
};
// Global because the model's entry point is a plain function without a context argument. SetUp()
// refills it for each test, and a test may change it between two calls of passes().
inline ModelAnswers g_answers;

// One entry point serves all questions, so the type behind pOut depends on dwFuncId: a DWORD for
// the yes or no answers, a character buffer for the keyword. An id not handled here leaves pOut as
// it was.
inline void WINAPI fakeOupm(DWORD dwFuncId, DWORD, PVOID pIn, PVOID pOut) {
  if (dwFuncId == OUPF_FUNCID_ISSUPPORTFUNC) {
    // For this question pIn is not an address but the asked id itself, so it must not be
    // dereferenced.
    const ULONG_PTR id = reinterpret_cast<ULONG_PTR>(pIn);
    // An empty keyword still counts as supported; only nullopt makes question 600 unsupported.
    // Question 601 is supported in both cases.
    const bool supported = (id == OUPF_FUNCID_GETUSERSIZEFEATURE && g_answers.feature) ||
                           id == OUPF_FUNCID_ISUSERSIZEOPTION;
    *static_cast<DWORD*>(pOut) = supported ? 1 : 0;
  } else if (dwFuncId == OUPF_FUNCID_GETUSERSIZEFEATURE) {
    // Needs a keyword to be set, so the caller has to ask for support first; the buffer must hold
    // the text and its terminator.
    std::strcpy(static_cast<char*>(pOut), g_answers.feature->c_str());
  } else if (dwFuncId == OUPF_FUNCID_ISUSERSIZEOPTION) {
    *static_cast<DWORD*>(pOut) = g_answers.allowed.count(static_cast<const char*>(pIn)) ? 1 : 0;
  }
}

// Stands in for the library's export table: any other name gives null, as a missing export does.
inline FARPROC lookupModel(const char* name) {
  return std::strcmp(name, "OupmFunction") == 0 ? reinterpret_cast<FARPROC>(&fakeOupm) : nullptr;
}

inline const char16_t kItemName[] = u"ユーザー定義用紙";
// 1041 is the Japanese language id, matching the Japanese item name. The table below gives its row
// count as a literal, so a new row needs that number raised too.
inline const RESOURCE_ENTRY kModelStrings[] = {STRING_RESOURCE(IDS_USER_SIZE_ITEM, 1041, kItemName)};
inline const RESOURCE_TABLE kModelTable = {1, kModelStrings};
inline const RESOURCE_ENTRY kPartsStrings[] = {KALP_MODULE_STRING_ROWS};
inline const RESOURCE_TABLE kPartsTable = {sizeof(kPartsStrings) / sizeof(kPartsStrings[0]), kPartsStrings};

// Puts a number where a string pointer is expected, the usual form for resource ids. Such a value
// may be compared but never read through.
inline LPWSTR idName(WORD id) { return reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(id)); }

class UserPaperSizeTest : public testing::Test {
 protected:
  // The modules are registered before coreAttach(), which takes the handle of one of them. Each
  // ASSERT ends the setup at once, and TearDown() still runs after that.
  void SetUp() override {
    // Only "LongEdge" is allowed, so switching the feature to "ShortEdge" is what disables the
    // item.
    g_answers = {"QVMSILeadingEdge", {"LongEdge"}};
    testsupport::setDebugLevel(1);
    const std::u16string dir = sim::Machine::current().driverDir();
    model_ = sim::registerProcessModule(dir + u"kalpdrvj.fpl", &kModelTable, lookupModel);
    parts_ = sim::registerProcessModule(dir + u"kalpuitest.dll", &kPartsTable, nullptr);
    ASSERT_NE(model_, nullptr);
    ASSERT_NE(parts_, nullptr);
    ASSERT_TRUE(coreAttach(parts_));
    // Set only after the attach succeeded, so TearDown() does not shut down a core that never
    // started.
    attached_ = true;
    std::string error;
    ppd_ = host::coreui::PpdModel::open(std::string(KALP_PPD_DIR) + "/TVLP4150.PPD", error);
    ASSERT_TRUE(ppd_) << error;
    core_ = std::make_unique<host::coreui::CoreUI>(ppd_);
    heap_ = HeapCreate(0, 0, 0);
    ASSERT_TRUE(initOemDevmode(oem()));
  }
  // Undoes the setup from the users down to what they use: the item store before the heap and the
  // tree, the core's shutdown before its module goes. The checks are needed because SetUp() may
  // have stopped halfway.
  void TearDown() override {
    DriverItemStore::clear();
    if (heap_) HeapDestroy(heap_);
    core_.reset();
    if (attached_) coreShutdown();
    if (parts_) sim::unregisterProcessModule(parts_);
    if (model_) sim::unregisterProcessModule(model_);
  }

  OemDevmode* oem() { return reinterpret_cast<OemDevmode*>(devmode_.data()); }
  host::coreui::DriverTree& tree() { return core_->documentTree(); }

  // CommonUIProp's two passes as the core driver makes them; the second's answer.
  BOOL passes() {
    // Starting from an empty block makes passes() repeatable: no count, pointer or callback from
    // an earlier call survives.
    param_ = OEMCUIPPARAM{};
    param_.cbSize = sizeof(param_);
    param_.poemuiobj = core_->session();
    param_.hPrinter = printer_;
    param_.hOEMHeap = heap_;
    param_.pOEMDM = oem();
    EXPECT_TRUE(commonUIProp(OEMCUIP_DOCPROP, &param_, core_.get()));
    // The first pass only reports how many items are needed; the second fills this array. Pointers
    // and references to earlier items are invalid after another call.
    oemItems_.assign(param_.cOEMOptItems, OPTITEM{});
    param_.pDrvOptItems = tree().items();
    param_.cDrvOptItems = tree().count();
    // data() of an empty vector need not be null, so null is passed explicitly when no item was
    // asked for.
    param_.pOEMOptItems = oemItems_.empty() ? nullptr : oemItems_.data();
    return commonUIProp(OEMCUIP_DOCPROP, &param_, core_.get());
  }
  // Calls through the function pointer that commonUIProp() left in the parameter block, so
  // passes() has to run first.
  LONG callback(WORD reason, POPTITEM current = nullptr) {
    CPSUICBPARAM cb{};
    cb.cbSize = sizeof(cb);
    cb.Reason = reason;
    cb.pCurItem = current;
    return param_.OEMCUIPCallback(&cb, &param_);
  }
  // at() throws when no item was made, instead of reading past an empty array.
  OPTITEM& item() { return oemItems_.at(0); }
  // Gives the options in array order, which is the order that Sel counts in, whatever order the
  // sorted list box displays.
  std::vector<std::u16string> names() {
    std::vector<std::u16string> out;
    for (WORD w = 0; w < item().pOptType->Count; ++w) out.emplace_back(item().pOptType->pOptParam[w].pData);
    return out;
  }
  // Lets tests select a form by name without relying on its position. An unknown name records a
  // failure itself, so callers do not test for -1.
  LONG indexOf(const std::u16string& name) {
    const std::vector<std::u16string> all = names();
    for (size_t i = 0; i < all.size(); ++i) {
      if (all[i] == name) return static_cast<LONG>(i);
    }
    ADD_FAILURE() << "not listed";
    return -1;
  }
  // Looks for the keyword as the description spells it, with the "TV" prefix. Items without user
  // data or keyword are skipped.
  POPTITEM driverItem(const char* keyword) {
    for (DWORD dw = 0; dw < tree().count(); ++dw) {
      const auto* data = reinterpret_cast<const USERDATA*>(tree().items()[dw].UserData);
      if (data && data->pKeyWordName && std::strcmp(data->pKeyWordName, keyword) == 0) return &tree().items()[dw];
    }
    return nullptr;
  }
  POPTITEM customSizeReset() {
    for (DWORD dw = 0; dw < tree().count(); ++dw) {
      // The name is a resource id in pointer form, so the pointers are compared and no text is
      // read.
      if (tree().items()[dw].pName == idName(IDS_DRIVER_CUSTOM_SIZE_ITEM)) return &tree().items()[dw];
    }
    return nullptr;
  }
  // Changes only the core's option. The item learns of it through a later callback(), which the
  // tests send themselves.
  void setCore(const std::string& feature, const std::string& option) {
    // The core expects feature and option each closed by a null and one more null at the end.
    // Appending single characters keeps them in the string, so size() counts them: 16 + 8 + 3 = 27
    // for "TVMSILeadingEdge" and "LongEdge".
    const std::string list = feature + '\0' + option + '\0' + '\0';
    DWORD result = 0;
    ASSERT_EQ(core_->SetOptions(core_->session(), SETOPTIONS_FLAG_KEEP_CONFLICT, list.data(),
                                static_cast<DWORD>(list.size()), &result),
              S_OK);
  }

  struct Values {
    DWORD on = 0;
    std::u16string name;
    DWORD width = 0;
    DWORD height = 0;
    bool operator==(const Values&) const = default;
  };
  // Each target starts zeroed, so a field that yields nothing reads as 0 or empty.
  Values values() {
    Values v;
    DWORD type = 0;
    WCHAR name[128] = {};
    getDevmodeField(oem(), "$IntUserSize", &type, &v.on, sizeof(v.on));
    getDevmodeField(oem(), "$IntUserSizeName", &type, name, sizeof(name));
    getDevmodeField(oem(), "$IntUserPtWidth", &type, &v.width, sizeof(v.width));
    getDevmodeField(oem(), "$IntUserPtHeight", &type, &v.height, sizeof(v.height));
    // Any nonzero flag becomes 1, so that it compares equal to the expected 1.
    v.on = v.on != 0;
    v.name = name;
    return v;
  }
  // The log carries the name of the module passed to coreAttach(). A file that cannot be opened
  // gives an empty string.
  std::string logText() {
    std::filesystem::path path;
    sim::Machine::current().toHostPath(sim::Machine::current().tempDir() + u"kalpuitest.dll.log", path);
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // Declared first, so it is constructed before the printer and destroyed after every other
  // member.
  FreshMachine machine_;
  TestPrinter printer_{{.dataFile = u"TVLP4150.PPD"}};
  HMODULE model_ = nullptr;
  HMODULE parts_ = nullptr;
  bool attached_ = false;
  std::shared_ptr<const host::coreui::PpdModel> ppd_;
  std::unique_ptr<host::coreui::CoreUI> core_;
  HANDLE heap_ = nullptr;
  std::vector<BYTE> devmode_ = std::vector<BYTE>(sizeof(OemDevmode));
  OEMCUIPPARAM param_{};
  std::vector<OPTITEM> oemItems_;
};

}  // namespace usersize
