#include "game/CLevelUpApp.h"

#include <cstdlib>
#include <cstring>

#include "framework/CGameDoc.h"
#include "framework/CGameView.h"
#include "platform/CFrameWnd.h"

namespace {

constexpr UINT kMainFrameResource = 128;

// Test hook, off unless the environment asks: a first start relaunches itself
// once its window is up, as the table view does when the table cannot be read.
bool RelaunchAsked()
{
    const char* value = std::getenv("HZQ_TEST_RELAUNCH");
    return value && std::strcmp(value, "1") == 0;
}

}  // namespace

CLevelUpApp::CLevelUpApp() : CGameApp("wjkb", 21230, 12, 0)
{
    m_appName = "LevelUp";
}

BOOL CLevelUpApp::InitInstance()
{
    if (!InitFramework())
        return FALSE;
    m_docTemplate = CSingleDocTemplate::Make<CGameDoc, CFrameWnd, CGameView>(kMainFrameResource);
    m_nCmdShow = SW_SHOWMAXIMIZED;
    if (!m_docTemplate->OpenDocumentFile(FALSE))
        return FALSE;
    CFrameWnd* frame = m_docTemplate->GetFrame();
    if (!frame)
        return FALSE;
    m_pMainWnd = frame;
    AnnounceMainWindow(frame);
    frame->SetWindowPos(CWnd::FromHandle(HWND_TOPMOST), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    frame->SetWindowPos(CWnd::FromHandle(HWND_NOTOPMOST), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    frame->ShowWindow(SW_SHOWMAXIMIZED);
    frame->UpdateWindow();
    frame->SetForegroundWindow();
    frame->SetWindowText(GetWindowTitle().c_str());
    if (RelaunchAsked() && !IsRelaunched()) {
        SetRelaunchOnExit(TRUE);
        frame->PostMessage(WM_CLOSE);
    }
    return TRUE;
}

int CLevelUpApp::ExitInstance()
{
    CloseConnection();
    return ExitFramework();
}
