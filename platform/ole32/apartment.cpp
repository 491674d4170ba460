// Apartments: CoInitialize, CoInitializeEx, CoUninitialize.
#include <objbase.h>

#include "ole32/apartment.h"

namespace platform::com {

ApartmentState& threadApartment() {
  thread_local ApartmentState state;
  return state;
}

}  // namespace platform::com

using platform::com::ApartmentKind;
using platform::com::threadApartment;

extern "C" HRESULT WINAPI CoInitializeEx(LPVOID pvReserved, DWORD dwCoInit) {
  if (pvReserved) return E_INVALIDARG;
  ApartmentKind wanted =
      (dwCoInit & COINIT_APARTMENTTHREADED) ? ApartmentKind::SingleThreaded : ApartmentKind::MultiThreaded;
  auto& state = threadApartment();
  if (state.kind == ApartmentKind::None) {
    state.kind = wanted;
    state.entries = 1;
    return S_OK;
  }
  // A refusal is not counted: the caller must not balance it.
  if (state.kind != wanted) return RPC_E_CHANGED_MODE;
  ++state.entries;
  return S_FALSE;
}

extern "C" HRESULT WINAPI CoInitialize(LPVOID pvReserved) {
  return CoInitializeEx(pvReserved, COINIT_APARTMENTTHREADED);
}

extern "C" void WINAPI CoUninitialize(void) {
  auto& state = threadApartment();
  if (state.entries == 0) return;
  if (--state.entries == 0) state.kind = ApartmentKind::None;
}
