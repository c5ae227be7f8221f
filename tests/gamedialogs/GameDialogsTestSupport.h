#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/dialogs/DialogsTestSupport.h"

// A modal dialog whose script runs inside its own message loop: each step is a
// posted message, so the steps come in order after what they posted themselves.
template <class Dialog>
class Scripted : public Dialog {
public:
    static constexpr UINT WM_STEP = WM_APP + 1;
    using Dialog::Dialog;

    std::vector<std::function<void(Scripted&)>> steps;

    HWND Item(int id) const { return ::GetDlgItem(this->m_hWnd, id); }
    // Runs the next step after everything posted so far.
    void Next(size_t step) { this->PostMessage(WM_STEP, step); }

    BOOL OnInitDialog() override
    {
        const BOOL result = Dialog::OnInitDialog();
        if (!steps.empty()) Next(0);
        return result;
    }
    BOOL OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override
    {
        if (msg == WM_STEP) {
            if (wp < steps.size()) steps[wp](*this);
            *result = 0;
            return TRUE;
        }
        return Dialog::OnWndMsg(msg, wp, lp, result);
    }
};

// The client area of a window and its children as the screen would show them,
// saved beside the test program.
inline void SaveClientScreenshot(HWND window, const char* name)
{
    CRect client;
    ::GetClientRect(window, &client);
    ASSERT_GT(client.Width(), 0);
    ASSERT_GT(client.Height(), 0);
    Canvas canvas(client.Width(), client.Height());
    RenderWindowTree(window, canvas, 0, 0);
    SaveScreenshot(canvas, name);
}

inline bool IsShown(HWND dialog, int id)
{
    return (::GetWindowLongA(::GetDlgItem(dialog, id), GWL_STYLE) & WS_VISIBLE) != 0;
}

inline bool IsEnabled(HWND dialog, int id)
{
    return ::IsWindowEnabled(::GetDlgItem(dialog, id)) != FALSE;
}
