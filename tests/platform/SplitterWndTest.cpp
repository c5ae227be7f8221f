/*
 * Checks the splitter window on real but hidden windows: the pane grid and its ids, the pixel
 * layout, hit testing, dragging of bars, and drawing. The fixture supplies a frame and plain child
 * panes, while each test owns its splitter. The layout tests set ideal sizes first and then resize
 * the splitter, since the resize is what lays the panes out. Their expected numbers come from a
 * border of 2 and a gap of 7 pixels. A recording subclass notes the elements handed to the drawing
 * hook and opens the tracking calls to the tests.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/CDC.h"
#include "platform/CSplitterWnd.h"
#include "tests/platform/TestSupport.h"

namespace {

// Notes every element handed to OnDrawSplitter.
class NotedSplitter : public CSplitterWnd {
public:
    struct Element {
        // False when the call came with a null device context, which marks an invalidation instead
        // of drawing.
        bool withDc;
        ESplitType type;
        CRect rect;
    };
    std::vector<Element> elements;
    int layouts = 0;
    // Tracking as derived splitters start it, by hit code.
    using CSplitterWnd::StartTracking;
    using CSplitterWnd::StopTracking;
    using CSplitterWnd::TrackTo;

    void OnDrawSplitter(CDC* dc, ESplitType type, const CRect& rect) override
    {
        elements.push_back(Element{dc != nullptr, type, rect});
        CSplitterWnd::OnDrawSplitter(dc, type, rect);
    }
    void RecalcLayout() override
    {
        ++layouts;
        CSplitterWnd::RecalcLayout();
    }
    int Count(bool withDc, ESplitType type) const
    {
        int n = 0;
        for (const Element& e : elements)
            if (e.withDc == withDc && e.type == type) ++n;
        return n;
    }
};

class SplitterWndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CreateHiddenTopLevel(frame));
        frame.MoveWindow(0, 0, 420, 300);
    }
    void TearDown() override
    {
        // The splitters are locals of the test bodies and are gone by now; the pane objects are on
        // the heap so that they outlast them.
        for (CWnd* pane : panes) delete pane;
        frame.DestroyWindow();
    }
    // A plain child at the pane's id.
    CWnd* AddPane(CSplitterWnd& splitter, int row, int col, DWORD exStyle = 0)
    {
        CWnd* pane = new CWnd;
        // A failed creation is reported but does not stop here, so the pane is still recorded and
        // TearDown frees it.
        EXPECT_TRUE(CreatePaneAt(*pane, splitter, row, col, exStyle));
        panes.push_back(pane);
        return pane;
    }
    void Fit(CSplitterWnd& splitter, int width, int height)
    {
        splitter.MoveWindow(0, 0, width, height);
    }
    CWnd frame;
    std::vector<CWnd*> panes;
};

CRect WindowRectIn(const CWnd& parent, const CWnd& child)
{
    CRect r;
    child.GetWindowRect(&r);
    parent.ScreenToClient(&r);
    return r;
}

} // namespace

TEST_F(SplitterWndTest, StaticGridOfPanesWithTheirIds)
{
    CSplitterWnd bad;
    // Zero rows, 17 columns and a missing parent are refused. With 16 ids to a row, a seventeenth
    // column in row 0 would share its id with column 0 of row 1.
    EXPECT_FALSE(bad.CreateStatic(&frame, 0, 2));
    EXPECT_FALSE(bad.CreateStatic(&frame, 1, 17));
    EXPECT_FALSE(bad.CreateStatic(nullptr, 1, 2));

    CSplitterWnd splitter;
    ASSERT_TRUE(splitter.CreateStatic(&frame, 2, 3));
    // The splitter itself carries the first pane id, the same one its pane (0, 0) gets; the two do
    // not clash because their parents differ.
    EXPECT_EQ(splitter.GetDlgCtrlID(), static_cast<int>(AFX_IDW_PANE_FIRST));
    EXPECT_EQ(splitter.GetRowCount(), 2);
    EXPECT_EQ(splitter.GetColumnCount(), 3);
    EXPECT_EQ(splitter.IdFromRowCol(1, 2), static_cast<int>(AFX_IDW_PANE_FIRST) + 16 + 2);
    CWnd* pane = AddPane(splitter, 1, 2);
    EXPECT_EQ(splitter.GetPane(1, 2), pane);
    EXPECT_EQ(splitter.GetPane(0, 0), nullptr);
    EXPECT_EQ(splitter.GetPane(2, 0), nullptr);
    int row = -1, col = -1;
    EXPECT_TRUE(splitter.IsChildPane(pane, &row, &col));
    EXPECT_EQ(row, 1);
    EXPECT_EQ(col, 2);
    EXPECT_FALSE(splitter.IsChildPane(&frame, &row, &col));
}

TEST_F(SplitterWndTest, LayoutPlacesPanesInsideTheBorderWithGaps)
{
    CSplitterWnd splitter;
    ASSERT_TRUE(splitter.CreateStatic(&frame, 1, 2));
    CWnd* left = AddPane(splitter, 0, 0);
    CWnd* right = AddPane(splitter, 0, 1);
    splitter.SetColumnInfo(0, 100, 10);
    Fit(splitter, 400, 200); // WM_SIZE lays out
    // Border 2, gap 7: the first column is its ideal size, the second the rest.
    EXPECT_EQ(WindowRectIn(splitter, *left), CRect(2, 2, 102, 198));
    // 400 wide less two borders of 2, one gap of 7 and the first column's 100 leaves 289, so the
    // second column runs from 109 to 398.
    EXPECT_EQ(WindowRectIn(splitter, *right), CRect(109, 2, 398, 198));
    int cur = 0, min = 0;
    splitter.GetColumnInfo(1, cur, min);
    EXPECT_EQ(cur, 289);
    EXPECT_EQ(splitter.GetColumnBarRect(0), CRect(102, 0, 109, 200));
    EXPECT_EQ(splitter.GetColumnBarRect(1), CRect());

    // Below its minimum a column closes.
    splitter.SetColumnInfo(0, 5, 10);
    splitter.RecalcLayout();
    EXPECT_EQ(WindowRectIn(splitter, *left).Width(), 0);
    // Column 9 does not exist; cur still holds 289 from above, so the 0 shows that the call
    // overwrites it.
    splitter.GetColumnInfo(9, cur, min);
    EXPECT_EQ(cur, 0);
}

TEST_F(SplitterWndTest, HitTestAndTrackingABar)
{
    NotedSplitter splitter;
    ASSERT_TRUE(splitter.CreateStatic(&frame, 2, 2));
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c) AddPane(splitter, r, c);
    splitter.SetColumnInfo(0, 100, 0);
    splitter.SetRowInfo(0, 80, 0);
    Fit(splitter, 400, 200);
    // The column bar covers x from 102 up to 109 and the row bar y from 82 up to 89, that is 2 +
    // 100 and 2 + 80 onwards.
    EXPECT_EQ(splitter.HitTest(POINT{105, 20}), CSplitterWnd::vSplitterBar1);
    EXPECT_EQ(splitter.HitTest(POINT{101, 20}), CSplitterWnd::vSplitterBar1); // the shared border
    EXPECT_EQ(splitter.HitTest(POINT{50, 85}), CSplitterWnd::hSplitterBar1);
    EXPECT_EQ(splitter.HitTest(POINT{105, 85}), CSplitterWnd::splitterIntersection1);
    EXPECT_EQ(splitter.HitTest(POINT{50, 20}), CSplitterWnd::noHit);

    // Dragging the column bar 30 pixels to the right widens the first column by 30.
    splitter.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(105, 20));
    EXPECT_TRUE(splitter.IsTracking());
    splitter.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(135, 20));
    splitter.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(135, 20));
    EXPECT_FALSE(splitter.IsTracking());
    int cur = 0, min = 0;
    splitter.GetColumnInfo(0, cur, min);
    EXPECT_EQ(cur, 130);
    EXPECT_EQ(WindowRectIn(splitter, *splitter.GetPane(1, 1)).left, 2 + 130 + 7);

    // The crossing moves both; Escape puts back the sizes of the start.
    splitter.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(135, 85));
    splitter.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(155, 105));
    // The crossing was dragged by 20 both ways, so the row is already 80 + 20 while the button is
    // still down.
    splitter.GetRowInfo(0, cur, min);
    EXPECT_EQ(cur, 100);
    splitter.SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_FALSE(splitter.IsTracking());
    splitter.GetRowInfo(0, cur, min);
    EXPECT_EQ(cur, 80);
    // Escape goes back to 130, the width when this drag began, not to the 100 from before the
    // first drag.
    splitter.GetColumnInfo(0, cur, min);
    EXPECT_EQ(cur, 130);

    // Codes of bars that this grid does not have move nothing.
    for (int hit : {CSplitterWnd::vSplitterBar1 + 1, CSplitterWnd::hSplitterBar1 + 15,
                    CSplitterWnd::splitterIntersection1 + 15 * CSplitterWnd::kMaxRowsOrColumns + 15}) {
        // Started directly with the code and accepted at the end with TRUE, so that a wrong bar
        // moving by 165 or 65 pixels would show.
        splitter.StartTracking(hit, POINT{135, 85});
        splitter.TrackTo(POINT{300, 150});
        splitter.StopTracking(TRUE);
        splitter.GetColumnInfo(0, cur, min);
        EXPECT_EQ(cur, 130) << hit;
        splitter.GetRowInfo(0, cur, min);
        EXPECT_EQ(cur, 80) << hit;
    }
}

TEST_F(SplitterWndTest, ElementsGoThroughOnDrawSplitter)
{
    NotedSplitter splitter;
    ASSERT_TRUE(splitter.CreateStatic(&frame, 2, 2));
    splitter.SetColumnInfo(0, 100, 0);
    splitter.SetRowInfo(0, 80, 0);
    Fit(splitter, 400, 200);
    // Laying out invalidates the bars through OnDrawSplitter without a device context.
    EXPECT_GE(splitter.layouts, 1);
    EXPECT_GE(splitter.Count(false, CSplitterWnd::splitBar), 2);

    splitter.elements.clear();
    Canvas canvas(400, 200);
    // WM_PRINTCLIENT makes the window draw into the given device context, so a hidden window can
    // be examined.
    splitter.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.dc.m_hDC), PRF_CLIENT);
    EXPECT_EQ(splitter.Count(true, CSplitterWnd::splitBar), 2);
    EXPECT_EQ(splitter.Count(true, CSplitterWnd::splitIntersection), 1);
    EXPECT_EQ(splitter.Count(true, CSplitterWnd::splitBorder), 4);
    ASSERT_FALSE(splitter.elements.empty());
    // The last pane's content starts at (109, 89); its border reaches 2 pixels further out, to
    // (107, 87) and to the window's far edges.
    EXPECT_EQ(splitter.elements.back().rect, CRect(102 - 2 + 7, 80 + 7, 400, 200)); // last pane's border

    // The base drawing: bars in the face colour, borders shadow at the top left.
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    // x 102 and 103 belong to the left pane's border and 107 and 108 to the right one's, so 105 is
    // bare bar.
    EXPECT_EQ(canvas.At(105, 40), face);
    EXPECT_EQ(canvas.At(0, 0), ::GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(canvas.At(399, 199), ::GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(canvas.At(50, 40), RGB(255, 0, 255)); // under the panes nothing is drawn
}
