#pragma once
#include <string>
#include <vector>
#include "platform/CWnd.h"
#include "platform/CWinThread.h"

// What the test windows saw, in order.
using EventLog = std::vector<std::string>;

// A hidden top-level window: nothing is shown, so tests in parallel processes
// on the same display cannot disturb each other.
inline BOOL CreateHiddenTopLevel(CWnd& wnd, LPCSTR title = "test")
{
    return wnd.CreateEx(0, nullptr, title, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 320, 240, nullptr,
                        nullptr);
}

// Runs the layer's own pre-translation and dispatch on this thread's queue
// until done() holds or timeoutMs passes; true when done() held.
template <class Done>
bool PumpUntil(Done done, DWORD timeoutMs = 5000)
{
    const DWORD start = ::GetTickCount();
    while (!done()) {
        DWORD spent = ::GetTickCount() - start;
        if (spent >= timeoutMs) return false;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, timeoutMs - spent, QS_ALLINPUT);
        MSG msg;
        while (!done() && ::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) return done();
            if (!AfxPreTranslateMessage(&msg)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageA(&msg);
            }
        }
    }
    return true;
}

// Handles whatever is queued now.
inline void PumpPending()
{
    MSG msg;
    for (int i = 0; i < 1000 && ::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        if (msg.message == WM_QUIT) break;
        if (!AfxPreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
}
