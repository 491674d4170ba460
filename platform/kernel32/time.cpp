// Time from the simulated machine's clock. Calendar fields come from our own
// civil-from-days conversion, so the host's time zone never matters.
#include <windows.h>

#include "machine/machine.h"

#include <chrono>
#include <thread>

#include "kernel32/time.h"

namespace platform {

SYSTEMTIME systemTimeFromMs(int64_t msSinceEpoch) {
  constexpr int64_t kMsPerDay = 86400000;
  int64_t days = msSinceEpoch / kMsPerDay;
  int64_t msOfDay = msSinceEpoch % kMsPerDay;
  if (msOfDay < 0) {
    msOfDay += kMsPerDay;
    --days;
  }
  // Days since 1970-01-01 to a proleptic Gregorian date, in 400-year eras from 0000-03-01.
  int64_t z = days + 719468;
  int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  int64_t dayOfEra = z - era * 146097;
  int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  int64_t mp = (5 * dayOfYear + 2) / 153;
  int64_t day = dayOfYear - (153 * mp + 2) / 5 + 1;
  int64_t month = mp < 10 ? mp + 3 : mp - 9;
  int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
  // 1970-01-01 was a Thursday (4; Sunday is 0).
  int64_t dayOfWeek = ((days % 7) + 11) % 7;

  SYSTEMTIME st{};
  st.wYear = static_cast<WORD>(year);
  st.wMonth = static_cast<WORD>(month);
  st.wDayOfWeek = static_cast<WORD>(dayOfWeek);
  st.wDay = static_cast<WORD>(day);
  st.wHour = static_cast<WORD>(msOfDay / 3600000);
  st.wMinute = static_cast<WORD>(msOfDay / 60000 % 60);
  st.wSecond = static_cast<WORD>(msOfDay / 1000 % 60);
  st.wMilliseconds = static_cast<WORD>(msOfDay % 1000);
  return st;
}

}  // namespace platform

extern "C" {

void WINAPI GetSystemTime(LPSYSTEMTIME lpSystemTime) {
  *lpSystemTime = platform::systemTimeFromMs(sim::Machine::current().utcNowMs());
}

void WINAPI GetLocalTime(LPSYSTEMTIME lpSystemTime) {
  const auto& machine = sim::Machine::current();
  int64_t localMs = machine.utcNowMs() + int64_t{machine.localBiasMinutes()} * 60000;
  *lpSystemTime = platform::systemTimeFromMs(localMs);
}

DWORD WINAPI GetTickCount(void) { return sim::Machine::current().tickCount(); }

void WINAPI Sleep(DWORD dwMilliseconds) {
  if (dwMilliseconds == 0) {
    std::this_thread::yield();
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(dwMilliseconds));
}

}  // extern "C"
