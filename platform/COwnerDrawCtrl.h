#pragma once
#include "platform/CWnd.h"

// A control that can be owner-drawn (button, static, header, list view): the
// WM_DRAWITEM its parent reflects to it calls DrawItem and is answered TRUE.
class COwnerDrawCtrl : public CWnd {
public:
    // Paints nothing; owner-drawn controls override it.
    virtual void DrawItem(DRAWITEMSTRUCT* dis);

    BOOL OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override;
};
