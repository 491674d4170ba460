// Records and constants that the PostScript core driver and its plug-ins
// exchange. Layouts are the natural ones of this build; both sides use sizeof.
#pragma once

#include <windows.h>
#include <wingdi.h>

// Records of the common property-sheet UI, defined in <compstui.h> (the same
// tags); only pointers to them cross here.
struct _OPTITEM;
struct _CPSUICBPARAM;
struct _PROPSHEETUI_INFO;
struct _DEVQUERYPRINT_INFO;
typedef struct _OPTITEM* POPTITEM;
typedef struct _CPSUICBPARAM* PCPSUICBPARAM;
typedef struct _PROPSHEETUI_INFO* PPROPSHEETUI_INFO;
typedef struct _DEVQUERYPRINT_INFO* PDEVQUERYPRINT_INFO;

typedef ULONG FLONG;

// IPrintOemCommon::GetInfo modes.
#define OEMGI_GETSIGNATURE 1
#define OEMGI_GETINTERFACEVERSION 2
#define OEMGI_GETVERSION 3
#define OEMGI_GETPUBLISHERINFO 4

// The plug-in interface version: GetInfo(OEMGI_GETINTERFACEVERSION) and
// DRVENABLEDATA.iDriverVersion of a rendering plug-in's EnableDriver answer.
#define PRINTER_OEMINTF_VERSION 0x00010000

// IPrintOemCommon::DevMode modes.
#define OEMDM_SIZE 1
#define OEMDM_DEFAULT 2
#define OEMDM_CONVERT 3
#define OEMDM_MERGE 4

// IPrintOemUI::CommonUIProp and HideStandardUI modes.
#define OEMCUIP_DOCPROP 1
#define OEMCUIP_PRNPROP 2

// IPrintCoreUI2::SetOptions flags and results.
#define SETOPTIONS_FLAG_RESOLVE_CONFLICT 0x00000001
#define SETOPTIONS_FLAG_KEEP_CONFLICT 0x00000002
#define SETOPTIONS_RESULT_NO_CONFLICT 0
#define SETOPTIONS_RESULT_CONFLICT_RESOLVED 1
#define SETOPTIONS_RESULT_CONFLICT_REMAINED 2

// Predefined settings of DrvGetDriverSetting, passed in place of a feature keyword.
#define OEMGDS_MIN_DOCSTICKY 1
#define OEMGDS_PSDM_FLAGS 1
#define OEMGDS_PSDM_DIALECT 2
#define OEMGDS_PSDM_TTDLFMT 3
#define OEMGDS_PSDM_NUP 4
#define OEMGDS_PSDM_PSLEVEL 5
#define OEMGDS_PSDM_CUSTOMSIZE 6
#define OEMGDS_UNIDM_GPDVER 0x4000
#define OEMGDS_UNIDM_FLAGS 0x4001
#define OEMGDS_MIN_PRINTERSTICKY 0x8000
#define OEMGDS_PRINTFLAGS 0x8000
#define OEMGDS_FREEMEM 0x8001
#define OEMGDS_JOBTIMEOUT 0x8002
#define OEMGDS_WAITTIMEOUT 0x8003
#define OEMGDS_PROTOCOL 0x8004
#define OEMGDS_MINOUTLINE 0x8005
#define OEMGDS_MAXBITMAP 0x8006
#define OEMGDS_MAX 0x10000

// Attribute data types of GetGlobalAttribute and its kin.
typedef enum _EATTRIBUTE_DATATYPE {
  kADT_UNKNOWN,
  kADT_BOOL,
  kADT_INT,
  kADT_LONG,
  kADT_DWORD,
  kADT_ASCII,
  kADT_UNICODE,
  kADT_BINARY,
  kADT_SIZE,
  kADT_RECT,
  kADT_CUSTOMSIZEPARAMS,
} EATTRIBUTE_DATATYPE;

// DeviceCapabilities capability asked by the plug-in interface.
#define DC_MEDIAREADY 29

// Page order flags of ATTRIBUTE_INFO.
#define NORMAL_PRINT 0x00000000
#define REVERSE_PRINT 0x00000001
#define BOOKLET_PRINT 0x00000002

// Job attributes of QueryJobAttributes; each level extends the one before,
// so dwDrvPageOrderFlags stands at the same offset in all of them.
typedef struct _ATTRIBUTE_INFO_1 {
  DWORD dwJobNumberOfPagesPerSide;
  DWORD dwDrvNumberOfPagesPerSide;
  DWORD dwNupBorderFlags;
  DWORD dwJobPageOrderFlags;
  DWORD dwDrvPageOrderFlags;
  DWORD dwJobNumberOfCopies;
  DWORD dwDrvNumberOfCopies;
} ATTRIBUTE_INFO_1, *PATTRIBUTE_INFO_1;

typedef struct _ATTRIBUTE_INFO_2 {
  DWORD dwJobNumberOfPagesPerSide;
  DWORD dwDrvNumberOfPagesPerSide;
  DWORD dwNupBorderFlags;
  DWORD dwJobPageOrderFlags;
  DWORD dwDrvPageOrderFlags;
  DWORD dwJobNumberOfCopies;
  DWORD dwDrvNumberOfCopies;
  DWORD dwColorOptimization;
} ATTRIBUTE_INFO_2, *PATTRIBUTE_INFO_2;

typedef struct _ATTRIBUTE_INFO_3 {
  DWORD dwJobNumberOfPagesPerSide;
  DWORD dwDrvNumberOfPagesPerSide;
  DWORD dwNupBorderFlags;
  DWORD dwJobPageOrderFlags;
  DWORD dwDrvPageOrderFlags;
  DWORD dwJobNumberOfCopies;
  DWORD dwDrvNumberOfCopies;
  DWORD dwColorOptimization;
  short dmPrintQuality;
  short dmYResolution;
} ATTRIBUTE_INFO_3, *PATTRIBUTE_INFO_3;

typedef struct _ATTRIBUTE_INFO_4 {
  DWORD dwJobNumberOfPagesPerSide;
  DWORD dwDrvNumberOfPagesPerSide;
  DWORD dwNupBorderFlags;
  DWORD dwJobPageOrderFlags;
  DWORD dwDrvPageOrderFlags;
  DWORD dwJobNumberOfCopies;
  DWORD dwDrvNumberOfCopies;
  DWORD dwColorOptimization;
  short dmPrintQuality;
  short dmYResolution;
  DWORD dwDuplexFlags;
  DWORD dwNupDirection;
  DWORD dwBookletFlags;
  DWORD dwScalingPercentX;
  DWORD dwScalingPercentY;
} ATTRIBUTE_INFO_4, *PATTRIBUTE_INFO_4;

static_assert(offsetof(ATTRIBUTE_INFO_1, dwDrvPageOrderFlags) == 16, "page order flags at 16");
static_assert(offsetof(ATTRIBUTE_INFO_4, dwDrvPageOrderFlags) == 16, "page order flags at 16");
static_assert(sizeof(ATTRIBUTE_INFO_1) == 28, "ATTRIBUTE_INFO_1 is 28 bytes");
static_assert(sizeof(ATTRIBUTE_INFO_3) == 36, "ATTRIBUTE_INFO_3 is 36 bytes");
static_assert(sizeof(ATTRIBUTE_INFO_4) == 56, "ATTRIBUTE_INFO_4 is 56 bytes");

// The header every plug-in's private DEVMODE part begins with.
typedef struct _OEM_DMEXTRAHEADER {
  DWORD dwSize;       // the whole private part, header included
  DWORD dwSignature;  // the plug-in's signature
  DWORD dwVersion;    // the plug-in's version of its private part
} OEM_DMEXTRAHEADER, *POEM_DMEXTRAHEADER;
static_assert(sizeof(OEM_DMEXTRAHEADER) == 12, "OEM_DMEXTRAHEADER is 12 bytes");

// What the core driver passes to DevMode.
typedef struct _OEMDMPARAM {
  DWORD cbSize;
  PVOID pdriverobj;
  HANDLE hPrinter;
  HANDLE hModule;
  PDEVMODEW pPublicDMIn;
  PDEVMODEW pPublicDMOut;
  PVOID pOEMDMIn;
  PVOID pOEMDMOut;
  DWORD cbBufSize;  // OEMDM_SIZE: out; CONVERT and MERGE: size of pOEMDMOut
} OEMDMPARAM, *POEMDMPARAM;

// Helper functions of the older plug-in interface, reached through OEMUIOBJ.
typedef BOOL(APIENTRY* PFN_DrvGetDriverSetting)(PVOID pdriverobj, PCSTR Feature, PVOID pOutput, DWORD cbSize,
                                                PDWORD pcbNeeded, PDWORD pdwOptionsReturned);
typedef BOOL(APIENTRY* PFN_DrvUpdateUISetting)(PVOID pdriverobj, PVOID pOptItem, DWORD dwPreviousSelection,
                                               DWORD dwMode);

typedef struct _OEMUIPROCS {
  PFN_DrvGetDriverSetting DrvGetDriverSetting;
  PFN_DrvUpdateUISetting DrvUpdateUISetting;
} OEMUIPROCS, *POEMUIPROCS;

// The core driver's session handle of every IPrintCoreUI2 call.
typedef struct _OEMUIOBJ {
  DWORD cbSize;
  POEMUIPROCS pOemUIProcs;
} OEMUIOBJ, *POEMUIOBJ;

typedef struct _OEMCUIPPARAM* POEMCUIPPARAM;
typedef LONG(APIENTRY* OEMCUIPCALLBACK)(PCPSUICBPARAM pCallbackParam, POEMCUIPPARAM pOemCUIPParam);

// What the core driver passes to CommonUIProp.
typedef struct _OEMCUIPPARAM {
  DWORD cbSize;
  POEMUIOBJ poemuiobj;
  HANDLE hPrinter;
  PWSTR pPrinterName;
  HANDLE hModule;
  HANDLE hOEMHeap;
  PDEVMODEW pPublicDM;
  PVOID pOEMDM;
  DWORD dwFlags;
  POPTITEM pDrvOptItems;
  DWORD cDrvOptItems;
  POPTITEM pOEMOptItems;  // NULL on the first pass
  DWORD cOEMOptItems;     // the first pass answers how many the plug-in adds
  PVOID pOEMUserData;
  OEMCUIPCALLBACK OEMCUIPCallback;
} OEMCUIPPARAM;

// The core driver's record behind the UserData of each OPTITEM of its own
// trees (OEMCUIPPARAM.pDrvOptItems).
typedef struct _USERDATA {
  DWORD dwSize;
  ULONG_PTR dwItemID;  // the item's index in its tree
  PSTR pKeyWordName;   // the item's feature keyword; NULL for an item of no feature
  DWORD dwReserved[8];
} USERDATA, *PUSERDATA;

// PROPSHEETUI_INFO.lParamInit of DocumentPropertySheets and DevicePropertySheets.
typedef struct _OEMUIPSPARAM {
  DWORD cbSize;
  POEMUIOBJ poemuiobj;
  HANDLE hPrinter;
  PWSTR pPrinterName;
  HANDLE hModule;
  HANDLE hOEMHeap;
  PDEVMODEW pPublicDM;
  PVOID pOEMDM;
  PVOID pOEMUserData;
  DWORD dwFlags;
  PVOID pOemEntry;
} OEMUIPSPARAM, *POEMUIPSPARAM;
// OEMUIPSPARAM.dwFlags of a document sheet: it edits the user's default settings.
#define DM_USER_DEFAULT 0x40
// OEMUIPSPARAM.dwFlags: the user may not change the settings (document sheet; device sheet).
#define DM_NOPERMISSION 0x20
#define DPS_NOPERMISSION 0x1
