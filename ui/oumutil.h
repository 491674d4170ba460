// Small operations on the private DEVMODE part shared by the plug-in object and
// the pages, and the core driver's settings they read.
#pragma once

#include <prcomoem.h>
#include <windows.h>

struct OemDevmode;

// "$IntUserSize" off, "$IntUserSizeName" empty, width and height 0, in this
// order, stopping at the first refused write; the last write's answer.
BOOL setUserSizeDefaults(OemDevmode* pDevmode);

// The core driver's setting of a feature (DrvGetDriverSetting) into the
// caller's buffer; TRUE when the call succeeds.
BOOL getDriverSetting(IPrintCoreUI2* pCore, POEMUIOBJ poemuiobj, LPCSTR pszFeature, PVOID pOutput, DWORD cbSize);
BOOL getInputSlotSetting(IPrintCoreUI2* pCore, POEMUIOBJ poemuiobj, PVOID pOutput, DWORD cbSize);
BOOL getMediaTypeSetting(IPrintCoreUI2* pCore, POEMUIOBJ poemuiobj, PVOID pOutput, DWORD cbSize);
// Width and height of the custom page size, in the driver's units.
BOOL getCustomPageSizeSetting(IPrintCoreUI2* pCore, POEMUIOBJ poemuiobj, DWORD* pdwWidth, DWORD* pdwHeight);
