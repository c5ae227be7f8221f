#include "framework/CGameCommThread.h"

#include <string>

#include "framework/CWaitingDlg.h"
#include "framework/WindowCapture.h"
#include "transport/Log.h"
#include "transport/ServerNotifyPoster.h"

namespace {

// The test hook (off unless HZQ_CAPTURE_DIR names a folder): each shown text is
// captured, and the bar is captured again once it has walked while the dialog
// stays up, since the user-interface thread is then blocked on the server.
constexpr UINT kCaptureCheckMs = 50;
constexpr unsigned kCaptureSteps = 2;

struct CaptureState {
    std::string folder;
    int shown = 0;
    unsigned stepsAtShow = 0;
    UINT_PTR timer = 0;
    CWaitingDlg* dialog = nullptr;
};

thread_local CaptureState t_capture;

void CALLBACK CheckBarMoved(HWND, UINT, UINT_PTR, DWORD)
{
    CaptureState& capture = t_capture;
    if (!capture.dialog || !capture.dialog->GetSafeHwnd() || !capture.dialog->IsWindowVisible()) {
        KillTimer(nullptr, capture.timer);
        capture.timer = 0;
        return;
    }
    const unsigned steps = capture.dialog->Bar().GetStepCount() - capture.stepsAtShow;
    if (steps < kCaptureSteps)
        return;
    KillTimer(nullptr, capture.timer);
    capture.timer = 0;
    const std::string path = capture.folder + "\\waiting-" + std::to_string(capture.shown) + "-moved.bmp";
    const bool saved = SaveWindowPicture(capture.dialog->GetSafeHwnd(), path);
    LogWrite("Capture: the wait bar walked %u steps while the text stayed up%s", steps, saved ? "" : " (not saved)");
}

void CaptureShown(CWaitingDlg& dialog)
{
    CaptureState& capture = t_capture;
    if (capture.folder.empty())
        return;
    ++capture.shown;
    capture.dialog = &dialog;
    const std::string path = capture.folder + "\\waiting-" + std::to_string(capture.shown) + ".bmp";
    const bool saved = SaveWindowPicture(dialog.GetSafeHwnd(), path);
    LogWrite("Capture: waiting dialog %d%s", capture.shown, saved ? "" : " (not saved)");
    capture.stepsAtShow = dialog.Bar().GetStepCount();
    if (capture.timer)
        KillTimer(nullptr, capture.timer);
    capture.timer = SetTimer(nullptr, 0, kCaptureCheckMs, CheckBarMoved);
}

}  // namespace

CGameCommThread::CGameCommThread(CommThreadStartup* startup) : m_startup(startup) {}

CGameCommThread::~CGameCommThread() = default;

BOOL CGameCommThread::InitInstance()
{
    const LPCSTR className = CWnd::RegisterWndClass(0);
    bool made = m_hidden.CreateEx(0, className, "", 0, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                  nullptr, nullptr) != FALSE;
    if (made) {
        m_pMainWnd = &m_hidden;
        m_waiting = std::make_unique<CWaitingDlg>();
        made = m_waiting->Create(&m_hidden) != FALSE;
    }
    t_capture.folder = CaptureFolder();
    if (m_startup) {
        m_startup->waitingWindow = made ? m_waiting->GetSafeHwnd() : nullptr;
        SetEvent(m_startup->ready);
        m_startup = nullptr;
    }
    if (!made) {
        m_waiting.reset();
        if (m_hidden.GetSafeHwnd())
            m_hidden.DestroyWindow();
        m_pMainWnd = nullptr;
    }
    return made ? TRUE : FALSE;
}

int CGameCommThread::ExitInstance()
{
    return CWinThread::ExitInstance();
}

BOOL CGameCommThread::OnThreadMessage(UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_COMM_SET_TARGET:
        m_target = reinterpret_cast<HWND>(wp);
        return TRUE;
    case WM_COMM_QUIT:
        Quit();
        return TRUE;
    case WM_COMM_WAITING_TEXT:
        OnWaitingText(reinterpret_cast<char*>(wp), int(lp));
        return TRUE;
    case WM_SERVER_NOTIFY:
        OnServerNotify(wp, lp);
        return TRUE;
    default:
        return CWinThread::OnThreadMessage(msg, wp, lp);
    }
}

void CGameCommThread::OnWaitingText(char* text, int seconds)
{
    std::string copy = text ? text : "";
    delete[] text;
    if (!m_waiting)
        return;
    if (copy.empty()) {
        m_waiting->Hide();
        return;
    }
    LogWrite("Waiting text: %s", copy.c_str());
    m_waiting->Show(copy.c_str(), seconds > 0 ? seconds : 0);
    CaptureShown(*m_waiting);
}

void CGameCommThread::OnServerNotify(WPARAM wp, LPARAM lp)
{
    auto* context = reinterpret_cast<MessageContext*>(wp);
    auto* record = reinterpret_cast<MessageRecord*>(lp);
    if (m_target && IsWindow(m_target) &&
        GetWindowMessagePoster().PostToWindow(reinterpret_cast<NotifyWindow>(m_target), context, record))
        return;
    // No frame yet, or no more: nobody will free it.
    FreeServerNotify(context, record);
}

void CGameCommThread::Quit()
{
    if (t_capture.timer) {
        KillTimer(nullptr, t_capture.timer);
        t_capture.timer = 0;
    }
    t_capture.dialog = nullptr;
    if (m_waiting) {
        if (m_waiting->GetSafeHwnd())
            m_waiting->DestroyWindow();
        m_waiting.reset();
    }
    // Destroying the thread's main window ends its message loop.
    if (m_hidden.GetSafeHwnd())
        m_hidden.DestroyWindow();
    else
        PostQuitMessage(0);
}
