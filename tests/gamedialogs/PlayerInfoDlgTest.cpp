/*
 * Checks the popup that shows one player's details, against a real frame window and a sink in
 * place of the hall. The fixture creates both windows first, since the dialog is created with
 * them, and each test then fills the dialog from a record and reads back its controls. Clicks go
 * to the dialog as commands, and what it asks of the hall is collected in the sink. The portrait
 * is checked by painting the background onto a canvas.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "framework/FrameworkText.h"
#include "framework/HallMessages.h"
#include "game/CPlayerInfoDlg.h"
#include "game/PlayerDetails.h"
#include "res/GameDialogsRes.h"
#include "tests/gamedialogs/GameDialogsTestSupport.h"

namespace {

PlayerRecord MakePlayer()
{
    PlayerRecord record;
    // Clearing the whole record leaves the fields not set below at zero, so the player is not a
    // looker-on and no name is being watched.
    std::memset(&record, 0, sizeof(record));
    record.userId = 8801;
    std::strcpy(record.name, "王五");
    std::strcpy(record.secondName, "老王");
    std::strcpy(record.levelTitle, "棋圣");
    record.portrait = 31;
    record.silver = 5000;
    record.score = 1200;
    record.minutes = 75;
    record.recordWord112 = 1;
    record.recordWord116 = 60;
    // Three wins and one loss make four games, from which the expected rates follow: 3 of 4 is
    // 75.00%, and the 1 in recordWord112 gives 25.00% disconnects.
    record.recordWords120[0] = 3;
    record.recordWords120[1] = 1;
    record.unwelcomeFlag = 1;
    return record;
}

class PlayerInfo : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        ASSERT_TRUE(CreateHiddenTopLevel(frame, "frame"));
        ASSERT_TRUE(CreateHiddenTopLevel(hall, "hall"));
        ASSERT_TRUE(dialog.CreatePopup(&frame, hall.m_hWnd));
    }
    // The dialog goes first, while the frame and hall it was created with still exist.
    void TearDown() override
    {
        dialog.DestroyWindow();
        frame.DestroyWindow();
        hall.DestroyWindow();
        DialogTest::TearDown();
    }
    CWnd frame;
    MessageSink hall{kMsgHallShowPlayer};
    CPlayerInfoDlg dialog;
};

// Sends the notification a clicked static control would send to its parent, so no mouse input is
// needed and the handler has finished on return.
void Click(HWND dialog, int id)
{
    ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, STN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}

}  // namespace

TEST_F(PlayerInfo, EveryEditShowsItsField)
{
    dialog.Fill(MakePlayer());
    const HWND h = dialog.m_hWnd;
    const struct {
        int id;
        std::string text;
    } expected[] = {
        {IDC_INFO_NAME, "王五"},
        {IDC_INFO_SECOND_NAME, "老王"},
        {IDC_INFO_WEALTH, GetWealthTitle(5000)},
        {IDC_INFO_SILVER, "5000"},
        {IDC_INFO_LEVEL, "棋圣"},
        {IDC_INFO_SCORE, "1200"},
        {IDC_INFO_EXPERIENCE, "75"},
        {IDC_INFO_DISCONNECT, "25.00%"},
        {IDC_INFO_SPEED, "60"},
        {IDC_INFO_WINS, "3"},
        {IDC_INFO_LOSSES, "1"},
        {IDC_INFO_DRAWS, "0"},
        {IDC_INFO_WIN_RATE, "75.00%"},
        {IDC_INFO_FRIEND, ""},
        {IDC_INFO_UNWELCOME, "是"},
        {IDC_INFO_WATCHING, ""},
        {IDC_INFO_REFRESH, "刷新"},
        {IDC_INFO_CLOSE, "关闭"},
    };
    // The control's id is added to the message, since all rows share this one line.
    for (const auto& e : expected) EXPECT_EQ(ItemText(h, e.id), e.text) << e.id;
    EXPECT_EQ(dialog.GetRecord().userId, 8801);
}

TEST_F(PlayerInfo, ALookerOnShowsTheWatchedPlayerAndUnterminatedNamesStayInTheirFields)
{
    PlayerRecord record = MakePlayer();
    // The fields are filled to their last byte with no terminating zero, so a plain string read
    // would run on into the next field. The expected lengths of 32, 16 and 16 are the full fields.
    std::memset(record.name, 'n', sizeof(record.name));
    std::memset(record.secondName, 's', sizeof(record.secondName));
    std::memset(record.levelTitle, 't', sizeof(record.levelTitle));
    record.recordWords120[0] = record.recordWords120[1] = 0;
    record.lookerOn = 1;
    SetWatchedName(record, "赵六");
    dialog.Fill(record);
    const HWND h = dialog.m_hWnd;
    EXPECT_EQ(ItemText(h, IDC_INFO_NAME), std::string(32, 'n'));
    EXPECT_EQ(ItemText(h, IDC_INFO_SECOND_NAME), std::string(16, 's'));
    EXPECT_EQ(ItemText(h, IDC_INFO_LEVEL), std::string(16, 't'));
    EXPECT_EQ(ItemText(h, IDC_INFO_WATCHING), "赵六");
    EXPECT_EQ(ItemText(h, IDC_INFO_DISCONNECT), "0.00%");
    // With no games there is nothing to divide by: the win rate shows 100% without decimals, while
    // the disconnect rate shows 0.00%.
    EXPECT_EQ(ItemText(h, IDC_INFO_WIN_RATE), "100%");
}

TEST_F(PlayerInfo, RefreshAsksTheHallAndCloseHides)
{
    dialog.Fill(MakePlayer());
    dialog.ShowWindow(SW_SHOWNOACTIVATE);
    Click(dialog.m_hWnd, IDC_INFO_REFRESH);
    // Delivers messages still waiting in the queue, so the check also holds if the request was
    // posted.
    PumpPending();
    ASSERT_EQ(hall.received.size(), 1u);
    // The request names the frame in wParam and the player's id in lParam.
    EXPECT_EQ(hall.received[0].first, reinterpret_cast<WPARAM>(frame.m_hWnd));
    EXPECT_EQ(hall.received[0].second, 8801);
    EXPECT_TRUE(dialog.IsWindowVisible());

    Click(dialog.m_hWnd, IDC_INFO_CLOSE);
    EXPECT_FALSE(dialog.IsWindowVisible());
    EXPECT_TRUE(::IsWindow(dialog.m_hWnd));  // kept for the next showing
    PumpPending();
    // Pumping again before counting shows that closing sent the hall nothing further.
    EXPECT_EQ(hall.received.size(), 1u);
}

TEST_F(PlayerInfo, ThePortraitFileOrTheDefaultIcon)
{
    const std::string folder = MakeTempFolder("info_portraits");
    // Portrait 31 is looked up as 31_0.bmp. The left half is red and the right half teal, so one
    // picture shows both painted and transparent pixels.
    WriteBmpFile(folder + "31_0.bmp", 32, 32, [](int x, int) { return x < 16 ? RGB(200, 30, 30) : RGB(0, 128, 128); });
    // The folder has to be set before Fill, which chooses between the file and the icon.
    host.portraitDir = folder;
    PlayerRecord record = MakePlayer();
    dialog.Fill(record);
    EXPECT_TRUE(dialog.ShowsPortraitFile());
    // The portrait is painted with its teal as the transparent colour.
    Canvas canvas(200, 60, RGB(255, 255, 255));
    ::SendMessageA(dialog.m_hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(canvas.dc.m_hDC), 0);
    EXPECT_EQ(canvas.At(12, 20), RGB(200, 30, 30));
    // This point lies in the teal half, so the white of the canvas shows through.
    EXPECT_EQ(canvas.At(38, 20), RGB(255, 255, 255));

    record.portrait = 32;  // no such file
    dialog.Fill(record);
    EXPECT_FALSE(dialog.ShowsPortraitFile());
    // A negative number must also end at the default icon.
    record.portrait = -4;
    dialog.Fill(record);
    EXPECT_FALSE(dialog.ShowsPortraitFile());
}

TEST_F(PlayerInfo, Screenshot)
{
    PlayerRecord record = MakePlayer();
    // The looker-on state is set so that the picture has the watched name filled in too.
    record.lookerOn = 1;
    SetWatchedName(record, "赵六");
    dialog.Fill(record);
    dialog.ShowWindow(SW_SHOWNOACTIVATE);
    SaveClientScreenshot(dialog.m_hWnd, "gamedialogs_player_info.png");
}
