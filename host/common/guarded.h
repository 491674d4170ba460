// The body of a host COM method, run so that no exception crosses the COM
// boundary: a failed allocation answers E_OUTOFMEMORY, any other exception E_FAIL.
#pragma once

#include <windows.h>

#include <new>

namespace host {

template <class Body>
HRESULT guarded(Body&& body) noexcept {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_FAIL;
  }
}

}  // namespace host
