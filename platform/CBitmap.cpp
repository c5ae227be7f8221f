/*
 * Wraps the GDI bitmap functions: each loading or creating method passes the new handle to Attach
 * and returns its result.
 */
#include "platform/CBitmap.h"
#include "platform/CDC.h"
#include "platform/CWinApp.h"
#include "platform/TempMaps.h"

BOOL CBitmap::LoadBitmap(UINT id)
{
    return LoadBitmap(MAKEINTRESOURCEA(id));
}

BOOL CBitmap::LoadBitmap(LPCSTR name)
{
    return Attach(::LoadBitmapA(AfxGetResourceHandle(), name));
}

BOOL CBitmap::LoadOEMBitmap(UINT id)
{
    // A null module selects the system's predefined bitmaps instead of the program's resources.
    return Attach(::LoadBitmapA(nullptr, MAKEINTRESOURCEA(id)));
}

BOOL CBitmap::CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
{
    return Attach(::CreateBitmap(width, height, planes, bitsPerPixel, bits));
}

BOOL CBitmap::CreateBitmapIndirect(const BITMAP* bitmap)
{
    return Attach(::CreateBitmapIndirect(bitmap));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height)
{
    return dc ? Attach(::CreateCompatibleBitmap(dc->m_hDC, width, height)) : FALSE;
}

DWORD CBitmap::SetBitmapBits(DWORD count, const void* bits)
{
    // Without a bitmap the answer is 0 bytes and GDI is not called.
    return m_hObject ? ::SetBitmapBits(*this, count, bits) : 0;
}

DWORD CBitmap::GetBitmapBits(DWORD count, void* bits) const
{
    return m_hObject ? ::GetBitmapBits(*this, count, bits) : 0;
}

CBitmap* CBitmap::FromHandle(HBITMAP h)
{
    // The lambda tells the shared map how to put the handle into a CBitmap.
    return TempHandleMap<CBitmap, HGDIOBJ>::Get(h, [](CBitmap& o, HGDIOBJ x) { o.m_hObject = x; });
}
