// Windows Sockets 2: start-up, the host's name and its IPv4 addresses. Module
// code finds these on the built-in "Ws2_32" module with GetProcAddress.
#pragma once

#include <windows.h>

#define WSAAPI

#define WSADESCRIPTION_LEN 256
#define WSASYS_STATUS_LEN 128

// The 64-bit layout: the counts and the vendor pointer come before the texts.
typedef struct WSAData {
  WORD wVersion;
  WORD wHighVersion;
  unsigned short iMaxSockets;
  unsigned short iMaxUdpDg;
  char* lpVendorInfo;
  char szDescription[WSADESCRIPTION_LEN + 1];
  char szSystemStatus[WSASYS_STATUS_LEN + 1];
} WSADATA, *LPWSADATA;

typedef struct in_addr {
  union {
    struct {
      UCHAR s_b1, s_b2, s_b3, s_b4;
    } S_un_b;
    struct {
      USHORT s_w1, s_w2;
    } S_un_w;
    ULONG S_addr;
  } S_un;
} IN_ADDR, *PIN_ADDR, *LPIN_ADDR;
#define s_addr S_un.S_addr

// Owned by Windows Sockets, one per thread, valid until the thread's next lookup.
typedef struct hostent {
  char* h_name;
  char** h_aliases;
  short h_addrtype;
  short h_length;
  char** h_addr_list;  // ends with NULL; addresses in network byte order
} HOSTENT, *PHOSTENT, *LPHOSTENT;
#define h_addr h_addr_list[0]

#define AF_INET 2
#define SOCKET_ERROR (-1)

#define WSAEFAULT 10014L
#define WSAEINVAL 10022L
#define WSAENETDOWN 10050L
#define WSASYSNOTREADY 10091L
#define WSAVERNOTSUPPORTED 10092L
#define WSANOTINITIALISED 10093L
#define WSAHOST_NOT_FOUND 11001L
#define WSANO_DATA 11004L

extern "C" {

// 0 or an error code (the last error is not set). Grants the lower of the
// version asked for and the highest supported one, in wVersion; fails with
// WSAVERNOTSUPPORTED below 1.0. Each success needs its own WSACleanup.
int WSAAPI WSAStartup(WORD wVersionRequested, LPWSADATA lpWSAData);
// SOCKET_ERROR with WSANOTINITIALISED without an open start-up.
int WSAAPI WSACleanup(void);
int WSAAPI WSAGetLastError(void);
void WSAAPI WSASetLastError(int iError);

}  // extern "C"

// C++ linkage keeps these apart from the C library's functions of the same
// names, which other code in the process still calls.
// SOCKET_ERROR with WSAEFAULT when the name and its NUL do not fit in namelen.
int WSAAPI gethostname(char* name, int namelen);
// NULL or "" is the local host; the host's name (without case), "localhost"
// and a dotted IPv4 text resolve. NULL with WSAHOST_NOT_FOUND otherwise.
struct hostent* WSAAPI gethostbyname(const char* name);
// "a.b.c.d" in a buffer of the calling thread, valid until its next call.
char* WSAAPI inet_ntoa(struct in_addr in);

// Pointer types for binding the functions by name.
typedef int(WSAAPI* LPFN_WSASTARTUP)(WORD wVersionRequested, LPWSADATA lpWSAData);
typedef int(WSAAPI* LPFN_WSACLEANUP)(void);
typedef int(WSAAPI* LPFN_GETHOSTNAME)(char* name, int namelen);
typedef struct hostent*(WSAAPI* LPFN_GETHOSTBYNAME)(const char* name);
typedef char*(WSAAPI* LPFN_INET_NTOA)(struct in_addr in);
