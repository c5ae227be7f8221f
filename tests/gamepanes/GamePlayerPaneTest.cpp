// The game's player list: the watch-permission item of a row's menu for every
// kind of row, its command with the request, the set and the chat line, a
// failed request, the answer to a quit request, the quit popup's hook with a
// bounded reason, the list's colours and a screenshot.

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <utility>
#include <vector>

#include "controls/COwnerDrawMenu.h"
#include "controls/CRichTextBox.h"
#include "game/CChatView.h"
#include "game/CPlayerView.h"
#include "tests/gamepanes/GamePanesTestSupport.h"
#include "tests/winsupport/RichEditText.h"

namespace {

using namespace gamepanestest;

// What one shown menu said about the watch item. An item missing from the menu leaves the
// defaults, which read as not grayed, so a test expecting a grayed item also fails when the item
// is absent.
struct MenuItem {
    std::string text;
    bool grayed = false;
};

// The chat pane with the test's records.
class TestChatView : public CChatView {
public:
    // The view is a member of the fixture, so it must not delete itself when TearDown destroys its
    // window.
    TestChatView() { m_bAutoDelete = FALSE; }
    HallPlayerTable* players = nullptr;
    std::vector<std::string> lines;
    void AddWatchPermissionLine(const void* data, size_t size) override
    {
        // Keeps the finished line for exact comparison, then lets the base class run so that the
        // same line also reaches the log that LogText reads.
        lines.push_back(WatchPermissionLine(data, size));
        CChatView::AddWatchPermissionLine(data, size);
    }

protected:
    const HallPlayerTable* GetPlayerTable() const override { return players; }
};

// The player list with the application replaced by the test's records and recorders.
class TestPlayerView : public CPlayerView {
public:
    TestPlayerView() { m_bAutoDelete = FALSE; }

    HallPlayerTable* players = nullptr;
    TestChatView* chat = nullptr;
    // The result SendWatchPermission hands back. The request is recorded in events either way, so
    // a refused one can still be checked.
    bool sendSucceeds = true;
    std::vector<std::string> events;  // requests, lines and sounds in order
    std::vector<MenuItem> watchItems;  // item 32782 of each shown menu
    std::vector<std::pair<int32_t, std::string>> popups;

protected:
    HallPlayerTable* GetPlayers() const override { return players; }
    int32_t GetRoomId() const override { return kRoomId; }
    CImageList* GetPortraitList(bool) const override { return nullptr; }
    HWND GetHallWindow() const override { return nullptr; }
    std::string GetUserSettingsFile() const override { return {}; }
    void SendCall(const CallRecord&) override {}
    void TrackMenu(COwnerDrawMenu& popup, POINT) override
    {
        MenuItem item;
        for (int i = 0; i < popup.GetMenuItemCount(); ++i) {
            // The item is found by its id, but its text and state are then read by position, so
            // the index must be the one matched here.
            if (popup.GetMenuItemID(i) != kMenuAllowWatch) continue;
            const CMenuItemData* data = popup.GetItemData(i);
            item.text = data ? data->GetText() : std::string();
            item.grayed = (popup.GetMenuState(static_cast<UINT>(i), MF_BYPOSITION) & MF_GRAYED) != 0;
        }
        // Adds one entry for each menu shown, even without the watch item, because WatchItemOf
        // counts entries to tell that a menu opened.
        watchItems.push_back(item);
    }
    bool SendWatchPermission(int32_t user, bool allow) override
    {
        // The flag prints as a digit, so allowing user 60 gives "221052 60 1" and forbidding gives
        // "221052 60 0".
        events.push_back("221052 " + std::to_string(user) + " " + std::to_string(allow));
        return sendSucceeds;
    }
    bool SendQuitAnswer(int32_t requester, bool agree) override
    {
        events.push_back("400007 " + std::to_string(requester) + " " + std::to_string(agree));
        return true;
    }
    // Lines go into the same list as requests, which is what lets a test check that a line came
    // before its answer.
    void ShowAppChatLine(const std::string& line) override { events.push_back("line " + line); }
    void PlayQuitRequestSound() override { events.push_back("sound 29015"); }
    void OpenQuitRequestPopup(int32_t requester, const std::string& reason) override
    {
        popups.emplace_back(requester, reason);
    }
    CChatView* GetGameChatView() const override { return chat; }
};

// A player pane and a chat pane in one hidden host window, both reading the same player table.
class GamePlayerPane : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(LoadRichEditLibrary());
        ASSERT_TRUE(host.CreateEx(0, nullptr, "player list", WS_POPUP | WS_CLIPCHILDREN, 0, 0, 460, 200, nullptr,
                                  nullptr));
        chat.players = &players;
        ASSERT_TRUE(chat.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 120), &host, 8));
        chat.OnInitialUpdate();
        pane.players = &players;
        pane.chat = &chat;
        // The counter reads handCards each time it is called, so a test changes the hand by
        // assigning the field, even after the pane exists.
        pane.SetHandCounter([this] { return handCards; });
        ASSERT_TRUE(pane.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 460, 200), &host, 7));
        pane.OnInitialUpdate();
    }
    void TearDown() override
    {
        // The two panes go before the host that is their parent.
        pane.DestroyWindow();
        chat.DestroyWindow();
        host.DestroyWindow();
    }
    // Stores the records first and only then announces the entered game, since the pane fills its
    // list from the table on that message. A looker of 1 would make the user a watcher instead of
    // a player.
    void Enter(int32_t looker = 0)
    {
        StoreStandardTable(players, looker);
        pane.SendMessage(CGamePlayerView::kEnterGameMessage);
    }
    int RowOf(int32_t user) { return pane.Rows() ? pane.Rows()->FindRow(user) : -1; }
    // The row's menu as a right click at its middle opens it.
    MenuItem WatchItemOf(int32_t user)
    {
        RECT r{};
        // The rectangle is in the list's client coordinates, while WM_CONTEXTMENU carries a screen
        // position, hence the conversion below.
        pane.GetList().GetItemRect(RowOf(user), &r, LVIR_BOUNDS);
        POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        pane.GetList().ClientToScreen(&p);
        const size_t before = pane.watchItems.size();
        pane.SendMessage(WM_CONTEXTMENU, 0, MAKELPARAM(p.x, p.y));
        // The replaced TrackMenu records and returns at once, so the entry is already there when
        // SendMessage comes back. Exactly one menu may open for a click.
        EXPECT_EQ(pane.watchItems.size(), before + 1);
        return pane.watchItems.empty() ? MenuItem{} : pane.watchItems.back();
    }
    std::string LogText() { return RichEditText936(chat.GetLog()); }

    CWnd host;
    HallPlayerTable players;
    TestChatView chat;
    TestPlayerView pane;
    int handCards = 25;
};

TEST_F(GamePlayerPane, TheWatchItemIsEnabledOnlyForALookerOnWatchingTheOwnChair)
{
    Enter();
    // The looker-on watching the own chair: enabled, and what choosing it does.
    MenuItem item = WatchItemOf(60);
    EXPECT_FALSE(item.grayed);
    EXPECT_EQ(item.text, "允许西门吹雪看牌");
    // Changes the permission directly, without a request. The text names what choosing the item
    // would do, so it turns from allowing to forbidding.
    pane.SetWatchAllowed(60, true);
    item = WatchItemOf(60);
    EXPECT_FALSE(item.grayed);
    EXPECT_EQ(item.text, "禁止西门吹雪看牌");

    // A looker-on of another chair, and players, stay disabled.
    EXPECT_TRUE(WatchItemOf(70).grayed);
    EXPECT_TRUE(WatchItemOf(20).grayed);
    EXPECT_EQ(WatchItemOf(20).text, "允许看牌");  // the template's text
    EXPECT_TRUE(WatchItemOf(kOwnId).grayed);

    // With an empty own hand nothing is enabled.
    handCards = 0;
    EXPECT_TRUE(WatchItemOf(60).grayed);
}

TEST_F(GamePlayerPane, ALookerOnGetsNoWatchItem)
{
    // The user himself watches chair 0 beside another looker-on.
    StoreRecords(players, {Player(10, 0, "东方不败"), Player(20, 1, "南宫问天")},
                 {Looker(kOwnId, 0, "我自己"), Looker(60, 0, "西门吹雪")}, 0, 1);
    pane.SendMessage(CGamePlayerView::kEnterGameMessage);
    // User 60 watches the same chair 0 as in the enabled case, so what disables the item here is
    // that the user is only a watcher too.
    EXPECT_TRUE(WatchItemOf(60).grayed);
}

TEST_F(GamePlayerPane, ChoosingTheItemSendsTheOppositePermissionThenUpdatesTheSetAndTheChat)
{
    Enter();
    // The command below carries only the item's id. Opening the menu on this row is what tells the
    // pane which user it is for.
    WatchItemOf(60);
    pane.SendMessage(WM_COMMAND, CGamePlayerView::kMenuAllowWatch, 0);
    EXPECT_EQ(pane.events, (std::vector<std::string>{"221052 60 1"}));
    EXPECT_TRUE(pane.IsWatchAllowed(60));
    ASSERT_EQ(chat.lines.size(), 1u);
    EXPECT_EQ(chat.lines[0], " <c=2906200>我自己允许西门吹雪看牌 \r\n");
    EXPECT_NE(LogText().find("我自己允许西门吹雪看牌"), std::string::npos);

    // No menu is opened again: the pane still holds user 60, and the permission now set makes the
    // same command ask for the opposite.
    pane.SendMessage(WM_COMMAND, CGamePlayerView::kMenuAllowWatch, 0);
    EXPECT_EQ(pane.events.back(), "221052 60 0");
    EXPECT_FALSE(pane.IsWatchAllowed(60));
    EXPECT_EQ(chat.lines.back(), " <c=2906200>我自己禁止西门吹雪看牌 \r\n");

    // A refused request changes neither the set nor the chat.
    pane.sendSucceeds = false;
    pane.SendMessage(WM_COMMAND, CGamePlayerView::kMenuAllowWatch, 0);
    // The flag is 1 because the permission was withdrawn before. After the refusal it stays
    // withdrawn, and the two earlier chat lines remain the only ones.
    EXPECT_EQ(pane.events.back(), "221052 60 1");
    EXPECT_FALSE(pane.IsWatchAllowed(60));
    EXPECT_EQ(chat.lines.size(), 2u);

    // The watch popup's answer comes as the same message.
    pane.sendSucceeds = true;
    // The user's id travels in wParam and the permission in lParam, so no menu has to be opened
    // first. User 70 watches chair 2, and the request still goes out although his menu item is
    // grayed.
    pane.SendMessage(CPlayerView::kSetWatchPermissionMessage, 70, 1);
    EXPECT_EQ(pane.events.back(), "221052 70 1");
    EXPECT_TRUE(pane.IsWatchAllowed(70));
}

TEST_F(GamePlayerPane, AUserWhoLeftBeforeTheCommandGetsNoRequest)
{
    Enter();
    WatchItemOf(60);
    // The menu was opened for this user and his row goes before the command arrives, so the pane
    // has to look him up again instead of relying on the earlier click.
    pane.RemovePlayerRow(*players.FindPlayer(60));
    pane.SendMessage(WM_COMMAND, CGamePlayerView::kMenuAllowWatch, 0);
    EXPECT_TRUE(pane.events.empty());
}

TEST_F(GamePlayerPane, AQuitRequestIsAnsweredWithTheChatLineFirst)
{
    Enter();
    pane.SendMessage(CPlayerView::kAnswerQuitRequestMessage, 20, 0);
    // This player's name holds a colour tag. The expected line shows its "<" replaced by the
    // full-width form, so the name cannot recolour the text after it.
    pane.SendMessage(CPlayerView::kAnswerQuitRequestMessage, 40, 1);
    EXPECT_EQ(pane.events, (std::vector<std::string>{
                               "line  <c=2906200>我自己拒绝南宫问天的退出请求 \r\n",
                               "400007 20 0",
                               "line  <c=2906200>我自己答应A&B＜c=255>的退出请求 \r\n",
                               "400007 40 1",
                           }));
}

TEST_F(GamePlayerPane, AQuitRequestPlaysItsSoundAndOpensThePopupWithTheReasonReadWithinItsField)
{
    Enter();
    char reason[64];
    std::memset(reason, 'x', sizeof reason);  // no terminator
    // The size bounds the read: all 64 bytes are taken and nothing after them, though no zero ends
    // the text.
    pane.CreateQuitRequestPopup(20, reason, sizeof reason);
    // Here the zero comes before the 64 bytes are used up, so the text has to end there and not at
    // the given size.
    pane.CreateQuitRequestPopup(30, "家里有事", 64);
    // A null reason still plays the sound and opens the popup, with an empty text.
    pane.CreateQuitRequestPopup(40, nullptr, 64);
    EXPECT_EQ(pane.events, (std::vector<std::string>{"sound 29015", "sound 29015", "sound 29015"}));
    ASSERT_EQ(pane.popups.size(), 3u);
    EXPECT_EQ(pane.popups[0], std::make_pair(int32_t(20), std::string(64, 'x')));
    EXPECT_EQ(pane.popups[1], std::make_pair(int32_t(30), std::string("家里有事")));
    EXPECT_EQ(pane.popups[2], std::make_pair(int32_t(40), std::string()));
}

TEST_F(GamePlayerPane, EnteringColoursTheListAndAScreenshot)
{
    Enter();
    EXPECT_EQ(COLORREF(pane.GetList().SendMessage(LVM_GETBKCOLOR)), RGB(240, 255, 255));
    EXPECT_EQ(COLORREF(pane.GetList().SendMessage(LVM_GETTEXTBKCOLOR)), RGB(240, 255, 255));
    Canvas canvas(460, 200, RGB(236, 236, 236));
    RenderWindowTree(pane.m_hWnd, canvas, 0, 0);
    // A point ten pixels above the pane's bottom edge must show the list's own colour, not the
    // grey the canvas started with, which proves the background is really painted.
    EXPECT_EQ(canvas.At(230, 190), RGB(240, 255, 255));
    SaveScreenshot(canvas, "gamepanes_players.png");
}

}  // namespace
