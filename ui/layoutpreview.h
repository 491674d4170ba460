// The layout preview's picture: a key made of the current layout options
// (orientation, pages per sheet, frame lines, signature, volume, one hex digit
// each from the lowest) looked up in the landscape or the portrait table.
#pragma once

#include <windows.h>

#include "ui/uibitmap.h"

class Features;

// Features the key is made of, in key order.
#define LAYOUT_PREVIEW_ROWS 5
// Rows of each of the two preview tables.
#define LAYOUT_PREVIEW_TABLE_ROWS 31
// Key bit of the landscape table.
#define LAYOUT_PREVIEW_LANDSCAPE 0x1

// The keyword of preview row wRow; NULL outside the rows.
LPCSTR layoutPreviewFeature(WORD wRow);
// The key of the rows' current option keywords (NULL: missing or no current
// option): each row ORs the bit of its first equal option, else of its first.
DWORD layoutPreviewKeyOf(const LPCSTR apszOptions[LAYOUT_PREVIEW_ROWS]);
// The key of the model's current options.
DWORD layoutPreviewKey(const Features* pFeatures);
// The bitmap id of the key's row in its table; 0 (no picture, logged) when
// the table has no such row.
DWORD layoutPreviewBitmap(DWORD dwKey);

// The Layout page's preview picture.
class LayoutPreview : public UIBitmap {
 public:
  LayoutPreview(const ControlDesc& desc, HWND hDlg);
  ~LayoutPreview() override;

  // The preview of the current options when the paint asks; else 0.
  DWORD pictureId(DWORD dwControlId, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
};
