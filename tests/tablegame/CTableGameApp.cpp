/*
 * Starts and ends a client made of the framework's document and view inside the test frame. The
 * framework comes up first, then the document creates the frame, and only then can the frame be
 * configured, announced and shown; a failure in the first steps ends the start with FALSE.
 */
#include "tests/tablegame/CTableGameApp.h"

#include <cstdlib>

#include "framework/CGameDoc.h"
#include "framework/CGameView.h"
#include "tests/tablegame/CTableGameFrame.h"

namespace {

constexpr UINT kMainFrameResource = 128;

int KeepAliveSeconds()
{
    const char* value = std::getenv("HZQ_KEEPALIVE_SECONDS");
    // Text without a leading number reads as 0, so it falls back to the framework's period just
    // like an unset, zero or negative value.
    const int seconds = value ? std::atoi(value) : 0;
    return seconds > 0 ? seconds : CGameFrameWnd::kKeepAliveSeconds;
}

}  // namespace

CTableGameApp::CTableGameApp() : CGameApp("wjkb", 21230, 12, 0)
{
    m_appName = "TableGame";
}

BOOL CTableGameApp::InitInstance()
{
    if (!InitFramework())
        return FALSE;
    m_docTemplate = CSingleDocTemplate::Make<CGameDoc, CTableGameFrame, CGameView>(kMainFrameResource);
    m_nCmdShow = SW_SHOWMAXIMIZED;
    if (!m_docTemplate->OpenDocumentFile(FALSE))
        return FALSE;
    auto* frame = dynamic_cast<CTableGameFrame*>(m_docTemplate->GetFrame());
    if (!frame)
        return FALSE;
    m_pMainWnd = frame;
    frame->SetKeepAlivePeriod(KeepAliveSeconds());
    AnnounceMainWindow(frame);
    frame->ShowWindow(SW_SHOWMAXIMIZED);
    frame->UpdateWindow();
    frame->SetWindowText(GetWindowTitle().c_str());
    return TRUE;
}

int CTableGameApp::ExitInstance()
{
    CloseConnection();
    return ExitFramework();
}

void CTableGameApp::ShowModelessBox(const ModelessBoxRequest& request)
{
    // Without a game frame as main window the request is dropped.
    if (auto* frame = dynamic_cast<CGameFrameWnd*>(m_pMainWnd))
        frame->ShowModelessBox(request);
}
