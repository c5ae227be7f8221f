#pragma once
#include "platform/COwnerDrawCtrl.h"

// A "BUTTON" control. An owner-drawn button's WM_DRAWITEM, reflected by its
// parent, calls DrawItem.
class CButton : public COwnerDrawCtrl {
public:
    BOOL Create(LPCSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id);

    int GetCheck() const;
    void SetCheck(int check);
    UINT GetState() const;
    void SetState(BOOL highlight);
    UINT GetButtonStyle() const;
    void SetButtonStyle(UINT style, BOOL redraw = TRUE);
    HICON SetIcon(HICON icon);
    HICON GetIcon() const;
    HBITMAP SetBitmap(HBITMAP bitmap);
    HBITMAP GetBitmap() const;
};
