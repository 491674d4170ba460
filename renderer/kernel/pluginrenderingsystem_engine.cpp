// The rendering plug-in's spooler in the kernel-mode build: the graphics
// engine's services.
#include "renderer/plugin/pluginrenderingsystem.h"

#include <winddi.h>

BOOL PluginRenderingSystem::spoolerWrite(HANDLE hPrinter, const void* pData, DWORD cbData, DWORD* pcbWritten) {
  return EngWritePrinter(hPrinter, (LPVOID)pData, cbData, pcbWritten);
}

// The engine has no abort; the spooler-side processor ends the job.
BOOL PluginRenderingSystem::spoolerAbort(HANDLE) { return FALSE; }

DWORD PluginRenderingSystem::lastSpoolerError() { return EngGetLastError(); }
