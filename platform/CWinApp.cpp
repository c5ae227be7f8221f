/*
 * Publishes the application object and takes the program from start to exit. Constructing a
 * CWinApp registers it both globally and as the calling thread's CWinThread, so one must exist
 * before AfxWinMain runs. AfxWinMain brackets the work between InitOle and TermOle, which share
 * one flag and so stay paired.
 */
#include "platform/CWinApp.h"
#include "platform/CWnd.h"

#include <ole2.h>

void SetCurrentWinThread(CWinThread* thread); // CWinThread.cpp

namespace {

CWinApp* g_app = nullptr;

} // namespace

CWinApp::CWinApp(LPCSTR appName) : m_appName(appName ? appName : "")
{
    g_app = this;
    // CWinThread::Delete would otherwise call delete on an object that is usually a global.
    m_bAutoDelete = FALSE;
    m_nThreadID = ::GetCurrentThreadId();
    m_hInstance = ::GetModuleHandleA(nullptr);
    SetCurrentWinThread(this);
}

CWinApp::~CWinApp()
{
    // Does nothing after a normal AfxWinMain, because TermOle has already cleared the flag.
    TermOle();
    if (AfxGetThread() == this) SetCurrentWinThread(nullptr);
    if (g_app == this) g_app = nullptr;
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() { return CWinThread::ExitInstance(); }

BOOL CWinApp::InitOle()
{
    if (m_oleInitialized) return TRUE;
    // S_FALSE, meaning OLE was already initialised on this thread, counts as success too and needs
    // its own OleUninitialize.
    m_oleInitialized = SUCCEEDED(::OleInitialize(nullptr));
    return m_oleInitialized;
}

void CWinApp::TermOle()
{
    if (!m_oleInitialized) return;
    ::OleUninitialize();
    m_oleInitialized = false;
}

HICON CWinApp::LoadIcon(UINT id) const { return ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(id)); }
HCURSOR CWinApp::LoadCursor(UINT id) const { return ::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(id)); }
HCURSOR CWinApp::LoadStandardCursor(LPCSTR id) const { return ::LoadCursorA(nullptr, id); }
HICON CWinApp::LoadStandardIcon(LPCSTR id) const { return ::LoadIconA(nullptr, id); }

CWinApp* AfxGetApp()
{
    return g_app;
}

HINSTANCE AfxGetInstanceHandle()
{
    return g_app && g_app->m_hInstance ? g_app->m_hInstance : ::GetModuleHandleA(nullptr);
}

HINSTANCE AfxGetResourceHandle()
{
    return AfxGetInstanceHandle();
}

int AfxWinMain(HINSTANCE instance, HINSTANCE, LPSTR cmdLine, int cmdShow)
{
    CWinApp* app = AfxGetApp();
    if (!app) return -1;
    if (instance) app->m_hInstance = instance;
    app->m_lpCmdLine = cmdLine;
    app->m_nCmdShow = cmdShow;
    if (!app->InitOle()) return -1;

    int code;
    if (app->InitInstance()) {
        code = app->Run();
    } else {
        if (app->m_pMainWnd) app->m_pMainWnd->DestroyWindow();
        code = app->ExitInstance();
    }
    app->TermOle();
    return code;
}
