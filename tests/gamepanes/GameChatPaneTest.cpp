// The game's chat pane: its template, face icon and background, and the game
// event lines of a hand with names shown as plain text, short records dropped,
// and a screenshot.

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>

#include "controls/CRichTextBox.h"
#include "game/CChatView.h"
#include "game/CGameState.h"
#include "tests/gamepanes/GamePanesTestSupport.h"
#include "tests/winsupport/RichEditText.h"

namespace {

using namespace gamepanestest;

// Lets a test supply the player table directly, where the pane would otherwise look for its own.
class TestChatView : public CChatView {
public:
    // The view is a member of the fixture, so destroying its window must not delete the object.
    TestChatView() { m_bAutoDelete = FALSE; }
    HallPlayerTable* players = nullptr;

protected:
    const HallPlayerTable* GetPlayerTable() const override { return players; }
};

class GameChatPane : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The rich edit window class is registered by this library, so it has to be loaded before
        // the pane creates its log.
        ASSERT_TRUE(LoadRichEditLibrary());
        StoreStandardTable(players);
        ASSERT_TRUE(host.CreateEx(0, nullptr, "chat", WS_POPUP | WS_CLIPCHILDREN, 0, 0, 300, 260, nullptr, nullptr));
        // Set before the pane is created, so names can be looked up from the start.
        pane.players = &players;
        ASSERT_TRUE(pane.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 260), &host, 9));
        // MFC's frame normally triggers this call. There is no frame here, so it is made by hand
        // once the window exists.
        pane.OnInitialUpdate();
        state.Record().roundNumber = 3;
        state.Record().level = 12;
        state.Record().scoreBase = 50;
        // Chairs 2 and 3 are looked up in the stored table; the tests expect their names in the
        // banker and caller lines.
        state.Record().banker = 2;
        state.Record().callingChair = 3;
    }
    void TearDown() override
    {
        // The child goes before its parent, since destroying the host would take the pane's window
        // with it.
        pane.DestroyWindow();
        host.DestroyWindow();
    }
    std::string LogText() { return RichEditText936(pane.GetLog()); }

    CWnd host;
    HallPlayerTable players;
    CGameState state;
    TestChatView pane;
};

// Checks the raw lines before they reach the log, so the colour tags are still visible. In a
// player's name the opening bracket is replaced by its full-width form, so the name cannot start a
// tag.
TEST_F(GameChatPane, TheGameEventLinesNameThePlayersAsPlainText)
{
    const std::string level = state.GetLevelName();
    EXPECT_EQ(pane.RoundLine(state), "【第3局】打<c=255>" + level + " <>基础分<c=255>50<>分\r\n");
    // The record begins with a user id; 30 is the player who also sits in the banker's chair,
    // hence the same name further down.
    const int32_t started[2] = {30, 0};
    EXPECT_EQ(pane.StartedLine(started, sizeof started), "<c=8421504> 东方不败 已经开始\r\n");
    // Chair 3's name carries markup characters: shown, never read as markup.
    EXPECT_EQ(pane.TrumpAndBankerLine(state), " 叫主：<c=255>A&B＜c=255>\r\n <>坐庄：<c=255>东方不败\r\n\r\n");
    // With no calling chair the line names the system as the caller.
    state.Record().callingChair = -1;
    EXPECT_EQ(pane.TrumpAndBankerLine(state), " 叫主：<c=255>系统\r\n <>坐庄：<c=255>东方不败\r\n\r\n");
    // The fifth value is the user the permission concerns and the last one the permission: 0
    // forbids watching, 1 allows it.
    const int32_t watch[6] = {kOwnId, kRoomId, kTableNo, 0, 60, 0};
    EXPECT_EQ(pane.WatchPermissionLine(watch, sizeof watch), " <c=2906200>我自己禁止西门吹雪看牌 \r\n");
    // A user id the application does not hold gives an empty name.
    const int32_t stranger[6] = {kOwnId, kRoomId, kTableNo, 0, 999, 1};
    EXPECT_EQ(pane.WatchPermissionLine(stranger, sizeof stranger), " <c=2906200>我自己允许看牌 \r\n");
}

TEST_F(GameChatPane, RecordsTooShortToReadAddNothing)
{
    const int32_t watch[6] = {kOwnId, kRoomId, kTableNo, 0, 60, 1};
    // One byte short of the six values, 23 instead of 24, is enough to drop the record.
    pane.AddWatchPermissionLine(watch, sizeof watch - 1);
    pane.AddWatchPermissionLine(nullptr, sizeof watch);
    // Three bytes cannot hold the four-byte user id. A null pointer is dropped too, even with a
    // sufficient length.
    pane.AddStartedLine(watch, 3);
    pane.AddStartedLine(nullptr, 4);
    EXPECT_EQ(LogText(), "");
}

TEST_F(GameChatPane, TheLinesReachTheLogOnItsBackgroundAndAScreenshot)
{
    pane.AddRoundLine(state);
    // A single value is enough for this line, unlike the two-value record used above.
    const int32_t started[1] = {20};
    pane.AddStartedLine(started, sizeof started);
    pane.AddTrumpAndBankerLine(state);
    const int32_t watch[6] = {kOwnId, kRoomId, kTableNo, 0, 60, 1};
    pane.AddWatchPermissionLine(watch, sizeof watch);
    const std::string text = LogText();
    EXPECT_NE(text.find("【第3局】打"), std::string::npos);
    EXPECT_NE(text.find("基础分50分"), std::string::npos);
    EXPECT_NE(text.find("南宫问天 已经开始"), std::string::npos);
    EXPECT_NE(text.find("坐庄：东方不败"), std::string::npos);
    EXPECT_NE(text.find("我自己允许西门吹雪看牌"), std::string::npos);
    // The tags were turned into colours on the way into the log, so none is left in its text.
    EXPECT_EQ(text.find("<c="), std::string::npos);
    // The background as the game sets it: the previous colour comes back.
    const LRESULT previous = pane.GetLog().SendMessage(EM_SETBKGNDCOLOR, 0, RGB(1, 2, 3));
    EXPECT_EQ(COLORREF(previous), RGB(240, 255, 255));
    // The message that reads the colour also changes it, so the old one is put back before the
    // screenshot is drawn.
    pane.GetLog().SendMessage(EM_SETBKGNDCOLOR, 0, previous);

    Canvas canvas(300, 260, RGB(236, 236, 236));
    RenderWindowTree(pane.m_hWnd, canvas, 0, 0);
    SaveScreenshot(canvas, "gamepanes_chat.png");
}

}  // namespace
