// The kernel-mode build's _vsnprintf (common/kernelformat.cpp), reached from a test.
#pragma once

#include <stddef.h>

extern "C" int kalpKernelSnprintf(char* buffer, size_t count, const char* format, ...);
