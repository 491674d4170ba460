#pragma once
#include <windows.h>
#define TEXT(s) u##s
#define _T(s) u##s
typedef WCHAR TCHAR;
