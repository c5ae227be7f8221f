/*
 * Runs thread and application objects for real and checks how they start, handle messages and end.
 * The thread tests start a worker, post to it or let it post to itself, wait for its handle and
 * only then read what it recorded, so the wait is what orders the access to the shared fields and
 * the log. The application test runs its loop on the test's own thread and therefore also checks
 * that nothing stays registered or initialised afterwards.
 */
#include <gtest/gtest.h>
#include <ole2.h>
#include <utility>
#include "platform/CDialog.h"
#include "platform/CWinApp.h"
#include "platform/CWinThread.h"
#include "tests/platform/PlatformTestRes.h"
#include "tests/platform/TestSupport.h"

namespace {

// EchoThread stores this message's parameters, while ModalThread ends its dialog with wParam as
// the result.
const UINT kAdd = WM_APP + 10;
const UINT kQuit = WM_APP + 11;

// Collects the thread messages it is sent; kQuit ends it with wParam as exit code.
class EchoThread : public CWinThread {
public:
    // The test owns the object on its stack and reads it after the thread has ended, so it must
    // not delete itself.
    EchoThread() { m_bAutoDelete = FALSE; }
    BOOL InitInstance() override { return TRUE; }
    BOOL OnThreadMessage(UINT msg, WPARAM wp, LPARAM lp) override
    {
        if (msg == kAdd) {
            m_received.emplace_back(wp, lp);
            m_sawThread = AfxGetThread() == this;
            return TRUE;
        }
        if (msg == kQuit) {
            ::PostQuitMessage(static_cast<int>(wp));
            return TRUE;
        }
        return FALSE;
    }
    int ExitInstance() override
    {
        ++m_exits;
        return CWinThread::ExitInstance();
    }
    std::vector<std::pair<WPARAM, LPARAM>> m_received;
    bool m_sawThread = false;
    int m_exits = 0;
};

DWORD WaitAndGetExitCode(HANDLE thread)
{
    EXPECT_EQ(::WaitForSingleObject(thread, 20000), WAIT_OBJECT_0);
    // Left as it is if the query fails; a thread still running after the timeout gives
    // STILL_ACTIVE, 259.
    DWORD code = 12345;
    ::GetExitCodeThread(thread, &code);
    return code;
}

// Its main window destroys itself on a message the thread posts from InitInstance;
// the object is deleted when the thread ends.
class MainWindowThread : public CWinThread {
public:
    MainWindowThread(EventLog& log, bool& deleted) : m_log(log), m_deleted(deleted) {}
    ~MainWindowThread() override { m_deleted = true; }

    class Window : public CWnd {
    public:
        explicit Window(EventLog& log) : m_log(log) {}
        BOOL PreTranslateMessage(MSG* msg) override
        {
            if (msg->message == WM_APP + 12) m_log.push_back("window pretranslate");
            // Returning FALSE lets the message go on to dispatch, which is why both log entries
            // appear, this one first.
            return FALSE;
        }
        BOOL OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override
        {
            if (msg == WM_APP + 12) {
                m_log.push_back("window dispatched");
                // With the main window destroyed the thread's loop ends, and m_pMainWnd is already
                // null when ExitInstance runs.
                DestroyWindow();
                return TRUE;
            }
            return CWnd::OnWndMsg(msg, wp, lp, result);
        }
        EventLog& m_log;
    };

    BOOL InitInstance() override
    {
        if (!CreateHiddenTopLevel(m_window)) return FALSE;
        m_pMainWnd = &m_window;
        // Posted, so it waits in the queue until InitInstance has returned and the loop runs.
        m_window.PostMessage(WM_APP + 12);
        return TRUE;
    }
    int ExitInstance() override
    {
        m_log.push_back(m_pMainWnd ? "exit with main window" : "exit without main window");
        return CWinThread::ExitInstance();
    }

private:
    EventLog& m_log;
    bool& m_deleted;
    // Must stay below m_log: members are initialised in declaration order and the window takes
    // that reference.
    Window m_window{m_log};
};

// Runs a modal dialog; a thread message ends it from inside the modal loop.
class ModalThread : public CWinThread {
public:
    ModalThread() : m_dialog(IDD_TEST_DIALOG) { m_bAutoDelete = FALSE; }
    BOOL InitInstance() override
    {
        m_result = m_dialog.DoModal();
        // FALSE keeps the thread's own loop from starting, so the modal loop inside DoModal is
        // what handles kAdd.
        return FALSE;
    }
    BOOL OnThreadMessage(UINT msg, WPARAM wp, LPARAM) override
    {
        if (msg != kAdd) return FALSE;
        m_dialog.EndDialog(static_cast<int>(wp));
        return TRUE;
    }
    int ExitInstance() override { return 70; }
    CDialog m_dialog;
    INT_PTR m_result = 0;
};

} // namespace

TEST(WinThread, ThreadMessagesReachTheHandlerInOrder)
{
    EchoThread thread;
    ASSERT_TRUE(thread.CreateThread());
    // No wait: the queue exists once CreateThread has returned.
    EXPECT_TRUE(thread.PostThreadMessage(kAdd, 1, 2));
    EXPECT_TRUE(thread.PostThreadMessage(kAdd, 3, 4));
    EXPECT_TRUE(thread.PostThreadMessage(kQuit, 9, 0));
    // kQuit was posted last, so both kAdd messages are handled before the loop ends with 9.
    EXPECT_EQ(WaitAndGetExitCode(thread.m_hThread), 9u);
    EXPECT_EQ(thread.m_received, (std::vector<std::pair<WPARAM, LPARAM>>{{1, 2}, {3, 4}}));
    EXPECT_TRUE(thread.m_sawThread);
    EXPECT_EQ(thread.m_exits, 1);
}

TEST(WinThread, DestroyingTheMainWindowEndsTheThreadWhichDeletesItself)
{
    EventLog log;
    bool deleted = false;
    auto* thread = new MainWindowThread(log, deleted);
    // Suspended, because the object deletes itself when its thread ends and could be gone before
    // its handle is duplicated.
    ASSERT_TRUE(thread->CreateThread(CREATE_SUSPENDED));
    HANDLE h = nullptr;
    // The copy stays valid whatever happens to the object, so the test can wait on it.
    ASSERT_TRUE(::DuplicateHandle(::GetCurrentProcess(), thread->m_hThread, ::GetCurrentProcess(), &h, 0, FALSE,
                                  DUPLICATE_SAME_ACCESS));
    thread->ResumeThread(); // the object may be gone from here on
    EXPECT_EQ(WaitAndGetExitCode(h), 0u);
    ::CloseHandle(h);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(log, (EventLog{"window pretranslate", "window dispatched", "exit without main window"}));
}

TEST(WinThread, ThreadMessagesAreHandledInsideAModalLoop)
{
    ModalThread thread;
    ASSERT_TRUE(thread.CreateThread());
    EXPECT_TRUE(thread.PostThreadMessage(kAdd, 61, 0));
    EXPECT_EQ(WaitAndGetExitCode(thread.m_hThread), 70u); // InitInstance FALSE: ExitInstance's code
    EXPECT_EQ(thread.m_result, 61);
}

namespace {

class TestApp : public CWinApp {
public:
    TestApp() : CWinApp("test app") {}

    BOOL InitInstance() override
    {
        m_oleReady = IsOleInitialized();
        HRESULT again = ::OleInitialize(nullptr); // S_FALSE: already initialised on this thread
        m_oleAgain = again;
        // Each successful OleInitialize, S_FALSE included, needs its own OleUninitialize; without
        // it OLE would still be initialised at the S_OK check of the test.
        if (SUCCEEDED(again)) ::OleUninitialize();
        m_sawApp = AfxGetApp() == this && AfxGetThread() == this;
        if (!CreateHiddenTopLevel(m_frame)) return FALSE;
        m_pMainWnd = &m_frame;
        m_mainSeen = AfxGetMainWnd() == &m_frame;
        m_frame.PostMessage(WM_APP + 20);
        return TRUE;
    }
    int ExitInstance() override
    {
        m_pMainWnd = nullptr; // no second WM_QUIT for the test's own thread
        m_frame.DestroyWindow();
        return CWinApp::ExitInstance();
    }

    class Frame : public CWnd {
    public:
        BOOL OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override
        {
            if (msg == WM_APP + 20) {
                ::PostQuitMessage(3);
                return TRUE;
            }
            return CWnd::OnWndMsg(msg, wp, lp, result);
        }
    } m_frame;

    bool m_oleReady = false;
    HRESULT m_oleAgain = E_FAIL;
    bool m_sawApp = false;
    bool m_mainSeen = false;
};

} // namespace

TEST(WinApp, AfxWinMainInitialisesOleRunsTheLoopAndReturnsTheQuitCode)
{
    {
        // The inner block destroys the app before the checks below; AfxWinMain gets no app
        // argument, so the object has to exist before the call.
        TestApp app;
        char cmdLine[] = "a|b";
        EXPECT_EQ(AfxWinMain(::GetModuleHandleA(nullptr), nullptr, cmdLine, SW_HIDE), 3);
        EXPECT_TRUE(app.m_oleReady);
        EXPECT_EQ(app.m_oleAgain, S_FALSE);
        EXPECT_TRUE(app.m_sawApp);
        EXPECT_TRUE(app.m_mainSeen);
        EXPECT_STREQ(app.m_lpCmdLine, "a|b");
        // OLE is released by the time AfxWinMain returns, not first in the app's destructor.
        EXPECT_FALSE(app.IsOleInitialized());
    }
    EXPECT_EQ(AfxGetApp(), nullptr);
    EXPECT_EQ(AfxGetThread(), nullptr);
    // OLE was uninitialised again: a fresh initialisation succeeds with S_OK.
    HRESULT fresh = ::OleInitialize(nullptr);
    EXPECT_EQ(fresh, S_OK);
    if (SUCCEEDED(fresh)) ::OleUninitialize();
}
