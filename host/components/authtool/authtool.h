// The outside authentication component (kalzauth.dll): its class, its one
// interface in slot order, and the exports through which tests script its
// answers. Environment, for whole runs: KALZAUTH_DIALOG_REPLY
// ("UserID=u;AccountID=a;Password=p") confirms the dialog with that reply;
// KALZAUTH_REFUSE_FIELDS ("Password,AccountID") refuses those fields' rules.
#pragma once

#include <objbase.h>
#include <windows.h>

#define KALZAUTH_FILE_NAME u"kalzauth.dll"

// {F2A5AEC9-686E-4C95-BD6D-DD58DD40E3A7}
inline constexpr CLSID CLSID_ExternalAuthenticator = {
    0xF2A5AEC9, 0x686E, 0x4C95, {0xBD, 0x6D, 0xDD, 0x58, 0xDD, 0x40, 0xE3, 0xA7}};
// {F8CEAD2F-BF3E-4DA0-A961-297414CFCA4C}
inline constexpr IID IID_IExternalAuthenticator = {
    0xF8CEAD2F, 0xBF3E, 0x4DA0, {0xA9, 0x61, 0x29, 0x74, 0x14, 0xCF, 0xCA, 0x4C}};

struct IExternalAuthenticator : public IUnknown {
  // Slot 3: the language of the component's texts (e.g. 1041). S_OK.
  STDMETHOD(SetLanguage)(int langId) PURE;
  // Slot 4: not used by the driver. E_NOTIMPL.
  STDMETHOD(Reserved)() PURE;
  // Slot 5: the input rule of one field ("UserID", "Password", "AccountID"),
  // a double-NUL-ended list ("CodeRange=...", "ValidLength=min-max",
  // "NullValid=True|False"). S_OK accepts; anything else refuses.
  STDMETHOD(SetFieldRule)(LPCSTR pszField, LPCSTR pmszRule) PURE;
  // Slot 6: the component's dialog. S_OK: confirmed, pBuffer holds a
  // double-NUL-ended list "UserID=...", "AccountID=...", "Password=...";
  // E_OUTOFMEMORY when the reply does not fit cbBuffer; other answers: cancelled.
  STDMETHOD(ShowDialog)(HWND hwndParent, LPCSTR pszField, LPSTR pBuffer, DWORD cbBuffer) PURE;
};

// Script exports, looked up with GetProcAddress on the loaded component.
// CreateInstance's answer (S_OK: objects are made).
typedef void(WINAPI* PFN_KALZAUTH_SET_CREATE_RESULT)(HRESULT hr);
// SetFieldRule's answer for one field (NULL: every field).
typedef void(WINAPI* PFN_KALZAUTH_SET_RULE_RESULT)(LPCSTR pszField, HRESULT hr);
// ShowDialog's answer and reply (a double-NUL-ended list of cbReply bytes).
typedef void(WINAPI* PFN_KALZAUTH_SET_DIALOG)(HRESULT hr, LPCSTR pmszReply, DWORD cbReply);
// The calls so far, one line each ("Create", "SetLanguage 1041",
// "SetFieldRule UserID CodeRange=...;ValidLength=1-32;NullValid=True",
// "ShowDialog UserID 1024", "Destroy"); copies what fits with a terminator,
// answers the bytes needed with it.
typedef DWORD(WINAPI* PFN_KALZAUTH_LOG)(LPSTR pBuffer, DWORD cbBuffer);
// Objects alive now.
typedef LONG(WINAPI* PFN_KALZAUTH_LIVE_OBJECTS)(void);
