/*
 * Drives a rich edit control through messages, packing arguments into wParam and lParam and
 * casting the answer. Create loads the library first, because the window class is not registered
 * before that. Selections travel as CHARRANGE structures, and reading the selected text is GetSel
 * followed by GetTextRange.
 */
#include "platform/CRichEditCtrl.h"

#include <algorithm>
#include <mutex>
#include <vector>

BOOL CRichEditCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    if (!AfxInitRichEdit()) return FALSE;
    return CWnd::Create("RichEdit20A", nullptr, style, rect, parent, id);
}

void CRichEditCtrl::SetSel(long start, long end)
{
    CHARRANGE range{start, end};
    SetSel(range);
}

void CRichEditCtrl::SetSel(const CHARRANGE& range)
{
    // A local copy is enough, as SendMessage returns only after the control has handled the
    // message.
    CHARRANGE copy = range;
    SendMessage(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&copy));
}

void CRichEditCtrl::GetSel(long& start, long& end) const
{
    CHARRANGE range{};
    GetSel(range);
    start = range.cpMin;
    end = range.cpMax;
}

void CRichEditCtrl::GetSel(CHARRANGE& range) const
{
    SendMessage(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
}

void CRichEditCtrl::ReplaceSel(LPCSTR text, BOOL canUndo)
{
    // Null counts as an empty string, so it deletes the selection.
    SendMessage(EM_REPLACESEL, static_cast<WPARAM>(canUndo), reinterpret_cast<LPARAM>(text ? text : ""));
}

std::string CRichEditCtrl::GetSelText() const
{
    CHARRANGE range{};
    GetSel(range);
    // With nothing selected both ends are equal, and GetTextRange returns an empty string.
    return GetTextRange(range.cpMin, range.cpMax);
}

std::string CRichEditCtrl::GetTextRange(long first, long last) const
{
    // The length is in the same character units as the range, so it can serve as the end.
    if (last < 0) last = GetTextLength();
    // Keeps last - first positive; a negative difference cast to size_t would ask for a huge
    // buffer.
    if (first < 0 || last <= first) return std::string();
    // Each character is at most two bytes in the ANSI code page.
    std::vector<char> buffer(static_cast<size_t>(last - first) * 2 + 1, '\0');
    // The range 4 to 7 has 3 characters and gets 7 bytes: 6 for text and 1 for the terminator.
    TEXTRANGEA range{{first, last}, buffer.data()};
    const LRESULT n = SendMessage(EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range));
    if (n <= 0) return std::string();
    // n excludes the terminator; the cap keeps the read inside the buffer.
    return std::string(buffer.data(), std::min(static_cast<size_t>(n), buffer.size() - 1));
}

long CRichEditCtrl::GetTextLength() const
{
    // GTL_PRECISE asks for the exact count instead of a quick estimate. Without GTL_USECRLF a
    // paragraph end counts one, so "a", a paragraph end and "b" give 3, matching the positions in
    // a CHARRANGE.
    GETTEXTLENGTHEX query{GTL_NUMCHARS | GTL_PRECISE, 1200};
    return static_cast<long>(SendMessage(EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&query)));
}

int CRichEditCtrl::GetLineCount() const { return static_cast<int>(SendMessage(EM_GETLINECOUNT)); }
int CRichEditCtrl::GetFirstVisibleLine() const { return static_cast<int>(SendMessage(EM_GETFIRSTVISIBLELINE)); }

BOOL CRichEditCtrl::LineScroll(int lines, int chars)
{
    // The message wants the horizontal amount in wParam and the vertical one in lParam, the
    // reverse of the parameter order.
    return static_cast<BOOL>(SendMessage(EM_LINESCROLL, static_cast<WPARAM>(chars), lines));
}

BOOL CRichEditCtrl::SetReadOnly(BOOL readOnly) { return static_cast<BOOL>(SendMessage(EM_SETREADONLY, readOnly)); }
void CRichEditCtrl::LimitText(long maxChars) { SendMessage(EM_EXLIMITTEXT, 0, maxChars); }
long CRichEditCtrl::GetLimitText() const { return static_cast<long>(SendMessage(EM_GETLIMITTEXT)); }

void CRichEditCtrl::HideSelection(BOOL hide, BOOL permanent)
{
    SendMessage(EM_HIDESELECTION, static_cast<WPARAM>(hide), permanent);
}

DWORD CRichEditCtrl::GetDefaultCharFormat(CHARFORMATA& format) const
{
    // The control recognises the structure version by cbSize, so it must be set before sending.
    format.cbSize = sizeof(CHARFORMATA);
    return static_cast<DWORD>(SendMessage(EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format)));
}

DWORD CRichEditCtrl::GetSelectionCharFormat(CHARFORMATA& format) const
{
    format.cbSize = sizeof(CHARFORMATA);
    return static_cast<DWORD>(SendMessage(EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format)));
}

BOOL CRichEditCtrl::SetDefaultCharFormat(CHARFORMATA& format)
{
    // Only the attributes flagged in dwMask are applied; the caller fills that in.
    format.cbSize = sizeof(CHARFORMATA);
    return static_cast<BOOL>(SendMessage(EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format)));
}

BOOL CRichEditCtrl::SetSelectionCharFormat(CHARFORMATA& format)
{
    format.cbSize = sizeof(CHARFORMATA);
    return static_cast<BOOL>(SendMessage(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format)));
}

DWORD CRichEditCtrl::GetEventMask() const { return static_cast<DWORD>(SendMessage(EM_GETEVENTMASK)); }
// Returns the previous mask, so a caller can put it back later.
DWORD CRichEditCtrl::SetEventMask(DWORD mask) { return static_cast<DWORD>(SendMessage(EM_SETEVENTMASK, 0, mask)); }

BOOL CRichEditCtrl::SetAutoURLDetect(BOOL enable)
{
    // The message answers 0 on success.
    return SendMessage(EM_AUTOURLDETECT, static_cast<WPARAM>(enable)) == 0;
}

IRichEditOle* CRichEditCtrl::GetIRichEditOle() const
{
    IRichEditOle* ole = nullptr;
    if (!SendMessage(EM_GETOLEINTERFACE, 0, reinterpret_cast<LPARAM>(&ole))) return nullptr;
    return ole;
}

BOOL AfxInitRichEdit()
{
    static std::once_flag once;
    static HMODULE module = nullptr;
    // Concurrent first callers wait for the one load. A failed load also counts as done, so later
    // calls answer FALSE without trying again.
    std::call_once(once, [] { module = ::LoadLibraryA("riched20.dll"); });
    return module != nullptr;
}
