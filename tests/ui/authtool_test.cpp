// isAuthToolInstalled against the outside authentication component kalzauth.dll
// registered as a COM server, left out, or refusing, from each apartment state.
#include "host/components/authtool/authtool.h"

#include <gtest/gtest.h>
#include <objbase.h>
#include <sim/com.h>
#include <sim/modules.h>
#include <windows.h>

#include <ostream>
#include <string>

#include "common/pdvalue.h"
#include "parts_support.h"
#include "ui/capabilities.h"
#include "ui_support.h"

namespace {

using namespace uitest;

// Checks that isAuthToolInstalled reports true only when the model's capability has the tool's bit
// and the registered component really makes an object. Each row sets up the printer, the
// component's answer and the thread's apartment, and the test then makes a single call. Afterwards
// it reads the component's own log and object count, and the thread's COM entries, to see that
// nothing was left behind.
struct AuthCase {
  const char* what;
  DWORD capability;
  bool registered;
  HRESULT createResult;
  sim::Apartment apartment;  // the thread's apartment before the call
  bool installed;
  int entriesAfter;  // CoInitialize calls the thread holds afterwards
};

// The bit that matters is 0x00100000. 0x002BFEEA has many others but not this one, so the answer
// is false although the component is registered and willing. An apartment entered beforehand must
// still count 1 afterwards: one CoUninitialize too many would leave 0.
const AuthCase kCases[] = {
    {"the component is there", 0x00100000, true, S_OK, sim::Apartment::None, true, 0},
    {"with every capability bit", 0xFFFFFFFF, true, S_OK, sim::Apartment::None, true, 0},
    {"the model has no tool", 0x002BFEEA, true, S_OK, sim::Apartment::None, false, 0},
    {"the component is not registered", 0x00100000, false, S_OK, sim::Apartment::None, false, 0},
    {"the component refuses to make objects", 0x00100000, true, E_OUTOFMEMORY, sim::Apartment::None, false, 0},
    {"a single-threaded thread keeps its entry", 0x00100000, true, S_OK, sim::Apartment::SingleThreaded, true, 1},
    {"a multi-threaded thread is not left", 0x00100000, true, S_OK, sim::Apartment::MultiThreaded, true, 1},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// AuthCase; failures then name the case.
void PrintTo(const AuthCase& c, std::ostream* os) { *os << c.what; }

class AuthToolTest : public ::testing::TestWithParam<AuthCase> {
 protected:
  std::string componentLog() const {
    auto logOf =
        reinterpret_cast<PFN_KALZAUTH_LOG>(reinterpret_cast<void (*)()>(GetProcAddress(component, "KalzAuthLog")));
    if (logOf == nullptr) return {};
    // The first call, without a buffer, only asks for the length; the second fills a string of
    // that size.
    std::string text(logOf(nullptr, 0), '\0');
    logOf(text.data(), static_cast<DWORD>(text.size()));
    return text;
  }

  // Members are destroyed in reverse order, so attached goes before the machine it was built on.
  FreshMachine machine;
  AttachedCore attached;
  HMODULE component = nullptr;
};

TEST_P(AuthToolTest, PresenceOfTheComponent) {
  const AuthCase& c = GetParam();
  sim::setAdministrator(true);
  addModelPrinter(kModelPpd);
  Printer printer;
  printer.setCapability(c.capability);
  const std::u16string path = machine->systemDir() + KALZAUTH_FILE_NAME;
  ASSERT_TRUE(sim::installModule("kalzauth.dll", machine->systemDir()));
  // A process holds one instance of a DLL, so the result set below is the one COM meets. This
  // reference also keeps the module, with its log and counters, loaded after the call under test.
  component = LoadLibraryW(path.c_str());
  ASSERT_NE(component, nullptr);
  auto setCreateResult = reinterpret_cast<PFN_KALZAUTH_SET_CREATE_RESULT>(
      reinterpret_cast<void (*)()>(GetProcAddress(component, "KalzAuthSetCreateResult")));
  ASSERT_NE(setCreateResult, nullptr);
  setCreateResult(c.createResult);
  // Without registration the DLL is still installed and loaded, which shows that the file alone
  // does not count as presence.
  if (c.registered) {
    ASSERT_TRUE(sim::registerComServer(CLSID_ExternalAuthenticator, path));
  }
  if (c.apartment != sim::Apartment::None) sim::setThreadApartment(c.apartment);

  PDValue value(printer.get());
  EXPECT_EQ(isAuthToolInstalled(&value) != FALSE, c.installed);

  EXPECT_EQ(sim::threadApartmentEntries(), c.entriesAfter);
  auto liveObjects = reinterpret_cast<PFN_KALZAUTH_LIVE_OBJECTS>(
      reinterpret_cast<void (*)()>(GetProcAddress(component, "KalzAuthLiveObjects")));
  ASSERT_NE(liveObjects, nullptr);
  EXPECT_EQ(liveObjects(), 0) << "the test object is released at once";
  const std::string log = componentLog();
  // A refused creation leaves no "Create" entry either, so the entry appears exactly in the cases
  // that report true.
  EXPECT_EQ(log.find("Create") != std::string::npos, c.installed) << log;
  EXPECT_EQ(log.find("SetLanguage"), std::string::npos) << "presence is all that is asked";
  // Comes last, as the log and the object count are read through pointers into this module.
  FreeLibrary(component);
}

// Names are built from the index because the descriptions contain spaces, which GoogleTest does
// not accept in test names.
INSTANTIATE_TEST_SUITE_P(Cases, AuthToolTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

}  // namespace
