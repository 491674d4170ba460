// The rendering plug-in as the PostScript core driver loads it: LoadLibraryW,
// DllGetClassObject(CLSID_OEMRENDER, IID_IClassFactory), CreateInstance(NULL,
// IID_IUnknown), QueryInterface(IID_IPrintOemPS2) (IID_IPrintOemPS when the
// newer one is missing), GetInfo 1/2/3, PublishDriverInterface with the
// core's helper and EnableDriver; at the end DisableDriver, Release,
// DllCanUnloadNow and FreeLibrary. The kernel-mode build is loaded as the
// graphics engine loads a driver: DllInitialize(1) before any other call,
// DllInitialize(0) after the last.
#pragma once

#include <prcomoemps.h>
#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host::render {

// The rendering plug-in of each generation, in the driver's folder.
inline constexpr char16_t kRenderPluginFile[] = u"kalpdrvr.dll";
inline constexpr char16_t kKernelRenderPluginFile[] = u"kalpdrvk.dll";

// The newer generation's user-mode core driver, or the older one's kernel-mode driver.
enum class Generation { User, Kernel };

// A driver whose files carry the kernel-mode build and not the user-mode
// plug-in is of the older generation; any other (no files listed too) is newer.
Generation driverGeneration(HANDLE printer);

class RenderPlugin {
 public:
  // nullptr with the step that failed in `error`. `core` must outlive the plug-in.
  static std::unique_ptr<RenderPlugin> load(std::u16string_view modulePath, IUnknown* core, std::string& error,
                                            Generation generation = Generation::User);
  ~RenderPlugin();
  RenderPlugin(const RenderPlugin&) = delete;
  RenderPlugin& operator=(const RenderPlugin&) = delete;

  IPrintOemPS* ps() const { return m_ps; }
  // nullptr when the plug-in offers only the older interface.
  IPrintOemPS2* ps2() const { return m_ps2; }
  std::optional<DWORD> signature() const { return m_signature; }
  Generation generation() const { return m_engineModule ? Generation::Kernel : Generation::User; }
  // The plug-in's hook of an engine call; nullptr when it hooks none.
  PFN hook(ULONG index) const;
  // EnableDriver's answer.
  HRESULT enableResult() const { return m_enableResult; }

 private:
  struct Key {
    explicit Key() = default;
  };

 public:
  explicit RenderPlugin(Key) {}

 private:
  HMODULE m_module = nullptr;
  // The kernel-mode build's own reference, held from DllInitialize(1) to DllInitialize(0).
  HMODULE m_engineModule = nullptr;
  IPrintOemPS* m_ps = nullptr;
  IPrintOemPS2* m_ps2 = nullptr;
  std::optional<DWORD> m_signature;
  HRESULT m_enableResult = E_FAIL;
  bool m_driverEnabled = false;
  std::vector<DRVFN> m_hooks;
};

}  // namespace host::render
