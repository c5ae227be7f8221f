/*
 * Copies a dialog template out of the resources so that its style can be changed before a window
 * is made from it. Load fills the buffer and records which of the two layouts the bytes have, and
 * the style methods find their field by that. Without a loaded template, reads give 0 or null and
 * writes do nothing.
 */
#include "platform/CDialogTemplate.h"
#include "platform/CWinApp.h"

#include <cstring>

namespace {

// DLGTEMPLATEEX: dlgVer, signature 0xFFFF, helpID, exStyle, style, ...
constexpr size_t kExStyleOffset = 12;
// The fixed part: 16 bytes up to the end of the style, then five WORDs for the item count,
// position and size.
constexpr size_t kExMinimum = 26;

} // namespace

BOOL CDialogTemplate::Load(UINT id)
{
    // Cleared first, so a failed Load leaves no earlier template behind.
    m_data.clear();
    HINSTANCE module = AfxGetResourceHandle();
    HRSRC found = ::FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(5) /* RT_DIALOG */);
    if (!found) return FALSE;
    const DWORD size = ::SizeofResource(module, found);
    HGLOBAL loaded = ::LoadResource(module, found);
    const void* bytes = loaded ? ::LockResource(loaded) : nullptr;
    if (!bytes || size < sizeof(DLGTEMPLATE)) return FALSE;
    const auto* words = static_cast<const WORD*>(bytes);
    m_extended = words[1] == 0xFFFF;
    if (m_extended && size < kExMinimum) return FALSE;
    // Rounded up to whole DWORDs, the rest zero: 27 bytes take 7 DWORDs.
    m_data.assign((size + sizeof(DWORD) - 1) / sizeof(DWORD), 0);
    std::memcpy(m_data.data(), bytes, size);
    return TRUE;
}

DWORD* CDialogTemplate::StyleField()
{
    if (m_data.empty()) return nullptr;
    auto* bytes = reinterpret_cast<BYTE*>(m_data.data());
    return reinterpret_cast<DWORD*>(bytes + (m_extended ? kExStyleOffset : 0));
}

DWORD CDialogTemplate::GetStyle() const
{
    DWORD* field = const_cast<CDialogTemplate*>(this)->StyleField();
    return field ? *field : 0;
}

void CDialogTemplate::SetStyle(DWORD style)
{
    if (DWORD* field = StyleField()) *field = style;
}

void CDialogTemplate::MakeChild()
{
    SetStyle((GetStyle() & ~(WS_POPUP | WS_VISIBLE)) | WS_CHILD);
}

const DLGTEMPLATE* CDialogTemplate::Get() const
{
    return m_data.empty() ? nullptr : reinterpret_cast<const DLGTEMPLATE*>(m_data.data());
}
