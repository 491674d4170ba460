// The plug-in's private DEVMODE part as the core driver asks for it: the
// plug-in information of GetInfo, the DevMode modes and the printer's defaults.
#pragma once

#include <prcomoem.h>
#include <windows.h>

struct OemDevmode;

// GetInfo: OEMGI_GETSIGNATURE, OEMGI_GETINTERFACEVERSION or OEMGI_GETVERSION
// as one DWORD; *pcbNeeded must be given and receives 4 (0 for a refused mode
// or an unwritable buffer).
BOOL getPluginInfo(DWORD dwMode, PVOID pBuffer, DWORD cbSize, PDWORD pcbNeeded);
// DevMode modes 1..4. CONVERT and MERGE refuse a cbBufSize below the private
// part; MERGE refuses records that are not of the current version.
BOOL handleOemDevMode(DWORD dwMode, POEMDMPARAM pParam);
// Printer type, printer ID, paper-size, document-server and document-name
// defaults.
BOOL defaultOemDevmode(HANDLE hPrinter, OemDevmode* pDevmode);
