#include "tests/kernel/formatter/probe.h"

#include <stdarg.h>
#include <windows.h>

extern "C" __attribute__((visibility("default"))) int kalpKernelSnprintf(char* buffer, size_t count,
                                                                         const char* format, ...) {
  va_list args;
  va_start(args, format);
  int result = _vsnprintf(buffer, count, format, args);
  va_end(args);
  return result;
}
