#pragma once
#include <windows.h>

// The skin library's bitmaps by name, as the controls reach them. The skin
// library provides the implementation; until one is installed there are no
// skin bitmaps and the controls draw without them.
class ISkinBitmaps {
public:
    virtual ~ISkinBitmaps() = default;
    // The named bitmap, owned by the skin library; null when the skin has none.
    virtual HBITMAP GetBitmapRes(LPCSTR name) = 0;
};

// The process's skin source (null: none). The caller keeps it alive while installed.
void SetSkinBitmaps(ISkinBitmaps* skin);
ISkinBitmaps* GetSkinBitmaps();
// The named bitmap of the installed skin, or null.
HBITMAP GetSkinBitmap(LPCSTR name);
