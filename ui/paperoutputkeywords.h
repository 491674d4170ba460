// The settings and options the Paper/Output page's classes look at.
#pragma once

#include <windows.h>

inline constexpr CHAR kPoPageSize[] = "PageSize";
inline constexpr CHAR kPoDuplex[] = "Duplex";
inline constexpr CHAR kPoOrientation[] = "%Orientation";
inline constexpr CHAR kPoColorMode[] = "QVColorMode";
inline constexpr CHAR kPoStaple[] = "$UIStaple";
inline constexpr CHAR kPoPunch[] = "$UIPunch";
inline constexpr CHAR kPoFold[] = "QVFold";
inline constexpr CHAR kPoLeadingEdge[] = "QVMSILeadingEdge";
inline constexpr CHAR kPoJobType[] = "$JobType";
inline constexpr CHAR kPoStoredJobUserId[] = "$StoredJobUserId";

// Job types.
inline constexpr CHAR kPoNormal[] = "Normal";
inline constexpr CHAR kPoSecure[] = "Secure";
inline constexpr CHAR kPoProof[] = "Proof";
inline constexpr CHAR kPoDelay[] = "Delay";
