// The system's print dialog library as the plug-in reads it: resources only,
// its printing-preferences title in the system's file (System32) and in one
// multilingual fallback file (MUI\Fallback\<language>\), each in a language
// that no built-in title covers.
#pragma once

#include <windows.h>

#define PRINTDIALOG_TITLE_ID 15380
#define PRINTDIALOG_FILE u"printui.dll"
#define PRINTDIALOG_FALLBACK_FILE u"printui.dll.mui"

#define PRINTDIALOG_SYSTEM_LANGUAGE 0x0403
#define PRINTDIALOG_SYSTEM_TITLE u"Preferències d'impressió"
#define PRINTDIALOG_FALLBACK_LANGUAGE 0x041a
#define PRINTDIALOG_FALLBACK_TITLE u"Postavke ispisa"
