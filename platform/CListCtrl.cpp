/*
 * Drives a list-view window through LVM_ messages. The simpler overloads and the item data, state
 * and text calls build a zeroed LVITEMA or LVCOLUMNA, name the valid fields in its mask where the
 * message needs one, and send it. Results are the control's own, so a failed lookup or insert
 * usually shows as -1 or FALSE. In the other direction, OnWndMsg picks out the reflected measuring
 * request and leaves the rest to the base class.
 */
#include "platform/CListCtrl.h"
#include "platform/CHeaderCtrl.h"
#include "platform/CImageList.h"

#include <vector>

BOOL CListCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    InitCommonControlsOnce();
    return CWnd::Create(WC_LISTVIEWA, nullptr, style, rect, parent, id);
}

CHeaderCtrl* CListCtrl::GetHeaderCtrl() const
{
    HWND header = reinterpret_cast<HWND>(SendMessage(LVM_GETHEADER));
    return static_cast<CHeaderCtrl*>(FromHandle(header));
}

DWORD CListCtrl::GetExtendedStyle() const { return static_cast<DWORD>(SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE)); }

DWORD CListCtrl::SetExtendedStyle(DWORD style)
{
    // A WPARAM of 0 means no mask, so the whole set of extended styles is replaced. To add one,
    // pass GetExtendedStyle() combined with the new bit. The previous set is returned.
    return static_cast<DWORD>(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(style)));
}

CImageList* CListCtrl::SetImageList(CImageList* list, int which)
{
    // A null list removes the current one. Unless the control has the LVS_SHAREIMAGELISTS style,
    // it destroys its image lists along with itself, so a CImageList must not own the same handle
    // then.
    HIMAGELIST old = reinterpret_cast<HIMAGELIST>(SendMessage(
        LVM_SETIMAGELIST, static_cast<WPARAM>(which), reinterpret_cast<LPARAM>(list ? list->m_hImageList : nullptr)));
    return CImageList::FromHandle(old);
}

COLORREF CListCtrl::SetBkColor(COLORREF colour) { return static_cast<COLORREF>(SendMessage(LVM_SETBKCOLOR, 0, colour)); }
COLORREF CListCtrl::SetTextColor(COLORREF colour) { return static_cast<COLORREF>(SendMessage(LVM_SETTEXTCOLOR, 0, colour)); }

COLORREF CListCtrl::SetTextBkColor(COLORREF colour)
{
    return static_cast<COLORREF>(SendMessage(LVM_SETTEXTBKCOLOR, 0, colour));
}

int CListCtrl::InsertColumn(int index, const LVCOLUMNA* column)
{
    return static_cast<int>(SendMessage(LVM_INSERTCOLUMNA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(column)));
}

int CListCtrl::InsertColumn(int index, LPCSTR heading, int format, int width, int subItem)
{
    LVCOLUMNA column{};
    column.mask = LVCF_FMT | LVCF_TEXT;
    column.fmt = format;
    column.pszText = const_cast<LPSTR>(heading ? heading : "");
    // Here -1 means "not given": the mask bit stays off and the control ignores cx. It does not
    // request LVSCW_AUTOSIZE, which has the same value; use SetColumnWidth for that.
    if (width != -1) {
        column.mask |= LVCF_WIDTH;
        column.cx = width;
    }
    if (subItem != -1) {
        column.mask |= LVCF_SUBITEM;
        column.iSubItem = subItem;
    }
    return InsertColumn(index, &column);
}

BOOL CListCtrl::DeleteColumn(int index) { return static_cast<BOOL>(SendMessage(LVM_DELETECOLUMN, static_cast<WPARAM>(index))); }

BOOL CListCtrl::GetColumn(int index, LVCOLUMNA* column) const
{
    return static_cast<BOOL>(SendMessage(LVM_GETCOLUMNA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(column)));
}

BOOL CListCtrl::SetColumn(int index, const LVCOLUMNA* column)
{
    return static_cast<BOOL>(SendMessage(LVM_SETCOLUMNA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(column)));
}

int CListCtrl::GetColumnWidth(int index) const { return static_cast<int>(SendMessage(LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(index))); }

BOOL CListCtrl::SetColumnWidth(int index, int width)
{
    // The width travels in the low 16 bits, so LVSCW_AUTOSIZE (-1) goes as 0xFFFF.
    return static_cast<BOOL>(SendMessage(LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(index), MAKELPARAM(width, 0)));
}

int CListCtrl::GetItemCount() const { return static_cast<int>(SendMessage(LVM_GETITEMCOUNT)); }

int CListCtrl::InsertItem(const LVITEMA* item)
{
    // The wanted position is in item->iItem. A sorting list may choose another place, so use the
    // returned index for later calls.
    return static_cast<int>(SendMessage(LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(item)));
}

int CListCtrl::InsertItem(int index, LPCSTR text, int image)
{
    LVITEMA item{};
    item.mask = LVIF_TEXT;
    item.iItem = index;
    item.pszText = const_cast<LPSTR>(text ? text : "");
    if (image != -1) {
        item.mask |= LVIF_IMAGE;
        item.iImage = image;
    }
    return InsertItem(&item);
}

// The items below move up by one; when deleting several, go from the highest index to the lowest.
BOOL CListCtrl::DeleteItem(int index) { return static_cast<BOOL>(SendMessage(LVM_DELETEITEM, static_cast<WPARAM>(index))); }
BOOL CListCtrl::DeleteAllItems() { return static_cast<BOOL>(SendMessage(LVM_DELETEALLITEMS)); }
BOOL CListCtrl::GetItem(LVITEMA* item) const { return static_cast<BOOL>(SendMessage(LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(item))); }
BOOL CListCtrl::SetItem(const LVITEMA* item) { return static_cast<BOOL>(SendMessage(LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(item))); }

BOOL CListCtrl::SetItemText(int index, int subItem, LPCSTR text)
{
    LVITEMA item{};
    item.iSubItem = subItem;
    item.pszText = const_cast<LPSTR>(text ? text : "");
    // The row goes in WPARAM, and this message needs no mask, so just the column and the text are
    // filled in.
    return static_cast<BOOL>(SendMessage(LVM_SETITEMTEXTA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)));
}

std::string CListCtrl::GetItemText(int index, int subItem) const
{
    // The control reports how much it copied; grow until the text fits.
    for (size_t size = 256; size <= 65536; size *= 4) {
        std::vector<char> buffer(size, '\0');
        LVITEMA item{};
        item.iSubItem = subItem;
        item.pszText = buffer.data();
        item.cchTextMax = static_cast<int>(size);
        LRESULT n = SendMessage(LVM_GETITEMTEXTA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
        if (n < 0) return std::string();
        // A full buffer may mean cut-off text, so it is tried again with a larger one. For 300
        // characters the 256-byte pass returns 255, and 256 < 256 fails; the 1024-byte pass
        // returns 300 and ends the loop.
        if (static_cast<size_t>(n) + 1 < size) return std::string(buffer.data(), static_cast<size_t>(n));
    }
    // Text of 65535 bytes or more gives an empty string, not a shortened one.
    return std::string();
}

DWORD_PTR CListCtrl::GetItemData(int index) const
{
    LVITEMA item{};
    item.mask = LVIF_PARAM;
    item.iItem = index;
    // A failed lookup and a stored 0 look the same to the caller.
    return GetItem(&item) ? static_cast<DWORD_PTR>(item.lParam) : 0;
}

BOOL CListCtrl::SetItemData(int index, DWORD_PTR data)
{
    LVITEMA item{};
    item.mask = LVIF_PARAM;
    item.iItem = index;
    item.lParam = static_cast<LPARAM>(data);
    return SetItem(&item);
}

UINT CListCtrl::GetItemState(int index, UINT mask) const
{
    return static_cast<UINT>(SendMessage(LVM_GETITEMSTATE, static_cast<WPARAM>(index), static_cast<LPARAM>(mask)));
}

// Bits in mask take their value from state and the others stay as they are. State LVIS_SELECTED
// with mask LVIS_SELECTED | LVIS_FOCUSED selects the item and takes the focus mark off it. Index
// -1 applies the change to all items.
BOOL CListCtrl::SetItemState(int index, UINT state, UINT mask)
{
    LVITEMA item{};
    item.state = state;
    item.stateMask = mask;
    return static_cast<BOOL>(SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)));
}

UINT CListCtrl::GetSelectedCount() const { return static_cast<UINT>(SendMessage(LVM_GETSELECTEDCOUNT)); }

int CListCtrl::GetNextItem(int start, int flags) const
{
    // The search starts after the given item, so -1 includes the first one. Passing each result
    // back in walks the matches until -1 comes back.
    return static_cast<int>(SendMessage(LVM_GETNEXTITEM, static_cast<WPARAM>(start), MAKELPARAM(flags, 0)));
}

BOOL CListCtrl::GetItemRect(int index, RECT* rect, UINT code) const
{
    // The message reads the wanted part of the item from rect->left and then overwrites the whole
    // rectangle, so rect must not be null.
    rect->left = static_cast<LONG>(code);
    return static_cast<BOOL>(SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect)));
}

int CListCtrl::HitTest(POINT p, UINT* flags) const
{
    LVHITTESTINFO info{};
    // The point is in the list's client coordinates.
    info.pt = p;
    int index = static_cast<int>(SendMessage(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)));
    if (flags) *flags = info.flags;
    return index;
}

BOOL CListCtrl::EnsureVisible(int index, BOOL partialOk)
{
    return static_cast<BOOL>(SendMessage(LVM_ENSUREVISIBLE, static_cast<WPARAM>(index), partialOk));
}

int CListCtrl::GetTopIndex() const { return static_cast<int>(SendMessage(LVM_GETTOPINDEX)); }
// In list and report views this counts fully visible rows; in icon views it is the total number of
// items.
int CListCtrl::GetCountPerPage() const { return static_cast<int>(SendMessage(LVM_GETCOUNTPERPAGE)); }

void CListCtrl::MeasureItem(MEASUREITEMSTRUCT*) {}

BOOL CListCtrl::OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result)
{
    // The owner-draw measuring request goes to the parent window; this is the form in which it
    // comes back to the control.
    if (msg == WM_REFLECT_BASE + WM_MEASUREITEM) {
        MeasureItem(reinterpret_cast<MEASUREITEMSTRUCT*>(lp));
        *result = TRUE;
        return TRUE;
    }
    return COwnerDrawCtrl::OnWndMsg(msg, wp, lp, result);
}
