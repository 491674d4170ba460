// The document-monitor API: found through the registry, its library loaded
// for one job or one probe, its Hdm* entries bound by name, and the job data
// records it is handed. Pointers in the records keep the build's pointer size.
#pragma once

#include <stddef.h>
#include <windows.h>

// HKEY_LOCAL_MACHINE: the default value names the monitor program, "HdmApi" the API library.
#define DOCMON_REGISTRY_KEY "SOFTWARE\\Hollin\\Tolmara\\Client\\DocMon"
#define DOCMON_API_VALUE "HdmApi"
#define DOCMON_PROGRAM_BYTES 260
#define DOCMON_API_PATH_BYTES 128

// GetOsPlatform answers; CheckDocMonInstalled answers DOCMON_INSTALLED or 0.
#define DOCMON_PLATFORM_NONE 0
#define DOCMON_PLATFORM_WIN9X 2
#define DOCMON_PLATFORM_NT 3
#define DOCMON_INSTALLED 2

#define DOCMON_PORT_BYTES 260
#define DOCMON_PRINTER_BYTES 256
#define DOCMON_USER_BYTES 64
#define DOCMON_ID_BYTES 64
#define DOCMON_DOCUMENT_BYTES 260
#define DOCMON_RESERVED_TEXT_BYTES 32
#define DOCMON_RESERVED_BYTES 64
#define DOCMON_OUTPUT_BIN_BYTES 80

#define DOCMON_STYLE_GROUP 3
#define DOCMON_PARAMETER 11
// The older layout's style for DOCMON_STYLE_GROUP.
#define DOCMON_OLD_STYLE_GROUP 2
// More destinations than this mark a damaged record.
#define DOCMON_MAX_DESTINATIONS 16

// Job kinds of the destination record.
#define DOCMON_JOB_NORMAL 0
#define DOCMON_JOB_SECURE 3
#define DOCMON_JOB_PROOF 4
#define DOCMON_JOB_DELAY 5
// The one kind that the older layout marks (with 1).
#define DOCMON_JOB_KIND_6 6

// One destination, right behind its job data record.
struct DocMonDestination {
  DWORD cbSize;
  DWORD dwJobKind;
  DWORD dwTimeStamp;  // seconds since 1970, UTC
  CHAR szPort[DOCMON_PORT_BYTES];
  CHAR szJobId[DOCMON_ID_BYTES];
  CHAR szDocument[DOCMON_DOCUMENT_BYTES];
  CHAR szReserved1[DOCMON_RESERVED_TEXT_BYTES];
  CHAR szReserved2[DOCMON_RESERVED_TEXT_BYTES];
  DWORD dwStapleNotify;
  DWORD dwDelay;  // delayed print: seconds from the time stamp to the start
  BYTE abReserved[DOCMON_RESERVED_BYTES];
  CHAR szOutputBin[DOCMON_OUTPUT_BIN_BYTES];
};
static_assert(sizeof(DocMonDestination) == 812, "DocMonDestination is 812 bytes");
static_assert(offsetof(DocMonDestination, szPort) == 12 && offsetof(DocMonDestination, szJobId) == 272 &&
                  offsetof(DocMonDestination, szDocument) == 336 &&
                  offsetof(DocMonDestination, szReserved1) == 596 &&
                  offsetof(DocMonDestination, szReserved2) == 628 &&
                  offsetof(DocMonDestination, dwStapleNotify) == 660 && offsetof(DocMonDestination, dwDelay) == 664 &&
                  offsetof(DocMonDestination, abReserved) == 668 && offsetof(DocMonDestination, szOutputBin) == 732,
              "DocMonDestination field offsets");

// The job data record handed to HdmSetHdmDataEx as it is.
struct DocMonJobData {
  DWORD cbSize;
  DWORD cDestinations;
  DWORD dwStyle;
  DWORD dwParameter;
  CHAR szPort[DOCMON_PORT_BYTES];
  CHAR szPrinter[DOCMON_PRINTER_BYTES];
  CHAR szUser[DOCMON_USER_BYTES];
  DocMonDestination* pDestinations;
};
static_assert(offsetof(DocMonJobData, szPort) == 16 && offsetof(DocMonJobData, szPrinter) == 276 &&
                  offsetof(DocMonJobData, szUser) == 532,
              "DocMonJobData field offsets");
#if defined(__LP64__) || defined(_WIN64)
static_assert(offsetof(DocMonJobData, pDestinations) == 600 && sizeof(DocMonJobData) == 608,
              "the pointer is 8-aligned behind the user name on 64-bit");
#else
static_assert(offsetof(DocMonJobData, pDestinations) == 596 && sizeof(DocMonJobData) == 600, "DocMonJobData");
#endif

// The older layout for HdmSetHdmData: this header, then its destination blocks.
struct DocMonOldDestination {
  DWORD cbSize;
  DWORD dwKind;  // 1 for job kind 6, else 0
  DWORD dwTimeStamp;
  CHAR szPort[DOCMON_PORT_BYTES];
  CHAR szJobId[DOCMON_ID_BYTES];
  CHAR szDocument[DOCMON_DOCUMENT_BYTES];
  CHAR szReserved1[DOCMON_RESERVED_TEXT_BYTES];
  CHAR szReserved2[DOCMON_RESERVED_TEXT_BYTES];
};
static_assert(sizeof(DocMonOldDestination) == 660 && offsetof(DocMonOldDestination, szJobId) == 272 &&
                  offsetof(DocMonOldDestination, szReserved2) == 628,
              "DocMonOldDestination layout");

struct DocMonOldHeader {
  DWORD cDestinations;
  DWORD dwStyle;
  DWORD dwParameter;
  CHAR szPort[DOCMON_PORT_BYTES];
  CHAR szPrinter[DOCMON_PRINTER_BYTES];
  DocMonOldDestination* pDestinations;  // the header's address + its size
};
#if defined(__LP64__) || defined(_WIN64)
static_assert(offsetof(DocMonOldHeader, pDestinations) == 528 && sizeof(DocMonOldHeader) == 536, "DocMonOldHeader");
#else
static_assert(offsetof(DocMonOldHeader, pDestinations) == 528 && sizeof(DocMonOldHeader) == 532, "DocMonOldHeader");
#endif

// The entries that are called; every entry answers 32 bits.
typedef DWORD(WINAPI* PFN_HDMINITIALIZEDOCMON)(DWORD dwValue);
typedef DWORD(WINAPI* PFN_HDMCLIENTCALL)(DWORD dwClient);
typedef DWORD(WINAPI* PFN_HDMCREATEID)(DWORD dwClient, LPSTR pszId);
typedef DWORD(WINAPI* PFN_HDMSETHDMDATA)(DWORD dwClient, DocMonOldHeader* pData);
typedef DWORD(WINAPI* PFN_HDMSETHDMDATAEX)(DWORD dwClient, DocMonJobData* pData);

// DOCMON_PLATFORM_WIN9X, DOCMON_PLATFORM_NT, or 0 when the version cannot be read.
DWORD GetOsPlatform(void);
// TRUE when the monitor program named by the default value is a file and the
// API library's path was read; the path is kept for LoadDocMonApi.
BOOL ReadDocMonRegistry(void);
DWORD CheckDocMonInstalled(DWORD dwPlatform);
// Loads the kept path and binds 14 required and 3 optional entries; NULL
// (nothing bound) when the library or a required entry is missing.
HMODULE LoadDocMonApi(void);
void UnloadDocMonApi(HMODULE hModule);

// Loads the library once more per call; 0 when the monitor cannot be used,
// and then nothing stays loaded for this call.
DWORD InitializeDocMon(DWORD dwValue);
// Ends a client; the table is cleared when the last load goes. 0 for client 0
// or an unbound entry.
DWORD UnInitializeDocMon(DWORD dwClient);
// The API's answers; 0 when the entry is not bound.
DWORD CreateJobId(DWORD dwClient, LPSTR pszJobId);
DWORD CreateClientId(DWORD dwClient, LPSTR pszClientId);
DWORD ExecDocMon(DWORD dwClient);
// Through HdmSetHdmDataEx, else in the older layout through HdmSetHdmData; 0
// without either, for a NULL or damaged record, or when memory is short.
DWORD SetDocMonData(DWORD dwClient, DocMonJobData* pData);
