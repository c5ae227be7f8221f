/*
 * Creates each kind of brush with the matching GDI call and passes the handle to Attach, whose
 * result is returned.
 */
#include "platform/CBrush.h"
#include "platform/CBitmap.h"
#include "platform/TempMaps.h"

BOOL CBrush::CreateSolidBrush(COLORREF colour)
{
    return Attach(::CreateSolidBrush(colour));
}

BOOL CBrush::CreateHatchBrush(int hatch, COLORREF colour)
{
    return Attach(::CreateHatchBrush(hatch, colour));
}

BOOL CBrush::CreatePatternBrush(CBitmap* bitmap)
{
    // The handle is read through the pointer, so a null bitmap is answered with FALSE before any
    // GDI call.
    return bitmap ? Attach(::CreatePatternBrush(*bitmap)) : FALSE;
}

BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* logBrush)
{
    return Attach(::CreateBrushIndirect(logBrush));
}

BOOL CBrush::CreateSysColorBrush(int colourIndex)
{
    return Attach(::GetSysColorBrush(colourIndex));
}

CBrush* CBrush::FromHandle(HBRUSH h)
{
    return TempHandleMap<CBrush, HGDIOBJ>::Get(h, [](CBrush& o, HGDIOBJ x) { o.m_hObject = x; });
}
