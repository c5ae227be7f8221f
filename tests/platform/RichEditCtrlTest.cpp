/*
 * Checks the rich edit wrapper against a live control, since most results come from the control
 * itself. The fixture makes a new hidden parent and a small multiline edit for each test, so text,
 * formats and masks do not carry over. Text goes in by replacing the selection, which leaves the
 * caret behind it, and later steps build on that position. Positions count characters, although
 * strings are passed as multibyte text.
 */
#include <gtest/gtest.h>
#include "platform/CRichEditCtrl.h"
#include "tests/platform/TestSupport.h"

namespace {

class RichEdit : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CreateHiddenTopLevel(parent));
        ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL,
                                CRect(0, 0, 200, 60), &parent, 21));
    }
    // The parent is declared first, so the edit object is destroyed before it.
    CWnd parent;
    CRichEditCtrl edit;
};

} // namespace

TEST_F(RichEdit, IsTheVersion2ClassWithAnOleInterface)
{
    char cls[32] = "";
    ::GetClassNameA(edit.m_hWnd, cls, sizeof cls);
    EXPECT_STREQ(cls, "RichEdit20A");
    EXPECT_TRUE(AfxInitRichEdit());
    IRichEditOle* ole = edit.GetIRichEditOle();
    ASSERT_NE(ole, nullptr);
    EXPECT_EQ(ole->GetObjectCount(), 0);
    // The call above handed over a counted reference, which the caller has to give back.
    ole->Release();
}

TEST_F(RichEdit, SelectionReplacementAndRangesCountCharactersNotBytes)
{
    edit.ReplaceSel("甲乙丙abc");
    EXPECT_EQ(edit.GetTextLength(), 6);
    // Values the control would not return, so outputs left unwritten are noticed.
    long start = -5, end = -5;
    edit.GetSel(start, end);
    EXPECT_EQ(start, 6);
    EXPECT_EQ(end, 6);
    // The end is exclusive: positions 1, 2 and 3 are taken. An end of -1 in the next check means
    // the end of the text.
    EXPECT_EQ(edit.GetTextRange(1, 4), "乙丙a");
    EXPECT_EQ(edit.GetTextRange(4, -1), "bc");
    EXPECT_EQ(edit.GetTextRange(3, 3), "");
    EXPECT_EQ(edit.GetTextRange(-1, 2), "");

    edit.SetSel(0, 2);
    EXPECT_EQ(edit.GetSelText(), "甲乙");
    edit.ReplaceSel("丁");
    EXPECT_EQ(edit.GetTextRange(0, -1), "丁丙abc");
    // (-1, -1) puts the caret at the end, as appending needs.
    edit.SetSel(-1, -1);
    CHARRANGE range{};
    edit.GetSel(range);
    // Six characters, less the two replaced, plus one inserted, leave the end at 5.
    EXPECT_EQ(range.cpMin, 5);
    EXPECT_EQ(range.cpMax, 5);
    edit.ReplaceSel("\r\n末");
    EXPECT_EQ(edit.GetLineCount(), 2);
}

TEST_F(RichEdit, CharacterFormatsOfTheSelectionAndTheDefault)
{
    edit.ReplaceSel("红色粗体");
    edit.SetSel(0, 2);
    CHARFORMATA f{};
    // The mask names the fields that count; values in other fields are ignored when the format is
    // set.
    f.dwMask = CFM_COLOR | CFM_BOLD | CFM_SIZE;
    f.dwEffects = CFE_BOLD;
    f.crTextColor = RGB(255, 0, 0);
    f.yHeight = 300;
    ASSERT_TRUE(edit.SetSelectionCharFormat(f));
    CHARFORMATA got{};
    edit.GetSelectionCharFormat(got);
    // got was zeroed, so the wrapper must have filled in the size, which the control needs to
    // recognize the structure.
    EXPECT_EQ(got.cbSize, sizeof(CHARFORMATA));
    EXPECT_EQ(got.crTextColor, RGB(255, 0, 0));
    EXPECT_TRUE(got.dwEffects & CFE_BOLD);
    EXPECT_EQ(got.yHeight, 300);
    // Over a range with two formats the control clears the mask bits that differ.
    edit.SetSel(1, 3);
    edit.GetSelectionCharFormat(got);
    EXPECT_FALSE(got.dwMask & CFM_COLOR);

    CHARFORMATA def{};
    def.dwMask = CFM_FACE | CFM_SIZE;
    def.yHeight = 240;
    ::lstrcpynA(def.szFaceName, "宋体", sizeof def.szFaceName);
    ASSERT_TRUE(edit.SetDefaultCharFormat(def));
    CHARFORMATA back{};
    edit.GetDefaultCharFormat(back);
    EXPECT_EQ(back.yHeight, 240);
    EXPECT_STREQ(back.szFaceName, "宋体");
}

TEST_F(RichEdit, EventMaskReadOnlyLimitAndScrolling)
{
    edit.SetEventMask(ENM_LINK | ENM_CHANGE);
    EXPECT_EQ(edit.GetEventMask(), static_cast<DWORD>(ENM_LINK | ENM_CHANGE));
    EXPECT_TRUE(edit.SetReadOnly(TRUE));
    EXPECT_TRUE(edit.GetStyle() & ES_READONLY);
    edit.LimitText(100000);
    EXPECT_EQ(edit.GetLimitText(), 100000);
    EXPECT_TRUE(edit.SetAutoURLDetect(TRUE));
    EXPECT_TRUE(edit.SendMessage(EM_GETAUTOURLDETECT));

    // Thirty lines are far more than fit into a height of 60, so there is room to scroll.
    for (int i = 0; i < 30; ++i) edit.ReplaceSel("line\r\n");
    edit.SendMessage(WM_VSCROLL, SB_TOP);
    EXPECT_EQ(edit.GetFirstVisibleLine(), 0);
    edit.LineScroll(3);
    EXPECT_EQ(edit.GetFirstVisibleLine(), 3);
    edit.HideSelection(TRUE, FALSE);
}
