// The simulated machine's COM classes and the calling thread's apartment,
// for host/, tools/ and tests.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace sim {

// Registers an in-process server as an installer does:
// HKEY_CLASSES_ROOT\CLSID\{clsid}\InprocServer32 with winPath as its default
// value and ThreadingModel. False when the registry refuses.
bool registerComServer(const GUID& clsid, std::u16string_view winPath,
                       std::u16string_view threadingModel = u"Apartment");
// Removes the class's key; false when it was not registered.
bool unregisterComServer(const GUID& clsid);

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", as the registry keys are named.
std::u16string guidText(const GUID& guid);

enum class Apartment { None, SingleThreaded, MultiThreaded };

// The calling thread's apartment and how many CoInitialize(Ex) calls it holds.
Apartment threadApartment();
int threadApartmentEntries();
// Puts the calling thread into an apartment as one successful CoInitializeEx
// would (None: leaves it, whatever is held), e.g. to play a thread that the
// host already made multi-threaded.
void setThreadApartment(Apartment apartment);

}  // namespace sim
