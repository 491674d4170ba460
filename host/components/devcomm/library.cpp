// The stand-in device-communication library: its connections, the printer
// each one selects, and the answers read from that printer's description.
#include <sim/modules.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "host/components/devcomm/devcomm.h"
#include "host/components/devcomm/devices.h"

namespace {

constexpr char kLangId[] = "_QVZADC_LangId";
constexpr char kMode[] = "_QVZADC_Mode";
constexpr char kTryAddress[] = "_QVZADC_EWSTryAddress";
constexpr char kPortPrefix[] = "IP_";
constexpr WORD kModeWebPage = 2;
constexpr DWORD kFailed = 1;

struct Connection {
  WORD langId = 0;
  WORD mode = 0;
  std::string tryAddress;
  std::optional<std::string> device;  // the selected printer's address
};

struct State {
  std::mutex lock;
  HINSTANCE instance = nullptr;
  bool opens = true;
  uintptr_t lastHandle = 0;
  std::map<uintptr_t, Connection> connections;
  std::string log;
};

State& state() {
  static State s;
  return s;
}

std::string quoted(LPCSTR text) { return text ? "\"" + std::string(text) + "\"" : "NULL"; }

int loadCount() {
  WCHAR path[MAX_PATH] = {};
  HINSTANCE instance = state().instance;
  if (!instance || !GetModuleFileNameW(instance, path, MAX_PATH)) return 0;
  return sim::moduleLoadCount(std::u16string(path));
}

// Called with the lock held.
void record(State& s, const std::string& line) {
  s.log.append(line).append(" loads ").append(std::to_string(loadCount())).push_back('\n');
}

uintptr_t idOf(HANDLE device) { return reinterpret_cast<uintptr_t>(device); }

Connection* find(State& s, HANDLE device) {
  auto it = s.connections.find(idOf(device));
  return it == s.connections.end() ? nullptr : &it->second;
}

// The address of a standard TCP/IP port: "IP_<address>".
std::optional<std::string> portAddress(LPCSTR port) {
  if (!port || std::strncmp(port, kPortPrefix, sizeof(kPortPrefix) - 1) != 0) return std::nullopt;
  std::string address(port + sizeof(kPortPrefix) - 1);
  if (!address.empty() && address.back() == ':') address.pop_back();
  return address;
}

std::optional<std::string> selectAddress(const Connection& c, LPCSTR port) {
  if (c.mode == kModeWebPage && !c.tryAddress.empty() && kalzdev::deviceExists(c.tryAddress)) return c.tryAddress;
  auto address = portAddress(port);
  if (address && kalzdev::deviceExists(*address)) return address;
  return std::nullopt;
}

// The selected printer's value of that kind; nullopt when it does not answer.
std::optional<kalzdev::DeviceValue> answer(State& s, HANDLE device, LPCSTR name, kalzdev::Kind kind) {
  Connection* c = find(s, device);
  if (!c || !c->device || !name || kalzdev::kindOf(name) != kind) return std::nullopt;
  return kalzdev::readValue(*c->device, name);
}

std::string head(const char* call, HANDLE device, LPCSTR name, WORD index) {
  return std::string(call) + " " + std::to_string(idOf(device)) + " " + (name ? name : "NULL") + " " +
         std::to_string(index);
}

}  // namespace

#define KALZDEV_EXPORT extern "C" __attribute__((visibility("default")))

KALZDEV_EXPORT BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID) {
  if (dwReason == DLL_PROCESS_ATTACH) state().instance = hInstance;
  return TRUE;
}

KALZDEV_EXPORT HANDLE WINAPI QVZADC_OpenDevice(LPCSTR pszAuxLibrary, LPCSTR pszModelLibrary, DWORD dwReserved) {
  State& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  uintptr_t id = 0;
  if (s.opens) {
    id = ++s.lastHandle;
    s.connections[id] = Connection{};
  }
  record(s, "OpenDevice " + std::string(pszAuxLibrary ? pszAuxLibrary : "NULL") + " " +
                std::string(pszModelLibrary ? pszModelLibrary : "NULL") + " " + std::to_string(dwReserved) + " -> " +
                std::to_string(id));
  return reinterpret_cast<HANDLE>(id);
}

KALZDEV_EXPORT DWORD WINAPI QVZADC_SetAttribute(HANDLE hDevice, LPCSTR pszName, const void* pValue) {
  State& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  Connection* c = find(s, hDevice);
  std::string name = pszName ? pszName : "NULL";
  std::string shown;
  DWORD result = kFailed;
  if (c && pValue && (name == kLangId || name == kMode)) {
    WORD value = 0;
    std::memcpy(&value, pValue, sizeof(value));
    (name == kLangId ? c->langId : c->mode) = value;
    shown = std::to_string(value);
    result = 0;
  } else if (c && pValue && name == kTryAddress) {
    const char* text = static_cast<const char*>(pValue);
    size_t length = strnlen(text, kalzdev::kMaxText + 1);
    if (length <= kalzdev::kMaxText) {
      c->tryAddress.assign(text, length);
      result = 0;
    }
    shown = quoted(c->tryAddress.c_str());
  }
  record(s,
         "SetAttribute " + std::to_string(idOf(hDevice)) + " " + name + " " + shown + " -> " + std::to_string(result));
  return result;
}

KALZDEV_EXPORT DWORD WINAPI QVZADC_SelectDevice(HANDLE hDevice, HWND hwndOwner, LPCSTR pszPort, LPCSTR pszProduct,
                                                LPCSTR pszOid) {
  State& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  Connection* c = find(s, hDevice);
  if (c) c->device = selectAddress(*c, pszPort);
  char window[32];
  std::snprintf(window, sizeof(window), "%p", static_cast<void*>(hwndOwner));
  DWORD result = c && c->device ? 0 : kFailed;
  record(s, "SelectDevice " + std::to_string(idOf(hDevice)) + " " + window + " " + quoted(pszPort) + " " +
                quoted(pszProduct) + " " + quoted(pszOid) + " -> " + std::to_string(result) +
                (result == 0 ? " at " + *c->device : std::string()));
  return result;
}

KALZDEV_EXPORT DWORD WINAPI QVZADC_GetValueString(HANDLE hDevice, LPCSTR pszName, WORD wIndex, LPSTR pszBuf) {
  State& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  auto value = answer(s, hDevice, pszName, kalzdev::Kind::Text);
  if (value && pszBuf) std::memcpy(pszBuf, value->text.c_str(), value->text.size() + 1);
  bool answered = value && pszBuf;
  record(s, head("GetValueString", hDevice, pszName, wIndex) + " -> " +
                (answered ? "0 " + quoted(value->text.c_str()) : std::string("1")));
  return answered ? 0 : kFailed;
}

KALZDEV_EXPORT DWORD WINAPI QVZADC_GetValueBoolean(HANDLE hDevice, LPCSTR pszName, WORD wIndex, WORD* pwValue) {
  State& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  auto value = answer(s, hDevice, pszName, kalzdev::Kind::Boolean);
  bool answered = value && pwValue;
  if (answered) *pwValue = static_cast<WORD>(value->number);
  record(s, head("GetValueBoolean", hDevice, pszName, wIndex) + " -> " +
                (answered ? "0 " + std::to_string(value->number) : std::string("1")));
  return answered ? 0 : kFailed;
}

KALZDEV_EXPORT DWORD WINAPI QVZADC_GetValueInteger(HANDLE hDevice, LPCSTR pszName, WORD wIndex, LONG* plValue) {
  State& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  auto value = answer(s, hDevice, pszName, kalzdev::Kind::Integer);
  bool answered = value && plValue;
  if (answered) *plValue = value->number;
  record(s, head("GetValueInteger", hDevice, pszName, wIndex) + " -> " +
                (answered ? "0 " + std::to_string(value->number) : std::string("1")));
  return answered ? 0 : kFailed;
}

KALZDEV_EXPORT DWORD WINAPI QVZADC_CloseDevice(HANDLE hDevice) {
  State& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  DWORD result = s.connections.erase(idOf(hDevice)) ? 0 : kFailed;
  record(s, "CloseDevice " + std::to_string(idOf(hDevice)) + " -> " + std::to_string(result));
  return result;
}

KALZDEV_EXPORT void WINAPI KalzDevSetOpenResult(BOOL bOpens) {
  State& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  s.opens = bOpens != FALSE;
}

KALZDEV_EXPORT DWORD WINAPI KalzDevLog(LPSTR pBuffer, DWORD cbBuffer) {
  State& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  DWORD needed = static_cast<DWORD>(s.log.size() + 1);
  if (pBuffer && cbBuffer) {
    DWORD copied = std::min<DWORD>(cbBuffer - 1, needed - 1);
    s.log.copy(pBuffer, copied);
    pBuffer[copied] = '\0';
  }
  return needed;
}

KALZDEV_EXPORT LONG WINAPI KalzDevOpenConnections(void) {
  State& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  return static_cast<LONG>(s.connections.size());
}
