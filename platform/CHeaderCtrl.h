#pragma once
#include "platform/COwnerDrawCtrl.h"

// A header control. An owner-drawn item's reflected WM_DRAWITEM calls DrawItem.
class CHeaderCtrl : public COwnerDrawCtrl {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    int GetItemCount() const;
    BOOL GetItem(int index, HDITEMA* item) const;
    BOOL SetItem(int index, const HDITEMA* item);
    int InsertItem(int index, const HDITEMA* item);
    BOOL DeleteItem(int index);
    BOOL GetItemRect(int index, RECT* rect) const;
};
