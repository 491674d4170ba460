// Typed read and write of the private DEVMODE's fields by "$" keyword, with
// the administrator's enforced values applied by readers.
#pragma once

#include <windows.h>
#include <wingdi.h>

#include "common/devmode.h"

class PreConfig;
class PDValueHolder;

// Text conversions work in buffers of this size.
#define DMVALUE_BUFFER_BYTES 256

class DevmodeValues {
 public:
  // NULL: the owned default record, created now.
  DevmodeValues(OemDevmode* pDevmode, const PreConfig* pPreConfig, PDValueHolder* pHolder);
  // The private record inside the DEVMODE, or the owned default when it has none.
  DevmodeValues(const DEVMODEW* pdm, const PreConfig* pPreConfig, PDValueHolder* pHolder);
  ~DevmodeValues();
  DevmodeValues(const DevmodeValues&) = delete;
  DevmodeValues& operator=(const DevmodeValues&) = delete;

  // NULL selects the owned default, created when needed.
  void setDevmode(OemDevmode* pDevmode);
  OemDevmode* devmode() const { return m_pDevmode; }
  // FALSE only when memory is short.
  BOOL ensureDefault();

  // The value as dmTypeOut; an enforced (or, with bUseDefault, any) value of
  // the pre-configuration wins. FALSE leaves the buffer unchanged.
  BOOL getValue(LPCSTR pszKeyword, DWORD dmTypeOut, void* pBuf, DWORD cbBuf, BOOL bUseDefault);
  // The value is converted to the field's type; the pre-configuration is not consulted.
  BOOL setValue(LPCSTR pszKeyword, DWORD dwType, const void* pValue);
  // dwTypeIn's value as dmTypeOut into pBuf; texts are cut to the buffer and terminated.
  BOOL convertValue(LPCSTR pszKeyword, DWORD dwTypeIn, const void* pValue, DWORD dmTypeOut, void* pBuf,
                    DWORD cbBuf);

  BOOL getBool(LPCSTR pszKeyword, BYTE* pbValue, BOOL bUseDefault);
  BOOL setBool(LPCSTR pszKeyword, BOOL bValue);
  BOOL getDword(LPCSTR pszKeyword, DWORD* pdwValue, BOOL bUseDefault);
  BOOL setDword(LPCSTR pszKeyword, DWORD dwValue);

 private:
  BOOL toBool(DWORD dwTypeIn, const void* pValue, void* pBuf, DWORD cbBuf);
  BOOL toByte(DWORD dwTypeIn, const void* pValue, void* pBuf, DWORD cbBuf);
  BOOL toWord(DWORD dwTypeIn, const void* pValue, void* pBuf, DWORD cbBuf);
  BOOL toDword(DWORD dwTypeIn, const void* pValue, void* pBuf, DWORD cbBuf);
  BOOL toShort(DWORD dwTypeIn, const void* pValue, void* pBuf, DWORD cbBuf);
  BOOL toLong(DWORD dwTypeIn, const void* pValue, void* pBuf, DWORD cbBuf);
  BOOL toAnsiText(DWORD dwTypeIn, const void* pValue, void* pBuf, DWORD cbBuf);
  BOOL toWideText(DWORD dwTypeIn, const void* pValue, void* pBuf, DWORD cbBuf);

  OemDevmode* m_pDevmode;
  OemDevmode* m_pDefault;
  const PreConfig* m_pPreConfig;
  PDValueHolder* m_pHolder;
};
