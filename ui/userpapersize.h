// The user paper-size item the plug-in adds to the core driver's document
// tree: the forms of the driver's paper-size item that are user forms or that
// the spooler does not know, enabled when the model allows the current option
// of the feature it names, and stored in the private DEVMODE at apply.
#pragma once

#include <compstui.h>
#include <prcomoem.h>
#include <printoem.h>
#include <windows.h>

struct OemDevmode;

// The item's place among the OEM items.
#define USER_SIZE_DMPUB_ID DMPUB_USER
#define USER_SIZE_ITEM_ID 1
#define USER_SIZE_HELP_INDEX 1019
#define USER_SIZE_OPTION_ICON 64072
#define USER_SIZE_USERDATA_BYTES 44
#define IDS_USER_SIZE_ITEM 24002

// First pass: 1 (and OEM_TREE_USER_SIZE in *pdwFlags) when the model names a
// feature whose current option the core driver gives; else 0. hPrinter gives
// the description's keyword prefix the model's keyword is put in.
DWORD countUserSizeItems(HANDLE hPrinter, IPrintCoreUI2* pCore, POEMUIOBJ poemuiobj, const OemDevmode* pDevmode,
                         DWORD* pdwFlags);
// Second pass over the OEM items: builds the item in the first free slot when
// wanted; the model library (the item's name) is needed only then.
BOOL fillUserSizeItem(POEMCUIPPARAM pParam, HMODULE hModel, DWORD dwFlags, DWORD cOemItems, POPTITEM pOemItems);
BOOL buildUserSizeItem(HANDLE hPrinter, HMODULE hModel, HANDLE hHeap, const OemDevmode* pDevmode, DWORD cDrvItems,
                       const OPTITEM* pDrvItems, POPTITEM pOemItem);
// The option named by "$IntUserSizeName", else the first custom-size option, else 0.
LONG selectUserSizeOption(const OPTPARAM* pOptions, const OemDevmode* pDevmode, DWORD cOptions);
// Enables or disables the item by the model's answer for the feature's current
// option, when the feature is among the given driver items.
BOOL updateUserSizeItem(HANDLE hPrinter, IPrintCoreUI2* pCore, POEMUIOBJ poemuiobj, const OemDevmode* pDevmode,
                        DWORD cDrvItems, const OPTITEM* pDrvItems, DWORD cOemItems, POPTITEM pOemItems);
// The core driver's custom-size reset: the four values to their defaults at once.
void resetUserSizeItem(OemDevmode* pDevmode, DWORD cOemItems, POPTITEM pOemItems);
// The item's state, form name and size in points into the private DEVMODE; a
// size that cannot be found changes nothing.
BOOL applyUserSize(HANDLE hPrinter, IPrintCoreUI2* pCore, POEMUIOBJ poemuiobj, OemDevmode* pDevmode,
                   DWORD cOemItems, POPTITEM pOemItems);

// Micrometres to whole points, halves up, in unsigned 32-bit arithmetic.
DWORD micrometresToPoints(DWORD dwMicrometres);
