// What the job-owner library reads from the system: the logged-on user, the
// computer name and, through Windows Sockets loaded for each request, the
// last IPv4 address of the host.
#include <windows.h>
#include <winsock2.h>

#include "jobowner/jobowner.h"

namespace {

const CHAR kWinsockLibrary[] = "Ws2_32";
const CHAR kWSAStartup[] = "WSAStartup";
const CHAR kWSACleanup[] = "WSACleanup";
const CHAR kGethostname[] = "gethostname";
const CHAR kGethostbyname[] = "gethostbyname";
const CHAR kInetNtoa[] = "inet_ntoa";
const CHAR kHexByteFormat[] = "%02X";
const CHAR kSystemAccount[] = "System";
const CHAR kSystemAccountUpper[] = "SYSTEM";
const CHAR kWinlogonKey[] = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon\\";
const CHAR kDefaultUserName[] = "DefaultUserName";
const CHAR kUnknownHost[] = "UnknownHost";

const WORD kWinsockVersion = MAKEWORD(2, 2);
const int kHostNameSize = 260;
const UINT kDottedSize = 16;  // "255.255.255.255" and the NUL
const UINT kAddressParts = 4;
const ULONG_PTR kLoadFailureLimit = 32;

struct WinsockApi {
  LPFN_WSASTARTUP pfnStartup;
  LPFN_WSACLEANUP pfnCleanup;
  LPFN_GETHOSTNAME pfnGethostname;
  LPFN_GETHOSTBYNAME pfnGethostbyname;
  LPFN_INET_NTOA pfnInetNtoa;
};

BOOL bindWinsock(HMODULE hWinsock, WinsockApi* pApi) {
  pApi->pfnStartup = reinterpret_cast<LPFN_WSASTARTUP>(GetProcAddress(hWinsock, kWSAStartup));
  pApi->pfnCleanup = reinterpret_cast<LPFN_WSACLEANUP>(GetProcAddress(hWinsock, kWSACleanup));
  pApi->pfnGethostname = reinterpret_cast<LPFN_GETHOSTNAME>(GetProcAddress(hWinsock, kGethostname));
  pApi->pfnGethostbyname = reinterpret_cast<LPFN_GETHOSTBYNAME>(GetProcAddress(hWinsock, kGethostbyname));
  pApi->pfnInetNtoa = reinterpret_cast<LPFN_INET_NTOA>(GetProcAddress(hWinsock, kInetNtoa));
  return pApi->pfnStartup && pApi->pfnCleanup && pApi->pfnGethostname && pApi->pfnGethostbyname &&
         pApi->pfnInetNtoa;
}

// The dotted text of the list's last address; FALSE for an empty or foreign list.
BOOL lastAddressOf(const WinsockApi& api, const hostent* pHost, LPSTR pszDotted) {
  pszDotted[0] = 0;
  if (pHost->h_addrtype != AF_INET || pHost->h_length != sizeof(in_addr) || !pHost->h_addr_list) return FALSE;
  for (char** ppAddress = pHost->h_addr_list; *ppAddress; ++ppAddress) {
    in_addr address;
    const BYTE* pb = reinterpret_cast<const BYTE*>(*ppAddress);
    address.S_un.S_un_b = {pb[0], pb[1], pb[2], pb[3]};
    LPCSTR pszText = api.pfnInetNtoa(address);
    if (pszText) copyText(pszDotted, kDottedSize, pszText);
  }
  return pszDotted[0] != 0;
}

WORD lookUpLastAddress(const WinsockApi& api, LPSTR pszDotted) {
  CHAR szHost[kHostNameSize];
  if (api.pfnGethostname(szHost, kHostNameSize) != 0) return VLERR_NO_HOST_NAME;
  szHost[kHostNameSize - 1] = 0;
  const hostent* pHost = api.pfnGethostbyname(szHost);
  if (!pHost || !lastAddressOf(api, pHost, pszDotted)) return VLERR_HOST_LOOKUP;
  return VLERR_NONE;
}

// Start-up to clean-up of one request; a VLERR_ code.
WORD queryLastAddress(const WinsockApi& api, LPSTR pszDotted) {
  WSADATA wsaData;
  if (api.pfnStartup(kWinsockVersion, &wsaData) != 0) return VLERR_WINSOCK_STARTUP;
  BOOL bVersion22 = LOBYTE(wsaData.wVersion) == 2 && HIBYTE(wsaData.wVersion) == 2;
  WORD wErr = bVersion22 ? lookUpLastAddress(api, pszDotted) : VLERR_WINSOCK_STARTUP;
  api.pfnCleanup();
  return wErr;
}

// Each of four decimal parts of 0..255 as two upper-case hex digits.
BOOL dottedToHex(LPCSTR pszDotted, LPSTR pszHex) {
  LPCSTR psz = pszDotted;
  for (UINT iPart = 0; iPart < kAddressParts; ++iPart) {
    if (iPart > 0 && *psz++ != '.') return FALSE;
    UINT uValue = 0;
    UINT cDigits = 0;
    for (; *psz >= '0' && *psz <= '9' && cDigits <= 3; ++psz, ++cDigits) uValue = uValue * 10 + (*psz - '0');
    if (cDigits == 0 || cDigits > 3 || uValue > 255) return FALSE;
    wsprintfA(pszHex + 2 * iPart, kHexByteFormat, uValue);
  }
  return *psz == 0;
}

// The Winlogon default user, at most NAME_BUFFER_SIZE bytes with its NUL.
BOOL readDefaultUserName(LPSTR pszUser) {
  HKEY hKey = NULL;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kWinlogonKey, 0, KEY_READ, &hKey) != ERROR_SUCCESS) return FALSE;
  DWORD dwType = REG_NONE;
  DWORD cbData = NAME_BUFFER_SIZE;
  LSTATUS lStatus = RegQueryValueExA(hKey, kDefaultUserName, NULL, &dwType, reinterpret_cast<LPBYTE>(pszUser),
                                     &cbData);
  RegCloseKey(hKey);
  if (lStatus != ERROR_SUCCESS || dwType != REG_SZ || cbData > NAME_BUFFER_SIZE) return FALSE;
  if (cbData > 0 && pszUser[cbData - 1] == 0) return TRUE;
  if (cbData == NAME_BUFFER_SIZE) return FALSE;
  pszUser[cbData] = 0;
  return TRUE;
}

}  // namespace

BOOL getHostAddressHex(LPSTR pszHex, WORD* pwErr) {
  HMODULE hWinsock = LoadLibraryA(kWinsockLibrary);
  if (reinterpret_cast<ULONG_PTR>(hWinsock) <= kLoadFailureLimit) {
    *pwErr = VLERR_WINSOCK_MISSING;
    return FALSE;
  }
  WinsockApi api;
  if (!bindWinsock(hWinsock, &api)) {
    FreeLibrary(hWinsock);
    *pwErr = VLERR_WINSOCK_MISSING;
    return FALSE;
  }
  *pwErr = VLERR_NONE;
  CHAR szDotted[kDottedSize];
  WORD wErr = queryLastAddress(api, szDotted);
  FreeLibrary(hWinsock);
  if (wErr == VLERR_NONE && !dottedToHex(szDotted, pszHex)) wErr = VLERR_HOST_LOOKUP;
  if (wErr != VLERR_NONE) {
    *pwErr = wErr;
    return FALSE;
  }
  return TRUE;
}

void getLogonUserName(LPSTR pszUser) {
  DWORD cbUser = NAME_BUFFER_SIZE;
  if (GetUserNameA(pszUser, &cbUser) && !textEquals(pszUser, kSystemAccount) &&
      !textEquals(pszUser, kSystemAccountUpper))
    return;
  if (!readDefaultUserName(pszUser)) copyText(pszUser, NAME_BUFFER_SIZE, kUnknownUser);
}

WORD readComputerName(WORD wCode, WORD wFlags, LPSTR pszName) {
  CHAR szRead[NAME_BUFFER_SIZE];
  DWORD cchRead = NAME_BUFFER_SIZE;
  if (!GetComputerNameA(szRead, &cchRead)) {
    copyText(pszName, OWNER_BUFFER_SIZE, kUnknownHost);
    return VLERR_NO_HOST_NAME;
  }
  WORD wErr = VLERR_NONE;
  if (!validatedCopy(wCode, szRead, wFlags, pszName, &wErr)) {
    copyText(pszName, OWNER_BUFFER_SIZE, kUnknownHost);
    return VLERR_INVALID_CHARACTER;
  }
  return wErr;
}
