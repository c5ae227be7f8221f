/*
 * Holds an HBITMAP in its CGdiObject base and offers ways to load, create, read and write it.
 */
#pragma once
#include "platform/CGdiObject.h"

class CDC;

class CBitmap : public CGdiObject {
public:
    // The base stores an untyped handle; this cast lets a CBitmap be passed straight to GDI calls
    // that take an HBITMAP.
    operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }

    // From the resources of the program's module.
    BOOL LoadBitmap(UINT id);
    BOOL LoadBitmap(LPCSTR name);
    BOOL LoadOEMBitmap(UINT id);
    BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
    BOOL CreateBitmapIndirect(const BITMAP* bitmap);
    BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
    int GetBitmap(BITMAP* bitmap) const { return GetObject(sizeof(BITMAP), bitmap); }
    DWORD SetBitmapBits(DWORD count, const void* bits);
    DWORD GetBitmapBits(DWORD count, void* bits) const;

    static CBitmap* FromHandle(HBITMAP h);
};
