#pragma once
#include <windows.h>

// What every wrapper does with its one handle member (m_hDC, m_hObject ...).

// Takes h into an empty member; FALSE for no handle or when one is held.
template <class H>
BOOL AttachHandle(H& member, H h)
{
    if (!h || member) return FALSE;
    member = h;
    return TRUE;
}

// Gives up the member's handle, leaving it empty.
template <class H>
H DetachHandle(H& member)
{
    H h = member;
    member = nullptr;
    return h;
}

// Destroys a detached handle; FALSE when there was none.
template <class H, class Destroy>
BOOL DestroyHandle(H h, Destroy destroy)
{
    return h ? destroy(h) : FALSE;
}
