#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/dialogs/DialogsTestSupport.h"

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
