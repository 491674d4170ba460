/*
 * Adapts the track bar to the brightness list: thumb positions are brightness values, stored
 * values are option indexes, so position +5 stands for index 0.
 */
#include "ui/brightnesstrackbar.h"

#include "ui/featureitem.h"
#include "ui/graphicspage.h"

BrightnessTrackBar::BrightnessTrackBar(const ControlDesc& desc, HWND hDlg, DWORD dwHelpId, const TrackRange& range)
    : UITrackBar(desc, hDlg, dwHelpId, range) {}

BrightnessTrackBar::~BrightnessTrackBar() {}

LONG BrightnessTrackBar::positionOf(LONG lValue) { return brightnessValueOf(lValue); }

LONG BrightnessTrackBar::valueOf(LONG lPosition) { return brightnessIndexOf(lPosition); }

BOOL BrightnessTrackBar::commitNumber(LONG lValue) { return m_pItem->selectOption(lValue); }
