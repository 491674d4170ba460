// The "$" keywords of the private settings and the option names that more
// than one source file spells out. A keyword that only one source names stays
// there, in its table or a named constant.
#pragma once

#include <windows.h>

inline constexpr CHAR kDmJobType[] = "$JobType";
inline constexpr CHAR kDmImageRotation[] = "$ImageRotation";
inline constexpr CHAR kDmSpecifyDocName[] = "$SpecifyDocName";
inline constexpr CHAR kDmBannerSheet[] = "$BannerSheet";
inline constexpr CHAR kDmBindMarginLocation[] = "$BindMarginLocation";
inline constexpr CHAR kDmUseDocumentMonitor[] = "$UseDocumentMonitor";
inline constexpr CHAR kDmStapleNotificationForDocMon[] = "$StapleNotificationForDocMon";
inline constexpr CHAR kDmIntUserSize[] = "$IntUserSize";
inline constexpr CHAR kDmDisableFrameNup[] = "$DisableFrameNup";
inline constexpr CHAR kDmSaddleMargin[] = "$SaddleMargin";
inline constexpr CHAR kDmStartPrintTime[] = "$StartPrintTime";
inline constexpr CHAR kDmIntUserPtWidth[] = "$IntUserPtWidth";
inline constexpr CHAR kDmIntUserPtHeight[] = "$IntUserPtHeight";
inline constexpr CHAR kDmBindMarginFrontWidth[] = "$BindMarginFrontWidth";
inline constexpr CHAR kDmBindMarginBackWidth[] = "$BindMarginBackWidth";
inline constexpr CHAR kDmSaddleMarginWidth[] = "$SaddleMarginWidth";
inline constexpr CHAR kDmDocumentName[] = "$DocumentName";
inline constexpr CHAR kDmIntUserSizeName[] = "$IntUserSizeName";
inline constexpr CHAR kDmLineCorrection[] = "$LineCorrection";
inline constexpr CHAR kDmBookletSetting[] = "$BookletSetting";
inline constexpr CHAR kDmGraphicsMode[] = "$GraphicsMode";
inline constexpr CHAR kDmColorBalanceAdjustment[] = "$ColorBalanceAdjustment";

// The twelve densities' keywords: the prefix, a colour and a level ("$ColorDensity_CyanHigh").
#define DMNAME_COLOR_DENSITY_PREFIX "$ColorDensity_"
inline constexpr CHAR kDmColorDensityPrefix[] = DMNAME_COLOR_DENSITY_PREFIX;
inline constexpr CHAR kDmColorDensityFormat[] = DMNAME_COLOR_DENSITY_PREFIX "%s%s";

// Options, as string literals: the field table's option lists are
// multi-strings put together from these same spellings.
#define DMOPT_JOBTYPE_NORMAL "Normal"
#define DMOPT_JOBTYPE_SECURE "Secure"
#define DMOPT_JOBTYPE_PROOF "Proof"
#define DMOPT_JOBTYPE_DELAY "Delay"

#define DMOPT_ROTATION_NONE "None"
#define DMOPT_ROTATION_ALL "All"
#define DMOPT_ROTATION_PORTONLY "PortOnly"
#define DMOPT_ROTATION_LANDONLY "LandOnly"

#define DMOPT_DOCNAME_AUTO "Auto"
#define DMOPT_DOCNAME_INPUT "Input"

#define DMOPT_BANNER_PRINTER "UsePrinterSetting"
#define DMOPT_BANNER_START "PrintStartPage"
#define DMOPT_BANNER_NONE "None"

#define DMOPT_BIND_NONE "None"
#define DMOPT_BIND_TOPSEF "TopSef"
#define DMOPT_BIND_LEFTSEF "LeftSef"
#define DMOPT_BIND_RIGHTSEF "RightSef"
#define DMOPT_BIND_BOTTOMSEF "BottomSef"
#define DMOPT_BIND_TOPLEF "TopLef"
#define DMOPT_BIND_LEFTLEF "LeftLef"
#define DMOPT_BIND_RIGHTLEF "RightLef"
#define DMOPT_BIND_BOTTOMLEF "BottomLef"

#define DMOPT_GRAPHICS_GENERAL "General"
#define DMOPT_GRAPHICS_EXPERT "Expert"
