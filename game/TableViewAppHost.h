#pragma once
// The table view's application over the framework's application object.

#include <windows.h>

#include <string>

#include "game/TableViewHosts.h"

class CGameApp;

class CTableViewAppHost : public ITableViewApp {
public:
    explicit CTableViewAppHost(CGameApp& app) : m_app(app) {}

    // "SupportSlide" comes from the game options.
    void SetSlideSelection(bool on) { m_slide = on; }

    bool IsLookerOn() const override;
    bool IsSmallScreen() const override;
    void PlaySound(int id) override;
    void StopSound() override;
    void Pause(int milliseconds) override;
    void ShowMessageBox(const std::string& text) override;
    // The application's chat line: the main frame's chat pane gets it through
    // the one chat-append message (WM_CHAT_APPEND_LINE); nothing without a pane.
    void ShowChatLine(const char* line) override;
    int GetOwnChair() const override;
    int GetUserId() const override;
    int GetRoomType() const override;
    int GetRoomOptions() const override;
    bool IsGamePlaying() const override;
    bool IsRelaunched() const override;
    bool IsPlayerSeated() const override;
    bool IsSlideSelection() const override { return m_slide; }
    void SetRelaunchOnExit() override;
    void CloseConnection() override;
    void CloseMainWindow() override;
    void StandUpAndClose() override;
    std::string GetSkinFolder() const override;
    uint32_t GetTableColour() const override;

private:
    CGameApp& m_app;
    bool m_slide = true;
};
