/*
 * Works as a second user-interface thread that shows and hides a waiting dialog and passes socket
 * notifications on to a target window. InitInstance creates a hidden window and the dialog and
 * reports both to the starter; after that, window messages and thread messages alike end in
 * HandleMessage. Waiting texts arrive as heap blocks listed in a set under a mutex, and whoever
 * takes a block off the list must free it. Quit removes the dialog first and the hidden window
 * last, since that ends the message loop.
 */
#include "framework/CGameCommThread.h"

#include <cstring>
#include <mutex>
#include <set>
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

// The dialog pointer is borrowed from the thread's m_waiting, so Quit clears it before the dialog
// goes.
struct CaptureState {
    std::string folder;
    int shown = 0;
    unsigned stepsAtShow = 0;
    UINT_PTR timer = 0;
    CWaitingDlg* dialog = nullptr;
};

// A timer without a window calls back on the thread that set it, so CheckBarMoved finds this same
// copy and no lock is needed.
thread_local CaptureState t_capture;

// Polls until the bar has moved far enough, takes one more picture and stops its own timer. It
// also stops when the dialog is gone or hidden.
void CALLBACK CheckBarMoved(HWND, UINT, UINT_PTR, DWORD)
{
    CaptureState& capture = t_capture;
    if (!capture.dialog || !capture.dialog->GetSafeHwnd() || !capture.dialog->IsWindowVisible()) {
        KillTimer(nullptr, capture.timer);
        capture.timer = 0;
        return;
    }
    // Counts from the moment the text was shown: with 10 steps then, 11 now is too few for
    // kCaptureSteps and 12 triggers the picture.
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
    // Each SetTimer call without a window makes a new timer, so the one for the previous text must
    // be stopped before its id is overwritten.
    if (capture.timer)
        KillTimer(nullptr, capture.timer);
    capture.timer = SetTimer(nullptr, 0, kCaptureCheckMs, CheckBarMoved);
}

// Addresses handed out by MakeWaitingText and not yet taken. The lock is needed because sender and
// receiver are on different threads.
struct WaitingTexts {
    std::mutex lock;
    std::set<const char*> blocks;
};

WaitingTexts& PendingTexts()
{
    // A local static is constructed once even if two threads come here first together.
    static WaitingTexts texts;
    return texts;
}

}  // namespace

WPARAM CGameCommThread::MakeWaitingText(const char* text)
{
    if (!text)
        return 0;
    const size_t length = std::strlen(text);
    // The block is zero-filled and two bytes longer than the text, so the copy is terminated:
    // "abc" takes five bytes, the last two zero.
    char* copy = new char[length + 2]();
    std::memcpy(copy, text, length);
    WaitingTexts& texts = PendingTexts();
    std::lock_guard<std::mutex> guard(texts.lock);
    texts.blocks.insert(copy);
    return reinterpret_cast<WPARAM>(copy);
}

// Looks the value up as an address without reading through it. Taking it off the list hands
// ownership to the caller, so a second message with the same value gets null.
char* CGameCommThread::TakeWaitingText(WPARAM wp)
{
    WaitingTexts& texts = PendingTexts();
    std::lock_guard<std::mutex> guard(texts.lock);
    const auto found = texts.blocks.find(reinterpret_cast<const char*>(wp));
    if (found == texts.blocks.end())
        return nullptr;
    texts.blocks.erase(found);
    return reinterpret_cast<char*>(wp);
}

void CGameCommThread::FreeWaitingText(WPARAM wp)
{
    // Null from an unknown or already taken value is fine here, as delete[] ignores it.
    delete[] TakeWaitingText(wp);
}

CGameCommThread::CGameCommThread(CommThreadStartup* startup) : m_startup(startup) {}

CGameCommThread::~CGameCommThread() = default;

BOOL CGameCommThread::InitInstance()
{
    const LPCSTR className = CWnd::RegisterWndClass(0);
    // Set before CreateEx, because messages already reach OnWndMsg while the window is being
    // created.
    m_hidden.owner = this;
    bool made = m_hidden.CreateEx(0, className, "", 0, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                  nullptr, nullptr) != FALSE;
    if (made) {
        m_pMainWnd = &m_hidden;
        m_waiting = std::make_unique<CWaitingDlg>();
        made = m_waiting->Create(&m_hidden) != FALSE;
    }
    t_capture.folder = CaptureFolder();
    if (m_startup) {
        // Both handles are written before the event is set, since the starter may read or discard
        // the struct from then on. A failed start sets the event too, with null handles, so the
        // starter does not wait in vain.
        m_startup->waitingWindow = made ? m_waiting->GetSafeHwnd() : nullptr;
        m_startup->relayWindow = made ? m_hidden.GetSafeHwnd() : nullptr;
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

BOOL CGameCommThread::CRelayWnd::OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result)
{
    if (owner && owner->HandleMessage(msg, wp, lp)) {
        *result = 0;
        return TRUE;
    }
    return CWnd::OnWndMsg(msg, wp, lp, result);
}

BOOL CGameCommThread::OnThreadMessage(UINT msg, WPARAM wp, LPARAM lp)
{
    return HandleMessage(msg, wp, lp) ? TRUE : CWinThread::OnThreadMessage(msg, wp, lp);
}

BOOL CGameCommThread::HandleMessage(UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_COMM_SET_TARGET: {
        // Only a window of this program receives the relayed records.
        DWORD process = 0;
        HWND target = reinterpret_cast<HWND>(wp);
        if (target && IsWindow(target))
            GetWindowThreadProcessId(target, &process);
        // The process id stays 0 for a null or dead window and so never matches this process.
        // Sending 0 therefore clears the target.
        m_target = process == GetCurrentProcessId() ? target : nullptr;
        return TRUE;
    }
    case WM_COMM_QUIT:
        Quit();
        return TRUE;
    case WM_COMM_WAITING_TEXT: {
        char* text = wp ? TakeWaitingText(wp) : nullptr;
        // A wParam of 0 asks to hide the dialog, while a nonzero value that is not on the list is
        // ignored.
        if (wp == 0 || text)
            OnWaitingText(text, int(lp));
        return TRUE;
    }
    case WM_SERVER_NOTIFY:
        OnServerNotify(wp, lp);
        return TRUE;
    default:
        return FALSE;
    }
}

void CGameCommThread::OnWaitingText(char* text, int seconds)
{
    // The method owns the block, so it copies and frees it before any early return. An empty text
    // hides the dialog, just as null does.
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
    MessageContext* context = nullptr;
    MessageRecord* record = nullptr;
    // Only what the socket worker posted: another program may post this number too.
    if (!TakeServerNotify(wp, uintptr_t(lp), context, record))
        return;
    // A successful post hands context and record to the target window; if it fails or there is no
    // live target, they are freed here.
    if (m_target && IsWindow(m_target) &&
        GetWindowMessagePoster().PostToWindow(reinterpret_cast<NotifyWindow>(m_target), context, record))
        return;
    // No frame yet, or no more: nobody will free it.
    FreeServerNotify(context, record);
}

// Stops the capture timer and clears its dialog pointer first, so no later tick can reach a
// destroyed dialog.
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
