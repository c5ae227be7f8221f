/*
 * Keeps the installed skin in one atomic pointer, loaded once per lookup so that test and call use
 * the same object.
 */
#include "controls/SkinBitmaps.h"

#include <atomic>

namespace {

std::atomic<ISkinBitmaps*> g_skin{nullptr};

} // namespace

void SetSkinBitmaps(ISkinBitmaps* skin)
{
    g_skin.store(skin);
}

ISkinBitmaps* GetSkinBitmaps()
{
    return g_skin.load();
}

HBITMAP GetSkinBitmap(LPCSTR name)
{
    ISkinBitmaps* skin = g_skin.load();
    return skin && name ? skin->GetBitmapRes(name) : nullptr;
}
