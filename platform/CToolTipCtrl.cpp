/*
 * Drives a Windows tooltip control by messages. The calls that concern one tool build a tool
 * record with FillTool and send it; the control itself keeps the list of tools. A tool is found
 * again only by the same window and id it was added with, and Create must succeed before the other
 * calls have a control to talk to.
 */
#include "platform/CToolTipCtrl.h"

#include <vector>

BOOL CToolTipCtrl::Create(CWnd* parent, DWORD style)
{
    // The common controls must be registered before a window of their class can be made.
    InitCommonControlsOnce();
    return CreateEx(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP | style, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                    CW_USEDEFAULT, parent ? parent->m_hWnd : nullptr, nullptr);
}

// The size of the tool record that every version of the control accepts.
void CToolTipCtrl::FillTool(TOOLINFOA& info, CWnd* wnd, UINT_PTR id)
{
    info = TOOLINFOA{};
    info.cbSize = TTTOOLINFOA_V2_SIZE;
    info.hwnd = wnd ? wnd->m_hWnd : nullptr;
    // For a whole window the control expects the window's handle as the id, marked by
    // TTF_IDISHWND.
    if (id == 0 && info.hwnd) {
        info.uFlags = TTF_IDISHWND;
        info.uId = reinterpret_cast<UINT_PTR>(info.hwnd);
    } else {
        info.uId = id;
    }
}

BOOL CToolTipCtrl::AddTool(CWnd* wnd, LPCSTR text, const RECT* rect, UINT_PTR id)
{
    TOOLINFOA info;
    FillTool(info, wnd, id);
    // A tool with its own id but no rectangle starts with an empty one; SetToolRect can give it an
    // area later.
    if (rect && !(info.uFlags & TTF_IDISHWND)) info.rect = *rect;
    info.lpszText = const_cast<LPSTR>(text ? text : "");
    return static_cast<BOOL>(SendMessage(TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info)));
}

void CToolTipCtrl::DelTool(CWnd* wnd, UINT_PTR id)
{
    TOOLINFOA info;
    FillTool(info, wnd, id);
    SendMessage(TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipCtrl::UpdateTipText(LPCSTR text, CWnd* wnd, UINT_PTR id)
{
    TOOLINFOA info;
    FillTool(info, wnd, id);
    info.lpszText = const_cast<LPSTR>(text ? text : "");
    SendMessage(TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&info));
}

std::string CToolTipCtrl::GetText(CWnd* wnd, UINT_PTR id) const
{
    std::vector<char> buffer(1024, '\0');
    TOOLINFOA info;
    FillTool(info, wnd, id);
    info.lpszText = buffer.data();
    SendMessage(TTM_GETTEXTA, buffer.size(), reinterpret_cast<LPARAM>(&info));
    // The text is cut at 1023 characters. The zeroed buffer gives an empty result when the control
    // writes nothing.
    buffer.back() = '\0';
    return std::string(buffer.data());
}

BOOL CToolTipCtrl::GetToolInfo(TOOLINFOA* info, CWnd* wnd, UINT_PTR id) const
{
    // Overwrites the caller's whole record, so info must not be null. The text pointer becomes
    // null, so the text itself has to come from GetText.
    FillTool(*info, wnd, id);
    return static_cast<BOOL>(SendMessage(TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(info)));
}

void CToolTipCtrl::SetToolRect(CWnd* wnd, UINT_PTR id, const RECT* rect)
{
    TOOLINFOA info;
    FillTool(info, wnd, id);
    if (rect) info.rect = *rect;
    SendMessage(TTM_NEWTOOLRECTA, 0, reinterpret_cast<LPARAM>(&info));
}

int CToolTipCtrl::GetToolCount() const { return static_cast<int>(SendMessage(TTM_GETTOOLCOUNT)); }
void CToolTipCtrl::Activate(BOOL activate) { SendMessage(TTM_ACTIVATE, static_cast<WPARAM>(activate)); }
int CToolTipCtrl::SetMaxTipWidth(int width) { return static_cast<int>(SendMessage(TTM_SETMAXTIPWIDTH, 0, width)); }
void CToolTipCtrl::SetDelayTime(UINT delay) { SendMessage(TTM_SETDELAYTIME, TTDT_AUTOMATIC, static_cast<LPARAM>(delay)); }
void CToolTipCtrl::RelayEvent(MSG* msg) { SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(msg)); }
void CToolTipCtrl::Pop() { SendMessage(TTM_POP); }
