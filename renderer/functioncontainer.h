// The function container of a job: the rendering functions in registration
// order, the rendering events fired at them, and the routing of incoming
// properties to the function that owns them.
#pragma once

#include <windows.h>
#include <objbase.h>

#include "renderer/renderingfunction.h"
#include "renderer/renderingsystem.h"
#include "renderer/renderingunknown.h"

inline constexpr IID IID_IFunctionContainer = {
    0xFF01F86A, 0x4A88, 0x443E, {0x80, 0xB2, 0x75, 0xA3, 0xD2, 0x2F, 0x83, 0x69}};

// Names of the job data written under kSerializeProperty in the kernel-mode build.
inline constexpr CHAR kPropertyPublicDM[] = "__PublicDM__";
inline constexpr CHAR kPropertyJobInfo[] = "__JobInfo__";
inline constexpr CHAR kPropertyStartDoc[] = "__StartDoc__";
inline constexpr CHAR kPropertyBeginStream[] = "__BeginStream__";
// The one DWORD of "__BeginStream__".
#define PROPERTY_BEGINSTREAM_VALUE 3

#define FUNCTION_CONTAINER_ENTRIES 64

typedef enum _FunctionKind {
  FUNCTION_KIND_JOB = 0,
  FUNCTION_KIND_SYSTEM = 1,
} FunctionKind;

typedef enum _RenderingEvent : DWORD {
  RF_STARTDOC = 1,  // StartDocEventArgs
  RF_ENDDOC = 2,
  RF_BEGINSTREAM = 3,
  RF_ENDSTREAM = 4,
  RF_AFTERBEGINSTREAM = 5,
  RF_BEFOREENDSTREAM = 6,
  RF_COMMAND = 7,  // CommandEventArgs
  RF_RESERVED = 8,
} RenderingEvent;

struct StartDocEventArgs {
  LPCWSTR pszDocName;
  DWORD dwJobId;
};

struct CommandEventArgs {
  DWORD dwIndex;  // a PSINJECT_* point
};

// Slots 3..7.
struct IFunctionContainer : public IUnknown {
  // The first call initializes every function; later ones re-attach the live ones.
  STDMETHOD(init)(IRenderingSystem* pSystem) PURE;
  // Takes ownership of pFunction; E_OUTOFMEMORY when all entries are taken.
  STDMETHOD(addFunction)(FunctionKind eKind, RenderingFunction* pFunction) PURE;
  // The event's operations on the live functions; E_FAIL once any function failed.
  STDMETHOD(fireEvent)(RenderingEvent eEvent, const void* pvArgs, PVOID pvReserved) PURE;
  // onProperty of every function named pszOwner until one answers S_OK; S_FALSE when none did.
  STDMETHOD(routeProperty)(LPCSTR pszOwner, LPCSTR pszName, DWORD dwType, DWORD cbData, const void* pData) PURE;
  // The last result the container had from pFunction; S_FALSE (and *phrLast
  // S_OK) when pFunction is not registered.
  STDMETHOD(lastResult)(const RenderingFunction* pFunction, HRESULT* phrLast) PURE;
};

// One registered function; live while it has a function and its last result is S_OK.
struct FunctionEntry {
  FunctionKind eKind;
  RenderingFunction* pFunction;
  LPCSTR pszName;
  HRESULT hrLast;
};

class FunctionContainer : public RenderingUnknown, public IFunctionContainer {
 public:
  // Registers the module's job functions.
  FunctionContainer();
  // Deletes every function and lets go of the rendering system.
  ~FunctionContainer() override;

  // IID_IFunctionContainer: that part; else RenderingUnknown's answer.
  STDMETHOD(QueryInterface)(REFIID riid, void** ppv) override;
  STDMETHOD_(ULONG, AddRef)() override;
  STDMETHOD_(ULONG, Release)() override;

  STDMETHOD(init)(IRenderingSystem* pSystem) override;
  STDMETHOD(addFunction)(FunctionKind eKind, RenderingFunction* pFunction) override;
  STDMETHOD(fireEvent)(RenderingEvent eEvent, const void* pvArgs, PVOID pvReserved) override;
  STDMETHOD(routeProperty)(LPCSTR pszOwner, LPCSTR pszName, DWORD dwType, DWORD cbData,
                           const void* pData) override;
  STDMETHOD(lastResult)(const RenderingFunction* pFunction, HRESULT* phrLast) override;

  IFunctionContainer* containerPart() { return this; }
  DWORD entryCount() const { return m_cEntries; }
  const FunctionEntry* entry(DWORD dwIndex) const { return dwIndex < m_cEntries ? &m_aEntries[dwIndex] : NULL; }

 private:
  HRESULT initializeEntries(IRenderingSystem* pSystem);
  void runPasses(RenderingEvent eEvent, const void* pvArgs);
  HRESULT writeKernelProperties(RenderingEvent eEvent, const void* pvArgs);
  BOOL anyFailed() const;

  FunctionEntry m_aEntries[FUNCTION_CONTAINER_ENTRIES];
  DWORD m_cEntries;
  BYTE m_bInitialized;
  IRenderingSystem* m_pSystem;
};

// The job-control handler and the property handler that every job carries.
struct SystemFunction {
  RenderingFunction* pJclHandler;
  PropertyHandler* pPropertyHandler;
};

// A container initialized with pSystem (reaching its job functions), then the
// pair added as system functions; *ppContainer holds the only reference. On
// failure the container is gone and the pair stays the caller's.
HRESULT createFunctionContainer(IRenderingSystem* pSystem, SystemFunction* pPair, IFunctionContainer** ppContainer);
