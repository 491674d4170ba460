// The job-control handler: the rendering function that frames one document
// with the device's job header and trailer, and the factory of the system
// function pair it belongs to.
#pragma once

#include <windows.h>

#include "renderer/functioncontainer.h"
#include "renderer/renderingfunction.h"

inline constexpr CHAR kJclHandlerName[] = "JclHandler";
inline constexpr CHAR kFeatureOutputFormat[] = "%OutputFormat";
inline constexpr CHAR kFeatureCtrlDAfter[] = "%CtrlDAfter";

// "%OutputFormat" is read into this many bytes.
#define JCL_OUTPUT_FORMAT_BYTES 64
#define JCL_STATE_BYTES 2

// The header of a Secure hold could not be built or written: the document
// must not go on printing unheld, the caller cancels the job.
#define JCL_E_HELD_JOB_UNSENT ((HRESULT)0x80040201L)

class JclHandler final : public RenderingFunction {
 public:
  JclHandler();
  ~JclHandler() override;

  // Modes 1 and 2 read the two options; either unreadable: release, E_FAIL.
  HRESULT initialize(IRenderingSystem* pSystem) override;
  HRESULT getName(LPCSTR* ppszName) override;
  HRESULT serialize() override;
  // Fewer than JCL_STATE_BYTES bytes are ignored.
  HRESULT deserialize(const void* pData, DWORD cbData) override;
  // The header, once per document; JCL_E_HELD_JOB_UNSENT for a Secure hold
  // whose header did not reach the writer whole.
  HRESULT onAfterBeginStream() override;
  // The trailer, behind a written header.
  HRESULT onEndStreamLast() override;

  BOOL ctrlDAfter() const { return m_bCtrlDAfter != 0; }
  BOOL noHeader() const { return m_bNoHeader != 0; }
  BOOL headerWritten() const { return m_bHeaderWritten != 0; }
  BOOL heldJobUnsent() const { return m_bHeldJobUnsent != 0; }

 private:
  BOOL readOptions();
  HRESULT writeHeader();
  HRESULT writeTrailer();

  BYTE m_bCtrlDAfter;
  BYTE m_bNoHeader;
  BYTE m_bHeaderWritten;
  BYTE m_bHeldJobUnsent;
};

// A fresh pair: the property handler, then the JCL handler, each initialized
// with pSystem; on failure neither exists and the pair is cleared.
HRESULT createSystemFunction(IRenderingSystem* pSystem, SystemFunction* pPair);
// Whether the pair's JCL handler found a Secure hold it could not send: the
// job must be cancelled rather than printed.
BOOL jclHeldJobUnsent(const SystemFunction* pPair);
