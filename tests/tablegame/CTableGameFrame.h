#pragma once
#include <string>

#include "framework/CGameFrameWnd.h"
#include "tests/tablegame/CTableChatView.h"
#include "tests/tablegame/CTablePlayerView.h"

// The tests' frame: the table pane on the left, three quarters of the width; on
// the right the player list above the chat pane. With HZQ_CAPTURE_DIR set, the
// frame's own picture (its window surface) is saved once the table is entered and after the first
// notice.
class CTableGameFrame : public CGameFrameWnd {
public:
    static constexpr UINT kTableId = 0xE901;
    static constexpr UINT kPlayersId = 0xE902;
    static constexpr UINT kChatId = 0xE903;

    CTableGameFrame();

    CGameTableView* GetTableView() override;
    CGameChatView* GetChatView() override;
    CGamePlayerView* GetPlayerView() override;

    BOOL OnCreateClient(CREATESTRUCTA* cs, CCreateContext* context) override;
    void RecalcLayout() override;
    BOOL OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override;

protected:
    void OnEnteredTable() override;

private:
    void Capture(const char* name);
    bool SaveFramePicture(const std::string& path);

    CGameTableView m_table;
    CTablePlayerView m_players;
    CTableChatView m_chat;
    bool m_noticeCaptured = false;
};
