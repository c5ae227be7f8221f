/*
 * Drives a real drop-down combo box on a hidden parent through its wrapper: the strings of the
 * list, the selection, and the edit field and sizes. Each test gets a fresh, empty box from the
 * fixture. Out-of-range indexes are tried next to valid ones to pin down the error answers.
 */
#include <gtest/gtest.h>

#include "platform/CComboBox.h"
#include "tests/platform/TestSupport.h"

namespace {

class ComboBox : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CreateHiddenTopLevel(parent));
        // CBS_NOINTEGRALHEIGHT keeps the list from being rounded to whole items, which the exact
        // height check needs; without CBS_SORT the strings stay in the order added.
        ASSERT_TRUE(combo.Create(WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL | CBS_NOINTEGRALHEIGHT,
                                 CRect(10, 10, 130, 210), &parent, 1));
    }
    std::vector<std::string> Items() const
    {
        std::vector<std::string> items;
        for (int i = 0; i < combo.GetCount(); ++i) items.push_back(combo.GetLBText(i));
        return items;
    }
    // In a CBS_DROPDOWN box the edit control is a child window; the list is a separate popup.
    HWND Edit() const { return ::GetWindow(combo, GW_CHILD); }

    CWnd parent;
    CComboBox combo;
};

} // namespace

TEST_F(ComboBox, StringsAreAddedInsertedDeletedAndReadBack)
{
    EXPECT_EQ(combo.AddString("你好"), 0);
    EXPECT_EQ(combo.AddString("second"), 1);
    EXPECT_EQ(combo.InsertString(0, "first"), 0);
    EXPECT_EQ(combo.InsertString(-1, "last"), 3); // -1 appends
    EXPECT_EQ(Items(), (std::vector<std::string>{"first", "你好", "second", "last"}));
    // The search starts at the top with -1 and ignores case.
    EXPECT_EQ(combo.FindStringExact(-1, "SECOND"), 2);

    const std::string longText(600, 'x');
    EXPECT_EQ(combo.AddString(longText.c_str()), 4);
    EXPECT_EQ(combo.GetLBText(4), longText);

    // Filled beforehand so that the failed read is seen to empty it.
    std::string text = "stale";
    EXPECT_FALSE(combo.GetLBText(5, text));
    EXPECT_TRUE(text.empty());
    EXPECT_FALSE(combo.GetLBText(-1, text));

    EXPECT_EQ(combo.DeleteString(0), 4); // the count left
    EXPECT_EQ(combo.DeleteString(9), CB_ERR);
    EXPECT_EQ(combo.GetLBText(0), "你好");
    combo.ResetContent();
    EXPECT_EQ(combo.GetCount(), 0);
}

TEST_F(ComboBox, TheSelectionFollowsSetCurSelAndClearsOutOfRange)
{
    for (const char* s : {"a", "b", "c"}) combo.AddString(s);
    // Valid indexes stand before the bad ones, so each failure has a selection to clear: 7 comes
    // after 2, -1 after 0 and 3 after 1.
    struct Case {
        int set;
        int answer;
        int selected;
    } cases[] = {{1, 1, 1}, {2, 2, 2}, {7, CB_ERR, CB_ERR}, {0, 0, 0}, {-1, CB_ERR, CB_ERR}, {1, 1, 1}, {3, CB_ERR, CB_ERR}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        EXPECT_EQ(combo.SetCurSel(c.set), c.answer);
        EXPECT_EQ(combo.GetCurSel(), c.selected);
    }
    combo.SetCurSel(2);
    EXPECT_EQ(combo.GetWindowText(), "c");
}

TEST_F(ComboBox, TheEditTakesTheTextAndItsLimitAndTheListItsSizes)
{
    combo.SetWindowText("typed line");
    EXPECT_EQ(combo.GetWindowText(), "typed line");
    char edit[32] = "";
    ::GetWindowTextA(Edit(), edit, sizeof edit);
    EXPECT_STREQ(edit, "typed line");

    combo.LimitText(61);
    EXPECT_EQ(::SendMessageA(Edit(), EM_GETLIMITTEXT, 0, 0), 61);

    EXPECT_FALSE(combo.GetDroppedState());
    EXPECT_NE(combo.SetDroppedWidth(260), CB_ERR);
    EXPECT_EQ(combo.GetDroppedWidth(), 260);

    // The open list's height follows SetDroppedHeight and the box keeps its place and width.
    CRect before;
    combo.GetWindowRect(&before);
    auto listHeight = [&] {
        CRect dropped;
        combo.SendMessage(CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
        return dropped.Height();
    };
    combo.SetDroppedHeight(50);
    const int small = listHeight();
    combo.SetDroppedHeight(200);
    // The difference cancels whatever fixed part the rectangle includes: 200 - 50 = 150.
    EXPECT_EQ(listHeight() - small, 150);
    CRect after;
    combo.GetWindowRect(&after);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    EXPECT_EQ(after.Width(), before.Width());
}
