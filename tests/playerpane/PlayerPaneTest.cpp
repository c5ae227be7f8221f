/*
 * Drives the player list pane through window messages and direct calls. TestPlayerPane overrides
 * the hooks by which the pane reaches its records, portraits, neighbouring windows, server and
 * menu tracking. The fixture creates a host, two recording windows and the pane; Enter fills the
 * shared player table and then sends the message that makes the pane list it. The tests click,
 * notify or choose commands and compare cells, captured menus, received messages and calls. A menu
 * command acts on the user remembered from the last click, so the click has to come first.
 */
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "controls/COwnerDrawMenu.h"
#include "framework/CGamePlayerView.h"
#include "framework/HallPlayerTable.h"
#include "platform/CHeaderCtrl.h"
#include "res/PlayerListRes.h"
#include "tests/controls/ControlsTestSupport.h"
#include "tests/hallrecords/HallRecordsTestSupport.h"

namespace {

using hallrecordstest::EnterDataBuilder;
using hallrecordstest::MakeRecord;

// Differs from the ids 20, 30 and 40 of the others, so mixing up the caller and the called user
// shows in the call record.
constexpr int32_t kOwnId = 501;
constexpr int32_t kRoomId = 66;

PlayerRecord Player(int32_t id, int32_t chair, const char* name, int32_t score, int32_t silver, const char* title,
                    int32_t portrait)
{
    PlayerRecord r = MakeRecord(id, chair, name);
    r.score = score;
    r.silver = silver;
    r.portrait = portrait;
    // The last byte is left untouched, so a title that fills the field relies on MakeRecord having
    // zeroed it.
    std::strncpy(r.levelTitle, title, sizeof r.levelTitle - 1);
    return r;
}

PlayerRecord Looker(int32_t id, int32_t chair, const char* name)
{
    PlayerRecord r = MakeRecord(id, chair, name, 1);
    // A number that has an image, so an empty image cell shows that the list leaves out a
    // looker-on's portrait, not that none was found.
    r.portrait = 2;
    return r;
}

// Stores the records as the hall's enter data; the user sits at (or watches) ownChair of table 7.
void StoreRecords(HallPlayerTable& players, std::vector<PlayerRecord> chairs, std::vector<PlayerRecord> others,
                  int32_t ownChair, int32_t looker = 0, int32_t roomOptions = 0)
{
    players.SetLaunchSeat(kOwnId, 7, ownChair, looker);
    EnterDataBuilder b;
    b.room.roomOptions = roomOptions;
    b.chairs = std::move(chairs);
    b.others = std::move(others);
    const std::vector<uint8_t> bytes = b.Build();
    // A failed assertion returns only from this helper; the calling test is marked as failed but
    // runs on.
    ASSERT_EQ(players.StoreEnterData(bytes.data(), bytes.size()), EnterDataCheck::kAccepted);
}

// Portrait n is image n - 1 of a list of solid squares.
HIMAGELIST MakePortraits(int size)
{
    // Portrait 1 is the first colour, which the screenshot test looks for at the left of row 0.
    static const COLORREF colours[] = {RGB(200, 40, 40), RGB(40, 160, 40), RGB(40, 40, 200), RGB(200, 160, 0)};
    HIMAGELIST list = ::ImageList_Create(size, size, ILC_COLOR24, 4, 4);
    // The image list copies the pixels, so each bitmap can be deleted within its pass.
    for (COLORREF colour : colours) {
        uint32_t* bits = nullptr;
        HBITMAP bitmap = CreateTopDownDib(size, size, &bits);
        // The bitmap wants red in the high byte of its three, while COLORREF has it in the low
        // one. RGB(200, 40, 40) is 0x002828C8 and is stored as 0x00C82828.
        for (int i = 0; i < size * size; ++i)
            bits[i] = (uint32_t(GetRValue(colour)) << 16) | (uint32_t(GetGValue(colour)) << 8) | GetBValue(colour);
        ::ImageList_Add(list, bitmap, nullptr);
        ::DeleteObject(bitmap);
    }
    // The caller owns the list; SetUp attaches it to one of the pane's image lists.
    return list;
}

// What a test window received.
class Recorder : public CWnd {
public:
    std::vector<std::string> chatInputs;
    std::vector<std::pair<WPARAM, LPARAM>> hallShows;

    BOOL OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override
    {
        if (msg == WM_USER + 33206) {
            // wp carries only the text's address, so the text is copied before the sender gets
            // control back and may free it.
            chatInputs.emplace_back(reinterpret_cast<const char*>(wp));
            *result = 0;
            return TRUE;
        }
        if (msg == WM_HALL_SHOW_PLAYER) {
            hallShows.emplace_back(wp, lp);
            *result = 0;
            return TRUE;
        }
        return CWnd::OnWndMsg(msg, wp, lp, result);
    }
};

// One item of a shown menu.
struct MenuItem {
    UINT command;
    std::string text;
    bool grayed;
    bool icon;
};

// The player list with the application replaced by the test's records, windows and lists.
class TestPlayerPane : public CGamePlayerView {
public:
    // The pane is a member of the fixture, so destroying its window must not delete the object.
    TestPlayerPane() : CGamePlayerView(IDD_PLAYER_PANE) { m_bAutoDelete = FALSE; }

    // Not owned. It and the two window handles are set by SetUp before the pane is created.
    HallPlayerTable* players = nullptr;
    CImageList small;
    CImageList large;
    HWND chat = nullptr;
    HWND hall = nullptr;
    std::vector<CallRecord> calls;
    // Each shown menu's items, in order, and where it was shown.
    std::vector<std::vector<MenuItem>> menus;
    std::vector<POINT> menuPoints;
    // Of the latest menu only, unlike menus and menuPoints, which grow with each one.
    UINT boldItem = 0;

    // The command of a shown menu, as the menu's tracking would post it.
    void Choose(UINT command) { SendMessage(WM_COMMAND, command, 0); }

protected:
    HallPlayerTable* GetPlayers() const override { return players; }
    int32_t GetRoomId() const override { return kRoomId; }
    int32_t GetGameId() const override { return 33; }
    bool IsSmallScreen() const override { return true; }
    CImageList* GetPortraitList(bool isSmall) const override
    {
        // The override is const but must return a changeable list. The cast is valid because the
        // pane object itself is not const.
        return const_cast<CImageList*>(isSmall ? &small : &large);
    }
    // Portraits 1 to 4 give images 0 to 3; others, such as the 9 of one test, give -1 for no
    // image.
    int GetPortraitImage(int32_t portrait) const override { return portrait >= 1 && portrait <= 4 ? portrait - 1 : -1; }
    HWND GetChatPane() const override { return chat; }
    HWND GetHallWindow() const override { return hall; }
    std::string GetUserSettingsFile() const override { return {}; }
    void SendCall(const CallRecord& call) override { calls.push_back(call); }
    // Stands in for the modal tracking, so a right click returns at once without waiting for a
    // choice. The items are copied out because the popup need not outlive this call.
    void TrackMenu(COwnerDrawMenu& popup, POINT p) override
    {
        std::vector<MenuItem> items;
        for (int i = 0; i < popup.GetMenuItemCount(); ++i) {
            const CMenuItemData* data = popup.GetItemData(i);
            const UINT command = popup.GetMenuItemID(i);
            // Asked by position, since the separators share the id 0 and could not be told apart
            // by command.
            const UINT state = popup.GetMenuState(static_cast<UINT>(i), MF_BYPOSITION);
            // GetMenuItemID gives -1 for an item that opens a submenu; it is stored as 0, the same
            // as a separator.
            items.push_back({command == UINT(-1) ? 0 : command, data ? data->GetText() : std::string(),
                             (state & MF_GRAYED) != 0, data && data->m_imageList != nullptr});
        }
        menus.push_back(items);
        menuPoints.push_back(p);
        boldItem = popup.m_boldItem;
    }
};

class PlayerPane : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.CreateEx(0, nullptr, "player list", WS_POPUP | WS_CLIPCHILDREN, 0, 0, 460, 200, nullptr,
                                  nullptr));
        ASSERT_TRUE(chat.CreateEx(0, nullptr, "chat", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
        ASSERT_TRUE(hall.CreateEx(0, nullptr, "hall", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
        pane.small.Attach(MakePortraits(16));
        pane.large.Attach(MakePortraits(32));
        // Set before Create, so that the overrides already return real objects if they are called
        // during creation.
        pane.players = &players;
        pane.chat = chat.m_hWnd;
        pane.hall = hall.m_hWnd;
        ASSERT_TRUE(pane.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 460, 200), &host, 7));
        // No frame sends the initial update here, so it is called by hand, before the first Enter.
        pane.OnInitialUpdate();
    }
    void TearDown() override
    {
        // The pane goes first, while its parent still exists; destroying the host would take the
        // child window along.
        pane.DestroyWindow();
        host.DestroyWindow();
        chat.DestroyWindow();
        hall.DestroyWindow();
    }

    // Enters a table: the records stored, then the frame's message to its panes.
    void Enter(std::vector<PlayerRecord> chairs, std::vector<PlayerRecord> others, int32_t ownChair,
               int32_t looker = 0, int32_t roomOptions = 0)
    {
        // The message carries no data: the pane reads the records through its players pointer, so
        // they must be in place before it is sent.
        StoreRecords(players, std::move(chairs), std::move(others), ownChair, looker, roomOptions);
        pane.SendMessage(CGamePlayerView::kEnterGameMessage);
    }
    // Row 0 becomes user 501 at chair 0, row 1 user 20 at chair 2, and row 2 the looker-on 40. His
    // chair is also 2, which makes user 20 the one he watches.
    void EnterStandardTable(int32_t roomOptions = 0)
    {
        Enter({Player(kOwnId, 0, "我自己", 10, 500, "新手", 1), Player(20, 2, "南宫问天", -40, 300, "高手", 3)},
              {Looker(40, 2, "西门吹雪")}, 0, 0, roomOptions);
    }

    // The index follows the present layout: column 1 is the level by default, but the silver with
    // the safe box option.
    std::vector<std::string> Column(int column)
    {
        std::vector<std::string> texts;
        CColumnListCtrl& list = pane.GetList();
        for (int i = 0; i < list.GetItemCount(); ++i)
            texts.push_back(list.GetItemText(i, column));
        return texts;
    }
    std::vector<std::string> Headings()
    {
        std::vector<std::string> names;
        CColumnListCtrl& list = pane.GetList();
        // Has no count to stop at; it ends when GetColumn fails for the index after the last
        // column.
        for (int i = 0;; ++i) {
            char text[64] = "";
            LVCOLUMNA column{};
            column.mask = LVCF_TEXT;
            column.pszText = text;
            column.cchTextMax = sizeof text;
            if (!list.GetColumn(i, &column)) break;
            names.push_back(text);
        }
        return names;
    }
    int ImageOf(int row)
    {
        LVITEMA item{};
        item.mask = LVIF_IMAGE;
        item.iItem = row;
        pane.GetList().GetItem(&item);
        return item.iImage;
    }
    // A right click at the middle of a row, in screen coordinates.
    POINT RowPoint(int row)
    {
        RECT r{};
        // The bounds span all columns in the list's client coordinates, while WM_CONTEXTMENU
        // carries a screen position, hence the conversion below.
        pane.GetList().GetItemRect(row, &r, LVIR_BOUNDS);
        POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        pane.GetList().ClientToScreen(&p);
        return p;
    }
    // Each coordinate keeps its low 16 bits, so the point (-1, -1) becomes 0xFFFFFFFF, the
    // position Windows gives when the menu is asked for by keyboard.
    void RightClick(POINT screen) { pane.SendMessage(WM_CONTEXTMENU, 0, MAKELPARAM(screen.x, screen.y)); }
    void Notify(UINT code, int item)
    {
        // May live on the stack because SendMessage returns only after the pane has handled it. An
        // item of -1 means a click beside the rows.
        NMITEMACTIVATE note{};
        note.hdr.hwndFrom = pane.GetList().m_hWnd;
        note.hdr.idFrom = CGamePlayerView::kListId;
        note.hdr.code = code;
        note.iItem = item;
        pane.SendMessage(WM_NOTIFY, CGamePlayerView::kListId, reinterpret_cast<LPARAM>(&note));
    }
    // Selects the row as well as focusing it, without any click notification, so nothing reaches
    // the chat.
    void Focus(int row) { pane.GetList().SetItemState(row, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED); }

    CWnd host;
    Recorder chat;
    Recorder hall;
    HallPlayerTable players;
    // Declared last and so destroyed first, before the table and windows it refers to.
    TestPlayerPane pane;
};

using Texts = std::vector<std::string>;

TEST_F(PlayerPane, EnteringListsThePlayersInChairOrderThenTheLookersOn)
{
    EnterStandardTable();
    EXPECT_EQ(Headings(), (Texts{"用户名", "级别", "积分", "银子", "旁观对象"}));
    EXPECT_EQ(Column(0), (Texts{"我自己", "南宫问天", "西门吹雪"}));
    EXPECT_EQ(Column(1), (Texts{"新手", "高手", ""}));
    EXPECT_EQ(Column(2), (Texts{"10", "-40", "0"}));
    EXPECT_EQ(Column(3), (Texts{"500", "300", "0"}));
    // The looker-on's last cell is found through his chair: the name of the player who sits there.
    EXPECT_EQ(Column(4), (Texts{"", "", "南宫问天"}));
    // Each row's item data is its user id.
    EXPECT_EQ(pane.GetList().GetItemData(1), DWORD_PTR(20));
    EXPECT_EQ(ImageOf(0), 0);
    EXPECT_EQ(ImageOf(1), 2);
    EXPECT_EQ(ImageOf(2), I_IMAGENONE);  // a looker-on has no portrait
    RECT client, list;
    pane.GetClientRect(&client);
    pane.GetList().GetWindowRect(&list);
    EXPECT_EQ(list.right - list.left, client.right);
    EXPECT_EQ(list.bottom - list.top, client.bottom);
}

TEST_F(PlayerPane, WithRoomOptionBit2TheSilverColumnIsSecond)
{
    // The cells must move with their headings, so the silver and the level are both read again at
    // their new places.
    EnterStandardTable(kRoomOptionSafeBox);
    EXPECT_EQ(Headings(), (Texts{"用户名", "银子", "级别", "积分", "旁观对象"}));
    EXPECT_EQ(Column(1), (Texts{"500", "300", "0"}));
    EXPECT_EQ(Column(2), (Texts{"新手", "高手", ""}));
}

TEST_F(PlayerPane, APlayerEnteringAndLeavingUpdatesTheList)
{
    EnterStandardTable();
    // The records as the notification handler leaves them: a player at chair 1.
    StoreRecords(players,
                 {Player(kOwnId, 0, "我自己", 10, 500, "新手", 1), Player(20, 2, "南宫问天", -40, 300, "高手", 3),
                  Player(30, 1, "东方不败", 1200, 35000, "大师", 4)},
                 {Looker(40, 2, "西门吹雪")}, 0);
    // User 30 is stored after user 20, but chair 1 lies between chairs 0 and 2, so his row must be
    // inserted as row 1 and not appended.
    pane.AddPlayer(*players.FindPlayer(30));
    EXPECT_EQ(Column(0), (Texts{"我自己", "东方不败", "南宫问天", "西门吹雪"}));
    EXPECT_EQ(Column(2), (Texts{"10", "1200", "-40", "0"}));
    EXPECT_EQ(ImageOf(1), 3);
    EXPECT_EQ(pane.GetList().GetItemData(1), DWORD_PTR(30));

    pane.RemovePlayerRow(*players.FindPlayer(20));
    EXPECT_EQ(Column(0), (Texts{"我自己", "东方不败", "西门吹雪"}));
    // The looker-on leaves with his record and permission.
    pane.SetWatchAllowed(40, true);
    EXPECT_TRUE(pane.IsWatchAllowed(40));
    // Unlike RemovePlayerRow above, this must also take the record out of the table and forget the
    // watch permission set just before.
    pane.RemovePlayerAndRecord(*players.FindPlayer(40));
    EXPECT_EQ(Column(0), (Texts{"我自己", "东方不败"}));
    EXPECT_FALSE(pane.IsWatchAllowed(40));
    EXPECT_EQ(players.FindPlayer(40), nullptr);
}

TEST_F(PlayerPane, ScoresReachTheCellsOfTheirRows)
{
    EnterStandardTable();
    players.FindPlayer(20)->score = 77;
    players.FindPlayer(20)->silver = 88;
    // 20 bytes, then 52 for one entry. The count is at offset 0 and the entry begins with the user
    // id at offset 20; the rest stays zero. The cells must therefore get 77 and 88 from the
    // player's record, not from these bytes.
    std::vector<uint8_t> update(20 + 52);
    const int32_t count = 1, user = 20;
    std::memcpy(update.data(), &count, 4);
    std::memcpy(update.data() + 20, &user, 4);
    pane.OnScoresUpdate(update.data(), update.size());
    EXPECT_EQ(Column(2), (Texts{"10", "77", "0"}));
    EXPECT_EQ(Column(3), (Texts{"500", "88", "0"}));
    // A count beyond the bytes changes nothing.
    players.FindPlayer(20)->score = 99;
    // Two entries would need 20 + 2 * 52 = 124 bytes, but only 72 are given. The whole update must
    // be ignored, so the cell keeps 77 although the record now says 99.
    const int32_t tooMany = 2;
    std::memcpy(update.data(), &tooMany, 4);
    pane.OnScoresUpdate(update.data(), update.size());
    EXPECT_EQ(Column(2), (Texts{"10", "77", "0"}));
}

// The commands of a menu, 0 for separators.
std::vector<UINT> Commands(const std::vector<MenuItem>& items)
{
    std::vector<UINT> commands;
    for (const MenuItem& item : items)
        commands.push_back(item.command);
    return commands;
}

// The result points into items and is valid only while that vector stays unchanged. It is null
// when the command is not there.
const MenuItem* FindItem(const std::vector<MenuItem>& items, UINT command)
{
    for (const MenuItem& item : items)
        if (item.command == command) return &item;
    return nullptr;
}

TEST_F(PlayerPane, ARowsMenuNamesTheUserAndCarriesHisCells)
{
    EnterStandardTable();
    RightClick(RowPoint(1));
    ASSERT_EQ(pane.menus.size(), 1u);
    // Refers into pane.menus, which grows with the next right click and may move its elements;
    // after that, index pane.menus again instead of using this reference.
    const std::vector<MenuItem>& items = pane.menus[0];
    EXPECT_EQ(Commands(items), (std::vector<UINT>{1900, 0, 1901, 0, 1902, 1903, 1904, 0, 32782, 0, 1905}));
    EXPECT_EQ(FindItem(items, 1900)->text, "南宫问天");
    EXPECT_TRUE(FindItem(items, 1900)->icon);
    EXPECT_EQ(FindItem(items, 1901)->text, "详细信息");
    EXPECT_EQ(FindItem(items, 1902)->text, "级别：高手");
    EXPECT_EQ(FindItem(items, 1903)->text, "积分：-40分");
    EXPECT_EQ(FindItem(items, 1904)->text, "银子：300两");
    EXPECT_FALSE(FindItem(items, 1905)->grayed);
    EXPECT_EQ(pane.boldItem, 1901u);
    // The row and user stay remembered after the menu closes, for the command that follows.
    EXPECT_EQ(pane.GetMenuRow(), 1);
    EXPECT_EQ(pane.GetMenuUser(), 20);

    // The call item is grey on the user's own row and on a looker-on's.
    RightClick(RowPoint(0));
    RightClick(RowPoint(2));
    ASSERT_EQ(pane.menus.size(), 3u);
    EXPECT_TRUE(FindItem(pane.menus[1], 1905)->grayed);
    EXPECT_EQ(FindItem(pane.menus[1], 1900)->text, "我自己");
    EXPECT_TRUE(FindItem(pane.menus[2], 1905)->grayed);
}

TEST_F(PlayerPane, WithRoomOptionBit2TheMenuListsSilverBeforeLevel)
{
    EnterStandardTable(kRoomOptionSafeBox);
    RightClick(RowPoint(1));
    ASSERT_EQ(pane.menus.size(), 1u);
    // The items keep their command ids when their order changes: 1904 is still the silver, only
    // placed before 1902 and 1903.
    EXPECT_EQ(Commands(pane.menus[0]), (std::vector<UINT>{1900, 0, 1901, 0, 1904, 1902, 1903, 0, 32782, 0, 1905}));
    EXPECT_EQ(FindItem(pane.menus[0], 1904)->text, "银子：300两");
}

TEST_F(PlayerPane, ANameIsShownAsTextInTheMenu)
{
    Enter({Player(kOwnId, 0, "me", 0, 0, "", 1), Player(20, 1, "A&B<c=255>", 0, 0, "", 9)}, {}, 0);
    RightClick(RowPoint(1));
    ASSERT_EQ(pane.menus.size(), 1u);
    // A single & in menu text would underline the next letter, so the menu gets it doubled; the
    // list cell below keeps the name as it is.
    EXPECT_EQ(FindItem(pane.menus[0], 1900)->text, "A&&B<c=255>");
    EXPECT_FALSE(FindItem(pane.menus[0], 1900)->icon);  // portrait 9 has no image
    EXPECT_EQ(Column(0), (Texts{"me", "A&B<c=255>"}));
}

TEST_F(PlayerPane, ClicksOnTheHeaderBesideTheRowsOrOutsideTheListOpenNoMenu)
{
    EnterStandardTable();
    RECT header{};
    pane.GetList().GetHeaderCtrl()->GetWindowRect(&header);
    // Over the column headings, which lie inside the list's window but belong to no row.
    RightClick(POINT{header.left + 5, (header.top + header.bottom) / 2});
    RECT list{};
    pane.GetList().GetWindowRect(&list);
    RightClick(POINT{list.left + 5, list.bottom - 5});  // below the last row
    EXPECT_TRUE(pane.menus.empty());

    // A row is selected first, so that the click outside the list can be seen to clear the
    // selection as well as open no menu.
    Focus(1);
    EXPECT_EQ(pane.GetList().GetSelectedCount(), 1u);
    RightClick(POINT{list.right + 20, list.bottom + 20});
    EXPECT_TRUE(pane.menus.empty());
    EXPECT_EQ(pane.GetList().GetSelectedCount(), 0u);
}

TEST_F(PlayerPane, TheKeyboardsMenuIsTheSelectedRows)
{
    EnterStandardTable();
    // Nothing is selected yet, so the keyboard has no row to open a menu for.
    RightClick(POINT{-1, -1});
    EXPECT_TRUE(pane.menus.empty());
    Focus(2);
    RightClick(POINT{-1, -1});
    ASSERT_EQ(pane.menus.size(), 1u);
    EXPECT_EQ(FindItem(pane.menus[0], 1900)->text, "西门吹雪");
    RECT icon{};
    pane.GetList().GetItemRect(2, &icon, LVIR_ICON);
    // A keyboard request has no mouse position, so the menu must open at the middle of the
    // selected row's icon, here compared in screen coordinates.
    POINT middle{(icon.left + icon.right) / 2, (icon.top + icon.bottom) / 2};
    pane.GetList().ClientToScreen(&middle);
    EXPECT_EQ(pane.menuPoints[0].x, middle.x);
    EXPECT_EQ(pane.menuPoints[0].y, middle.y);
}

TEST_F(PlayerPane, TheMenusCommandsGoToTheChatInputTheHallAndTheServer)
{
    EnterStandardTable();
    // Makes user 20 the one that the three commands below act on.
    RightClick(RowPoint(1));
    pane.Choose(ID_PLAYER_LIST_HELLO);
    EXPECT_EQ(chat.chatInputs, (Texts{"南宫问天,"}));
    pane.Choose(ID_PLAYER_LIST_DETAILS);
    // The hall's message is let through by running the message queue; the chat text above is
    // checked without that.
    PumpPending();
    ASSERT_EQ(hall.hallShows.size(), 1u);
    // The hall gets the window around the pane, not the pane's own handle, and the user id beside
    // it.
    EXPECT_EQ(hall.hallShows[0].first, reinterpret_cast<WPARAM>(host.m_hWnd));
    EXPECT_EQ(hall.hallShows[0].second, LPARAM(20));
    pane.Choose(ID_PLAYER_LIST_CALL);
    ASSERT_EQ(pane.calls.size(), 1u);
    const CallRecord& call = pane.calls[0];
    // The header names the caller and his seat, as set by SetLaunchSeat; the called fields name
    // the user from the menu.
    EXPECT_EQ(call.header.userId, kOwnId);
    EXPECT_EQ(call.header.roomId, kRoomId);
    EXPECT_EQ(call.header.tableNumber, 7);
    EXPECT_EQ(call.header.chair, 0);
    EXPECT_EQ(call.calledUserId, 20);
    EXPECT_EQ(call.calledChair, 2);

    // The user left before his command: nothing goes out.
    pane.RemovePlayerRow(*players.FindPlayer(20));
    // The remembered user no longer has a row, so both counts must stay at 1 from the commands
    // before.
    pane.Choose(ID_PLAYER_LIST_HELLO);
    pane.Choose(ID_PLAYER_LIST_DETAILS);
    PumpPending();
    EXPECT_EQ(chat.chatInputs.size(), 1u);
    EXPECT_EQ(hall.hallShows.size(), 1u);
}

TEST_F(PlayerPane, AClickNamesTheRowInTheChatInputAndADoubleClickShowsItInTheHall)
{
    EnterStandardTable();
    Focus(2);
    Notify(NM_CLICK, 2);
    EXPECT_EQ(chat.chatInputs, (Texts{"西门吹雪,"}));
    Notify(NM_CLICK, -1);  // beside the rows
    Notify(NM_DBLCLK, -1);
    // Runs the queue before checking that nothing came, since a waiting message would otherwise go
    // unnoticed.
    PumpPending();
    EXPECT_EQ(chat.chatInputs.size(), 1u);
    EXPECT_TRUE(hall.hallShows.empty());
    Notify(NM_DBLCLK, 2);
    PumpPending();
    ASSERT_EQ(hall.hallShows.size(), 1u);
    EXPECT_EQ(hall.hallShows[0].second, LPARAM(40));
    // A double click also sets the row and user that later menu commands act on.
    EXPECT_EQ(pane.GetMenuRow(), 2);
    EXPECT_EQ(pane.GetMenuUser(), 40);
}

TEST_F(PlayerPane, TheOwnRowIsDrawnBold)
{
    EnterStandardTable();
    CColumnListCtrl& list = pane.GetList();
    // The draw notifications are made up by hand, so a memory DC is enough and no painting takes
    // place.
    HDC dc = ::CreateCompatibleDC(nullptr);
    auto stage = [&](DWORD drawStage, int row) {
        NMLVCUSTOMDRAW draw{};
        draw.nmcd.hdr.hwndFrom = list.m_hWnd;
        draw.nmcd.hdr.idFrom = CGamePlayerView::kListId;
        draw.nmcd.hdr.code = NM_CUSTOMDRAW;
        draw.nmcd.dwDrawStage = drawStage;
        draw.nmcd.hdc = dc;
        draw.nmcd.dwItemSpec = DWORD_PTR(row);
        // Row -1 stands for the control as a whole, which has no user id to pass.
        draw.nmcd.lItemlParam = row >= 0 ? LPARAM(list.GetItemData(row)) : 0;
        return pane.SendMessage(WM_NOTIFY, CGamePlayerView::kListId, reinterpret_cast<LPARAM>(&draw));
    };
    // Reads the font that the pane's handler left selected in the DC.
    auto weight = [&] {
        LOGFONTA font{};
        ::GetObjectA(::GetCurrentObject(dc, OBJ_FONT), sizeof font, &font);
        return font.lfWeight;
    };
    // This flag has the same value as CDRF_NOTIFYITEMDRAW, so here it asks for a notification per
    // item and at the next stage for one per cell.
    EXPECT_EQ(stage(CDDS_PREPAINT, -1), CDRF_NOTIFYSUBITEMDRAW);
    EXPECT_EQ(stage(CDDS_ITEMPREPAINT, 0), CDRF_NOTIFYSUBITEMDRAW);
    EXPECT_EQ(stage(CDDS_ITEMPREPAINT | CDDS_SUBITEM, 0), CDRF_NEWFONT);
    EXPECT_EQ(weight(), FW_BOLD);
    // The DC still holds the bold font from row 0, so the handler must select the normal one again
    // for other rows.
    EXPECT_EQ(stage(CDDS_ITEMPREPAINT | CDDS_SUBITEM, 1), CDRF_NEWFONT);
    EXPECT_LT(weight(), FW_BOLD);
    ::DeleteDC(dc);
}

TEST_F(PlayerPane, AScreenshotOfThePane)
{
    EnterStandardTable();
    // This record is not in the table, only handed over; the row still goes in by chair, so
    // Focus(1) selects user 30.
    pane.AddPlayer(Player(30, 1, "东方不败", 1200, 35000, "大师", 4));
    Focus(1);
    // The size of the pane. Where nothing was painted, this grey would remain and be seen in the
    // checks below.
    Canvas canvas(460, 200, RGB(236, 236, 236));
    RenderWindowTree(pane.m_hWnd, canvas, 0, 0);
    // The list fills the pane (its columns fit: no scroll bar); its window colour shows below the rows.
    EXPECT_EQ(canvas.At(200, 190), ::GetSysColor(COLOR_WINDOW));
    // The rows' portraits stand at their left.
    RECT icon{};
    pane.GetList().GetItemRect(0, &icon, LVIR_ICON);
    // 8 is half the width of a 16 pixel portrait, so the point falls inside the user's own, which
    // is the solid red first image.
    POINT p{icon.left + 8, (icon.top + icon.bottom) / 2};
    pane.GetList().MapWindowPoints(&pane, &p, 1);
    EXPECT_EQ(canvas.At(p.x, p.y), RGB(200, 40, 40));
    SaveScreenshot(canvas, "playerpane_screenshot.png");
}

}  // namespace
