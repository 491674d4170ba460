// The plug-ins' private DEVMODE part: a stored 328-byte record behind the host
// driver's part, its table of "$" keyword fields, and field access by keyword.
#pragma once

#include <stddef.h>
#include <windows.h>
#include <wingdi.h>

#define OEMDEVMODE_SIZE 328
#define OEMDEVMODE_HEADER_SIZE 12
#define OEMDEVMODE_BODY_SIZE (OEMDEVMODE_SIZE - OEMDEVMODE_HEADER_SIZE)
#define OEMDEVMODE_SIGNATURE 0x46424644  // "DFBF"
#define OEMDEVMODE_VERSION 0x30343130    // "0140"

// Flag bits of dwFlags.
#define OEMDM_FLAG_USEDOCMON 0x00000001
#define OEMDM_FLAG_STAPLENOTIFY 0x00000002
#define OEMDM_FLAG_JOB_SECURE 0x00000004
#define OEMDM_FLAG_JOB_PROOF 0x00000008
#define OEMDM_FLAG_INTUSERSIZE 0x00000010
#define OEMDM_FLAG_IMAGEROTATION 0x00000020
#define OEMDM_FLAG_JOB_DELAY 0x00000040
#define OEMDM_FLAG_DISABLEFRAMENUP 0x00000200
#define OEMDM_FLAG_SADDLEMARGIN 0x00000400
#define OEMDM_FLAG_MIXSTAPLE 0x00000800
#define OEMDM_FLAG_MIXPUNCH 0x00001000
#define OEMDM_FLAG_COLORBALANCE 0x00002000
#define OEMDM_FLAG_LINECORRECTION 0x00008000
#define OEMDM_FLAG_BOOKLET 0x00010000

// Value types of the field table, the typed values and the pre-configuration.
#define OEMDM_TYPE_RAW 1
#define OEMDM_TYPE_BOOL 2
#define OEMDM_TYPE_BYTE 3
#define OEMDM_TYPE_WORD 4
#define OEMDM_TYPE_DWORD 5
#define OEMDM_TYPE_CHAR 6
#define OEMDM_TYPE_SHORT 7
#define OEMDM_TYPE_LONG 8
#define OEMDM_TYPE_ANSI 9
#define OEMDM_TYPE_WIDE 10

#define OEMDM_DOCNAME_CHARS 25
#define OEMDM_USERSIZENAME_CHARS 32
#define OEMDM_COLORDENSITY_COUNT 12

// Byte-packed: the record may sit at any byte position of dmDriverExtra.
#pragma pack(push, 1)
struct OemDevmode {
  DWORD dwSize;
  DWORD dwSignature;
  DWORD dwVersion;
  WORD wPrinterType;
  WORD wReserved1;
  BYTE abPrinterId[16];  // the printer's GUID; all zero when not set
  DWORD dwFlags;
  WORD wPaperSource;
  BYTE bSpecifyDocName;
  BYTE bReserved2;
  WCHAR szDocumentName[OEMDM_DOCNAME_CHARS];  // 25 characters need no terminator
  WORD wStartPrintTime;                       // hour * 256 + minute
  WCHAR szUserSizeName[OEMDM_USERSIZENAME_CHARS];
  DWORD dwUserPtWidth;
  DWORD dwUserPtHeight;
  BYTE abReserved3[12];
  BYTE bBannerSheet;
  BYTE bReserved4;
  WORD wImageRotation;  // 0 all, 1 portrait only, 2 landscape only
  BYTE bBindMarginLocation;
  BYTE abReserved5[3];
  DWORD dwBindMarginFrontWidth;
  DWORD dwBindMarginBackWidth;
  DWORD dwSaddleMarginWidth;
  BYTE bMixSizedOrientation;
  BYTE abReserved6[3];
  BYTE bGraphicsMode;
  BYTE bColorBalanceTarget;
  signed char acColorDensity[OEMDM_COLORDENSITY_COUNT];  // -3..3 each, black/cyan/magenta/yellow x low/middle/high
  BYTE abReserved7[114];
};
#pragma pack(pop)

static_assert(sizeof(OemDevmode) == OEMDEVMODE_SIZE, "OemDevmode is 328 bytes");
static_assert(alignof(OemDevmode) == 1, "OemDevmode may sit at any byte position");
static_assert(offsetof(OemDevmode, wPrinterType) == 12 && offsetof(OemDevmode, abPrinterId) == 16 &&
                  offsetof(OemDevmode, dwFlags) == 32 && offsetof(OemDevmode, wPaperSource) == 36 &&
                  offsetof(OemDevmode, bSpecifyDocName) == 38 && offsetof(OemDevmode, szDocumentName) == 40 &&
                  offsetof(OemDevmode, wStartPrintTime) == 90 && offsetof(OemDevmode, szUserSizeName) == 92 &&
                  offsetof(OemDevmode, dwUserPtWidth) == 156 && offsetof(OemDevmode, dwUserPtHeight) == 160 &&
                  offsetof(OemDevmode, bBannerSheet) == 176 && offsetof(OemDevmode, wImageRotation) == 178 &&
                  offsetof(OemDevmode, bBindMarginLocation) == 180 &&
                  offsetof(OemDevmode, dwBindMarginFrontWidth) == 184 &&
                  offsetof(OemDevmode, dwBindMarginBackWidth) == 188 &&
                  offsetof(OemDevmode, dwSaddleMarginWidth) == 192 &&
                  offsetof(OemDevmode, bMixSizedOrientation) == 196 && offsetof(OemDevmode, bGraphicsMode) == 200 &&
                  offsetof(OemDevmode, bColorBalanceTarget) == 201 && offsetof(OemDevmode, acColorDensity) == 202 &&
                  offsetof(OemDevmode, abReserved7) == 214,
              "OemDevmode field offsets");

struct OemDevmodeField;
// Row callbacks: read stores the row's type, then (with a buffer) the value; write takes the value.
typedef BOOL (*PFN_OEMFIELD_READ)(const OemDevmodeField* pField, DWORD* pdwType, DWORD cbBuf, const BYTE* pBody,
                                  void* pBuf);
typedef BOOL (*PFN_OEMFIELD_WRITE)(const OemDevmodeField* pField, const void* pValue, BYTE* pBody);

// One row of the field table; offsets count from the body (record offset - 12).
struct OemDevmodeField {
  LPCSTR pszKeyword;
  DWORD dwType;
  DWORD dwOffset;
  DWORD dwSize;         // 0: given by the type
  LPCSTR pmszOptions;   // type 9: the options as a multi-string
  DWORD dwMask;         // type 2
  PFN_OEMFIELD_READ pfnRead;
  PFN_OEMFIELD_WRITE pfnWrite;
};

// The table (39 rows; 37 with KALP_OLDER_GENERATION) ending with an empty row.
const OemDevmodeField* getOemFieldTable(void);
// The row of a keyword (exact, case-sensitive), or NULL.
const OemDevmodeField* findOemField(LPCSTR pszKeyword);

BYTE* oemDevmodeBody(OemDevmode* pDevmode);
const BYTE* oemDevmodeBody(const OemDevmode* pDevmode);
// TRUE when the 12 header bytes are those of the current version.
// GetInfo's answer of both plug-ins: the private part's signature, the plug-in
// interface version, the private part's version; FALSE for another mode.
BOOL pluginInfoValue(DWORD dwMode, DWORD* pdwValue);
BOOL isCurrentOemDevmode(const OemDevmode* pDevmode);

// The host driver's size query: 328.
BOOL getOemDevmodeSize(DWORD* pdwSize);
// The first whole record with the current header inside dmDriverExtra; NULL
// when there is none or the DEVMODE or the record found is damaged (logged).
OemDevmode* findOemDevmode(const DEVMODEW* pdm);
// Zeroes the record, writes the header and turns "$UseDocumentMonitor" on.
BOOL initOemDevmode(OemDevmode* pDevmode);

// Stores the row's type; with a buffer also reads the value (readOemField).
BOOL getDevmodeField(const OemDevmode* pDevmode, LPCSTR pszKeyword, DWORD* pdwType, void* pBuf, DWORD cbBuf);
// The value must have the row's type; dwType is not consulted.
BOOL setDevmodeField(OemDevmode* pDevmode, LPCSTR pszKeyword, DWORD dwType, const void* pValue);
// Texts come out terminated; a buffer too small fails and stays unchanged.
BOOL readOemField(const OemDevmodeField* pField, DWORD* pdwType, DWORD cbBuf, const BYTE* pBody, void* pBuf);
// A refused value (an option not in the row's list) changes nothing.
BOOL writeOemField(const OemDevmodeField* pField, const void* pValue, BYTE* pBody);
DWORD getOemFieldSize(const OemDevmodeField* pField);

WORD getPrinterType(const OemDevmode* pDevmode);
BOOL setPrinterType(OemDevmode* pDevmode, WORD wPrinterType);
BOOL getPrinterGuid(const OemDevmode* pDevmode, GUID* pGuid);
BOOL setPrinterGuid(OemDevmode* pDevmode, const GUID* pGuid);
WORD getPaperSourceCode(const OemDevmode* pDevmode);
BOOL setPaperSourceCode(OemDevmode* pDevmode, WORD wCode);

// Copies every readable field of pIn that pOut's row accepts; printer type and
// ID only where pOut has none; always the paper-source code. Both current.
BOOL mergeOemDevmode(OemDevmode* pOut, const OemDevmode* pIn);

// Callbacks of "$JobType" and "$ImageRotation".
BOOL getJobTypeKeyword(const OemDevmodeField* pField, DWORD* pdwType, DWORD cbBuf, const BYTE* pBody, void* pBuf);
BOOL setJobTypeKeyword(const OemDevmodeField* pField, const void* pValue, BYTE* pBody);
BOOL getImageRotationKeyword(const OemDevmodeField* pField, DWORD* pdwType, DWORD cbBuf, const BYTE* pBody,
                             void* pBuf);
BOOL setImageRotationKeyword(const OemDevmodeField* pField, const void* pValue, BYTE* pBody);
