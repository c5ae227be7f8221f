#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "controls/CFlatSplitterWnd.h"
#include "tests/controls2/Controls2TestSupport.h"

namespace {

constexpr COLORREF kUntouched = RGB(255, 0, 255);

// A pane that counts how often it was moved or sized.
class CountedPane : public CWnd {
public:
    int moves = 0;
    BOOL OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override
    {
        if (msg == WM_WINDOWPOSCHANGED) {
            const auto* pos = reinterpret_cast<const WINDOWPOS*>(lp);
            if (!(pos->flags & SWP_NOMOVE) || !(pos->flags & SWP_NOSIZE)) ++moves;
        }
        return CWnd::OnWndMsg(msg, wp, lp, result);
    }
};

class FlatSplitterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CreateHiddenTopLevel(frame));
        frame.MoveWindow(0, 0, 640, 480);
    }
    void TearDown() override
    {
        splitter.DestroyWindow();
        frame.DestroyWindow();
    }
    CountedPane* AddPane(CSplitterWnd& owner, int row, int col, DWORD exStyle = 0)
    {
        auto pane = std::make_unique<CountedPane>();
        EXPECT_TRUE(CreatePaneAt(*pane, owner, row, col, exStyle));
        panes.push_back(std::move(pane));
        return panes.back().get();
    }
    CRect PlaceOf(const CWnd& pane) const
    {
        CRect r;
        pane.GetWindowRect(&r);
        splitter.ScreenToClient(&r);
        return r;
    }
    // Two columns over an inside width of 400, the first 150 wide.
    void TwoColumns(DWORD secondExStyle = 0)
    {
        ASSERT_TRUE(splitter.CreateStatic(&frame, 1, 2));
        AddPane(splitter, 0, 0);
        AddPane(splitter, 0, 1, secondExStyle);
        splitter.SetColumnInfo(0, 150, 0);
        splitter.MoveWindow(0, 0, 402, 200);
    }
    void Print(Canvas& canvas)
    {
        canvas.Fill(kUntouched);
        splitter.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.dc.m_hDC), PRF_CLIENT);
    }

    CWnd frame;
    CFlatSplitterWnd splitter;
    std::vector<std::unique_ptr<CountedPane>> panes;
};

} // namespace

TEST_F(FlatSplitterTest, ColumnSizesOfTheExamples)
{
    TwoColumns();
    int cur = 0, min = 0;
    splitter.GetColumnInfo(0, cur, min);
    EXPECT_EQ(cur, 150);
    splitter.GetColumnInfo(1, cur, min);
    EXPECT_EQ(cur, 245);
    EXPECT_EQ(PlaceOf(*panes[0]), CRect(1, 1, 151, 199));
    EXPECT_EQ(PlaceOf(*panes[1]), CRect(156, 1, 401, 199));
    EXPECT_EQ(splitter.GetColumnBarRect(0), CRect(151, 0, 156, 200));

    // A second column whose minimum exceeds the room left gives it to the first, plus 2.
    splitter.SetColumnInfo(0, 300, 0);
    splitter.SetColumnInfo(1, 0, 120);
    splitter.RecalcLayout();
    splitter.GetColumnInfo(0, cur, min);
    EXPECT_EQ(cur, 397);
    splitter.GetColumnInfo(1, cur, min);
    EXPECT_EQ(cur, 0);
}

TEST_F(FlatSplitterTest, PanesWithAClientEdgeOrSplittersCoverTheirBorders)
{
    TwoColumns(WS_EX_CLIENTEDGE);
    EXPECT_EQ(PlaceOf(*panes[0]), CRect(1, 1, 151, 199));
    EXPECT_EQ(PlaceOf(*panes[1]), CRect(155, 0, 402, 200));

    // Unchanged places are not set again.
    const int moves = panes[0]->moves;
    splitter.RecalcLayout();
    EXPECT_EQ(panes[0]->moves, moves);
    splitter.SetColumnInfo(0, 160, 0);
    splitter.RecalcLayout();
    EXPECT_EQ(panes[0]->moves, moves + 1);

    // A nested splitter as a pane is enlarged like a pane with a client edge.
    CFlatSplitterWnd outer;
    ASSERT_TRUE(outer.CreateStatic(&frame, 1, 2, WS_CHILD | WS_VISIBLE, 0xE950));
    AddPane(outer, 0, 0);
    CFlatSplitterWnd inner;
    ASSERT_TRUE(inner.CreateStatic(&outer, 2, 1, WS_CHILD | WS_VISIBLE, outer.IdFromRowCol(0, 1)));
    outer.SetColumnInfo(0, 100, 0);
    outer.MoveWindow(0, 0, 302, 200);
    CRect r;
    inner.GetWindowRect(&r);
    outer.ScreenToClient(&r);
    EXPECT_EQ(r, CRect(105, 0, 302, 200));
    inner.DestroyWindow();
    outer.DestroyWindow();
}

TEST_F(FlatSplitterTest, BordersAndBarsInEachStyle)
{
    TwoColumns();
    Canvas canvas(402, 200);
    const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    const COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    const COLORREF bar = splitter.GetBarColour();
    EXPECT_EQ(bar, shadow); // the system's shadow colour at construction

    // Pane borders: (0, 0, 152, 200) and (155, 0, 402, 200); the bar (151, 0, 156, 200) between.
    struct Case {
        int style;
        COLORREF topLeft, bottomRight, barEdge, barMiddle;
    } cases[] = {
        {0, shadow, light, light, face},
        {1, ::GetSysColor(COLOR_GRAYTEXT), light, light, bar},
        {2, kUntouched, kUntouched, face, face}, // the bar's edge shows where no border is drawn
        {3, kUntouched, kUntouched, face, face},
        {4, bar, bar, bar, bar},
        {7, kUntouched, kUntouched, kUntouched, kUntouched},
    };
    for (const Case& c : cases) {
        splitter.SetStyle(c.style);
        Print(canvas);
        EXPECT_EQ(canvas.At(0, 0), c.topLeft) << c.style;
        EXPECT_EQ(canvas.At(0, 100), c.topLeft) << c.style;
        EXPECT_EQ(canvas.At(60, 0), c.topLeft) << c.style;
        EXPECT_EQ(canvas.At(401, 199), c.bottomRight) << c.style;
        EXPECT_EQ(canvas.At(401, 100), c.bottomRight) << c.style;
        EXPECT_EQ(canvas.At(60, 199), c.bottomRight) << c.style;
        EXPECT_EQ(canvas.At(151, 100), c.barEdge) << c.style; // the first pane's right border lies on the bar
        EXPECT_EQ(canvas.At(153, 100), c.barMiddle) << c.style;
        EXPECT_EQ(canvas.At(60, 100), kUntouched) << c.style; // under a pane nothing is drawn
    }
    // Style 0's border is one pixel wide.
    splitter.SetStyle(0);
    Print(canvas);
    EXPECT_EQ(canvas.At(1, 1), kUntouched);
}

TEST_F(FlatSplitterTest, BarsTiledWithTheSkinBitmaps)
{
    ASSERT_TRUE(splitter.CreateStatic(&frame, 2, 1));
    AddPane(splitter, 0, 0);
    AddPane(splitter, 1, 0);
    splitter.SetRowInfo(0, 199, 0);
    splitter.MoveWindow(0, 0, 300, 402);
    ASSERT_EQ(splitter.GetRowBarRect(0), CRect(0, 200, 300, 205));

    HBITMAP horizontal = MakePatternBitmap(16, 16, [](int x, int y) { return RGB(x * 8, y * 8, 77); });
    HBITMAP vertical = MakePatternBitmap(16, 16, [](int, int) { return RGB(0, 0, 200); });
    Canvas canvas(300, 402);
    // Without bitmaps style 2 shows the base drawing only.
    splitter.SetStyle(2);
    Print(canvas);
    EXPECT_EQ(canvas.At(100, 202), ::GetSysColor(COLOR_BTNFACE));

    splitter.SetBarBitmaps(vertical, horizontal);
    for (int style : {2, 3}) {
        splitter.SetStyle(style);
        Print(canvas);
        // Rows 8 to 12 of the bitmap (200 mod 16 = 8), continued from the client origin.
        int wrong = 0;
        for (int x = 0; x < 300; ++x)
            for (int k = 0; k < 5; ++k)
                if (canvas.At(x, 200 + k) != RGB((x % 16) * 8, (8 + k) * 8, 77)) ++wrong;
        EXPECT_EQ(wrong, 0) << style;
        EXPECT_EQ(canvas.At(0, 0), kUntouched) << style; // no borders
    }

    // A bar at least as tall as wide takes the vertical bitmap.
    splitter.DestroyWindow();
    panes.clear();
    TwoColumns();
    splitter.SetStyle(2);
    splitter.SetBarBitmaps(vertical, horizontal);
    Canvas columns(402, 200);
    Print(columns);
    EXPECT_EQ(columns.At(153, 50), RGB(0, 0, 200));
    EXPECT_EQ(columns.At(151, 199), RGB(0, 0, 200));
    ::DeleteObject(horizontal);
    ::DeleteObject(vertical);
}
