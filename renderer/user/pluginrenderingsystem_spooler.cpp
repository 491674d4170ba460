// The rendering plug-in's spooler in user mode: the spooler API itself.
#include "renderer/plugin/pluginrenderingsystem.h"

#include <winspool.h>

BOOL PluginRenderingSystem::spoolerWrite(HANDLE hPrinter, const void* pData, DWORD cbData, DWORD* pcbWritten) {
  return ::WritePrinter(hPrinter, (LPVOID)pData, cbData, pcbWritten);
}

BOOL PluginRenderingSystem::spoolerAbort(HANDLE hPrinter) { return ::AbortPrinter(hPrinter); }

DWORD PluginRenderingSystem::lastSpoolerError() { return GetLastError(); }
