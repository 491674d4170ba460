#include "host/coreui/devmode.h"

#include <sim/text.h>
#include <winspool.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "host/coreui/featurekeyword.h"
#include "host/coreui/plugin.h"
#include "host/coreui/publicfields.h"

namespace host::coreui {
namespace {

constexpr short kDmPaperTabloid = 3;
constexpr DWORD kDmIcmMethodNone = 1;
constexpr DWORD kDmIcmMethodSystem = 2;
constexpr DWORD kDmIcmContrast = 2;

struct PaperCode {
  std::string_view keyword;
  short code;
};
constexpr PaperCode kPaperCodes[] = {{"Letter", DMPAPER_LETTER}, {"Tabloid", kDmPaperTabloid}, {"Legal", DMPAPER_LEGAL},
                                     {"A3", DMPAPER_A3},         {"A4", DMPAPER_A4},           {"B4", DMPAPER_B4},
                                     {"B5", DMPAPER_B5}};

struct OptionCode {
  std::string_view feature;
  std::string_view option;
  DWORD dmField;
  short value;
};
// Public fields that stand for a PPD or driver feature's option.
constexpr OptionCode kOptionCodes[] = {
    {"%Orientation", "Portrait", DM_ORIENTATION, DMORIENT_PORTRAIT},
    {"%Orientation", "Landscape", DM_ORIENTATION, DMORIENT_LANDSCAPE},
    {"Duplex", "None", DM_DUPLEX, DMDUP_SIMPLEX},
    {"Duplex", "DuplexNoTumble", DM_DUPLEX, DMDUP_VERTICAL},
    {"Duplex", "DuplexTumble", DM_DUPLEX, DMDUP_HORIZONTAL},
    {"Collate", "True", DM_COLLATE, DMCOLLATE_TRUE},
    {"Collate", "False", DM_COLLATE, DMCOLLATE_FALSE},
};

template <class Devmode>
auto* fieldOf(Devmode& dm, DWORD dmField) {
  switch (dmField) {
    case DM_ORIENTATION:
      return &dm.dmOrientation;
    case DM_DUPLEX:
      return &dm.dmDuplex;
    default:
      return &dm.dmCollate;
  }
}

bool within(size_t offset, size_t size, size_t limit) { return offset + size <= limit; }

void copyName(WCHAR (&to)[CCHDEVICENAME], std::u16string_view name) {
  std::fill(std::begin(to), std::end(to), u'\0');
  std::copy_n(name.begin(), std::min(name.size(), static_cast<size_t>(CCHDEVICENAME - 1)), to);
}

void writePaper(const FeatureSettings& settings, DEVMODEW& pub) {
  const PpdModel& model = settings.model();
  const FeatureInfo* pageSize = model.feature(kPageSizeFeature);
  if (!pageSize) return;
  const std::string option = *settings.value(kPageSizeFeature);
  SIZE dimension{};
  std::u16string formName;
  pub.dmPaperSize = DMPAPER_USER;
  if (option == kCustomPageSizeOption && model.feature(kCustomPageSizeFeature)) {
    const CustomSizeSetting custom = customSizeSetting(settings.customSize());
    dimension = {static_cast<LONG>(custom[0]), static_cast<LONG>(custom[1])};
    formName = model.feature(kCustomPageSizeFeature)->displayName;
  } else {
    if (auto paper = model.paperSize(option)) dimension = paper->dimension;
    formName = pageSize->option(option)->displayName;
    for (const PaperCode& p : kPaperCodes) {
      if (p.keyword == option) pub.dmPaperSize = p.code;
    }
  }
  pub.dmPaperWidth = static_cast<short>(dimension.cx / 100);  // tenths of a millimetre
  pub.dmPaperLength = static_cast<short>(dimension.cy / 100);
  copyName(pub.dmFormName, formName);
  pub.dmFields |= DM_PAPERSIZE | DM_PAPERWIDTH | DM_PAPERLENGTH | DM_FORMNAME;
}

void readPaper(const DEVMODEW& pub, size_t size, FeatureSettings& settings) {
  const PpdModel& model = settings.model();
  const FeatureInfo* pageSize = model.feature(kPageSizeFeature);
  if (!pageSize) return;
  if ((pub.dmFields & DM_FORMNAME) && within(offsetof(DEVMODEW, dmFormName), sizeof pub.dmFormName, size)) {
    const std::u16string form(std::begin(pub.dmFormName),
                              std::find(std::begin(pub.dmFormName), std::end(pub.dmFormName), u'\0'));
    const FeatureInfo* custom = model.feature(kCustomPageSizeFeature);
    if (custom && form == custom->displayName) {
      settings.set(kPageSizeFeature, kCustomPageSizeOption);
      return;
    }
    for (const OptionInfo& o : pageSize->options) {
      if (o.keyword != kCustomPageSizeOption && (o.displayName == form || sim::toUtf16(o.keyword) == form)) {
        settings.set(kPageSizeFeature, o.keyword);
        return;
      }
    }
  }
  if (pub.dmFields & DM_PAPERSIZE) {
    for (const PaperCode& p : kPaperCodes) {
      if (p.code == pub.dmPaperSize && pageSize->option(p.keyword)) settings.set(kPageSizeFeature, p.keyword);
    }
  }
}

int resolutionOf(const FeatureSettings& settings) {
  auto option = settings.value("Resolution");
  return option ? std::atoi(option->c_str()) : 0;
}

}  // namespace

void writeSettings(const FeatureSettings& settings, DEVMODEW& pub, CoreDevmode& core) {
  const PpdModel& model = settings.model();
  for (const OptionCode& c : kOptionCodes) {
    if (settings.value(c.feature) == c.option) {
      *fieldOf(pub, c.dmField) = c.value;
      pub.dmFields |= c.dmField;
    }
  }
  // RotatedLandscape is landscape to the application.
  if (settings.value("%Orientation") == "RotatedLandscape") {
    pub.dmOrientation = DMORIENT_LANDSCAPE;
    pub.dmFields |= DM_ORIENTATION;
  }
  writePaper(settings, pub);
  if (const int dpi = resolutionOf(settings); dpi > 0) {
    pub.dmPrintQuality = static_cast<short>(dpi);
    pub.dmYResolution = static_cast<short>(dpi);
    pub.dmFields |= DM_PRINTQUALITY | DM_YRESOLUTION;
  }
  core.dwFeatureCount = static_cast<DWORD>(std::min(model.features().size(), kCoreFeatureSlots));
  for (size_t i = 0; i < core.dwFeatureCount; ++i) {
    const FeatureInfo& feature = model.features()[i];
    const int index = feature.enumerable ? feature.indexOf(*settings.value(feature.keyword)) : -1;
    core.abOption[i] = static_cast<BYTE>(index < 0 || index > 254 ? 0 : index + 1);
  }
  const CustomSizeSetting custom = customSizeSetting(settings.customSize());
  std::copy(custom.begin(), custom.end(), core.adwCustomSize);
}

void readSettings(const DEVMODEW& pub, size_t size, const CoreDevmode* core, FeatureSettings& settings) {
  const PpdModel& model = settings.model();
  if (core) {
    // The custom size first: setting it also picks the custom paper size, which the options may undo.
    if (model.feature(kCustomPageSizeFeature) && core->adwCustomSize[0] && core->adwCustomSize[1]) {
      CustomSize custom{micronsToPoints(static_cast<LONG>(core->adwCustomSize[0])),
                        micronsToPoints(static_cast<LONG>(core->adwCustomSize[1])),
                        micronsToPoints(static_cast<LONG>(core->adwCustomSize[2])),
                        micronsToPoints(static_cast<LONG>(core->adwCustomSize[3])),
                        std::min<DWORD>(core->adwCustomSize[4], kFeedDirections.size() - 1)};
      settings.set(kCustomPageSizeFeature, formatCustomSize(custom));
    }
    const size_t count =
        std::min({static_cast<size_t>(core->dwFeatureCount), kCoreFeatureSlots, model.features().size()});
    for (size_t i = 0; i < count; ++i) {
      const FeatureInfo& feature = model.features()[i];
      const size_t stored = core->abOption[i];
      if (stored > 0 && stored <= feature.options.size()) {
        settings.set(feature.keyword, feature.options[stored - 1].keyword);
      }
    }
  }
  // The application's public fields win over the private part.
  for (const OptionCode& c : kOptionCodes) {
    const short* field = fieldOf(pub, c.dmField);
    const size_t offset = reinterpret_cast<const BYTE*>(field) - reinterpret_cast<const BYTE*>(&pub);
    if (!(pub.dmFields & c.dmField) || !within(offset, sizeof(short), size) || *field != c.value) continue;
    // Landscape keeps a rotated landscape as it was.
    if (c.option == "Landscape" && settings.value(c.feature) == "RotatedLandscape") continue;
    settings.set(c.feature, c.option);
  }
  readPaper(pub, size, settings);
}

DevmodeParts partsOf(std::vector<BYTE>& devmode) {
  return partsOf(reinterpret_cast<const DEVMODEW*>(devmode.data()), devmode.size());
}

DevmodeParts partsOf(const DEVMODEW* devmode, size_t size) {
  DevmodeParts parts;
  constexpr size_t kMinPublic = offsetof(DEVMODEW, dmFields) + sizeof(DWORD);
  if (!devmode || size < kMinPublic || devmode->dmSize < kMinPublic ||
      static_cast<size_t>(devmode->dmSize) + devmode->dmDriverExtra > size) {
    return parts;
  }
  parts.pub = const_cast<DEVMODEW*>(devmode);
  BYTE* extra = reinterpret_cast<BYTE*>(parts.pub) + devmode->dmSize;
  if (devmode->dmDriverExtra < sizeof(CoreDevmode)) return parts;
  auto* core = reinterpret_cast<CoreDevmode*>(extra);
  if (core->dwSignature != kCoreDevmodeSignature || core->wSize != sizeof(CoreDevmode)) return parts;
  parts.core = core;
  const DWORD rest = devmode->dmDriverExtra - sizeof(CoreDevmode);
  if (rest >= sizeof(OEM_DMEXTRAHEADER)) {
    parts.oem = extra + sizeof(CoreDevmode);
    parts.oemSize = rest;
  }
  return parts;
}

DevmodeBuilder::DevmodeBuilder(IPrintOemUI2* plugin, HMODULE pluginModule, HANDLE printer, std::u16string printerName)
    : m_plugin(plugin), m_module(pluginModule), m_printer(printer), m_printerName(std::move(printerName)) {}

HRESULT DevmodeBuilder::devMode(DWORD mode, OEMDMPARAM& param) { return m_plugin->DevMode(mode, &param); }

OEMDMPARAM DevmodeBuilder::paramFor(DevmodeParts& out, const DEVMODEW* publicIn, PVOID oemIn) {
  OEMDMPARAM param{};
  param.cbSize = sizeof param;
  param.hPrinter = m_printer;
  param.hModule = m_module;
  param.pPublicDMIn = const_cast<DEVMODEW*>(publicIn);
  param.pPublicDMOut = out.pub;
  param.pOEMDMIn = oemIn;
  param.pOEMDMOut = out.oem;
  param.cbBufSize = out.oemSize;
  return param;
}

std::optional<std::vector<BYTE>> DevmodeBuilder::buildDefault(const FeatureSettings& settings, std::string& error) {
  OEMDMPARAM sizeQuery{};
  sizeQuery.cbSize = sizeof sizeQuery;
  sizeQuery.hPrinter = m_printer;
  sizeQuery.hModule = m_module;
  HRESULT hr = devMode(OEMDM_SIZE, sizeQuery);
  const size_t extra = sizeof(CoreDevmode) + sizeQuery.cbBufSize;
  if (FAILED(hr) || sizeQuery.cbBufSize < sizeof(OEM_DMEXTRAHEADER) || extra > 0xFFFF) {
    error = describeFailure("DevMode(OEMDM_SIZE) answering " + std::to_string(sizeQuery.cbBufSize) + " bytes", hr);
    return std::nullopt;
  }
  std::vector<BYTE> devmode(sizeof(DEVMODEW) + extra, 0);
  auto* pub = reinterpret_cast<DEVMODEW*>(devmode.data());
  copyName(pub->dmDeviceName, m_printerName);
  pub->dmSpecVersion = DM_SPECVERSION;
  pub->dmDriverVersion = kCoreDriverVersion;
  pub->dmSize = sizeof(DEVMODEW);
  pub->dmDriverExtra = static_cast<WORD>(extra);
  pub->dmFields =
      DM_SCALE | DM_COPIES | DM_DEFAULTSOURCE | DM_COLOR | DM_TTOPTION | DM_ICMMETHOD | DM_ICMINTENT | DM_NUP;
  pub->dmScale = 100;
  pub->dmCopies = 1;
  pub->dmDefaultSource = DMBIN_FORMSOURCE;
  pub->dmColor = settings.model().colorDevice() ? DMCOLOR_COLOR : DMCOLOR_MONOCHROME;
  pub->dmTTOption = DMTT_SUBDEV;
  pub->dmNup = DMNUP_SYSTEM;
  pub->dmICMMethod = settings.model().colorDevice() ? kDmIcmMethodSystem : kDmIcmMethodNone;
  pub->dmICMIntent = kDmIcmContrast;
  auto* core = reinterpret_cast<CoreDevmode*>(devmode.data() + sizeof(DEVMODEW));
  core->dwSignature = kCoreDevmodeSignature;
  core->wSize = sizeof(CoreDevmode);
  core->wVersion = kCoreDevmodeVersion;
  writeSettings(settings, *pub, *core);
  DevmodeParts parts = partsOf(devmode);
  OEMDMPARAM param = paramFor(parts, nullptr, nullptr);
  hr = devMode(OEMDM_DEFAULT, param);
  if (FAILED(hr)) {
    error = describeFailure("DevMode(OEMDM_DEFAULT)", hr);
    return std::nullopt;
  }
  return devmode;
}

std::optional<std::vector<BYTE>> DevmodeBuilder::merge(const DEVMODEW* in, size_t size, FeatureSettings& settings,
                                                       std::string& error) {
  DevmodeParts from = partsOf(in, size);
  if (!from.pub) {
    error = "the DEVMODE is not valid";
    return std::nullopt;
  }
  settings.reset();
  readSettings(*from.pub, from.pub->dmSize, from.core, settings);
  // Installable options belong to the printer, whatever the DEVMODE says; damaged records leave the defaults.
  std::string problem;
  takePrinterSticky(m_printer, settings, problem);
  auto out = buildDefault(settings, error);
  if (!out) return std::nullopt;
  DevmodeParts to = partsOf(*out);
  for (const PublicField& f : publicFields()) {
    if ((from.pub->dmFields & f.dmField) && within(f.offset, f.size, from.pub->dmSize)) {
      std::memcpy(reinterpret_cast<BYTE*>(to.pub) + f.offset, reinterpret_cast<const BYTE*>(from.pub) + f.offset,
                  f.size);
    }
  }
  if (!from.oem) return out;
  // An older or differently sized plug-in part is converted into a default one first.
  const auto* theirs = reinterpret_cast<const OEM_DMEXTRAHEADER*>(from.oem);
  const auto* ours = reinterpret_cast<const OEM_DMEXTRAHEADER*>(to.oem);
  std::vector<BYTE> converted(to.oem, to.oem + to.oemSize);
  PVOID source = from.oem;
  if (theirs->dwSize != ours->dwSize || theirs->dwVersion != ours->dwVersion || from.oemSize != to.oemSize) {
    DevmodeParts into = to;
    into.oem = converted.data();
    OEMDMPARAM param = paramFor(into, from.pub, from.oem);
    if (FAILED(devMode(OEMDM_CONVERT, param))) return out;  // the plug-in's defaults stay
    source = converted.data();
  }
  OEMDMPARAM param = paramFor(to, from.pub, source);
  devMode(OEMDM_MERGE, param);  // a refused part leaves the defaults
  return out;
}

bool storeDefaultDevmode(HANDLE printer, std::vector<BYTE>& devmode, std::string& error) {
  DWORD needed = 0;
  GetPrinterW(printer, 2, nullptr, 0, &needed);
  std::vector<BYTE> info(needed);
  if (!needed || !GetPrinterW(printer, 2, info.data(), needed, &needed)) {
    error = "GetPrinterW level 2: error " + std::to_string(GetLastError());
    return false;
  }
  auto* record = reinterpret_cast<PRINTER_INFO_2W*>(info.data());
  record->pDevMode = reinterpret_cast<DEVMODEW*>(devmode.data());
  if (!SetPrinterW(printer, 2, info.data(), 0)) {
    error = "SetPrinterW level 2: error " + std::to_string(GetLastError());
    return false;
  }
  return true;
}

}  // namespace host::coreui
