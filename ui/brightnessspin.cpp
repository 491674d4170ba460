/*
 * Adapts the spin to an option list: the number shown is a brightness, the number stored is an
 * option index, so +5 corresponds to index 0.
 */
#include "ui/brightnessspin.h"

#include "ui/featureitem.h"
#include "ui/graphicspage.h"

BrightnessSpin::BrightnessSpin(const ControlDesc& desc, HWND hDlg, DWORD dwHelpId, const SpinRange& range)
    : UISpin(desc, hDlg, dwHelpId, range) {}

BrightnessSpin::~BrightnessSpin() {}

LONG BrightnessSpin::toStored(LONG lDisplay) { return brightnessIndexOf(lDisplay); }

LONG BrightnessSpin::toDisplay(LONG lStored) { return brightnessValueOf(lStored); }

BOOL BrightnessSpin::commitNumber(LONG lStored) { return m_pItem->selectOption(lStored); }
