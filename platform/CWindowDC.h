#pragma once
#include "platform/CDC.h"

class CWnd;

// The whole window's DC, frame included (the screen's when wnd is null), released on destruction.
class CWindowDC : public CDC {
public:
    explicit CWindowDC(CWnd* wnd);
    ~CWindowDC() override;

protected:
    HWND m_hWnd = nullptr;
};
