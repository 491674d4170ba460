// The sub-dialogs the Paper/Output page's buttons open, made on the private
// heap with the owner record and their help context; NULL without memory.
#pragma once

#include <printoem.h>
#include <windows.h>

class SubDialog;

SubDialog* newCustomPageSizeDialog(POEMUIPSPARAM pOwner, DWORD dwHelpContextId);
SubDialog* newMixSizeDialog(POEMUIPSPARAM pOwner, DWORD dwHelpContextId);
SubDialog* newSecurePrintDialog(POEMUIPSPARAM pOwner, DWORD dwHelpContextId);
SubDialog* newSamplePrintDialog(POEMUIPSPARAM pOwner, DWORD dwHelpContextId);
SubDialog* newDelayedPrintDialog(POEMUIPSPARAM pOwner, DWORD dwHelpContextId);
