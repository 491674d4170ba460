// Binary layouts of the resources that are more than plain bytes: extended
// dialog templates and icon and cursor groups, as Windows' resource compiler
// writes them. The resource generator writes them; the platform reads them.
#pragma once

#include <windows.h>
#include <wingdi.h>

#pragma pack(push, 2)

// RT_DIALOG: this head, then (WORD-aligned) menu and window class, each a
// "sz_Or_Ord" (0x0000: none; 0xFFFF then a WORD ordinal; else a terminated
// UTF-16 text), and the title, a terminated text (0x0000: none); with
// DS_SETFONT then pointsize, weight, italic, charset and the terminated
// typeface. Then cDlgItems items, each DWORD-aligned from the template's start.
typedef struct _DLGTEMPLATEEX_HEAD {
  WORD dlgVer;     // 1
  WORD signature;  // 0xFFFF
  DWORD helpID;
  DWORD exStyle;
  DWORD style;
  WORD cDlgItems;
  short x;
  short y;
  short cx;
  short cy;
} DLGTEMPLATEEX_HEAD;

// An item: this head, then window class and title (sz_Or_Ord; predefined
// classes as ordinals 0x0080 Button, 0x0081 Edit, 0x0082 Static, 0x0083
// ListBox, 0x0084 ScrollBar, 0x0085 ComboBox; a title ordinal is an icon or
// bitmap id for SS_ICON/SS_BITMAP), then a WORD count of creation data bytes
// and the bytes.
typedef struct _DLGITEMTEMPLATEEX_HEAD {
  DWORD helpID;
  DWORD exStyle;
  DWORD style;
  short x;
  short y;
  short cx;
  short cy;
  DWORD id;
} DLGITEMTEMPLATEEX_HEAD;

#define DLGITEM_CLASS_BUTTON 0x0080
#define DLGITEM_CLASS_EDIT 0x0081
#define DLGITEM_CLASS_STATIC 0x0082
#define DLGITEM_CLASS_LISTBOX 0x0083
#define DLGITEM_CLASS_SCROLLBAR 0x0084
#define DLGITEM_CLASS_COMBOBOX 0x0085

// RT_GROUP_ICON / RT_GROUP_CURSOR: this head (idType 1 icon, 2 cursor), then
// idCount entries naming RT_ICON / RT_CURSOR resources by id.
typedef struct _GRPICONDIR {
  WORD idReserved;
  WORD idType;
  WORD idCount;
} GRPICONDIR;

typedef struct _GRPICONDIRENTRY {
  BYTE bWidth;  // 0 means 256
  BYTE bHeight;
  BYTE bColorCount;  // 0 for 8 bits and more
  BYTE bReserved;
  WORD wPlanes;
  WORD wBitCount;
  DWORD dwBytesInRes;
  WORD nId;
} GRPICONDIRENTRY;

typedef struct _GRPCURSORDIRENTRY {
  WORD wWidth;
  WORD wHeight;  // twice the image height: colour and mask
  WORD wPlanes;
  WORD wBitCount;
  DWORD dwBytesInRes;
  WORD nId;
} GRPCURSORDIRENTRY;

// RT_CURSOR starts with the hot spot, then the image as RT_ICON has it: a
// BITMAPINFOHEADER with biHeight twice the image height, the colour table, the
// colour rows, then the 1-bit AND mask rows (all bottom-up, 4-byte padded).
typedef struct _CURSORHOTSPOT {
  WORD xHotspot;
  WORD yHotspot;
} CURSORHOTSPOT;

#pragma pack(pop)

static_assert(sizeof(DLGTEMPLATEEX_HEAD) == 26, "DLGTEMPLATEEX head is 26 bytes");
static_assert(sizeof(DLGITEMTEMPLATEEX_HEAD) == 24, "DLGITEMTEMPLATEEX head is 24 bytes");
static_assert(sizeof(GRPICONDIR) == 6, "GRPICONDIR is 6 bytes");
static_assert(sizeof(GRPICONDIRENTRY) == 14, "GRPICONDIRENTRY is 14 bytes");
static_assert(sizeof(GRPCURSORDIRENTRY) == 14, "GRPCURSORDIRENTRY is 14 bytes");
