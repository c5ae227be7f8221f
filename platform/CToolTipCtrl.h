#pragma once
#include <string>
#include "platform/CWnd.h"

// A tooltip window owned by the window that holds its tools. A tool is named
// by its window and an id; id 0 names the whole window (no rectangle). Mouse
// messages reach the tooltip only through RelayEvent, usually called from the
// tool window's PreTranslateMessage.
class CToolTipCtrl : public CWnd {
public:
    BOOL Create(CWnd* parent, DWORD style = 0);

    BOOL AddTool(CWnd* wnd, LPCSTR text, const RECT* rect = nullptr, UINT_PTR id = 0);
    void DelTool(CWnd* wnd, UINT_PTR id = 0);
    void UpdateTipText(LPCSTR text, CWnd* wnd, UINT_PTR id = 0);
    std::string GetText(CWnd* wnd, UINT_PTR id = 0) const;
    BOOL GetToolInfo(TOOLINFOA* info, CWnd* wnd, UINT_PTR id = 0) const;
    void SetToolRect(CWnd* wnd, UINT_PTR id, const RECT* rect);
    int GetToolCount() const;
    void Activate(BOOL activate);
    int SetMaxTipWidth(int width);
    void SetDelayTime(UINT delay);
    void RelayEvent(MSG* msg);
    void Pop();

private:
    static void FillTool(TOOLINFOA& info, CWnd* wnd, UINT_PTR id);
};
