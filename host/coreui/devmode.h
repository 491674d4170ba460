// The printer's DEVMODE as the core driver builds it: the public DEVMODEW with
// defaults from the PPD, then in dmDriverExtra the core's own private part
// (every feature's option) and behind it the plug-in's part, whose size and
// defaults the plug-in gives through DevMode (OEMDM_SIZE, OEMDM_DEFAULT). A
// DEVMODE from outside is brought in with OEMDM_CONVERT when the plug-in
// part's version or size differ, then OEMDM_MERGE.
#pragma once

#include <prcomoem.h>
#include <windows.h>
#include <wingdi.h>

#include <optional>
#include <string>
#include <vector>

#include "host/coreui/settings.h"

namespace host::coreui {

inline constexpr DWORD kCoreDevmodeSignature = 0x4350534B;  // "KSPC"
inline constexpr WORD kCoreDevmodeVersion = 0x0100;
inline constexpr WORD kCoreDriverVersion = 0x0600;  // dmDriverVersion of the public part
inline constexpr size_t kCoreFeatureSlots = 96;

// First in dmDriverExtra; found behind dmSize by its signature.
struct CoreDevmode {
  DWORD dwSignature;
  WORD wSize;
  WORD wVersion;
  DWORD dwFeatureCount;
  DWORD adwCustomSize[5];            // OEMGDS_PSDM_CUSTOMSIZE's five values
  BYTE abOption[kCoreFeatureSlots];  // per feature in the model's order: option index + 1, 0 = default
};
static_assert(sizeof(CoreDevmode) == 128, "the core's private part is 128 bytes");
static_assert(offsetof(CoreDevmode, abOption) == 32, "options behind the custom size");

// The parts of a DEVMODE buffer; NULL pointers for what it does not have.
struct DevmodeParts {
  DEVMODEW* pub = nullptr;
  CoreDevmode* core = nullptr;
  BYTE* oem = nullptr;  // the plug-in's part, its OEM_DMEXTRAHEADER first
  DWORD oemSize = 0;
};
DevmodeParts partsOf(std::vector<BYTE>& devmode);
// The parts of an outside DEVMODE of `size` bytes, checked against its own sizes.
DevmodeParts partsOf(const DEVMODEW* devmode, size_t size);

// Public fields and the core part from the settings, and back. Reading takes
// the core part when there is one, then the public fields that dmFields names.
void writeSettings(const FeatureSettings& settings, DEVMODEW& pub, CoreDevmode& core);
void readSettings(const DEVMODEW& pub, size_t size, const CoreDevmode* core, FeatureSettings& settings);

class DevmodeBuilder {
 public:
  // printer: the handle the plug-in gets (hPrinter of OEMDMPARAM); name: dmDeviceName.
  DevmodeBuilder(IPrintOemUI2* plugin, HMODULE pluginModule, HANDLE printer, std::u16string printerName);

  // The printer's default DEVMODE for these settings; nullopt with the step in error.
  std::optional<std::vector<BYTE>> buildDefault(const FeatureSettings& settings, std::string& error);
  // A default DEVMODE that takes over what `in` (of `size` bytes) says.
  std::optional<std::vector<BYTE>> merge(const DEVMODEW* in, size_t size, FeatureSettings& settings,
                                         std::string& error);

 private:
  HRESULT devMode(DWORD mode, OEMDMPARAM& param);
  OEMDMPARAM paramFor(DevmodeParts& out, const DEVMODEW* publicIn, PVOID oemIn);

  IPrintOemUI2* m_plugin;
  HMODULE m_module;
  HANDLE m_printer;
  std::u16string m_printerName;
};

// Stores the DEVMODE as the printer's default through SetPrinterW level 2
// (the spooler keeps it as "Default DevMode" in the printer's key).
bool storeDefaultDevmode(HANDLE printer, std::vector<BYTE>& devmode, std::string& error);

}  // namespace host::coreui
