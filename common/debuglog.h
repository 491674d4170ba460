// Debug log: one ANSI line per message in <temp>\<module file name>.log,
// written when the message's level is at least the module's DebugLevel.
#pragma once

#include <stdarg.h>
#include <windows.h>

#define DBG_NONE 0
#define DBG_INFO 1
#define DBG_NOTICE 2
#define DBG_WARN 3
#define DBG_ERROR 4
#define DBG_ASSERT 5

// Parts 2 to 5 of a line (level, source, function text, message) hold at most this many characters.
#define LOG_LINE_CHARS 255

// pszFile: the source name; only the text after its last backslash is written.
int debugLog(int iLevel, LPCSTR pszFile, int iLine, LPCSTR pszFunc, LPCSTR pszFormat, ...);
// -1 for a NULL format, else 0 (also when the gate suppresses the line).
int debugLogV(int iLevel, LPCSTR pszFile, int iLine, LPCSTR pszFunc, LPCSTR pszFormat, va_list args);
// Prefix and message into one line of LOG_LINE_CHARS characters, then appendLogLine; 0.
int formatLogMessage(LPCSTR pszPrefix, LPCSTR pszFormat, va_list args);
// Adds the time stamp and CR LF and appends the line; a line that cannot be written is dropped.
void appendLogLine(LPCSTR pszText);
// The name of a level as written in the line ("NONE" .. "ASSERT"), NULL outside 0..5.
LPCSTR debugLevelName(int iLevel);

// Each source file that logs defines `static const CHAR kDbgSource[]` with its own
// base name ("memory"), the name the system's log lines carry.
#define DBGLOG(level, ...) debugLog((level), kDbgSource, __LINE__, "", __VA_ARGS__)
