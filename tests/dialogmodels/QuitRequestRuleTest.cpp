/*
 * Checks the limit on quit requests at a table, from the counters in the table record to the
 * caption, the button row and the chat line. Counting and permission are separate:
 * CountQuitRequest raises a chair's counter, and MayRequestQuit judges the number that
 * QuitRequestCount reads back.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "game/QuitRequestRule.h"

TEST(QuitRequestRule, AtMostTwoRequestsPerChair)
{
    struct Case {
        int count;
        bool may;
        const char* caption;
    };
    // The caption shows 2 minus the count, held at 0: a count of 1 leaves 1, a count of 3 still
    // shows 0.
    const Case cases[] = {
        {0, true, "请求退出(2)"},  {1, true, "请求退出(1)"},  {2, false, "请求退出(0)"},
        {3, false, "请求退出(0)"}, {-1, false, "请求退出(0)"},  // a broken counter asks nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(MayRequestQuit(c.count), c.may);
        EXPECT_EQ(QuitRequestCaption(c.count), c.caption);
    }
}

TEST(QuitRequestRule, CountersLiveInTheTableStateByChair)
{
    TableInfoRecord record;
    std::memset(&record, 0, sizeof(record));
    EXPECT_TRUE(CountQuitRequest(record, 1));
    EXPECT_EQ(QuitRequestCount(record, 1), 1);
    EXPECT_TRUE(MayRequestQuit(QuitRequestCount(record, 1)));
    EXPECT_TRUE(CountQuitRequest(record, 1));
    EXPECT_FALSE(MayRequestQuit(QuitRequestCount(record, 1)));
    // Further counts stay at the limit.
    EXPECT_TRUE(CountQuitRequest(record, 1));
    // The third call returned true although nothing was added: the result tells that the chair
    // exists, not that a request was left.
    EXPECT_EQ(QuitRequestCount(record, 1), 2);
    EXPECT_EQ(QuitRequestCount(record, 0), 0);

    // A number that is no chair reads as 0 and must not touch a neighbour's counter, which the
    // last loop confirms.
    for (int chair : {-1, 4, 100}) {
        EXPECT_FALSE(CountQuitRequest(record, chair)) << chair;
        EXPECT_EQ(QuitRequestCount(record, chair), 0) << chair;
    }
    for (int chair = 0; chair < 4; ++chair) EXPECT_EQ(record.quitCounters[chair], chair == 1 ? 2 : 0);
}

TEST(QuitRequestRule, ButtonRowWithAndWithoutTheForcedQuit)
{
    const QuitButtonLayout open = LayOutQuitButtons(false);
    EXPECT_TRUE(open.forceQuitShown);
    EXPECT_EQ(open.requestX, 22);
    EXPECT_EQ(open.forceQuitX, 127);
    EXPECT_EQ(open.continueX, 227);
    // Without the middle button the outer two move 40 inwards: 22 becomes 62 and 227 becomes 187.
    const QuitButtonLayout blocked = LayOutQuitButtons(true);
    EXPECT_FALSE(blocked.forceQuitShown);
    EXPECT_EQ(blocked.requestX, 62);
    EXPECT_EQ(blocked.continueX, 187);
    for (const QuitButtonLayout& l : {open, blocked}) {
        EXPECT_EQ(l.y, 115);
        EXPECT_EQ(l.requestWidth, 82);
        EXPECT_EQ(l.buttonWidth, 80);
        EXPECT_EQ(l.height, 25);
    }
}

TEST(QuitRequestRule, ChatLineShowsTheNameAsText)
{
    EXPECT_EQ(QuitRequestChatLine("张三"), " <c=2906200>张三请求退出 \r\n");
    // A name cannot open a tag of its own.
    EXPECT_EQ(QuitRequestChatLine("a<c=255>b"), " <c=2906200>a＜c=255>b请求退出 \r\n");
}
