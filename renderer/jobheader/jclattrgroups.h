// The job header and trailer of one document over its JCL context: the hold
// type, the text rules, and the header's attribute groups in their order.
#pragma once

#include <windows.h>
#include <wingdi.h>

#include "common/jclcontext.h"
#include "common/textrule.h"
#include "renderer/jobheader/jcldialect.h"

class JobInfo;
class PDValue;
struct JobAccountInfo;

// Hold types of the job.
#define JCL_HOLD_NONE 0
#define JCL_HOLD_SECURE 1
#define JCL_HOLD_PROOF 2
#define JCL_HOLD_DELAY 3

// Capability bits the header reads.
#define JCL_CAP_CLIENT_ID 0x2
#define JCL_CAP_BANNER 0x8000
#define JCL_CAP_ENCRYPTED_KEY 0x10000
#define JCL_CAP_ACCOUNT_FORM 0x20000
#define JCL_CAP_ACCOUNT_ID_LAST 0x80000

// Account record flags the header reads.
#define JCL_ACCOUNT_FROM_AUTHENTICATION 0x80000000
#define JCL_ACCOUNT_ASK_EVERY_JOB 0x2
#define JCL_ACCOUNT_USER_SOURCE 0x1
#define JCL_ACCOUNT_STORAGE 0x20

// The context, the DEVMODE, the printer data and the JobInfo stay the caller's.
class JclWriter {
 public:
  JclWriter(JclContext* pContext, const DEVMODEW* pdm, PDValue* pPDValue, JobInfo* pJobInfo);

  // FALSE, nothing written, without a public DEVMODE or its private part.
  BOOL writeHeader(JclOutputBuffer* pBuffer);
  BOOL writeTrailer(JclOutputBuffer* pBuffer);
  int holdType();
  // Whether an append of the last header or trailer failed.
  BOOL anyAppendFailed() const { return m_bAppendFailed != 0; }
  // The hold type the last header was built for; JCL_HOLD_NONE when it held no group.
  int headerHoldType() const { return m_iHeaderHoldType; }

  const TextRule* findRule(WORD wId) const;
  // The narrow check cuts the text in place when its rule asks for it.
  BOOL validateAttribute(WORD wId, LPSTR pszText, InputCheckCode* pCode) const;
  BOOL validateAttributeW(WORD wId, LPCWSTR pszText, InputCheckCode* pCode) const;

 private:
  void storeHeaderDocName();
  void writeClientId(JclDialect* pOut);
  void writeOwnerGroup(JclDialect* pOut);
  void writeJobOwner(JclDialect* pOut);
  void writeAccount(JclDialect* pOut);
  void writeClientName(JclDialect* pOut);
  void writePagesPerSheet(JclDialect* pOut);
  void writeHoldGroup(JclDialect* pOut, int iHoldType);
  void writeHold(JclDialect* pOut, int iHoldType);
  void writeStartTime(JclDialect* pOut);
  void writeHoldUserName(JclDialect* pOut);
  void writeJobName(JclDialect* pOut);
  void writeBanner(JclDialect* pOut, int iHoldType);
  void writeMailNotify(JclDialect* pOut);

  BOOL readText(LPCSTR pszKeyword, LPSTR pszBuf, DWORD cbBuf);
  BOOL isOn(LPCSTR pszKeyword);
  BOOL hasCapability(DWORD dwMask);
  LPCSTR item(DWORD dwIndex) const;

  JclContext* m_pContext;
  const DEVMODEW* m_pdm;
  PDValue* m_pPDValue;
  JobInfo* m_pJobInfo;
  BYTE m_bAppendFailed;
  int m_iHeaderHoldType;
};
