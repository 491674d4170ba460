// The base of every rendering function, which the function container calls
// for the rendering events, and PropertyHandler, the function that writes and
// parses the property lines of the spooled stream.
#pragma once

#include <windows.h>
#include <prcomoemps.h>

#include "renderer/renderingsystem.h"

struct OemDevmode;

// Owner of the job data the container writes, and name of a function's own state.
inline constexpr CHAR kSerializeProperty[] = "__Serialize__";

// Keywords and options the functions ask the core driver about.
inline constexpr CHAR kFeaturePagePerSheet[] = "%PagePerSheet";
inline constexpr CHAR kOptionBooklet[] = "Booklet";
inline constexpr CHAR kOptionFalse[] = "False";
// Pages per sheet of a booklet on a raw-only printer, and on any other.
#define BOOKLET_SHEETS_RAW_ONLY 1
#define BOOKLET_SHEETS 2

#define FUNCTION_OPTION_BYTES 1024
// Longest feature keyword getOption asks for.
#define FUNCTION_FEATURE_CHARS 61
// getBoolOption and getIntOption read the option into this many bytes.
#define FUNCTION_SHORT_OPTION_BYTES 64

// Every event operation answers an HRESULT; any answer other than S_OK
// retires the function from its container for the rest of the job.
class RenderingFunction {
 public:
  RenderingFunction();
  virtual ~RenderingFunction();
  RenderingFunction(const RenderingFunction&) = delete;
  RenderingFunction& operator=(const RenderingFunction&) = delete;

  // attach, then initialized; a negative attach result is returned.
  virtual HRESULT initialize(IRenderingSystem* pSystem);
  // Caches the job's values; E_FAIL (nothing held) without printer, DEVMODE or job information.
  virtual HRESULT attach(IRenderingSystem* pSystem);
  // Lets go of the driver interface and the rendering system.
  virtual void release();
  virtual HRESULT getName(LPCSTR* ppszName) = 0;
  // kSerializeProperty goes to deserialize; any other name S_FALSE.
  virtual HRESULT onProperty(LPCSTR pszName, const void* pData, DWORD cbData);
  virtual HRESULT serialize() = 0;
  virtual HRESULT deserialize(const void* pData, DWORD cbData);
  virtual HRESULT onStartDoc(LPCWSTR pszDocName, DWORD dwJobId);
  virtual HRESULT onEndDoc();
  virtual HRESULT onBeginStreamFirst();
  virtual HRESULT onEndStreamLast();
  virtual HRESULT onBeginStream();
  virtual HRESULT onEndStream();
  virtual HRESULT onAfterBeginStream();
  virtual HRESULT onBeforeEndStream();
  virtual HRESULT onCommand(DWORD dwIndex);
  virtual HRESULT reserved();

  // The DEVOBJ's private part, else the one inside the cached public DEVMODE; NULL when none.
  OemDevmode* getOemDevmode() const;
  // Into the job's output at the current point; cbLength 0 writes up to the NUL.
  BOOL writeSpoolText(LPCSTR pszText, DWORD cbLength);
  BOOL writeSpoolString(LPCSTR pszText);
  // A raw property under this function's name as owner.
  BOOL writeFunctionProperty(LPCSTR pszName, const void* pData, DWORD cbData);
  BOOL serializeState(const void* pData, DWORD cbData);
  // The selected options of a double-NUL feature list as "feature\0option\0...\0":
  // through the driver, else from the "FeatureKeyword" printer data.
  BOOL getOptions(LPCSTR pmszRequest, DWORD cbRequest, LPSTR pmszAnswer, DWORD cbAnswer);
  // One feature's option with its NUL, when it fits into cbOut.
  BOOL getOption(LPCSTR pszFeature, LPSTR pszOut, DWORD cbOut);
  // 0 for "False", else 1.
  BOOL getBoolOption(LPCSTR pszFeature, BYTE* pbValue);
  // The decimal value; "%PagePerSheet" "Booklet" is 1 on a raw-only printer, else 2.
  BOOL getIntOption(LPCSTR pszFeature, DWORD* pdwValue);

  BOOL isInitialized() const { return m_bInitialized != 0; }
  IRenderingSystem* renderingSystem() const { return m_pSystem; }
  RenderingMode mode() const { return m_eMode; }
  HANDLE printerHandle() const { return m_hPrinter; }
  PDEVMODEW devMode() const { return m_pDevMode; }
  JobInfo* jobInfo() const { return m_pJobInfo; }
  PDEVOBJ devObj() const { return m_pDevObj; }
  IPrintCorePS2* driverHelper() const { return m_pDriver; }

 private:
  void clearJobValues();
  BOOL optionsFromDriver(LPCSTR pmszRequest, DWORD cbRequest, LPSTR pmszAnswer, DWORD cbAnswer);
  BOOL optionsFromPrinterData(LPCSTR pmszRequest, DWORD cbRequest, LPSTR pmszAnswer, DWORD cbAnswer);

  BYTE m_bInitialized;
  IRenderingSystem* m_pSystem;
  RenderingMode m_eMode;
  HANDLE m_hPrinter;
  PDEVMODEW m_pDevMode;
  JobInfo* m_pJobInfo;
  PDEVOBJ m_pDevObj;
  IPrintCorePS2* m_pDriver;
  CHAR m_szOptionAnswer[FUNCTION_OPTION_BYTES];
};

// "%QVPS PROPERTY " and the field texts of a property line.
#define PROPERTY_LINE_PREFIX_BYTES 15
#define PROPERTY_LINE_FIRST_BYTE '%'
#define PROPERTY_TEXT_CHARS 80
#define PROPERTY_TEXT_BYTES (PROPERTY_TEXT_CHARS + 1)
// A line's bytes besides its hexadecimal digits, with room to spare.
#define PROPERTY_LINE_OVERHEAD 324

// Writes one property per line:
//   %QVPS PROPERTY owner=<owner> name=<name> type=BINARY size=<n> data=<2n hex digits>CR LF
// Owner and name are 1..80 printable characters without space or '=', so
// that every line written parses back.
class PropertyHandler final : public RenderingFunction {
 public:
  HRESULT getName(LPCSTR* ppszName) override;
  HRESULT serialize() override;

  // A line within cbLine bytes (no terminator needed); owner and name take
  // PROPERTY_TEXT_BYTES each; *ppData is a core-heap block for the caller to
  // free, *pcbLine (optional) the line's bytes with its CR LF. A damaged,
  // short or unterminated line fails with nothing allocated.
  virtual HRESULT parseProperty(const BYTE* pLine, DWORD cbLine, LPSTR pszOwner, LPSTR pszName, DWORD* pdwType,
                                DWORD* pcbData, BYTE** ppData, DWORD* pcbLine);
  // One call of the rendering system's writeDirect with the whole line.
  virtual HRESULT writeProperty(LPCSTR pszOwner, LPCSTR pszName, DWORD dwType, DWORD cbData, const void* pData);
  virtual BOOL isPropertyLine(const BYTE* pBuffer, DWORD cbBuffer);
  // Whether cbBuffer bytes could begin a property line: the whole prefix, or
  // fewer bytes that are its start (a line split across writes).
  BOOL isPropertyLinePrefix(const BYTE* pBuffer, DWORD cbBuffer);
  // The byte of two upper-case digits; NULL when either is no such digit.
  virtual const CHAR* hexDecode(BYTE* pbOut, const CHAR* pchText);
  virtual CHAR* hexEncode(CHAR* pchOut, BYTE bValue);
};
