#pragma once
#include <memory>
#include <string>

#include "framework/CGameApp.h"
#include "framework/ICountdownBoxOps.h"
#include "game/CGameState.h"
#include "game/CLevelUpConnection.h"
#include "game/CLevelUpNotifyHandler.h"
#include "game/CLevelUpSkinSettings.h"
#include "game/CMainFrame.h"
#include "game/CQuitRequestDlg.h"
#include "game/GameOptions.h"
#include "game/IGameStateHost.h"
#include "game/ILevelUpAppOps.h"
#include "game/TableViewAppHost.h"
#include "game/TableViewRequests.h"
#include "platform/CSingleDocTemplate.h"

// The level-up game's application: its identity (game "wjkb", port 21230,
// version 12.0), the game options of [GAMESET] read at start and written at
// exit, its sounds, the table state, the server connection and the game's
// notification handler, and the main frame of the single-document start,
// shown maximised and announced to the hall.
class CLevelUpApp : public CGameApp,
                    public ICountdownBoxOps,
                    public ILevelUpAppOps,
                    public IMainFrameHost,
                    public IQuitRequestOps {
public:
    static constexpr UINT kMainFrameResource = 128;

    CLevelUpApp();

    BOOL InitInstance() override;
    int ExitInstance() override;

    CGameNotifyHandler* GetNotifyHandler() override { return &m_handler; }
    CSkinSettings* GetSkinSettings() override { return &m_skin; }
    CGameConnection* GetConnection() override { return &m_connection; }
    uint8_t* GetExtraEnterData(size_t& size) override;
    // The table state the connection's table read replaces and its plays are judged by.
    uint8_t* GetTableStateData(size_t& size) override { return GetExtraEnterData(size); }
    // Unless the user silenced the game; the flag is not used.
    void PlaySound(int soundId, int flag) override;
    // The framework's chat line, for the handler and the quit dialog alike.
    void ShowChatLine(const char* line) override { CGameApp::ShowChatLine(line); }

    void LoadGameOptions();
    void SaveGameOptions();

    // ICountdownBoxOps: the notifications' boxes go through the frame.
    void ShowModelessBox(const ModelessBoxRequest& request) override;

    // ILevelUpAppOps
    void PlaySound(int soundId) override { PlaySound(soundId, 0); }
    bool IsRejectingWatchRequests() const override { return m_options.rejectWatch != 0; }
    void BringMainWindowToFront() override;
    ILevelUpFrameOps* GetGameFrame() override;

    // IMainFrameHost
    CGameState* GetGameState() override { return &m_state; }
    GameOptions GetGameOptions() const override { return m_options; }
    void SetGameOptions(const GameOptions& options) override;
    IQuitRequestOps* GetQuitRequestOps() override { return this; }
    TableViewHosts GetTableViewHosts() override;

    // IQuitRequestOps: the local chair's requests counted in the table state.
    int GetQuitRequestCount() override;
    bool IsForceQuitBlocked() override { return m_state.IsForceQuitBlocked(); }
    bool AskToQuit(const std::string& reason) override { return m_connection.AskToQuit(reason.c_str()); }
    void CountQuitRequest() override;
    std::string GetLocalUserName() override { return Players().GetUserName(GetUserId()); }

private:
    // The table state's side of the application. A class of its own: its
    // const IsGamePlaying would hide the application's.
    class StateHost : public IGameStateHost {
    public:
        explicit StateHost(CLevelUpApp& app) : m_app(app) {}
        int GetLookerFlag() const override { return m_app.GetLookerFlag(); }
        int IsGamePlaying() const override { return m_app.IsGamePlaying(); }
        void ShowChatLine(const char* line) override { m_app.ShowChatLine(line); }
        void OnAutoPlayOn() override;

    private:
        CLevelUpApp& m_app;
    };

    BOOL CreateMainWindow();

    GameOptions m_options;
    CLevelUpSkinSettings m_skin;
    CLevelUpConnection m_connection{nullptr, 0, 0, 0};
    StateHost m_stateHost{*this};
    CGameState m_state{nullptr, &m_stateHost};
    CLevelUpNotifyHandler m_handler{*this, *this, *this, m_state};
    CTableViewAppHost m_tableApp{*this};
    CTableViewRequests m_tableRequests{m_connection};
    std::unique_ptr<CSingleDocTemplate> m_docTemplate;
};
