/*
 * Builds a report list's columns from a column spec and blocks width dragging of locked ones.
 * SetColumnSpec only stores the spec; RebuildColumns, called afterwards, clears the list and
 * inserts the columns. Locks are held by index, apart from the spec, so a rebuild leaves them as
 * they are.
 */
#include "controls/CColumnListCtrl.h"

#include "platform/CHeaderCtrl.h"

void CColumnListCtrl::PreSubclassWindow()
{
    // A list being created has no header yet; one attached to a dialog's control may.
    HWND header = ::GetDlgItem(m_hWnd, 0);
    if (header && !m_header.m_hWnd) m_header.SubclassWindow(header);
    CListCtrl::PreSubclassWindow();
}

BOOL CColumnListCtrl::OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result)
{
    // Handled here without the base class: a -1 from the default handling makes the creation fail,
    // and any other answer becomes 0.
    if (msg == WM_CREATE) {
        *result = Default() == -1 ? -1 : 0;
        return TRUE;
    }
    return CListCtrl::OnWndMsg(msg, wp, lp, result);
}

void CColumnListCtrl::SetColumnSpec(LPCSTR spec)
{
    m_spec = ColumnSpec(spec);
}

void CColumnListCtrl::DeleteAllColumns()
{
    CHeaderCtrl* header = GetHeaderCtrl();
    const int count = header ? header->GetItemCount() : 0;
    // The columns move up after each deletion, so index 0 is deleted count times.
    for (int i = 0; i < count; ++i) DeleteColumn(0);
}

void CColumnListCtrl::RebuildColumns()
{
    DeleteAllColumns();
    // The local list keeps the names alive while pszText points into them.
    const std::vector<ColumnSpecEntry> columns = m_spec.Columns();
    for (size_t i = 0; i < columns.size(); ++i) {
        LVCOLUMNA column{};
        column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
        column.fmt = columns[i].format;
        column.cx = columns[i].width;
        column.pszText = const_cast<LPSTR>(columns[i].name.c_str());
        column.iSubItem = static_cast<int>(i);
        InsertColumn(static_cast<int>(i), &column);
    }
}

void CColumnListCtrl::AddExtendedStyle(DWORD style)
{
    SetExtendedStyle(GetExtendedStyle() | style);
}

int CColumnListCtrl::ClearSelection()
{
    const int count = GetItemCount();
    for (int i = 0; i < count; ++i) SetItemState(i, 0, LVIS_SELECTED);
    return count;
}

int CColumnListCtrl::FindItemByData(DWORD_PTR data) const
{
    const int count = GetItemCount();
    for (int i = 0; i < count; ++i)
        if (GetItemData(i) == data) return i;
    return -1;
}

BOOL CColumnListCtrl::SetColumnLock(int index, BOOL locked)
{
    return m_columnLocks.Set(index, locked != FALSE);
}

BOOL CColumnListCtrl::IsColumnLocked(int index) const
{
    return m_columnLocks.IsLocked(index);
}

BOOL CColumnListCtrl::OnNotify(WPARAM wp, LPARAM lp, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHEADERA*>(lp);
    // The code is tested first, because lp points to a header record only for header notifications
    // and iItem may be read only then.
    if (header && (header->hdr.code == HDN_BEGINTRACKA || header->hdr.code == HDN_BEGINTRACKW) &&
        IsColumnLocked(header->iItem)) {
        *result = 1; // keeps the column from being resized
        return TRUE;
    }
    return CListCtrl::OnNotify(wp, lp, result);
}
