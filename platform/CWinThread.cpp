/*
 * Runs message loops and ties each CWinThread to the thread it serves through a thread-local
 * pointer. CreateThread starts the system thread suspended, ResumeThread lets it go and waits on
 * an event, and ThreadEntry sets that event once the queue exists. ThreadEntry then runs the
 * object's life and ends with Delete.
 */
#include "platform/CWinThread.h"
#include "platform/CWinApp.h"
#include "platform/CWnd.h"
#include "platform/TempMaps.h"

namespace {

thread_local CWinThread* t_thread = nullptr;

} // namespace

void SetCurrentWinThread(CWinThread* thread)
{
    t_thread = thread;
}

CWinThread* AfxGetThread()
{
    return t_thread;
}

CWnd* AfxGetMainWnd()
{
    if (CWinThread* thread = AfxGetThread()) {
        if (CWnd* wnd = thread->GetMainWnd()) return wnd;
    }
    CWinApp* app = AfxGetApp();
    return app ? app->m_pMainWnd : nullptr;
}

BOOL AfxPreTranslateMessage(MSG* msg)
{
    if (CWinThread* thread = AfxGetThread()) return thread->PreTranslateMessage(msg);
    return msg->hwnd ? CWnd::WalkPreTranslateTree(msg) : FALSE;
}

void AfxDeleteTempMaps()
{
    DeleteTempMaps();
}

CWinThread::~CWinThread()
{
    if (m_hThread) ::CloseHandle(m_hThread);
    if (m_waitStart && m_started) ::CloseHandle(m_started); // never resumed
    if (t_thread == this) t_thread = nullptr;
}

BOOL CWinThread::CreateThread(DWORD createFlags, UINT stackSize, LPSECURITY_ATTRIBUTES security)
{
    if (m_hThread) return FALSE;
    m_started = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (!m_started) return FALSE;
    // Started suspended so that the handle and id are stored before the thread
    // can run (and, with m_bAutoDelete, end and delete this object).
    DWORD id = 0;
    HANDLE h = ::CreateThread(security, stackSize, ThreadEntry, this, createFlags | CREATE_SUSPENDED, &id);
    if (!h) {
        ::CloseHandle(m_started);
        m_started = nullptr;
        return FALSE;
    }
    m_hThread = h;
    m_nThreadID = id;
    m_waitStart = true;
    if (createFlags & CREATE_SUSPENDED) return TRUE;
    ResumeThread();
    return TRUE;
}

DWORD CWinThread::ResumeThread()
{
    HANDLE started = m_started;
    bool wait = m_waitStart;
    // Clearing the flag hands the event to this call, so a destructor already running on the new
    // thread does not close it a second time.
    m_waitStart = false;
    DWORD r = ::ResumeThread(m_hThread);
    // From here on the thread may end and delete this object: only locals are used.
    if (wait) {
        // After a failed resume nobody would set the event, and the wait would never end.
        if (r != static_cast<DWORD>(-1)) ::WaitForSingleObject(started, INFINITE);
        ::CloseHandle(started);
    }
    return r;
}

DWORD CWinThread::SuspendThread() { return ::SuspendThread(m_hThread); }
int CWinThread::GetThreadPriority() const { return ::GetThreadPriority(m_hThread); }
BOOL CWinThread::SetThreadPriority(int priority) { return ::SetThreadPriority(m_hThread, priority); }

BOOL CWinThread::PostThreadMessage(UINT msg, WPARAM wp, LPARAM lp) const
{
    return ::PostThreadMessageA(m_nThreadID, msg, wp, lp);
}

DWORD WINAPI CWinThread::ThreadEntry(LPVOID self)
{
    auto* thread = static_cast<CWinThread*>(self);
    t_thread = thread;
    MSG msg;
    ::PeekMessageA(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE); // makes the queue
    ::SetEvent(thread->m_started);

    int code = thread->InitInstance() ? thread->Run() : thread->ExitInstance();
    DeleteTempMaps();
    t_thread = nullptr;
    // May free the object, so the exit code was put in a local beforehand.
    thread->Delete();
    return static_cast<DWORD>(code);
}

BOOL CWinThread::InitInstance() { return FALSE; }

int CWinThread::ExitInstance()
{
    // If no message was ever fetched, m_msgCur is still zeroed and the code is 0.
    return static_cast<int>(m_msgCur.message == WM_QUIT ? m_msgCur.wParam : 0);
}

int CWinThread::Run()
{
    for (;;) {
        LONG idle = 0;
        // The peek leaves the message queued for PumpMessage. The idle count restarts at 0 after
        // each pumped message.
        while (!::PeekMessageA(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE) && OnIdle(idle++)) {
        }
        if (!PumpMessage()) return ExitInstance();
    }
}

BOOL CWinThread::PumpMessage()
{
    BOOL r = ::GetMessageA(&m_msgCur, nullptr, 0, 0);
    if (r == 0 || r == -1) {
        // A GetMessageA failure is turned into WM_QUIT with code 0, so that ExitInstance does not
        // read a stale message.
        if (r == -1) m_msgCur = MSG{nullptr, WM_QUIT, 0, 0, 0, {}};
        return FALSE;
    }
    if (!PreTranslateMessage(&m_msgCur)) {
        ::TranslateMessage(&m_msgCur);
        ::DispatchMessageA(&m_msgCur);
    }
    return TRUE;
}

BOOL CWinThread::PreTranslateMessage(MSG* msg)
{
    if (!msg->hwnd) return OnThreadMessage(msg->message, msg->wParam, msg->lParam);
    return CWnd::WalkPreTranslateTree(msg);
}

BOOL CWinThread::OnThreadMessage(UINT, WPARAM, LPARAM) { return FALSE; }

BOOL CWinThread::OnIdle(LONG count)
{
    // Pointers to temporary wrappers therefore must not be kept from one message to the next.
    if (count == 0) DeleteTempMaps();
    return FALSE;
}

void CWinThread::Delete()
{
    if (m_bAutoDelete) delete this;
}
