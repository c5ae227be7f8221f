/*
 * Checks the window that shows a finished hand's result: where it opens, what it displays, and
 * what closing it does to the table. A record built by MakeRecord goes into ShowResult together
 * with the table window and a fake view; on closing, the dialog calls the view to clear for the
 * next hand and may send the table a start command. The fake view and the message sink record
 * these effects. The same dialog object is opened and closed repeatedly, so its state has to be
 * ready for reuse after each close.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "game/CGameState.h"
#include "game/CRoundResultDlg.h"
#include "game/RoundSummary.h"
#include "res/GameDialogsRes.h"
#include "tests/gamedialogs/GameDialogsTestSupport.h"

namespace {

// Stands in for the table view on both sides: it supplies the rectangle the dialog is placed
// against and logs each clearing.
class FakeTableView : public IRoundResultView {
public:
    RECT bottom{100, 380, 340, 480};
    std::vector<std::pair<int, int>> cleared;  // (banker, level)
    RECT GetBottomRect() override { return bottom; }
    void ClearForNextHand(int banker, int level) override { cleared.emplace_back(banker, level); }
};

RoundResultRecord MakeRecord(int32_t continuation, int32_t nextBanker, int32_t level)
{
    // The record is zeroed as raw bytes first, so fields not set below have a known value.
    RoundResultRecord record;
    std::memset(&record, 0, sizeof(record));
    record.table.banker = 0;
    record.table.continuation = continuation;
    record.table.bankerSideKeeps = 1;
    record.level.defendersPoints = 35;
    record.level.nextBanker = nextBanker;
    // Every entry gets the same level, so the expected level does not depend on which entry the
    // dialog picks for the next banker.
    for (int32_t& l : record.level.levels) l = level;
    // Chairs 0 and 2 win what chairs 1 and 3 lose, so the changes add up to zero.
    record.table.scoreChange[0] = 12;
    record.table.scoreChange[1] = -12;
    record.table.scoreChange[2] = 12;
    record.table.scoreChange[3] = -12;
    return record;
}

std::string Summary(RoundResultRecord& record)
{
    RoundSummaryContext context;
    context.banker = record.table.banker;
    context.ownChair = 0;
    context.chairNames = {"东家", "南家", "西家", "北家"};
    // The plate names are the chair names moved on by one: plate 0 holds chair 1's name, plate 3
    // holds chair 0's.
    context.plateNames = {"南家", "西家", "北家", "东家"};
    context.levelName = [](int level) { return std::string(CGameState::GetLevelNameOf(level)); };
    return ComposeRoundSummary(record, context);
}

class RoundResult : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        // The dialog takes its caption from this title, as the first test checks.
        host.title = "升级 第3桌";
        ASSERT_TRUE(CreateHiddenTopLevel(table, "table"));
        table.MoveWindow(0, 0, 800, 600);
    }
    void TearDown() override
    {
        table.DestroyWindow();
        DialogTest::TearDown();
    }
    MessageSink table{WM_APP + 100};
    FakeTableView view;
};

}  // namespace

TEST_F(RoundResult, ShowsTheTextBesideTheBottomCentredInTheTable)
{
    CRoundResultDlg dialog;
    RoundResultRecord record = MakeRecord(0, 2, 0);
    const std::string text = Summary(record);
    ASSERT_TRUE(dialog.ShowResult(&table, &view, text, record));
    const HWND h = dialog.m_hWnd;
    ASSERT_TRUE(dialog.IsCreated());
    EXPECT_EQ(ItemText(h, IDC_RESULT_TEXT), text);
    EXPECT_NE(ItemText(h, IDC_RESULT_TEXT).find("闲家总得分：35"), std::string::npos);
    EXPECT_EQ(ItemText(h, IDOK), "确定");
    char caption[128] = "";
    ::GetWindowTextA(h, caption, sizeof(caption));
    EXPECT_STREQ(caption, "升级 第3桌");
    EXPECT_TRUE(::GetWindowLongA(h, GWL_STYLE) & WS_VISIBLE);

    CRect own;
    ::GetWindowRect(h, &own);
    ::MapWindowPoints(nullptr, table.m_hWnd, reinterpret_cast<POINT*>(&own), 2);
    CRect client;
    table.GetClientRect(&client);
    // The window rectangle was mapped to the table's client coordinates above, so it compares
    // directly with the view's: 340 plus a gap of 2 puts the left edge at 342.
    EXPECT_EQ(own.left, view.bottom.right + 2);
    EXPECT_EQ(own.top, (client.Height() - own.Height()) / 2);

    // A second result while it is open changes nothing.
    RoundResultRecord second = MakeRecord(1, 1, 5);
    EXPECT_FALSE(dialog.ShowResult(&table, &view, "另一局", second));
    EXPECT_EQ(dialog.m_hWnd, h);
    EXPECT_EQ(ItemText(h, IDC_RESULT_TEXT), text);
    // The refused record named chair 1, so a 2 here means that the first record was kept along
    // with its text.
    EXPECT_EQ(dialog.GetRecord().level.nextBanker, 2);
    dialog.Close();
}

TEST_F(RoundResult, CloseClearsTheTableForTheNextHandAndStartsItWhenAsked)
{
    struct Case {
        const char* name;
        int32_t continuation;
        int32_t nextBanker;
        int32_t level;
        std::pair<int, int> cleared;
        bool started;
    };
    // The view is cleared with the next banker and a level held within 1 to 13: 0 becomes 1 and 99
    // becomes 13. A next banker of 7 is no chair, so the record's present banker, 0, is used. Only
    // a continuation of 1 starts the next hand; 0 and 2 do not.
    const Case cases[] = {
        {"next hand by itself", 1, 3, 6, {3, 6}, true},
        {"no automatic start", 2, 1, 9, {1, 9}, false},
        {"level below the range", 1, 2, 0, {2, 1}, true},
        {"level above the range", 0, 2, 99, {2, 13}, false},
        {"no next banker: the present one", 0, 7, 4, {0, 4}, false},
    };
    CRoundResultDlg dialog;  // one object for every hand, as the table view keeps it
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both logs outlive the loop pass, so they are emptied before each hand.
        view.cleared.clear();
        table.commands.clear();
        const RoundResultRecord record = MakeRecord(c.continuation, c.nextBanker, c.level);
        ASSERT_TRUE(dialog.ShowResult(&table, &view, "结果", record));
        const HWND h = dialog.m_hWnd;
        // OK closes it.
        ::SendMessageA(h, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(h, IDOK)));
        // The OK command was sent, not posted, so the window is already gone here.
        EXPECT_FALSE(::IsWindow(h));
        EXPECT_FALSE(dialog.IsCreated());
        // A fatal check, since the next line reads the first entry.
        ASSERT_EQ(view.cleared.size(), 1u);
        EXPECT_EQ(view.cleared[0], c.cleared);
        // The start command is looked for only after the queued messages have been handled, so one
        // that was posted is counted too.
        PumpPending();
        // Exactly one command counts as started; two would fail the hands that expect a start.
        const bool started = std::count(table.commands.begin(), table.commands.end(), kCommandStartHand) == 1;
        EXPECT_EQ(started, c.started);
        // Closing again does nothing.
        dialog.Close();
        // A second clearing would wipe a table that may already hold the next hand.
        EXPECT_EQ(view.cleared.size(), 1u);
    }
}

TEST_F(RoundResult, Screenshot)
{
    CRoundResultDlg dialog;
    RoundResultRecord record = MakeRecord(1, 1, 4);
    ASSERT_TRUE(dialog.ShowResult(&table, &view, Summary(record), record));
    SaveClientScreenshot(dialog.m_hWnd, "gamedialogs_round_result.png");
    dialog.Close();
}
