// Option lists that the rule tables share, as double-NUL texts.
#pragma once

#include <windows.h>

// The written \0 ends the last entry and the literal's own terminator ends the list. Without the
// written one, a search would run past the array.
inline constexpr CHAR kSetMixStaple[] = "MixStapleSingle\0MixStapleDouble\0";
inline constexpr CHAR kSetMixStapleSingle[] = "MixStapleSingle\0";
inline constexpr CHAR kSetMixStapleDouble[] = "MixStapleDouble\0";
inline constexpr CHAR kSetMixPunch[] = "MixPunch\0";
inline constexpr CHAR kSetLargeSizes[] = "A3\0B4\0Tabloid\0QV8-KAI\0QV8-KAI-GCO\0";
inline constexpr CHAR kSetSmallSizes[] = "A4\0B5\0Letter\0QV16-KAI\0QV16-KAI-GCO\0";
// Holds exactly the entries of kSetLargeSizes and kSetSmallSizes together, so a size added to
// either belongs here too.
inline constexpr CHAR kSetMixSizes[] =
    "A3\0B4\0A4\0B5\0Letter\0Tabloid\0QV8-KAI\0QV16-KAI\0QV8-KAI-GCO\0QV16-KAI-GCO\0";
inline constexpr CHAR kSetPortrait[] = "Portrait\0";
inline constexpr CHAR kSetLandscape[] = "Landscape\0";
inline constexpr CHAR kSetNone[] = "None\0";
inline constexpr CHAR kSetFalse[] = "False\0";
inline constexpr CHAR kSetTrue[] = "True\0";
inline constexpr CHAR kSetAny[] = "\0";  // inverted: every option
inline constexpr CHAR kSetZFoldLeft[] = "ZFoldLeft\0";
inline constexpr CHAR kSetZFoldRight[] = "ZFoldRight\0";
// The literals are split on purpose: written as one, "2\06\0" would be read as 2 followed by the
// octal character \06, and the entry 6 would be lost. The same holds for 4 and 16 in the next
// list.
inline constexpr CHAR kSetEvenNup[] = "2\0" "6\0";
inline constexpr CHAR kSetOddNup[] = "1\0" "4\0" "9\0" "16\0";
inline constexpr CHAR kSetBooklet[] = "Booklet\0";
// This list and the next divide the eight locations by their Sef or Lef ending, so each location
// is in exactly one of them.
inline constexpr CHAR kSetSef[] = "TopSef\0LeftSef\0RightSef\0BottomSef\0";
inline constexpr CHAR kSetLef[] = "TopLef\0LeftLef\0RightLef\0BottomLef\0";
// This list and the next divide the same eight locations another way: here Lef goes with left and
// right and Sef with top and bottom, there the reverse. A new location needs a place in both
// divisions.
inline constexpr CHAR kSetBindK1[] = "LeftLef\0RightLef\0TopSef\0BottomSef\0";
inline constexpr CHAR kSetBindK2[] = "LeftSef\0RightSef\0TopLef\0BottomLef\0";

// From here on the texts are single keywords with one NUL, meant for pszKeyword. They must not be
// used as pmszOptions, which needs the second NUL. A leading $, % or # is part of the keyword.
inline constexpr CHAR kKwUiStaple[] = "$UIStaple";
inline constexpr CHAR kKwUiPunch[] = "$UIPunch";
// A different keyword from $UIStaple above, so a rule on one does not test the other.
inline constexpr CHAR kKwStaple[] = "QVStaple";
inline constexpr CHAR kKwPunch[] = "QVPunch";
inline constexpr CHAR kKwMixStapleFlag[] = "$MixSizedStapleDocument";
inline constexpr CHAR kKwMixPunchFlag[] = "$MixSizedPunchDocument";
inline constexpr CHAR kKwStapleNotify[] = "$StapleNotificationForDocMon";
inline constexpr CHAR kKwPageSize[] = "PageSize";
inline constexpr CHAR kKwOrientation[] = "%Orientation";
inline constexpr CHAR kKwMixOrientation[] = "$MixSizedOrientation";
inline constexpr CHAR kKwImageRotation[] = "$ImageRotation";
inline constexpr CHAR kKwMixSizePrint[] = "QVMixSizePrint";
inline constexpr CHAR kKwFold[] = "QVFold";
inline constexpr CHAR kKwBindMargin[] = "$BindMarginLocation";
inline constexpr CHAR kKwPagePerSheet[] = "%PagePerSheet";
inline constexpr CHAR kKwJobType[] = "$JobType";
inline constexpr CHAR kKwPageOrder[] = "%PageOrder";
inline constexpr CHAR kKwHardDisk[] = "QVHardDisk";
inline constexpr CHAR kKwDuplex[] = "Duplex";
inline constexpr CHAR kKwSignature[] = "QVSignature";
inline constexpr CHAR kKwColorMode[] = "QVColorMode";
inline constexpr CHAR kKwIcmMethod[] = "#ICMMethod";
inline constexpr CHAR kKwGraphicsMode[] = "$GraphicsMode";
