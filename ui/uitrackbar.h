// UITrackBar: a horizontal track bar over a number; further windows (its
// scale texts) follow its state.
#pragma once

#include "ui/uicontrol.h"

struct TrackRange {
  LONG lMinimum;
  LONG lMaximum;
  LONG lPageSize;
  LONG cExtraWindows;
  const LONG* plExtraIds;
};

class UITrackBar : public UIControl {
 public:
  UITrackBar(const ControlDesc& desc, HWND hDlg, DWORD dwHelpId, const TrackRange& range);
  ~UITrackBar() override;

  BOOL initialize() override;
  BOOL update() override;
  // Stores when the thumb is let go (TB_ENDTRACK).
  BOOL onCommand(DialogMessage* pMsg) override;
  BOOL showControl() override;
  virtual BOOL reserved();
  // The thumb position of a stored value, and back.
  virtual LONG positionOf(LONG lValue);
  virtual LONG valueOf(LONG lPosition);
  virtual BOOL commitNumber(LONG lValue);

 protected:
  TrackRange m_range;
};
