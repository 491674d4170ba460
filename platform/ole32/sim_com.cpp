// The simulation's COM registrations and apartments (sim/com.h).
#include <objbase.h>
#include <sim/com.h>
#include <windows.h>

#include "ole32/apartment.h"

namespace sim {
namespace {

std::u16string classKey(const GUID& clsid) { return u"CLSID\\" + guidText(clsid); }

}  // namespace

std::u16string guidText(const GUID& guid) {
  WCHAR text[40];
  return StringFromGUID2(guid, text, 40) ? std::u16string(text) : std::u16string();
}

bool registerComServer(const GUID& clsid, std::u16string_view winPath, std::u16string_view threadingModel) {
  std::u16string path = classKey(clsid) + u"\\InprocServer32";
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
      ERROR_SUCCESS) {
    return false;
  }
  std::u16string value(winPath);
  std::u16string model(threadingModel);
  auto bytes = [](const std::u16string& text) { return static_cast<DWORD>((text.size() + 1) * sizeof(WCHAR)); };
  bool ok = RegSetValueExW(key, u"", 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()), bytes(value)) ==
                ERROR_SUCCESS &&
            RegSetValueExW(key, u"ThreadingModel", 0, REG_SZ, reinterpret_cast<const BYTE*>(model.c_str()),
                           bytes(model)) == ERROR_SUCCESS;
  RegCloseKey(key);
  return ok;
}

bool unregisterComServer(const GUID& clsid) {
  std::u16string path = classKey(clsid);
  // RegDeleteKeyW removes only keys without subkeys.
  if (RegDeleteKeyW(HKEY_CLASSES_ROOT, (path + u"\\InprocServer32").c_str()) != ERROR_SUCCESS) return false;
  return RegDeleteKeyW(HKEY_CLASSES_ROOT, path.c_str()) == ERROR_SUCCESS;
}

Apartment threadApartment() {
  switch (platform::com::threadApartment().kind) {
    case platform::com::ApartmentKind::SingleThreaded:
      return Apartment::SingleThreaded;
    case platform::com::ApartmentKind::MultiThreaded:
      return Apartment::MultiThreaded;
    default:
      return Apartment::None;
  }
}

int threadApartmentEntries() { return platform::com::threadApartment().entries; }

void setThreadApartment(Apartment apartment) {
  auto& state = platform::com::threadApartment();
  switch (apartment) {
    case Apartment::None:
      state = {};
      break;
    case Apartment::SingleThreaded:
      state = {platform::com::ApartmentKind::SingleThreaded, 1};
      break;
    case Apartment::MultiThreaded:
      state = {platform::com::ApartmentKind::MultiThreaded, 1};
      break;
  }
}

}  // namespace sim
