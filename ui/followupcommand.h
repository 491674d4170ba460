// The follow-up command some of the Paper/Output page's lists post after an
// accepted change: the button that opens the option's dialog.
#pragma once

#include <windows.h>

class DialogMessage;
class FeatureItem;

// Posts WM_COMMAND wCommandId (lParam 0) to the dialog when the message's
// change was accepted and the item's option is one of ppszOptions.
BOOL postCommandOnOption(HWND hDlg, const DialogMessage* pMsg, const FeatureItem* pItem, const LPCSTR* ppszOptions,
                         UINT cOptions, WORD wCommandId);
// The same without looking at the option.
BOOL postCommandOnChange(HWND hDlg, const DialogMessage* pMsg, WORD wCommandId);
