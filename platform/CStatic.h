#pragma once
#include "platform/COwnerDrawCtrl.h"

// A "STATIC" control. With SS_OWNERDRAW its reflected WM_DRAWITEM calls DrawItem.
class CStatic : public COwnerDrawCtrl {
public:
    BOOL Create(LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF);

    HICON SetIcon(HICON icon);
    HICON GetIcon() const;
    HBITMAP SetBitmap(HBITMAP bitmap);
    HBITMAP GetBitmap() const;
};
