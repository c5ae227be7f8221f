#pragma once
// The communication thread: a second user-interface thread that owns the
// waiting dialog with its moving bar (so something moves while the
// user-interface thread blocks on a server reply) and relays the socket
// worker's notifications to the frame once the frame is known.

#include <windows.h>

#include <memory>
#include <string>

#include "platform/CWinThread.h"
#include "platform/CWnd.h"

class CWaitingDlg;

// Messages of the thread, posted to its relay window (thread messages would be
// lost while a modal loop runs on the thread).
constexpr UINT WM_COMM_SET_TARGET = WM_USER + 33101;    // wParam: the frame window
constexpr UINT WM_COMM_QUIT = WM_USER + 33102;
constexpr UINT WM_COMM_WAITING_TEXT = WM_USER + 33104;  // wParam: heap text (new[]) or 0; lParam: seconds

// What the starter learns of the thread's start. It belongs to the starter; the
// thread writes it once, then sets the event and never touches it again.
struct CommThreadStartup {
    HANDLE ready = nullptr;        // set once InitInstance has ended
    HWND waitingWindow = nullptr;  // the waiting dialog; null when the thread could not start
    HWND relayWindow = nullptr;    // the thread's hidden window, which takes the messages above
};

class CGameCommThread : public CWinThread {
public:
    explicit CGameCommThread(CommThreadStartup* startup);
    ~CGameCommThread() override;

    // The waiting text's heap block for WM_COMM_WAITING_TEXT (0 for none), and
    // the thread's taking of it: a block this process did not make, or took
    // already, is never read.
    static WPARAM MakeWaitingText(const char* text);
    static char* TakeWaitingText(WPARAM wp);
    static void FreeWaitingText(WPARAM wp);

    BOOL InitInstance() override;
    int ExitInstance() override;
    BOOL OnThreadMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    // The thread's hidden main window: every message of the thread comes to it.
    class CRelayWnd : public CWnd {
    public:
        CGameCommThread* owner = nullptr;
        BOOL OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override;
    };

    BOOL HandleMessage(UINT msg, WPARAM wp, LPARAM lp);
    void OnWaitingText(char* text, int seconds);
    void OnServerNotify(WPARAM wp, LPARAM lp);
    void Quit();

    CRelayWnd m_hidden;
    std::unique_ptr<CWaitingDlg> m_waiting;
    HWND m_target = nullptr;  // written and read on this thread only
    CommThreadStartup* m_startup;
};
