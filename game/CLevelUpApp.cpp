/*
 * Starts and stops the client, and shares one table record and one set of options between the
 * framework, the frame and the connection. InitInstance loads the options before the framework
 * comes up and creates the window last; ExitInstance writes them back, closes the connection and
 * withdraws the frame's host before the framework goes down. The callbacks that need the window
 * look at m_pMainWnd at each call, so before it is set they do nothing or return null.
 */
#include "game/CLevelUpApp.h"

#include <cstdlib>
#include <cstring>

#include "framework/AppPaths.h"
#include "framework/CGameDoc.h"
#include "framework/CGameView.h"
#include "framework/SoundResource.h"
#include "game/CGameSettingsDlg.h"
#include "game/CTableView.h"
#include "game/QuitRequestRule.h"
#include "game/TableTestHooks.h"
#include "transport/Log.h"

namespace {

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

void CLevelUpApp::LoadGameOptions()
{
    // The :: picks the free function; the plain name would find this member, which takes no path.
    m_options = ::LoadGameOptions(GetGameIniPath(GetGameCode()));
    // The table view's host keeps its own copy of this choice, so it must be told whenever
    // m_options is replaced, as SetGameOptions does too.
    m_tableApp.SetSlideSelection(m_options.supportSlide != 0);
}

void CLevelUpApp::SaveGameOptions()
{
    if (!WriteGameOptions(m_options, GetGameIniPath(GetGameCode())))
        LogWrite("Game options: not written");
}

void CLevelUpApp::SetGameOptions(const GameOptions& options)
{
    m_options = options;
    m_tableApp.SetSlideSelection(m_options.supportSlide != 0);
}

uint8_t* CLevelUpApp::GetExtraEnterData(size_t& size)
{
    // The game's tail of the enter reply lands in the table state.
    size = sizeof(TableInfoRecord);
    // The record itself, not a copy: GetTableStateData forwards here, so an enter reply and a
    // later table read write the same bytes.
    return reinterpret_cast<uint8_t*>(&m_state.Record());
}

void CLevelUpApp::PlaySound(int soundId, int)
{
    if (m_options.silence)
        return;
    PlaySoundResource(soundId);
}

void CLevelUpApp::ShowModelessBox(const ModelessBoxRequest& request)
{
    if (auto* frame = dynamic_cast<CGameFrameWnd*>(m_pMainWnd))
        frame->ShowModelessBox(request);
}

void CLevelUpApp::BringMainWindowToFront()
{
    if (m_pMainWnd && m_pMainWnd->GetSafeHwnd())
        m_pMainWnd->SetForegroundWindow();
}

ILevelUpFrameOps* CLevelUpApp::GetGameFrame()
{
    return dynamic_cast<ILevelUpFrameOps*>(m_pMainWnd);
}

TableViewHosts CLevelUpApp::GetTableViewHosts()
{
    TableViewHosts hosts;
    hosts.requests = &m_tableRequests;
    hosts.app = &m_tableApp;
    return hosts;
}

int CLevelUpApp::GetQuitRequestCount()
{
    return QuitRequestCount(m_state.Record(), GetChairNo());
}

void CLevelUpApp::CountQuitRequest()
{
    if (!::CountQuitRequest(m_state.Record(), GetChairNo()))
        LogWrite("Quit request: chair %d not counted", int(GetChairNo()));
}

void CLevelUpApp::StateHost::OnAutoPlayOn()
{
    auto* frame = dynamic_cast<CMainFrame*>(m_app.m_pMainWnd);
    if (CTableView* view = frame ? frame->GetGameTable() : nullptr)
        view->OnAutoPlayOn();
}

BOOL CLevelUpApp::InitInstance()
{
    LoadGameOptions();
    // The skins beside the program; the chosen one is kept in the game's settings file.
    m_skin.SetLocations(GetExeDir(), GetGameIniPath(GetGameCode()));
    if (!InitFramework())
        return FALSE;
    TableTestHooks::OnGameOptionsLoaded(m_options, m_tableApp.IsSlideSelection());
    return CreateMainWindow();
}

BOOL CLevelUpApp::CreateMainWindow()
{
    // Set before the template opens the document, because the frame is created during that call
    // and finds its host through CMainFrame.
    CMainFrame::SetHost(this);
    m_docTemplate = CSingleDocTemplate::Make<CGameDoc, CMainFrame, CGameView>(kMainFrameResource);
    m_nCmdShow = SW_SHOWMAXIMIZED;
    if (!m_docTemplate->OpenDocumentFile(FALSE))
        return FALSE;
    CFrameWnd* frame = m_docTemplate->GetFrame();
    if (!frame)
        return FALSE;
    m_pMainWnd = frame;
    AnnounceMainWindow(frame);
    // Going topmost and straight back lifts the window above the others without pinning it there;
    // the two flags make the zero position and size ignored.
    frame->SetWindowPos(CWnd::FromHandle(HWND_TOPMOST), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    frame->SetWindowPos(CWnd::FromHandle(HWND_NOTOPMOST), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    frame->ShowWindow(SW_SHOWMAXIMIZED);
    frame->UpdateWindow();
    frame->SetForegroundWindow();
    frame->SetWindowText(GetWindowTitle().c_str());
    // IsRelaunched stops the second start from asking again, which would loop without end. The
    // close is posted, so it is handled after InitInstance has returned.
    if (RelaunchAsked() && !IsRelaunched()) {
        SetRelaunchOnExit(TRUE);
        frame->PostMessage(WM_CLOSE);
    }
    return TRUE;
}

int CLevelUpApp::ExitInstance()
{
    SaveGameOptions();
    CloseConnection();
    CMainFrame::SetHost(nullptr);
    return ExitFramework();
}
