/*
 * Holds one GDI handle in m_hObject and puts a null check before the GDI queries, so an empty
 * object answers 0 or FALSE.
 */
#include "platform/CGdiObject.h"
#include "platform/HandleSlot.h"
#include "platform/TempMaps.h"

CGdiObject::~CGdiObject()
{
    DeleteObject();
}

BOOL CGdiObject::Attach(HGDIOBJ h) { return AttachHandle(m_hObject, h); }
HGDIOBJ CGdiObject::Detach() { return DetachHandle(m_hObject); }
// Detach runs first, as the argument, so the handle has left the member before GDI is asked to
// delete it.
BOOL CGdiObject::DeleteObject() { return DestroyHandle(Detach(), ::DeleteObject); }

int CGdiObject::GetObject(int size, void* buffer) const
{
    return m_hObject ? ::GetObjectA(m_hObject, size, buffer) : 0;
}

UINT CGdiObject::GetObjectType() const
{
    return m_hObject ? ::GetObjectType(m_hObject) : 0;
}

BOOL CGdiObject::CreateStockObject(int index)
{
    return Attach(::GetStockObject(index));
}

BOOL CGdiObject::UnrealizeObject()
{
    return m_hObject ? ::UnrealizeObject(m_hObject) : FALSE;
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ h)
{
    return TempHandleMap<CGdiObject, HGDIOBJ>::Get(h, [](CGdiObject& o, HGDIOBJ x) { o.m_hObject = x; });
}
