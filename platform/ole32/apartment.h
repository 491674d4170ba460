// The calling thread's COM apartment, shared by the runtime and the
// simulation's API. Apartments are thread state, not machine state.
#pragma once

namespace platform::com {

enum class ApartmentKind { None, SingleThreaded, MultiThreaded };

struct ApartmentState {
  ApartmentKind kind = ApartmentKind::None;
  int entries = 0;  // successful CoInitialize(Ex) calls not yet balanced
};

ApartmentState& threadApartment();

}  // namespace platform::com
