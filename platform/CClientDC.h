#pragma once
#include "platform/CDC.h"

class CWnd;

// The client area's DC of a window (the screen's when wnd is null), released on destruction.
class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* wnd);
    ~CClientDC() override;

protected:
    HWND m_hWnd = nullptr;
};
