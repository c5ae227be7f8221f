#pragma once
#include <windows.h>

// The skin library's bitmaps by name, as the controls reach them. The skin
// library provides the implementation; until one is installed there are no
// skin bitmaps and the controls draw without them. Every call hands out a
// fresh bitmap that the caller owns and deletes: a control that keeps one
// deletes it when it asks again (after a skin change) and when it goes.
class ISkinBitmaps {
public:
    virtual ~ISkinBitmaps() = default;
    // A fresh copy of the named bitmap, owned by the caller; null when the skin has none.
    virtual HBITMAP GetBitmapRes(LPCSTR name) = 0;
};

// The process's skin source (null: none). The caller keeps it alive while installed.
void SetSkinBitmaps(ISkinBitmaps* skin);
ISkinBitmaps* GetSkinBitmaps();
// A fresh copy of the named bitmap of the installed skin (the caller's), or null.
HBITMAP GetSkinBitmap(LPCSTR name);
