// ole32: the COM runtime that module code uses (apartments, in-process
// activation through HKEY_CLASSES_ROOT\CLSID\{...}\InprocServer32).
#pragma once

#include <unknwn.h>
#include <win/error.h>
#include <win/types.h>

#define STDAPICALLTYPE
#define STDAPI extern "C" HRESULT STDAPICALLTYPE
#define STDAPI_(type) extern "C" type STDAPICALLTYPE

#define NOERROR 0L
#define CO_E_NOTINITIALIZED ((HRESULT)0x800401F0L)
#define CO_E_CLASSSTRING ((HRESULT)0x800401F3L)
#define CO_E_DLLNOTFOUND ((HRESULT)0x800401F8L)
#define CO_E_ERRORINDLL ((HRESULT)0x800401F9L)
#define RPC_E_CHANGED_MODE ((HRESULT)0x80010106L)

typedef enum tagCOINIT {
  COINIT_MULTITHREADED = 0x0,
  COINIT_APARTMENTTHREADED = 0x2,
  COINIT_DISABLE_OLE1DDE = 0x4,
  COINIT_SPEED_OVER_MEMORY = 0x8,
} COINIT;

typedef enum tagCLSCTX {
  CLSCTX_INPROC_SERVER = 0x1,
  CLSCTX_INPROC_HANDLER = 0x2,
  CLSCTX_LOCAL_SERVER = 0x4,
  CLSCTX_REMOTE_SERVER = 0x10,
} CLSCTX;
#define CLSCTX_INPROC (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER)
#define CLSCTX_ALL (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER)

typedef WCHAR OLECHAR;
typedef OLECHAR* LPOLESTR;
typedef const OLECHAR* LPCOLESTR;
typedef CLSID* LPCLSID;

// What an in-process server exports.
typedef HRESULT(STDAPICALLTYPE* LPFNGETCLASSOBJECT)(REFCLSID rclsid, REFIID riid, LPVOID* ppv);
typedef HRESULT(STDAPICALLTYPE* LPFNCANUNLOADNOW)(void);

extern "C" {

// Enters the thread into an apartment: S_OK the first time, S_FALSE again
// (still to be balanced by CoUninitialize), RPC_E_CHANGED_MODE when the thread
// is in the other kind of apartment (not counted). pvReserved must be NULL.
HRESULT WINAPI CoInitializeEx(LPVOID pvReserved, DWORD dwCoInit);
// CoInitializeEx(pvReserved, COINIT_APARTMENTTHREADED).
HRESULT WINAPI CoInitialize(LPVOID pvReserved);
// Balances one successful CoInitialize/CoInitializeEx; the last one leaves the apartment.
void WINAPI CoUninitialize(void);

// The class object of rclsid from its in-process server (the module stays
// loaded). CO_E_NOTINITIALIZED outside an apartment, REGDB_E_CLASSNOTREG when
// the class or its InprocServer32 path is not registered or dwClsContext has no
// in-process bit, CO_E_DLLNOTFOUND when the module cannot be loaded,
// CO_E_ERRORINDLL when it has no DllGetClassObject, else its answer.
HRESULT WINAPI CoGetClassObject(REFCLSID rclsid, DWORD dwClsContext, LPVOID pvReserved, REFIID riid,
                                LPVOID* ppv);
// CoGetClassObject for IClassFactory, then CreateInstance(pUnkOuter, riid).
// *ppv is NULL on every failure; E_POINTER when ppv is NULL.
HRESULT WINAPI CoCreateInstance(REFCLSID rclsid, LPUNKNOWN pUnkOuter, DWORD dwClsContext, REFIID riid,
                                LPVOID* ppv);

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (upper case); the characters
// written with the NUL (39), or 0 when cchMax is too small.
int WINAPI StringFromGUID2(REFGUID rguid, LPOLESTR lpsz, int cchMax);
// Parses the braced form (either case): NOERROR, or CO_E_CLASSSTRING.
HRESULT WINAPI CLSIDFromString(LPCOLESTR lpsz, LPCLSID pclsid);

// Exports of an in-process server, defined by the module (exported by
// declaration, so a module needs no KALP_EXPORT of its own for them).
__attribute__((visibility("default"))) HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID rclsid, REFIID riid,
                                                                               LPVOID* ppv);
__attribute__((visibility("default"))) HRESULT STDAPICALLTYPE DllCanUnloadNow(void);

}  // extern "C"
