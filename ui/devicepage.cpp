// The Initial Settings page comes with its own page class; until then no
// printer gets it and the device sheet has no page of the plug-in.
#include "ui/devicepage.h"

BOOL getInitialSettingsPage(HANDLE, WORD*, DLGPROC*, const DWORD*) { return FALSE; }

// Without the page there is no address to forget.
void forgetDeviceAddress(HWND) {}
