#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/CCustomTabCtrl.h"
#include "controls/SkinBitmaps.h"
#include "platform/SizeParent.h"
#include "tests/controls2/Controls2TestSupport.h"

namespace {

constexpr UINT kStripId = 1072;
constexpr COLORREF kFill = RGB(182, 193, 139);
constexpr COLORREF kFillSelected = RGB(217, 224, 150);

// A strip on a clock of the test's own.
class ClockedTab : public CCustomTabCtrl {
public:
    DWORD now = 1000;

protected:
    DWORD TickCount() const override { return now; }
};

class TabCtrlTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(CreateHiddenTopLevel(parent)); }
    void TearDown() override
    {
        strip.DestroyWindow();
        parent.DestroyWindow();
    }

    void Make(DWORD style, int width = 300, int height = 20, std::vector<const char*> labels = {"One", "Two", "Three"})
    {
        ASSERT_TRUE(strip.Create(WS_VISIBLE | style, CRect(0, 0, width, height), &parent, kStripId));
        for (const char* label : labels) ASSERT_GE(strip.InsertItem(strip.GetItemCount(), label), 0);
    }
    // The middle of a tab's label area: inside that tab and no other.
    POINT In(int index) const
    {
        const TabSlot& t = strip.Layout().tabs[static_cast<size_t>(index)];
        return POINT{(t.text.left + t.text.right) / 2, strip.Layout().thickness / 2};
    }
    void Click(POINT p, WPARAM keys = 0)
    {
        strip.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | keys, MAKELPARAM(p.x, p.y));
        strip.SendMessage(WM_LBUTTONUP, keys, MAKELPARAM(p.x, p.y));
    }
    // Posts typing into the rename edit, to be handled by the rename loop.
    void Type(const char* text)
    {
        for (const char* c = text; *c; ++c) strip.GetRenameEdit()->PostMessage(WM_CHAR, static_cast<BYTE>(*c), 1);
    }
    void PostKey(UINT key) { strip.GetRenameEdit()->PostMessage(WM_KEYDOWN, key, 1); }

    TabParent parent;
    ClockedTab strip;
};

} // namespace

TEST_F(TabCtrlTest, InsertingAndTheSelection)
{
    Make(kTabStyleTop, 300, 20, {});
    EXPECT_EQ(strip.InsertItem(0, "Alpha", 4), 0);
    EXPECT_EQ(strip.InsertItem(1, "Beta", 5), 1);
    EXPECT_EQ(strip.InsertItem(2, "Gamma"), 2); // at the count: appended
    EXPECT_EQ(strip.InsertItem(4, "Far"), kTabBadIndex);
    EXPECT_EQ(strip.InsertItem(-1, "Before"), kTabBadIndex);
    EXPECT_EQ(strip.InsertItem(0, std::string(30, 'x').c_str()), kTabLabelTooLong);
    EXPECT_EQ(strip.InsertItem(0, std::string(29, 'x').c_str()), 0);
    EXPECT_EQ(strip.GetItemCount(), 4);
    EXPECT_EQ(strip.GetCurSel(), -1); // nothing selected until the owner or a click selects

    EXPECT_EQ(strip.SetCurSel(2), kTabOk);
    EXPECT_EQ(strip.GetItemText(2), "Beta");
    EXPECT_EQ(strip.InsertItem(1, "Inserted"), 1); // before the selected tab: the same tab stays selected
    EXPECT_EQ(strip.GetCurSel(), 3);
    EXPECT_EQ(strip.GetItemText(3), "Beta");
    EXPECT_EQ(strip.SetCurSel(9), kTabBadIndex);

    EXPECT_EQ(strip.SetItemData(3, 77), kTabOk);
    EXPECT_EQ(strip.GetItemData(3), 77u);
    EXPECT_EQ(strip.SetItemData(5, 1), kTabBadIndex);

    // Without multiple highlighting HighlightItem refuses and selecting still works.
    EXPECT_EQ(strip.HighlightItem(0, FALSE, FALSE), kTabMultiHighlightNotEnabled);
    EXPECT_EQ(strip.SelectItem(0, FALSE, FALSE), kTabOk);
    EXPECT_EQ(strip.GetCurSel(), 0);
}

TEST_F(TabCtrlTest, ClicksGiveTheNotificationsOfTheirPlace)
{
    Make(kTabStyleTop | kTabStyleAutoHideButtons);
    strip.SetCurSel(0);

    Click(In(0)); // the selected tab: only the press
    EXPECT_EQ(parent.Codes(), (std::vector<int>{kTabNotifyLeftDown}));
    EXPECT_EQ(parent.seen[0].record.index, 0);

    parent.seen.clear();
    Click(In(2)); // another tab: the press, then the new selection
    EXPECT_EQ(parent.Codes(), (std::vector<int>{kTabNotifyLeftDown, kTabNotifySelected}));
    EXPECT_EQ(parent.seen[0].record.index, 2);
    EXPECT_EQ(parent.seen[1].record.index, 2);
    EXPECT_EQ(strip.GetCurSel(), 2);

    parent.seen.clear();
    Click(POINT{295, 10}); // empty space
    EXPECT_EQ(parent.Codes(), (std::vector<int>{kTabNotifyLeftDown}));
    EXPECT_EQ(parent.seen[0].record.index, kTabHitNothing);
    EXPECT_EQ(::GetCapture(), nullptr); // the press captured the mouse, the release let it go

    parent.seen.clear();
    const POINT p = In(1);
    strip.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(p.x, p.y));
    strip.SendMessage(WM_RBUTTONDBLCLK, MK_RBUTTON, MAKELPARAM(p.x, p.y));
    strip.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(295, 10));
    strip.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(295, 10));
    EXPECT_EQ(parent.Codes(), (std::vector<int>{kTabNotifyRightDown, kTabNotifyRightDouble, kTabNotifyLeftDouble}));
    EXPECT_EQ(parent.seen[0].record.index, 1);
    EXPECT_EQ(strip.GetCurSel(), 2); // right clicks do not select
}

TEST_F(TabCtrlTest, RecordsCarryTheTabOrOnlyTheHit)
{
    Make(kTabStyleTop | kTabStyleAutoHideButtons | kTabStyleMultiHighlight);
    strip.SetItemData(1, 5);
    strip.SetCurSel(0);
    const POINT p = In(1);
    Click(p);
    // The old selection loses its highlight, the new tab gains one: both are told, in index order.
    ASSERT_EQ(parent.Codes(), (std::vector<int>{kTabNotifyLeftDown, kTabNotifySelected, kTabNotifyHighlight,
                                                kTabNotifyHighlight}));
    EXPECT_EQ(parent.seen[2].record.index, 0);
    EXPECT_EQ(parent.seen[3].record.index, 1);
    const TabNotifyRecord& r = parent.seen[1].record;
    EXPECT_EQ(r.hdr.hwndFrom, strip.m_hWnd);
    EXPECT_EQ(r.hdr.idFrom, kStripId);
    EXPECT_STREQ(r.text, "Two");
    EXPECT_EQ(r.data, 5u);
    const IntRect& text = strip.Layout().tabs[1].text;
    EXPECT_EQ(CRect(r.textRect), CRect(text.left, text.top, text.right, text.bottom));
    EXPECT_EQ(r.x, p.x);
    EXPECT_EQ(r.y, p.y);
    EXPECT_EQ(r.selected, 1);
    EXPECT_EQ(r.highlighted, 1);

    parent.seen.clear();
    Click(POINT{290, 3});
    const TabNotifyRecord& none = parent.seen[0].record;
    EXPECT_EQ(none.index, kTabHitNothing);
    EXPECT_EQ(none.x, 290);
    EXPECT_EQ(none.y, 3);
    EXPECT_EQ(none.text[0], '\0');
    EXPECT_EQ(none.data, 0u);
    EXPECT_EQ(none.selected, 0);
    EXPECT_TRUE(CRect(none.textRect).IsRectNull());
}

TEST_F(TabCtrlTest, HoldingNextScrollsAtOnceThenEveryThreeTimerTicks)
{
    Make(kTabStyleTop, 200, 20,
         {"Tab 0", "Tab 1", "Tab 2", "Tab 3", "Tab 4", "Tab 5", "Tab 6", "Tab 7", "Tab 8", "Tab 9"});
    const POINT next{27, 10}; // two buttons at the left: next is [18, 37)
    ASSERT_EQ(strip.HitTest(next), kTabHitNext);
    ASSERT_EQ(strip.GetFirstVisible(), 0);

    strip.now = 1000;
    strip.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(next.x, next.y));
    EXPECT_EQ(strip.GetFirstVisible(), 1); // once at once
    EXPECT_EQ(strip.GetButtonState(kTabNext), kButtonPressed);
    ASSERT_EQ(parent.seen.size(), 1u);
    EXPECT_EQ(parent.seen[0].record.index, kTabHitNext);

    std::vector<int> firsts;
    for (DWORD t = 1100; t <= 1600; t += 100) {
        strip.now = t;
        strip.SendMessage(WM_TIMER, kTabRepeatTimer, 0);
        firsts.push_back(strip.GetFirstVisible());
    }
    // A 100 ms timer and at least 250 ms between repeats: every third tick.
    EXPECT_EQ(firsts, (std::vector<int>{1, 1, 2, 2, 2, 3}));

    // Sliding off the button pauses the repeat; sliding back resumes it.
    strip.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(150, 10));
    EXPECT_EQ(strip.GetButtonState(kTabNext), kButtonNormal);
    strip.now = 1900;
    strip.SendMessage(WM_TIMER, kTabRepeatTimer, 0);
    EXPECT_EQ(strip.GetFirstVisible(), 3);
    strip.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(next.x, next.y));
    EXPECT_EQ(strip.GetButtonState(kTabNext), kButtonPressed);
    strip.now = 1950;
    strip.SendMessage(WM_TIMER, kTabRepeatTimer, 0);
    EXPECT_EQ(strip.GetFirstVisible(), 4);

    // Releasing ends it.
    strip.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(next.x, next.y));
    EXPECT_EQ(strip.GetButtonState(kTabNext), kButtonNormal);
    strip.now = 3000;
    strip.SendMessage(WM_TIMER, kTabRepeatTimer, 0);
    EXPECT_EQ(strip.GetFirstVisible(), 4);

    // Without the mouse over it a button is normal, under it hot.
    strip.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(next.x, next.y));
    EXPECT_EQ(strip.GetButtonState(kTabNext), kButtonHot);
    strip.SendMessage(WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(strip.GetButtonState(kTabNext), kButtonNormal);

    // Previous goes back by one; first and last are only there with four buttons.
    strip.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 10));
    strip.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 10));
    EXPECT_EQ(strip.GetFirstVisible(), 3);
    EXPECT_EQ(strip.GetButtonState(kTabFirst), kButtonHidden);
}

TEST_F(TabCtrlTest, TheRepeatTimerRunsWhileTheButtonIsHeld)
{
    CCustomTabCtrl plain;
    ASSERT_TRUE(plain.Create(WS_VISIBLE | kTabStyleTop, CRect(0, 0, 200, 20), &parent, kStripId + 1));
    for (int i = 0; i < 10; ++i) plain.InsertItem(i, "Tab");
    plain.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(27, 10));
    ASSERT_EQ(plain.GetFirstVisible(), 1);
    // The real timer repeats the scroll; this waits for it, the time-out only bounds a failure.
    EXPECT_TRUE(PumpUntil([&] { return plain.GetFirstVisible() >= 2; }, 5000));
    plain.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(27, 10));
    const int settled = plain.GetFirstVisible();
    PumpPending();
    EXPECT_EQ(plain.GetFirstVisible(), settled);
    plain.DestroyWindow();
}

TEST_F(TabCtrlTest, CtrlClickHighlightsBesidesTheSelection)
{
    Make(kTabStyleTop | kTabStyleAutoHideButtons | kTabStyleMultiHighlight);
    strip.SetCurSel(0);
    EXPECT_TRUE(strip.IsItemHighlighted(0));
    parent.seen.clear();

    Click(In(2), MK_CONTROL);
    EXPECT_EQ(parent.Codes(), (std::vector<int>{kTabNotifyLeftDown, kTabNotifyHighlight}));
    EXPECT_EQ(parent.seen[1].record.index, 2);
    EXPECT_TRUE(strip.IsItemHighlighted(2));
    EXPECT_EQ(strip.GetCurSel(), 0);

    // A plain click on another tab selects and highlights it and clears the other highlights.
    parent.seen.clear();
    Click(In(1));
    EXPECT_EQ(strip.GetCurSel(), 1);
    EXPECT_EQ(parent.Codes(), (std::vector<int>{kTabNotifyLeftDown, kTabNotifySelected, kTabNotifyHighlight,
                                                kTabNotifyHighlight, kTabNotifyHighlight}));
    EXPECT_FALSE(strip.IsItemHighlighted(0));
    EXPECT_FALSE(strip.IsItemHighlighted(2));
    EXPECT_TRUE(strip.IsItemHighlighted(1));

    // Removing the style clears every highlight; adding it highlights the selected tab.
    EXPECT_EQ(strip.ModifyStyle(kTabStyleMultiHighlight, 0), 1);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(strip.IsItemHighlighted(i));
    strip.ModifyStyle(0, kTabStyleMultiHighlight);
    EXPECT_TRUE(strip.IsItemHighlighted(1));
    EXPECT_FALSE(strip.IsItemHighlighted(0));
}

TEST_F(TabCtrlTest, TheCloseButtonOnlyTellsTheParent)
{
    Make(kTabStyleTop | kTabStyleCloseButton | kTabStyleAutoHideButtons);
    strip.SetCurSel(1);
    EXPECT_EQ(strip.GetButtonState(kTabClose), kButtonNormal);
    strip.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 10));
    EXPECT_EQ(strip.GetButtonState(kTabClose), kButtonPressed);
    ASSERT_EQ(parent.seen.size(), 1u);
    EXPECT_EQ(parent.seen[0].record.index, kTabHitClose);
    strip.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 10));
    EXPECT_EQ(strip.GetButtonState(kTabClose), kButtonNormal);
    EXPECT_EQ(strip.GetItemCount(), 3);
    EXPECT_EQ(strip.GetCurSel(), 1);

    strip.ModifyStyle(kTabStyleCloseButton, 0);
    EXPECT_EQ(strip.GetButtonState(kTabClose), kButtonHidden);
    EXPECT_EQ(strip.Layout().tabs[0].tab.left, 0);
}

TEST_F(TabCtrlTest, RenameWithEscapeAndWithEnter)
{
    Make(kTabStyleTop | kTabStyleAutoHideButtons | kTabStyleEditLabels);
    strip.SetCurSel(1);

    std::string whileTyping;
    IntRect editPlace;
    CRect editRect;
    parent.steps = {[&] {
        Type("Zed");
        parent.Post(1);
    },
                    [&] {
                        whileTyping = strip.GetItemText(1);
                        editPlace = strip.Layout().tabs[1].text;
                        strip.GetRenameEdit()->GetWindowRect(&editRect);
                        strip.ScreenToClient(&editRect);
                        PostKey(VK_ESCAPE);
                    }};
    parent.Post(0);
    EXPECT_EQ(strip.EditLabel(1, FALSE), kTabOk);
    EXPECT_EQ(whileTyping, "Zed"); // the tab takes the text as it is typed
    EXPECT_EQ(editRect.left, editPlace.left + 2);
    EXPECT_LE(editRect.right, 300);
    EXPECT_EQ(strip.GetItemText(1), "Two"); // Escape: the old label again
    EXPECT_EQ(strip.GetRenameEdit(), nullptr);
    EXPECT_EQ(parent.CountOf(kTabNotifyRename), 0);

    // Enter with a parent that refuses: the edit stays; the second Enter is accepted.
    bool stillOpen = false;
    parent.renameAnswer = 1;
    parent.steps = {[&] {
        Type("New name");
        PostKey(VK_RETURN);
        parent.Post(1);
    },
                    [&] {
                        stillOpen = strip.GetRenameEdit() != nullptr;
                        parent.renameAnswer = 0;
                        PostKey(VK_RETURN);
                    }};
    parent.Post(0);
    EXPECT_EQ(strip.EditLabel(1, FALSE), kTabOk);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(parent.CountOf(kTabNotifyRename), 2);
    EXPECT_EQ(parent.seen.back().record.index, 1);
    EXPECT_EQ(strip.GetItemText(1), "New name");
    EXPECT_EQ(strip.GetRenameEdit(), nullptr);
}

TEST_F(TabCtrlTest, RenameEndsCleanlyWhenTheThreadQuits)
{
    Make(kTabStyleTop | kTabStyleAutoHideButtons | kTabStyleEditLabels);
    strip.SetCurSel(2);
    parent.steps = {[&] {
        Type("Half typed");
        parent.Post(1);
    },
                    [&] { ::PostQuitMessage(7); }};
    parent.Post(0);
    EXPECT_EQ(strip.EditLabel(2, FALSE), kTabOk);
    EXPECT_EQ(strip.GetRenameEdit(), nullptr); // the edit went away
    EXPECT_EQ(strip.GetItemText(2), "Three");  // nothing was confirmed
    EXPECT_EQ(::GetDlgItem(strip.m_hWnd, kTabRenameEditId), nullptr);
    // The quit is there again for the loop that owns the thread.
    MSG msg;
    ASSERT_TRUE(::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 7u);
}

TEST_F(TabCtrlTest, RenameIsRefusedWhereItCannotRun)
{
    Make(kTabStyleTop | kTabStyleAutoHideButtons);
    strip.SetCurSel(1);
    EXPECT_EQ(strip.EditLabel(1, FALSE), kTabRenameNotEnabled);
    strip.ModifyStyle(0, kTabStyleEditLabels);
    EXPECT_EQ(strip.EditLabel(5, FALSE), kTabBadIndex);
    EXPECT_EQ(strip.EditLabel(0, FALSE), kTabNotSelected);

    int nested = 0;
    parent.steps = {[&] {
        nested = strip.EditLabel(1, FALSE);
        PostKey(VK_ESCAPE);
    }};
    parent.Post(0);
    EXPECT_EQ(strip.EditLabel(1, FALSE), kTabOk);
    EXPECT_EQ(nested, kTabRenameBusy);

    strip.ModifyStyle(0, kTabStyleVertical);
    EXPECT_EQ(strip.EditLabel(1, FALSE), kTabRenameVertical);
}

TEST_F(TabCtrlTest, ClicksDuringRenameEndIt)
{
    Make(kTabStyleTop | kTabStyleAutoHideButtons | kTabStyleEditLabels);
    strip.SetCurSel(1);

    // On the selected tab a click is ignored; elsewhere on the strip it accepts and is dispatched.
    bool openAfterTabClick = false;
    parent.steps = {[&] {
        Type("abc");
        const POINT tab = In(1);
        strip.PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(tab.x, tab.y));
        parent.Post(1);
    },
                    [&] {
                        openAfterTabClick = strip.GetRenameEdit() != nullptr;
                        strip.PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(295, 10));
                    }};
    parent.Post(0);
    EXPECT_EQ(strip.EditLabel(1, FALSE), kTabOk);
    strip.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(295, 10));
    EXPECT_TRUE(openAfterTabClick);
    EXPECT_EQ(strip.GetItemText(1), "abc");
    EXPECT_EQ(parent.Codes(), (std::vector<int>{kTabNotifyRename, kTabNotifyLeftDown}));
    EXPECT_EQ(parent.seen[1].record.index, kTabHitNothing);

    // A click in another window accepts and is consumed; a refusing parent keeps the edit.
    parent.seen.clear();
    parent.renameAnswer = 1;
    bool openAfterRefusal = false;
    parent.steps = {[&] {
        Type("xyz");
        parent.PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        parent.Post(1);
    },
                    [&] {
                        openAfterRefusal = strip.GetRenameEdit() != nullptr;
                        parent.renameAnswer = 0;
                        parent.PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
                    }};
    parent.Post(0);
    EXPECT_EQ(strip.EditLabel(1, FALSE), kTabOk);
    EXPECT_TRUE(openAfterRefusal);
    EXPECT_EQ(strip.GetItemText(1), "xyz");
    EXPECT_EQ(parent.Codes(), (std::vector<int>{kTabNotifyRename, kTabNotifyRename}));
}

TEST_F(TabCtrlTest, DoubleClickOnTheSelectedTabRenamesIt)
{
    Make(kTabStyleTop | kTabStyleAutoHideButtons | kTabStyleEditLabels);
    strip.SetCurSel(0);
    bool editing = false;
    parent.steps = {[&] {
        editing = strip.GetRenameEdit() != nullptr;
        PostKey(VK_ESCAPE);
    }};
    parent.Post(0);
    const POINT p = In(0);
    strip.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    EXPECT_TRUE(editing);
    EXPECT_EQ(::GetCapture(), nullptr); // started by mouse, the capture was given up
    ASSERT_FALSE(parent.seen.empty());
    EXPECT_EQ(parent.seen.back().code, kTabNotifyLeftDouble);
    EXPECT_EQ(parent.seen.back().record.index, 0);

    // On another tab the press of the double click selects it first, so it is renamed too.
    editing = false;
    parent.Post(0);
    const POINT q = In(2);
    strip.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(q.x, q.y));
    EXPECT_TRUE(editing);
    EXPECT_EQ(strip.GetCurSel(), 2);
    EXPECT_EQ(strip.GetRenameEdit(), nullptr);
}

TEST_F(TabCtrlTest, PaintsBlackWithoutASkinBitmapAndTilesTheSkinsBitmap)
{
    Make(kTabStyleTop | kTabStyleAutoHideButtons, 300, 20, {"A", "B"});
    strip.SetCurSel(1);
    Canvas canvas(300, 20);
    PrintClientInto(strip.m_hWnd, canvas);
    EXPECT_EQ(canvas.At(295, 5), RGB(0, 0, 0));
    EXPECT_EQ(canvas.At(299, 19), RGB(0, 0, 0));
    // No button block: the first tab starts at 0 and the base line runs from 0.
    const COLORREF line = ::GetSysColor(COLOR_BTNTEXT);
    EXPECT_EQ(canvas.At(2, 18), line);
    EXPECT_EQ(canvas.At(In(0).x, 17), kFill);
    EXPECT_EQ(canvas.At(In(1).x, 17), kFillSelected);
    EXPECT_EQ(canvas.At(In(1).x, 18), kFillSelected); // the selected tab opens into the page

    // The skin hands out a fresh bitmap per call, in the colours of its current skin.
    class Skin : public ISkinBitmaps {
    public:
        COLORREF odd = RGB(10, 20, 30);
        std::string asked;
        std::vector<HBITMAP> handedOut;
        HBITMAP GetBitmapRes(LPCSTR name) override
        {
            asked = name;
            const COLORREF colour = odd;
            handedOut.push_back(MakePatternBitmap(4, 4, [colour](int x, int y) {
                return (x + y) % 2 ? colour : RGB(200, 100, 50);
            }));
            return handedOut.back();
        }
    } skin;
    SetSkinBitmaps(&skin);
    strip.LoadSkinBackground();
    EXPECT_EQ(skin.asked, "OperateBK");
    PrintClientInto(strip.m_hWnd, canvas);
    EXPECT_EQ(canvas.At(295, 5), RGB(200, 100, 50)); // (3 + 1) is even
    EXPECT_EQ(canvas.At(296, 5), RGB(10, 20, 30));
    EXPECT_EQ(canvas.At(In(0).x, 17), kFill);

    // After a skin change the strip asks again, paints the new bitmap and deletes the old one.
    skin.odd = RGB(0, 90, 200);
    strip.LoadSkinBackground();
    SetSkinBitmaps(nullptr);
    ASSERT_EQ(skin.handedOut.size(), 2u);
    EXPECT_EQ(::GetObjectType(skin.handedOut[0]), 0u);
    EXPECT_EQ(strip.GetBackground(), skin.handedOut[1]);
    PrintClientInto(strip.m_hWnd, canvas);
    EXPECT_EQ(canvas.At(296, 5), RGB(0, 90, 200));
}

TEST_F(TabCtrlTest, PaintsTheButtonBlockGlyphsAndOutlines)
{
    Make(kTabStyleTop | kTabStyleFourButtons | kTabStyleCloseButton, 200, 20,
         {"Tab 0", "Tab 1", "Tab 2", "Tab 3", "Tab 4", "Tab 5", "Tab 6", "Tab 7"});
    strip.SetCurSel(0);
    Canvas canvas(200, 20);
    PrintClientInto(strip.m_hWnd, canvas);
    const COLORREF text = ::GetSysColor(COLOR_BTNTEXT);
    // The block (0, 0, 88, 19) is framed in the text colour.
    EXPECT_EQ(canvas.At(0, 10), text);
    EXPECT_EQ(canvas.At(87, 10), text);
    EXPECT_EQ(canvas.At(40, 18), text);

    // Every glyph: 0 bits black, 1 bits the face beneath.
    const struct {
        TabButton button;
        int glyph;
    } glyphs[] = {{kTabClose, 4}, {kTabFirst, 0}, {kTabPrevious, 1}, {kTabNext, 2}, {kTabLast, 3}};
    for (const auto& g : glyphs) {
        const TabPoint at = strip.Layout().GlyphAt(g.button);
        int mismatches = 0;
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 8; ++col) {
                const bool ink = ((kTabGlyphBits[row][g.glyph] >> (7 - col)) & 1) == 0;
                const bool black = canvas.At(at.x + col, at.y + row) == RGB(0, 0, 0);
                if (ink != black) ++mismatches;
            }
        EXPECT_EQ(mismatches, 0) << "glyph " << g.glyph;
    }

    // The first visible tab begins after the block; its left slope is in the text colour.
    const TabSlot& first = strip.Layout().tabs[0];
    EXPECT_EQ(first.tab.left, 88);
    EXPECT_EQ(canvas.At(88, 18), text);
}

TEST_F(TabCtrlTest, AVerticalStripTurnsItsPointsAndItsImage)
{
    Make(kTabStyleVertical | kTabStyleTop | kTabStyleAutoHideButtons, 20, 200, {"A", "B"});
    EXPECT_EQ(strip.Layout().length, 200);
    EXPECT_EQ(strip.Layout().thickness, 20);
    // Strip point (u, v) is window point (v, 200 - u).
    const POINT in0 = In(0);
    parent.seen.clear();
    Click(POINT{in0.y, 200 - in0.x});
    ASSERT_FALSE(parent.seen.empty());
    EXPECT_EQ(parent.seen[0].record.index, 0);
    EXPECT_EQ(strip.GetCurSel(), 0);

    Canvas canvas(20, 200);
    PrintClientInto(strip.m_hWnd, canvas);
    EXPECT_EQ(canvas.At(10, 3), RGB(0, 0, 0)); // the far end of the strip is at the top
    const POINT in1 = In(1);
    EXPECT_EQ(canvas.At(17, 199 - in1.x), kFill);
    EXPECT_EQ(canvas.At(17, 199 - in0.x), kFillSelected);
}

TEST_F(TabCtrlTest, DocksInTheFramesBarLayout)
{
    Make(kTabStyleTop, 120, 22);
    SizeParentParams params{nullptr, RECT{0, 0, 400, 300}, SIZE{0, 0}, TRUE};
    EXPECT_EQ(strip.SendMessage(WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&params)), 0);
    EXPECT_EQ(CRect(params.rect), CRect(0, 22, 400, 300));
    CRect placed;
    strip.GetWindowRect(&placed);
    parent.ScreenToClient(&placed);
    EXPECT_EQ(placed, CRect(0, 0, 400, 22));

    strip.ModifyStyle(kTabStyleTop, 0);
    params.rect = RECT{0, 0, 400, 300};
    strip.SendMessage(WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&params));
    EXPECT_EQ(CRect(params.rect), CRect(0, 0, 400, 278));

    strip.ModifyStyle(0, kTabStyleVertical | kTabStyleTop);
    strip.MoveWindow(0, 0, 24, 100);
    params.rect = RECT{0, 0, 400, 300};
    HDWP positions = ::BeginDeferWindowPos(1);
    params.hDWP = positions;
    strip.SendMessage(WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&params));
    ::EndDeferWindowPos(params.hDWP);
    EXPECT_EQ(CRect(params.rect), CRect(24, 0, 400, 300));
    strip.GetWindowRect(&placed);
    parent.ScreenToClient(&placed);
    EXPECT_EQ(placed, CRect(0, 0, 24, 300));
}

TEST_F(TabCtrlTest, AStripFromATemplateIsSubclassed)
{
    ASSERT_TRUE(CCustomTabCtrl::RegisterWindowClass());
    HWND window = ::CreateWindowExA(0, CCustomTabCtrl::kClassName, "", WS_CHILD | WS_VISIBLE, 0, 0, 200, 20,
                                    parent.m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kStripId)),
                                    ::GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    CCustomTabCtrl fromTemplate;
    ASSERT_TRUE(fromTemplate.SubclassDlgItem(kStripId, &parent));
    EXPECT_TRUE(fromTemplate.GetStyle() & WS_CLIPCHILDREN);
    fromTemplate.InsertItem(0, "A");
    fromTemplate.InsertItem(1, "B");
    fromTemplate.ModifyStyle(0, kTabStyleTop);
    fromTemplate.ModifyStyle(0, kTabStyleAutoHideButtons);
    fromTemplate.SetCurSel(0);
    EXPECT_EQ(fromTemplate.GetCurSel(), 0);
    EXPECT_EQ(fromTemplate.Layout().BlockWidth(), 0);
    fromTemplate.DestroyWindow();
}
