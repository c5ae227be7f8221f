/*
 * Passes the table view's questions and orders on to the application object, turning its integer
 * flags into bool. It holds a reference to that object, which must outlive it. Main window and
 * skin settings are looked up at each call, and their absence is handled here.
 */
#include "game/TableViewAppHost.h"

#include <mmsystem.h>

#include "framework/CGameApp.h"
#include "framework/CSkinSettings.h"
#include "platform/CWinThread.h"
#include "platform/CWnd.h"

bool CTableViewAppHost::IsLookerOn() const { return m_app.GetLookerFlag() != 0; }
bool CTableViewAppHost::IsSmallScreen() const { return m_app.IsSmallScreen() != 0; }
void CTableViewAppHost::PlaySound(int id) { m_app.PlaySound(id, 0); }
void CTableViewAppHost::StopSound() { ::PlaySoundA(nullptr, nullptr, 0); }
// A negative value must not reach the cast: -1 would become INFINITE and the thread would sleep
// for good.
void CTableViewAppHost::Pause(int milliseconds) { ::Sleep(static_cast<DWORD>(milliseconds > 0 ? milliseconds : 0)); }

void CTableViewAppHost::ShowMessageBox(const std::string& text)
{
    CWnd* main = AfxGetMainWnd();
    ::MessageBoxA(main ? main->m_hWnd : nullptr, text.c_str(), nullptr, MB_OK | MB_ICONINFORMATION);
}

void CTableViewAppHost::ShowChatLine(const char* line)
{
    if (line) m_app.ShowChatLine(line);
}

int CTableViewAppHost::GetOwnChair() const { return m_app.GetChairNo(); }
int CTableViewAppHost::GetUserId() const { return m_app.GetUserId(); }
int CTableViewAppHost::GetRoomType() const { return m_app.GetRoomType(); }
int CTableViewAppHost::GetRoomOptions() const { return m_app.GetRoomOptions(); }
bool CTableViewAppHost::IsGamePlaying() const { return m_app.IsGamePlaying() != 0; }
bool CTableViewAppHost::IsRelaunched() const { return m_app.IsRelaunched() != 0; }
bool CTableViewAppHost::IsPlayerSeated() const { return m_app.Players().IsPlayerSeated(); }
void CTableViewAppHost::SetRelaunchOnExit() { m_app.SetRelaunchOnExit(TRUE); }
void CTableViewAppHost::CloseConnection() { m_app.CloseConnection(); }

void CTableViewAppHost::CloseMainWindow()
{
    // Posted, not sent, so the caller's handler can finish before the window handles the close.
    if (CWnd* main = AfxGetMainWnd()) ::PostMessageA(main->m_hWnd, WM_CLOSE, 0, 0);
}

void CTableViewAppHost::StandUpAndClose() { m_app.StandUpAndClose(); }

std::string CTableViewAppHost::GetSkinFolder() const
{
    const CSkinSettings* settings = m_app.GetSkinSettings();
    // Trailing separators are removed because AnimationFrameFile appends names that begin with a
    // backslash. Without settings the folder is empty.
    std::string folder = settings ? settings->GetSkinDir() : std::string();
    while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
    return folder;
}

uint32_t CTableViewAppHost::GetTableColour() const
{
    const CSkinSettings* settings = m_app.GetSkinSettings();
    // The same dark green serves when there are no settings and as the default passed to the
    // colour lookup.
    return settings ? settings->GetColor("CommColors", "TableColor", RGB(0, 64, 0)) : RGB(0, 64, 0);
}
