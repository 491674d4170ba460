// BrightnessTrackBar: the brightness options (+5 first) as a -5..+5 track
// bar; the option is chosen when the thumb is let go.
#pragma once

#include "ui/uitrackbar.h"

class BrightnessTrackBar : public UITrackBar {
 public:
  BrightnessTrackBar(const ControlDesc& desc, HWND hDlg, DWORD dwHelpId, const TrackRange& range);
  ~BrightnessTrackBar() override;

  LONG positionOf(LONG lValue) override;
  LONG valueOf(LONG lPosition) override;
  // Selects the option of that index.
  BOOL commitNumber(LONG lValue) override;
};
