// COM runtime: apartments, GUID texts, in-process activation through
// HKEY_CLASSES_ROOT, and the authentication component's scripted slots.
#include <objbase.h>
#include <windows.h>

#include <sim/com.h>
#include <sim/modules.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "fresh_machine.h"
#include "host/components/authtool/authtool.h"

namespace {

// {0B1C2D3E-4F50-6172-8394-A5B6C7D8E9FA}: a class that nothing serves.
constexpr CLSID kUnknownClass = {0x0B1C2D3E, 0x4F50, 0x6172, {0x83, 0x94, 0xA5, 0xB6, 0xC7, 0xD8, 0xE9, 0xFA}};

template <class F>
F* exportOf(HMODULE module, const char* name) {
  return reinterpret_cast<F*>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

// An outer object for aggregation attempts; the component must not call it.
struct OuterUnknown final : IUnknown {
  STDMETHODIMP QueryInterface(REFIID, void** ppv) override {
    ADD_FAILURE() << "outer object queried";
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return 1; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
};

// ---- Apartments

enum class Op { Init, InitSta, InitMta, InitReserved, Uninit, PlayMta };

struct ApartmentStep {
  Op op;
  HRESULT expected;  // ignored for Uninit and PlayMta
};

struct ApartmentCase {
  const char* name;
  std::vector<ApartmentStep> steps;
  sim::Apartment after;
  int entries;
};

HRESULT run(Op op) {
  switch (op) {
    case Op::Init:
      return CoInitialize(nullptr);
    case Op::InitSta:
      return CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    case Op::InitMta:
      return CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    case Op::InitReserved: {
      int reserved = 0;
      return CoInitialize(&reserved);
    }
    case Op::Uninit:
      CoUninitialize();
      return S_OK;
    case Op::PlayMta:
      sim::setThreadApartment(sim::Apartment::MultiThreaded);
      return S_OK;
  }
  return E_UNEXPECTED;
}

const ApartmentCase kApartmentCases[] = {
    {"FirstIsSOk", {{Op::Init, S_OK}}, sim::Apartment::SingleThreaded, 1},
    {"AgainIsSFalseAndCounts", {{Op::Init, S_OK}, {Op::Init, S_FALSE}}, sim::Apartment::SingleThreaded, 2},
    {"ExWithFlags", {{Op::InitSta, S_OK}, {Op::Init, S_FALSE}}, sim::Apartment::SingleThreaded, 2},
    {"MultiThreaded", {{Op::InitMta, S_OK}, {Op::InitMta, S_FALSE}}, sim::Apartment::MultiThreaded, 2},
    {"StaOnMtaThreadChangesMode", {{Op::InitMta, S_OK}, {Op::Init, RPC_E_CHANGED_MODE}},
     sim::Apartment::MultiThreaded, 1},
    {"MtaOnStaThreadChangesMode", {{Op::Init, S_OK}, {Op::InitMta, RPC_E_CHANGED_MODE}},
     sim::Apartment::SingleThreaded, 1},
    {"HostMadeThreadMultiThreaded", {{Op::PlayMta, S_OK}, {Op::Init, RPC_E_CHANGED_MODE}},
     sim::Apartment::MultiThreaded, 1},
    {"ReservedMustBeNull", {{Op::InitReserved, E_INVALIDARG}}, sim::Apartment::None, 0},
    {"UninitializeBalances", {{Op::Init, S_OK}, {Op::Init, S_FALSE}, {Op::Uninit, S_OK}},
     sim::Apartment::SingleThreaded, 1},
    {"LastUninitializeLeaves", {{Op::Init, S_OK}, {Op::Uninit, S_OK}}, sim::Apartment::None, 0},
    {"LeftThreadStartsAgain", {{Op::InitMta, S_OK}, {Op::Uninit, S_OK}, {Op::Init, S_OK}},
     sim::Apartment::SingleThreaded, 1},
    {"UnbalancedUninitializeIsHarmless", {{Op::Uninit, S_OK}, {Op::Init, S_OK}}, sim::Apartment::SingleThreaded, 1},
    {"RefusalIsNotCounted", {{Op::InitMta, S_OK}, {Op::Init, RPC_E_CHANGED_MODE}, {Op::Uninit, S_OK}},
     sim::Apartment::None, 0},
};

class ApartmentTest : public ::testing::TestWithParam<ApartmentCase> {
 protected:
  FreshMachine machine;
};

TEST_P(ApartmentTest, Results) {
  const auto& c = GetParam();
  for (size_t i = 0; i < c.steps.size(); ++i) {
    HRESULT hr = run(c.steps[i].op);
    if (c.steps[i].op != Op::Uninit && c.steps[i].op != Op::PlayMta) {
      EXPECT_EQ(hr, c.steps[i].expected) << "step " << i;
    }
  }
  EXPECT_EQ(sim::threadApartment(), c.after);
  EXPECT_EQ(sim::threadApartmentEntries(), c.entries);
}

void PrintTo(const ApartmentCase& c, std::ostream* os) { *os << c.name; }

INSTANTIATE_TEST_SUITE_P(Com, ApartmentTest, ::testing::ValuesIn(kApartmentCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ComApartment, EachThreadHasItsOwn) {
  FreshMachine machine;
  ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
  HRESULT other = E_UNEXPECTED;
  std::thread([&other] {
    other = CoInitialize(nullptr);
    CoUninitialize();
  }).join();
  EXPECT_EQ(other, S_OK);
  EXPECT_EQ(sim::threadApartment(), sim::Apartment::MultiThreaded);
}

// ---- GUID texts

TEST(ComGuidText, StringFromGuid2) {
  FreshMachine machine;
  WCHAR text[40];
  EXPECT_EQ(StringFromGUID2(CLSID_ExternalAuthenticator, text, 40), 39);
  EXPECT_EQ(std::u16string(text), u"{F2A5AEC9-686E-4C95-BD6D-DD58DD40E3A7}");
  EXPECT_EQ(StringFromGUID2(IID_IClassFactory, text, 39), 39);
  EXPECT_EQ(std::u16string(text), u"{00000001-0000-0000-C000-000000000046}");
  EXPECT_EQ(StringFromGUID2(IID_IUnknown, text, 38), 0);
}

TEST(ComGuidText, ClsidFromString) {
  FreshMachine machine;
  struct Case {
    const char16_t* text;
    HRESULT hr;
  };
  const Case kCases[] = {
      {u"{F8CEAD2F-BF3E-4DA0-A961-297414CFCA4C}", NOERROR},
      {u"{f8cead2f-bf3e-4da0-a961-297414cfca4c}", NOERROR},
      {u"F8CEAD2F-BF3E-4DA0-A961-297414CFCA4C", CO_E_CLASSSTRING},
      {u"{F8CEAD2F-BF3E-4DA0-A961-297414CFCA4C", CO_E_CLASSSTRING},
      {u"{F8CEAD2F-BF3E-4DA0-A961-297414CFCA4G}", CO_E_CLASSSTRING},
      {u"{F8CEAD2F-BF3E-4DA0-A961-297414CFCA4C}x", CO_E_CLASSSTRING},
      {u"", CO_E_CLASSSTRING},
  };
  for (const auto& c : kCases) {
    CLSID parsed = kUnknownClass;
    EXPECT_EQ(CLSIDFromString(c.text, &parsed), c.hr);
    const CLSID& want = c.hr == NOERROR ? IID_IExternalAuthenticator : kUnknownClass;
    EXPECT_TRUE(IsEqualGUID(parsed, want));
  }
}

// ---- Activation

enum class Server { Authtool, Unregistered, MissingFile, NoClassObjectExport, FailingDllMain };

struct ActivationCase {
  const char* name;
  Server server;
  CLSID clsid;
  DWORD context;
  bool aggregate;
  bool initialize;
  IID iid;
  HRESULT hr;
};

const ActivationCase kActivationCases[] = {
    {"ComponentInterface", Server::Authtool, CLSID_ExternalAuthenticator, CLSCTX_INPROC_SERVER, false, true,
     IID_IExternalAuthenticator, S_OK},
    {"ComponentUnknown", Server::Authtool, CLSID_ExternalAuthenticator, CLSCTX_ALL, false, true, IID_IUnknown, S_OK},
    {"InterfaceNotServed", Server::Authtool, CLSID_ExternalAuthenticator, CLSCTX_INPROC_SERVER, false, true,
     IID_IClassFactory, E_NOINTERFACE},
    {"Aggregation", Server::Authtool, CLSID_ExternalAuthenticator, CLSCTX_INPROC_SERVER, true, true, IID_IUnknown,
     CLASS_E_NOAGGREGATION},
    {"OutOfProcessOnly", Server::Authtool, CLSID_ExternalAuthenticator, CLSCTX_LOCAL_SERVER, false, true,
     IID_IUnknown, REGDB_E_CLASSNOTREG},
    {"NotInitialized", Server::Authtool, CLSID_ExternalAuthenticator, CLSCTX_INPROC_SERVER, false, false,
     IID_IExternalAuthenticator, CO_E_NOTINITIALIZED},
    {"ServerDoesNotKnowClass", Server::Authtool, kUnknownClass, CLSCTX_INPROC_SERVER, false, true, IID_IUnknown,
     CLASS_E_CLASSNOTAVAILABLE},
    {"Unregistered", Server::Unregistered, CLSID_ExternalAuthenticator, CLSCTX_INPROC_SERVER, false, true,
     IID_IExternalAuthenticator, REGDB_E_CLASSNOTREG},
    {"ModuleFileRemoved", Server::MissingFile, CLSID_ExternalAuthenticator, CLSCTX_INPROC_SERVER, false, true,
     IID_IExternalAuthenticator, CO_E_DLLNOTFOUND},
    {"ModuleInitFails", Server::FailingDllMain, CLSID_ExternalAuthenticator, CLSCTX_INPROC_SERVER, false, true,
     IID_IExternalAuthenticator, CO_E_DLLNOTFOUND},
    {"NoDllGetClassObject", Server::NoClassObjectExport, CLSID_ExternalAuthenticator, CLSCTX_INPROC_SERVER, false,
     true, IID_IExternalAuthenticator, CO_E_ERRORINDLL},
};

class ComServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* file : {"kalzauth.dll", "fixture_ok.dll", "fixture_fails.dll"})
      ASSERT_TRUE(sim::installModule(file)) << file << " not built in " << sim::builtModuleDir();
  }
  std::u16string path(std::u16string_view file) const { return machine->driverDir() + std::u16string(file); }
  // Registers the authentication component's class as the case's server.
  void registerServer(Server server, const CLSID& clsid = CLSID_ExternalAuthenticator) {
    switch (server) {
      case Server::Authtool:
        ASSERT_TRUE(sim::registerComServer(clsid, path(KALZAUTH_FILE_NAME)));
        break;
      case Server::Unregistered:
        break;
      case Server::MissingFile:
        ASSERT_TRUE(sim::registerComServer(clsid, path(u"kalzgone.dll")));
        break;
      case Server::NoClassObjectExport:
        ASSERT_TRUE(sim::registerComServer(clsid, path(u"fixture_ok.dll")));
        break;
      case Server::FailingDllMain:
        ASSERT_TRUE(sim::registerComServer(clsid, path(u"fixture_fails.dll")));
        break;
    }
  }
  HMODULE component() const { return GetModuleHandleW(path(KALZAUTH_FILE_NAME).c_str()); }
  LONG liveObjects() const {
    auto live = exportOf<LONG WINAPI()>(component(), "KalzAuthLiveObjects");
    return live ? live() : -1;
  }
  std::string componentLog() const {
    auto log = exportOf<DWORD WINAPI(LPSTR, DWORD)>(component(), "KalzAuthLog");
    if (!log) return "(not loaded)";
    std::string text(log(nullptr, 0), '\0');
    log(text.data(), static_cast<DWORD>(text.size()));
    text.pop_back();
    return text;
  }

  FreshMachine machine;
};

class ActivationTest : public ComServerTest, public ::testing::WithParamInterface<ActivationCase> {};

TEST_P(ActivationTest, CoCreateInstance) {
  const auto& c = GetParam();
  registerServer(c.server, c.server == Server::Authtool ? c.clsid : CLSID_ExternalAuthenticator);
  if (c.initialize) {
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
  }
  OuterUnknown outer;
  void* object = reinterpret_cast<void*>(0x1);
  HRESULT hr = CoCreateInstance(c.clsid, c.aggregate ? &outer : nullptr, c.context, c.iid, &object);
  EXPECT_EQ(hr, c.hr);
  if (SUCCEEDED(hr)) {
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(liveObjects(), 1);
    static_cast<IUnknown*>(object)->Release();
    EXPECT_EQ(liveObjects(), 0);
  } else {
    EXPECT_EQ(object, nullptr);
  }
  if (c.initialize) CoUninitialize();
}

void PrintTo(const ActivationCase& c, std::ostream* os) { *os << c.name; }

INSTANTIATE_TEST_SUITE_P(Com, ActivationTest, ::testing::ValuesIn(kActivationCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ComServerTest, NullOutPointer) {
  registerServer(Server::Authtool);
  ASSERT_EQ(CoInitialize(nullptr), S_OK);
  EXPECT_EQ(CoCreateInstance(CLSID_ExternalAuthenticator, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, nullptr),
            E_POINTER);
  EXPECT_EQ(CoGetClassObject(CLSID_ExternalAuthenticator, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory, nullptr),
            E_INVALIDARG);
  CoUninitialize();
}

// The plug-in creates the component even when CoInitialize said RPC_E_CHANGED_MODE.
TEST_F(ComServerTest, MultiThreadedThreadCreates) {
  registerServer(Server::Authtool);
  sim::setThreadApartment(sim::Apartment::MultiThreaded);
  ASSERT_EQ(CoInitialize(nullptr), RPC_E_CHANGED_MODE);
  IUnknown* object = nullptr;
  EXPECT_EQ(CoCreateInstance(CLSID_ExternalAuthenticator, nullptr, CLSCTX_INPROC_SERVER, IID_IExternalAuthenticator,
                             reinterpret_cast<void**>(&object)),
            S_OK);
  ASSERT_NE(object, nullptr);
  object->Release();
}

TEST_F(ComServerTest, ServerStaysLoadedWithOneReference) {
  registerServer(Server::Authtool);
  for (int round = 0; round < 3; ++round) {
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    IUnknown* object = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_ExternalAuthenticator, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                               reinterpret_cast<void**>(&object)),
              S_OK);
    object->Release();
    CoUninitialize();
  }
  EXPECT_EQ(sim::moduleLoadCount(path(KALZAUTH_FILE_NAME)), 1);
  EXPECT_EQ(componentLog(), "Create\nDestroy\nCreate\nDestroy\nCreate\nDestroy\n");
}

TEST_F(ComServerTest, UnregisteredAfterUse) {
  registerServer(Server::Authtool);
  ASSERT_EQ(CoInitialize(nullptr), S_OK);
  IUnknown* object = nullptr;
  ASSERT_EQ(CoCreateInstance(CLSID_ExternalAuthenticator, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                             reinterpret_cast<void**>(&object)),
            S_OK);
  object->Release();
  ASSERT_TRUE(sim::unregisterComServer(CLSID_ExternalAuthenticator));
  EXPECT_FALSE(sim::unregisterComServer(CLSID_ExternalAuthenticator));
  object = reinterpret_cast<IUnknown*>(0x1);
  EXPECT_EQ(CoCreateInstance(CLSID_ExternalAuthenticator, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                             reinterpret_cast<void**>(&object)),
            REGDB_E_CLASSNOTREG);
  EXPECT_EQ(object, nullptr);
  CoUninitialize();
}

TEST_F(ComServerTest, RegistrationInClassesRoot) {
  registerServer(Server::Authtool);
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, u"CLSID\\{F2A5AEC9-686E-4C95-BD6D-DD58DD40E3A7}\\InprocServer32", 0,
                          KEY_READ, &key),
            ERROR_SUCCESS);
  WCHAR value[MAX_PATH] = {};
  DWORD size = sizeof value;
  DWORD type = 0;
  EXPECT_EQ(RegQueryValueExW(key, u"", nullptr, &type, reinterpret_cast<LPBYTE>(value), &size), ERROR_SUCCESS);
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(std::u16string(value), path(KALZAUTH_FILE_NAME));
  size = sizeof value;
  EXPECT_EQ(RegQueryValueExW(key, u"ThreadingModel", nullptr, &type, reinterpret_cast<LPBYTE>(value), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(std::u16string(value), u"Apartment");
  RegCloseKey(key);
}

TEST_F(ComServerTest, ClassObjectLocksServer) {
  registerServer(Server::Authtool);
  ASSERT_EQ(CoInitialize(nullptr), S_OK);
  IClassFactory* factory = nullptr;
  ASSERT_EQ(CoGetClassObject(CLSID_ExternalAuthenticator, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                             reinterpret_cast<void**>(&factory)),
            S_OK);
  auto canUnload = exportOf<HRESULT STDAPICALLTYPE()>(component(), "DllCanUnloadNow");
  ASSERT_NE(canUnload, nullptr);
  EXPECT_EQ(canUnload(), S_OK);
  EXPECT_EQ(factory->LockServer(TRUE), S_OK);
  EXPECT_EQ(canUnload(), S_FALSE);
  EXPECT_EQ(factory->LockServer(FALSE), S_OK);
  IUnknown* object = nullptr;
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&object)), S_OK);
  EXPECT_EQ(canUnload(), S_FALSE);
  object->Release();
  EXPECT_EQ(canUnload(), S_OK);
  factory->Release();
  CoUninitialize();
}

// ---- The authentication component's slots

class AuthtoolTest : public ComServerTest {
 protected:
  void SetUp() override {
    ComServerTest::SetUp();
    registerServer(Server::Authtool);
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
  }
  void TearDown() override {
    if (auth) auth->Release();
    CoUninitialize();
  }
  HRESULT create() {
    return CoCreateInstance(CLSID_ExternalAuthenticator, nullptr, CLSCTX_INPROC_SERVER, IID_IExternalAuthenticator,
                            reinterpret_cast<void**>(&auth));
  }
  // Loads the component ahead of activation so that a test can script it first.
  template <class F>
  F* script(const char* name) {
    EXPECT_NE(LoadLibraryW(path(KALZAUTH_FILE_NAME).c_str()), nullptr);
    return exportOf<F>(component(), name);
  }

  IExternalAuthenticator* auth = nullptr;
};

constexpr char kRule[] = "CodeRange=Alnum\0ValidLength=1-32\0NullValid=False\0";

TEST_F(AuthtoolTest, DefaultsAcceptRulesAndCancelDialog) {
  ASSERT_EQ(create(), S_OK);
  EXPECT_EQ(auth->SetLanguage(1041), S_OK);
  EXPECT_EQ(auth->Reserved(), E_NOTIMPL);
  EXPECT_EQ(auth->SetFieldRule("UserID", kRule), S_OK);
  char reply[1024] = "untouched";
  EXPECT_NE(auth->ShowDialog(nullptr, "UserID", reply, sizeof reply), S_OK);
  EXPECT_STREQ(reply, "untouched");
  EXPECT_EQ(componentLog(),
            "Create\nSetLanguage 1041\nSetFieldRule UserID CodeRange=Alnum;ValidLength=1-32;NullValid=False\n"
            "ShowDialog UserID 1024\n");
}

TEST_F(AuthtoolTest, ScriptedAnswers) {
  auto setRule = script<void WINAPI(LPCSTR, HRESULT)>("KalzAuthSetRuleResult");
  auto setDialog = script<void WINAPI(HRESULT, LPCSTR, DWORD)>("KalzAuthSetDialog");
  ASSERT_TRUE(setRule && setDialog);
  setRule("Password", E_INVALIDARG);
  constexpr char kReply[] = "UserID=sato\0AccountID=0042\0Password=pw\0";  // the literal adds the last NUL
  setDialog(S_OK, kReply, sizeof kReply);
  ASSERT_EQ(create(), S_OK);
  EXPECT_EQ(auth->SetFieldRule("UserID", kRule), S_OK);
  EXPECT_EQ(auth->SetFieldRule("Password", kRule), E_INVALIDARG);
  EXPECT_EQ(auth->SetFieldRule("AccountID", kRule), S_OK);
  char reply[1024] = {};
  ASSERT_EQ(auth->ShowDialog(nullptr, "UserID", reply, sizeof reply), S_OK);
  EXPECT_EQ(std::string(reply, sizeof kReply), std::string(kReply, sizeof kReply));
  EXPECT_EQ(auth->ShowDialog(nullptr, "UserID", reply, 8), E_OUTOFMEMORY);
}

TEST_F(AuthtoolTest, ScriptedCreateFailure) {
  auto setCreate = script<void WINAPI(HRESULT)>("KalzAuthSetCreateResult");
  ASSERT_NE(setCreate, nullptr);
  setCreate(E_OUTOFMEMORY);
  EXPECT_EQ(create(), E_OUTOFMEMORY);
  EXPECT_EQ(auth, nullptr);
  EXPECT_EQ(liveObjects(), 0);
}

TEST_F(AuthtoolTest, EnvironmentScripts) {
  ASSERT_EQ(setenv("KALZAUTH_DIALOG_REPLY", "UserID=u1;AccountID=a1;Password=p1", 1), 0);
  ASSERT_EQ(setenv("KALZAUTH_REFUSE_FIELDS", "AccountID", 1), 0);
  ASSERT_EQ(create(), S_OK);
  EXPECT_EQ(auth->SetFieldRule("UserID", kRule), S_OK);
  EXPECT_NE(auth->SetFieldRule("AccountID", kRule), S_OK);
  char reply[64] = {};
  ASSERT_EQ(auth->ShowDialog(nullptr, "UserID", reply, sizeof reply), S_OK);
  constexpr char kWant[] = "UserID=u1\0AccountID=a1\0Password=p1\0";
  EXPECT_EQ(std::string(reply, sizeof kWant), std::string(kWant, sizeof kWant));
}

}  // namespace
