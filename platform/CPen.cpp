/*
 * Creates pens and attaches them to the object; FromHandle wraps an existing HPEN by way of the
 * temporary map.
 */
#include "platform/CPen.h"
#include "platform/TempMaps.h"

BOOL CPen::CreatePen(int style, int width, COLORREF colour)
{
    return Attach(::CreatePen(style, width, colour));
}

BOOL CPen::CreatePenIndirect(const LOGPEN* logPen)
{
    return Attach(::CreatePenIndirect(logPen));
}

CPen* CPen::FromHandle(HPEN h)
{
    return TempHandleMap<CPen, HGDIOBJ>::Get(h, [](CPen& o, HGDIOBJ x) { o.m_hObject = x; });
}
