// ColorDensityControl: one density level (Low, Middle or High) of the colour
// balance target chosen in the list: before it initializes and before every
// update it edits the density of the current target's keyword.
#pragma once

#include "ui/uispin.h"

class FeatureItem;

// The keywords of one level: the target list and the Cyan, Magenta and
// Yellow densities (the Black one is the control's own keyword).
struct DensityKeywords {
  LPCSTR pszTarget;
  LPCSTR apszColors[3];
};

class ColorDensityControl : public UISpin {
 public:
  ColorDensityControl(const ControlDesc& desc, HWND hDlg, DWORD dwHelpId, const SpinRange& range,
                      const DensityKeywords& keywords);
  // Back to the own (Black) item before the spin deletes it.
  ~ColorDensityControl() override;

  BOOL attach(POEMUIPSPARAM pOwner) override;
  BOOL initialize() override;
  BOOL update() override;
  // The density of target wTarget at this level; 0 outside the targets.
  LONG densityOf(WORD wTarget) const;

 protected:
  // The current target's item becomes the control's; an unknown target keeps the own one.
  void rebind();

  DensityKeywords m_keywords;
  FeatureItem* m_apItems[4];  // Cyan, Magenta, Yellow, Black (the own one)
};
