// ExtEscape: the printer DCs belong to the host's print path, which answers
// for its driver; the platform only routes the call.
#include <windows.h>
#include <wingdi.h>

#include <mutex>

#include "gdi32/escape.h"

namespace {

struct EscapeRoute {
  std::mutex lock;
  platform::gdi::EscapeDispatcher dispatcher;
};

EscapeRoute& route() {
  static EscapeRoute r;
  return r;
}

}  // namespace

namespace platform::gdi {

void setEscapeDispatcher(EscapeDispatcher dispatcher) {
  std::lock_guard<std::mutex> lock(route().lock);
  route().dispatcher = std::move(dispatcher);
}

}  // namespace platform::gdi

extern "C" int WINAPI ExtEscape(HDC hdc, int iEscape, int cjInput, LPCSTR lpInData, int cjOutput, LPSTR lpOutData) {
  platform::gdi::EscapeDispatcher dispatcher;
  {
    std::lock_guard<std::mutex> lock(route().lock);
    dispatcher = route().dispatcher;
  }
  // Called outside the lock: the driver may print, and printing may escape again.
  std::optional<int> answer;
  if (hdc && dispatcher) answer = dispatcher(hdc, iEscape, cjInput, lpInData, cjOutput, lpOutData);
  if (!answer) {
    SetLastError(ERROR_INVALID_HANDLE);
    return -1;
  }
  return *answer;
}
