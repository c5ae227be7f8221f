#pragma once
#include <windows.h>

class CWnd;

// A thread with its own message loop. PumpMessage gets one message and offers
// it to PreTranslateMessage before translating and dispatching it; thread
// messages (no window) go to OnThreadMessage there. CDialog's modal loop uses
// the same PreTranslateMessage, so both see every message of their thread.
// The loop ends with WM_QUIT, which the destruction of m_pMainWnd posts.
class CWinThread {
public:
    CWinThread() = default;
    virtual ~CWinThread();
    CWinThread(const CWinThread&) = delete;
    CWinThread& operator=(const CWinThread&) = delete;

    CWnd* m_pMainWnd = nullptr;
    HANDLE m_hThread = nullptr; // closed by the destructor
    DWORD m_nThreadID = 0;
    BOOL m_bAutoDelete = TRUE;  // the object deletes itself when its thread ends

    // Starts the thread; returns once it has a message queue, so that
    // PostThreadMessage works at once. With CREATE_SUSPENDED that wait
    // happens in ResumeThread instead.
    BOOL CreateThread(DWORD createFlags = 0, UINT stackSize = 0, LPSECURITY_ATTRIBUTES security = nullptr);
    DWORD ResumeThread();
    DWORD SuspendThread();
    int GetThreadPriority() const;
    BOOL SetThreadPriority(int priority);
    BOOL PostThreadMessage(UINT msg, WPARAM wp, LPARAM lp) const;

    // The thread's life: InitInstance, then Run when it returned TRUE (Run
    // ends with ExitInstance), else ExitInstance at once. The result of
    // ExitInstance is the thread's exit code.
    virtual BOOL InitInstance();
    virtual int ExitInstance();
    virtual int Run();
    virtual BOOL PumpMessage();
    virtual BOOL PreTranslateMessage(MSG* msg);
    // A thread message (MSG::hwnd null); TRUE when handled.
    virtual BOOL OnThreadMessage(UINT msg, WPARAM wp, LPARAM lp);
    // Called while the queue is empty, with 0, 1, 2 ... until it returns FALSE.
    // Count 0 frees the temporary wrapper objects of the thread.
    virtual BOOL OnIdle(LONG count);
    virtual CWnd* GetMainWnd() { return m_pMainWnd; }
    // Called when the thread ends: deletes the object when m_bAutoDelete is set.
    virtual void Delete();

protected:
    MSG m_msgCur{};

private:
    friend class CWinApp;
    static DWORD WINAPI ThreadEntry(LPVOID self);
    HANDLE m_started = nullptr; // set once the thread's queue exists
    bool m_waitStart = false;
};

// The object of the calling thread: its CWinThread, or the application for the
// thread that made it; null for other threads.
CWinThread* AfxGetThread();
// The calling thread's main window, else the application's.
CWnd* AfxGetMainWnd();
// The pre-translation every loop of the layer uses: the calling thread's
// PreTranslateMessage, or the window chain alone on a thread without an object.
BOOL AfxPreTranslateMessage(MSG* msg);
// Frees the temporary wrapper objects of the calling thread (windows, DCs,
// GDI objects, menus, image lists).
void AfxDeleteTempMaps();
