#pragma once
#include <windows.h>
#include <string>
#include "platform/CWinThread.h"

// The application: one object per process, made on the user-interface thread
// (usually as a global), which it serves as that thread's CWinThread.
//
// Start-up is AfxWinMain, called from the program's WinMain: it stores the
// instance and command line, initialises OLE on the user-interface thread
// (CWinApp::InitOle: OleInitialize, which later parts need for COM and the
// rich edit's pictures), then runs InitInstance and Run (or ExitInstance when
// InitInstance fails), and finally uninitialises OLE.
class CWinApp : public CWinThread {
public:
    explicit CWinApp(LPCSTR appName = nullptr);
    ~CWinApp() override;

    HINSTANCE m_hInstance = nullptr;
    LPSTR m_lpCmdLine = nullptr;
    int m_nCmdShow = SW_SHOWNORMAL;
    std::string m_appName;

    BOOL InitInstance() override;
    int ExitInstance() override;

    // OleInitialize on the calling thread; TRUE when OLE can be used.
    BOOL InitOle();
    void TermOle();
    bool IsOleInitialized() const { return m_oleInitialized; }

    HICON LoadIcon(UINT id) const;
    HCURSOR LoadCursor(UINT id) const;
    HCURSOR LoadStandardCursor(LPCSTR id) const;
    HICON LoadStandardIcon(LPCSTR id) const;

private:
    bool m_oleInitialized = false;
};

CWinApp* AfxGetApp();
// The program's module (the application's instance, else the executable's).
HINSTANCE AfxGetInstanceHandle();
// The module that holds dialog templates, bitmaps, icons and menus.
HINSTANCE AfxGetResourceHandle();
int AfxWinMain(HINSTANCE instance, HINSTANCE previous, LPSTR cmdLine, int cmdShow);
