/*
 * Drives a combo box by sending it CB_ messages and casting the results to int or BOOL. Item text
 * is read in two steps, length first and then the characters. The list itself lives in the
 * control, so nothing is cached here and each call asks the window again.
 */
#include "platform/CComboBox.h"

BOOL CComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create("COMBOBOX", nullptr, style, rect, parent, id);
}

int CComboBox::AddString(LPCSTR text)
{
    // A null text is sent as an empty string, so the control gets a valid pointer.
    return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text ? text : "")));
}

int CComboBox::InsertString(int index, LPCSTR text)
{
    return static_cast<int>(
        SendMessage(CB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text ? text : "")));
}

int CComboBox::DeleteString(UINT index) { return static_cast<int>(SendMessage(CB_DELETESTRING, index)); }
void CComboBox::ResetContent() { SendMessage(CB_RESETCONTENT); }
int CComboBox::GetCount() const { return static_cast<int>(SendMessage(CB_GETCOUNT)); }

int CComboBox::GetLBTextLen(int index) const
{
    return static_cast<int>(SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(index)));
}

bool CComboBox::GetLBText(int index, std::string& text) const
{
    // Cleared before the first check, so that a failed call cannot leave the caller's old text
    // behind.
    text.clear();
    const int length = GetLBTextLen(index);
    if (length < 0) return false;
    // The length is asked first: CB_GETLBTEXT has no buffer size.
    std::string buffer(static_cast<size_t>(length) + 1, '\0');
    // The buffer has one character more than the length for the terminating zero: "Red" has length
    // 3 and needs 4.
    const int copied =
        static_cast<int>(SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data())));
    if (copied < 0) return false;
    // Drops the terminator, and never grows the text past the length asked for.
    buffer.resize(static_cast<size_t>(copied <= length ? copied : length));
    text = std::move(buffer);
    return true;
}

std::string CComboBox::GetLBText(int index) const
{
    std::string text;
    GetLBText(index, text);
    return text;
}

int CComboBox::FindStringExact(int startAfter, LPCSTR text) const
{
    // The search starts after startAfter and wraps round to the top; -1 searches from the first
    // item.
    return static_cast<int>(
        SendMessage(CB_FINDSTRINGEXACT, static_cast<WPARAM>(startAfter), reinterpret_cast<LPARAM>(text ? text : "")));
}

int CComboBox::GetCurSel() const { return static_cast<int>(SendMessage(CB_GETCURSEL)); }
int CComboBox::SetCurSel(int index)
{
    // Out of range clears the selection, as documented; not every system does it itself.
    if (index < 0 || index >= GetCount()) {
        // With an empty list GetCount is 0, so index 0 ends here too.
        SendMessage(CB_SETCURSEL, static_cast<WPARAM>(-1));
        return CB_ERR;
    }
    return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(index)));
}
BOOL CComboBox::LimitText(int maxChars) { return static_cast<BOOL>(SendMessage(CB_LIMITTEXT, static_cast<WPARAM>(maxChars))); }
BOOL CComboBox::GetDroppedState() const { return static_cast<BOOL>(SendMessage(CB_GETDROPPEDSTATE)); }
void CComboBox::ShowDropDown(BOOL show) { SendMessage(CB_SHOWDROPDOWN, static_cast<WPARAM>(show)); }
int CComboBox::SetDroppedWidth(UINT width) { return static_cast<int>(SendMessage(CB_SETDROPPEDWIDTH, width)); }
int CComboBox::GetDroppedWidth() const { return static_cast<int>(SendMessage(CB_GETDROPPEDWIDTH)); }

void CComboBox::SetDroppedHeight(int height)
{
    CRect window;
    // The new height is the present one plus the list's: a box 24 high with height 120 becomes
    // 144. A negative height adds nothing.
    GetWindowRect(&window);
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, window.Width(), window.Height() + (height > 0 ? height : 0),
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}
