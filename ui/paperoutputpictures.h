// The Paper/Output page's picture tables: the bitmap of the model library that
// shows a setting's option; 0 when the option has no picture.
#pragma once

#include <windows.h>

class Features;

// The columns of the punch pictures.
#define PUNCH_HOLES_TWO 2
#define PUNCH_HOLES_THREE 3
#define PUNCH_HOLES_FOUR 4

// "Portrait" takes the first column, any other orientation the second.
DWORD duplexPictureId(LPCSTR pszDuplex, LPCSTR pszOrientation);
DWORD staplePictureId(LPCSTR pszStaple);
DWORD punchPictureId(LPCSTR pszPunch, int nHoles);
DWORD foldPictureId(LPCSTR pszFold);
DWORD jobTypePictureId(LPCSTR pszJobType);
DWORD colorModePictureId(LPCSTR pszColorMode);
DWORD leadingEdgePictureId(LPCSTR pszLeadingEdge);

// The holes the punch pictures show: 2 with the two-hole capability, else
// from "QVNumPunchHoles" and the installed punch unit.
int punchHoleCount(Features* pFeatures);
