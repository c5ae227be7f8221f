#include <gtest/gtest.h>

#include <vector>

#include "controls/TabStripLayout.h"

namespace {

// Pixel centres inside a polygon (crossing rule), enough to tell which tab a
// point well inside a shape belongs to.
bool PolygonHolds(const std::vector<TabPoint>& poly, int px, int py)
{
    const double x = px + 0.5;
    const double y = py + 0.5;
    bool inside = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const TabPoint& a = poly[i];
        const TabPoint& b = poly[j];
        if ((a.y > y) != (b.y > y)) {
            const double cross = a.x + (y - a.y) * (b.x - a.x) / static_cast<double>(b.y - a.y);
            if (x < cross) inside = !inside;
        }
    }
    return inside;
}

// A strip of length w and height h with tabs of the given label widths.
TabStripLayout Strip(int w, int h, unsigned style, std::vector<int> labels)
{
    TabStripLayout s;
    s.length = w;
    s.thickness = h;
    s.style = style;
    for (int width : labels) s.Insert(s.Count(), width);
    return s;
}

int Hit(const TabStripLayout& s, int x, int y)
{
    return s.HitTest(x, y, [&s](int i, int px, int py) { return PolygonHolds(s.TabShape(i), px, py); });
}

} // namespace

TEST(TabStripLayout, TabWidthsTextAreasAndTheOverlappingChain)
{
    TabStripLayout s = Strip(400, 20, kTabStyleTop, {30, 10, 0});
    EXPECT_EQ(s.CalcTabWidths(), 54 + 34 + 24 - 20);
    EXPECT_EQ(s.tabs[0].tab, (IntRect{0, 0, 54, 18}));
    EXPECT_EQ(s.tabs[0].text, (IntRect{10, 0, 44, 18}));
    EXPECT_EQ(s.tabs[1].tab.left, 44); // ten pixels before the first tab ends
    EXPECT_EQ(s.tabs[1].tab.Width(), 34);
    EXPECT_EQ(s.tabs[2].tab.Width(), 24); // an empty label still has its slopes and margins

    s.style = 0; // hanging below the page
    s.CalcTabWidths();
    EXPECT_EQ(s.tabs[0].tab, (IntRect{0, 1, 54, 19}));

    s.style = kTabStyleEqualWidths;
    s.CalcTabWidths();
    for (const TabSlot& t : s.tabs) EXPECT_EQ(t.tab.Width(), 54);
    EXPECT_EQ(s.tabs[2].text, (IntRect{98, 1, 132, 19}));
}

TEST(TabStripLayout, ButtonBlockWidthAndUsableLength)
{
    struct Case {
        unsigned style;
        int block;
        int areaStart;
        int usable;
    } cases[] = {
        {0, 2 * 17 + 3, 37, 200},
        {kTabStyleFourButtons, 4 * 17 + 3, 71, 200},
        {kTabStyleCloseButton, 3 * 17 + 3, 54, 200},
        {kTabStyleCloseButton | kTabStyleFourButtons, 5 * 17 + 3, 88, 200},
        {kTabStyleButtonsRight, 37, 0, 163},
        {kTabStyleButtonsRight | kTabStyleFourButtons | kTabStyleCloseButton, 88, 0, 112},
    };
    for (const Case& c : cases) {
        TabStripLayout s = Strip(200, 20, c.style, {30, 30, 30, 30, 30, 30});
        s.Recalc(kTabLayoutSettle);
        EXPECT_EQ(s.BlockWidth(), c.block) << c.style;
        EXPECT_EQ(s.AreaStart(), c.areaStart) << c.style;
        EXPECT_EQ(s.UsableLength(), c.usable) << c.style;
        EXPECT_EQ(s.tabs[0].tab.left, c.areaStart) << c.style;
    }
    // No tabs, no auto-hiding: the buttons still show.
    TabStripLayout empty = Strip(200, 20, 0, {});
    empty.Recalc(kTabLayoutSettle);
    EXPECT_EQ(empty.buttons[kTabPrevious], kButtonNormal);
    EXPECT_EQ(empty.buttons[kTabFirst], kButtonHidden);
    EXPECT_EQ(empty.buttons[kTabClose], kButtonHidden);
}

TEST(TabStripLayout, AutoHideWhenEverythingFitsOrFewerThanTwoTabs)
{
    TabStripLayout fits = Strip(200, 20, kTabStyleAutoHideButtons | kTabStyleTop, {30, 30});
    fits.first = 1;
    fits.Recalc(kTabLayoutSettle);
    EXPECT_EQ(fits.VisibleButtonCount(), 0);
    EXPECT_EQ(fits.first, 0);
    EXPECT_EQ(fits.BlockRect(), IntRect{});
    EXPECT_EQ(fits.tabs[0].tab.left, 0);
    fits.Select(0, false);
    std::vector<TabLine> base = fits.BaseLine();
    ASSERT_EQ(base.size(), 2u);
    EXPECT_EQ(base[0].from, (TabPoint{0, 18}));

    // With a close button the tabs leave its width free and must fit beside it.
    TabStripLayout close = Strip(118, 20, kTabStyleAutoHideButtons | kTabStyleCloseButton, {30, 30});
    close.Recalc(kTabLayoutSettle);
    EXPECT_EQ(close.buttons[kTabClose], kButtonNormal);
    EXPECT_EQ(close.buttons[kTabNext], kButtonHidden);
    EXPECT_EQ(close.tabs[0].tab.left, 20);
    close.length = 117; // the chain of 98 no longer fits beside the close button
    close.Recalc(kTabLayoutSettle);
    EXPECT_EQ(close.buttons[kTabNext], kButtonNormal);

    TabStripLayout single = Strip(50, 20, kTabStyleAutoHideButtons, {300});
    single.Recalc(kTabLayoutSettle);
    EXPECT_EQ(single.VisibleButtonCount(), 0);

    TabStripLayout many = Strip(200, 20, kTabStyleAutoHideButtons | kTabStyleFourButtons, {30, 30, 30, 30, 30});
    many.Recalc(kTabLayoutSettle);
    EXPECT_EQ(many.VisibleButtonCount(), 4);
}

TEST(TabStripLayout, EveryScrollMode)
{
    // Six tabs 54 wide in steps of 44 behind a block of 37: the chain ends at 37 + 274.
    TabStripLayout s = Strip(200, 20, kTabStyleTop, {30, 30, 30, 30, 30, 30});
    s.Recalc(kTabLayoutSettle);
    EXPECT_EQ(s.tabs.back().tab.right, 311);

    s.Recalc(kTabLayoutPrevious); // nothing before the first
    EXPECT_EQ(s.first, 0);

    std::vector<int> firsts;
    for (int i = 0; i < 5; ++i) {
        s.Recalc(kTabLayoutNext);
        firsts.push_back(s.first);
    }
    // Next moves only while the last tab still reaches beyond the usable length.
    EXPECT_EQ(firsts, (std::vector<int>{1, 2, 3, 3, 3}));
    EXPECT_EQ(s.tabs.back().tab.right, 179);
    EXPECT_EQ(s.tabs[3].tab.left, 37);
    EXPECT_EQ(s.tabs[2].kind, kTabShapeStub);
    EXPECT_EQ(s.tabs[2].tab, (IntRect{37, 1, 47, 19})); // the stub sits after the block of two buttons
    EXPECT_EQ(s.tabs[1].kind, kTabShapeHidden);
    EXPECT_EQ(s.tabs[1].text, IntRect{});

    s.Recalc(kTabLayoutPrevious);
    EXPECT_EQ(s.first, 2);
    s.Recalc(kTabLayoutFirst);
    EXPECT_EQ(s.first, 0);
    // Last goes to the last tab and then back as far as the last tab still ends before 200.
    s.Recalc(kTabLayoutLast);
    EXPECT_EQ(s.first, 3);
    s.Recalc(kTabLayoutClose);
    EXPECT_EQ(s.first, 3);

    // Settling after a change moves the view back left while it still fits.
    s.first = 5;
    s.Recalc(kTabLayoutSettle);
    EXPECT_EQ(s.first, 3);

    // Showing a tab: the stub moves the view back by one; a tab beyond the end scrolls it in.
    s.Recalc(kTabLayoutShowTab, 2);
    EXPECT_EQ(s.first, 2);
    s.Recalc(kTabLayoutFirst);
    s.Recalc(kTabLayoutShowTab, 5);
    EXPECT_EQ(s.first, 3);
    EXPECT_LE(s.tabs[5].tab.right, 200);
    s.Recalc(kTabLayoutShowTab, 9); // no such tab
    EXPECT_EQ(s.first, 3);
}

TEST(TabStripLayout, ShapesOfEveryKindInBothPlacements)
{
    TabStripLayout s = Strip(150, 20, kTabStyleTop, {30, 30, 30});
    s.Recalc(kTabLayoutSettle);
    s.Select(0, false);
    // Selected and last tabs keep their right slope (kind 3), the others stop under their neighbour.
    EXPECT_EQ(s.tabs[0].kind, kTabShapeFull);
    EXPECT_EQ(s.tabs[1].kind, kTabShapeCovered);
    EXPECT_EQ(s.tabs[2].kind, kTabShapeFull);
    const int l = 37; // behind the block of two buttons; h = 18
    EXPECT_EQ(s.TabShape(0), (std::vector<TabPoint>{{l, 19}, {l + 4, 9}, {l + 9, 0}, {l + 45, 0}, {l + 50, 9}, {l + 54, 19}}));
    const int l1 = l + 44;
    EXPECT_EQ(s.TabShape(1),
              (std::vector<TabPoint>{{l1, 19}, {l1 + 4, 9}, {l1 + 9, 0}, {l1 + 45, 0}, {l1 + 50, 9}, {l1 + 45, 19}}));

    s.style = 0;
    s.Recalc(kTabLayoutSettle);
    EXPECT_EQ(s.TabShape(0), (std::vector<TabPoint>{{l, 1}, {l + 4, 9}, {l + 9, 19}, {l + 45, 19}, {l + 50, 9}, {l + 54, 1}}));

    s.Recalc(kTabLayoutNext); // tab 0 becomes the selected stub
    ASSERT_EQ(s.tabs[0].kind, kTabShapeSelectedStub);
    EXPECT_EQ(s.TabShape(0), (std::vector<TabPoint>{{37, 1}, {37, 19}, {46, 1}}));
    s.style = kTabStyleTop;
    s.Recalc(kTabLayoutNext);
    EXPECT_EQ(s.TabShape(0), (std::vector<TabPoint>{{37, 20}, {37, 1}, {46, 20}})); // a stub spans 1..H-1
    s.Select(2, false);
    s.first = 1;
    s.Recalc(kTabLayoutClose);
    ASSERT_EQ(s.tabs[0].kind, kTabShapeStub);
    EXPECT_EQ(s.TabShape(0), (std::vector<TabPoint>{{37, 20}, {41, 9}, {37, 1}}));

    // On a strip three pixels high the slopes collapse and repeated points go.
    TabStripLayout thin = Strip(400, 3, kTabStyleTop | kTabStyleAutoHideButtons, {0, 0});
    thin.Recalc(kTabLayoutSettle);
    EXPECT_EQ(thin.TabShape(0), (std::vector<TabPoint>{{0, 2}, {0, 0}, {7, 0}, {7, 2}}));

    s.first = 2;
    s.Recalc(kTabLayoutClose);
    EXPECT_TRUE(s.TabShape(0).empty()); // kind 0
}

TEST(TabStripLayout, HitTestButtonRangesInEveryArrangement)
{
    struct Probe {
        int x;
        int hit;
    };
    struct Case {
        unsigned style;
        std::vector<Probe> probes;
    } cases[] = {
        {0, {{0, kTabHitPrevious}, {17, kTabHitPrevious}, {18, kTabHitNext}, {36, kTabHitNext}}},
        {kTabStyleCloseButton,
         {{0, kTabHitClose}, {17, kTabHitClose}, {18, kTabHitPrevious}, {34, kTabHitPrevious}, {35, kTabHitNext},
          {53, kTabHitNext}}},
        {kTabStyleFourButtons,
         {{0, kTabHitFirst}, {17, kTabHitFirst}, {18, kTabHitPrevious}, {34, kTabHitPrevious}, {35, kTabHitNext},
          {52, kTabHitNext}, {53, kTabHitLast}, {70, kTabHitLast}}},
        {kTabStyleButtonsRight,
         {{162, kTabHitNothing}, {163, kTabHitPrevious}, {181, kTabHitPrevious}, {182, kTabHitNext},
          {199, kTabHitNext}, {200, kTabHitNothing}}},
        {kTabStyleButtonsRight | kTabStyleCloseButton,
         {{146, kTabHitPrevious}, {164, kTabHitPrevious}, {165, kTabHitNext}, {181, kTabHitNext},
          {182, kTabHitClose}, {199, kTabHitClose}}},
        {kTabStyleButtonsRight | kTabStyleFourButtons,
         {{128, kTabHitNothing}, {129, kTabHitFirst}, {146, kTabHitFirst}, {147, kTabHitPrevious},
          {164, kTabHitPrevious}, {165, kTabHitNext}, {181, kTabHitNext}, {182, kTabHitLast}, {199, kTabHitLast}}},
    };
    for (const Case& c : cases) {
        // Long tabs far off to the right, so that no tab lies under the probes.
        TabStripLayout s = Strip(200, 20, c.style, {300, 300});
        s.Recalc(kTabLayoutSettle);
        for (int i = 0; i < s.Count(); ++i) s.tabs[static_cast<size_t>(i)].kind = kTabShapeHidden;
        for (const Probe& p : c.probes) EXPECT_EQ(Hit(s, p.x, 10), p.hit) << c.style << " x " << p.x;
        EXPECT_EQ(Hit(s, c.probes[0].x, 20), kTabHitNothing) << "below the strip";
        EXPECT_EQ(Hit(s, c.probes[0].x, -1), kTabHitNothing) << "above the strip";
    }
}

TEST(TabStripLayout, HitTestTabsLowerIndexWinsAndHiddenTabsAreSkipped)
{
    TabStripLayout s = Strip(400, 20, kTabStyleTop, {30, 30, 30});
    s.Recalc(kTabLayoutSettle);
    s.Select(0, false);
    // Tab 0 (selected) ends at 91 with its slope; tab 1 begins at 81.
    EXPECT_TRUE(PolygonHolds(s.TabShape(0), 86, 15));
    EXPECT_TRUE(PolygonHolds(s.TabShape(1), 86, 15));
    EXPECT_EQ(Hit(s, 86, 15), 0);
    EXPECT_EQ(Hit(s, 60, 10), 0);
    EXPECT_EQ(Hit(s, 100, 10), 1);
    EXPECT_EQ(Hit(s, 380, 10), kTabHitNothing);

    s.first = 2;
    s.Recalc(kTabLayoutClose);
    ASSERT_EQ(s.tabs[0].kind, kTabShapeHidden);
    int calls0 = 0;
    s.HitTest(60, 10, [&calls0](int i, int, int) {
        if (i == 0) ++calls0;
        return false;
    });
    EXPECT_EQ(calls0, 0);
}

TEST(TabStripLayout, SelectionAndInsertion)
{
    TabStripLayout s = Strip(400, 20, 0, {10, 10});
    EXPECT_EQ(s.selected, -1);
    EXPECT_EQ(s.Insert(3, 10), kTabBadIndex);
    EXPECT_EQ(s.Insert(-1, 10), kTabBadIndex);
    EXPECT_EQ(s.Insert(2, 10), 2); // at the count: appended
    EXPECT_EQ(s.selected, -1);
    EXPECT_EQ(s.Select(5, false), kTabBadIndex);
    EXPECT_EQ(s.Select(1, false), kTabOk);
    EXPECT_TRUE(s.tabs[1].selected);
    EXPECT_EQ(s.Insert(1, 10), 1); // before the selected tab: the same tab stays selected
    EXPECT_EQ(s.selected, 2);
    EXPECT_TRUE(s.tabs[2].selected);
    EXPECT_EQ(s.Insert(3, 10), 3);
    EXPECT_EQ(s.selected, 2);

    // Selecting not by mouse makes the tab the first visible one, then settles.
    TabStripLayout row = Strip(200, 20, 0, {30, 30, 30, 30, 30, 30});
    row.Select(1, false);
    EXPECT_EQ(row.first, 1);
    row.Select(5, false);
    EXPECT_EQ(row.first, 3);
    row.Select(2, true); // by mouse: the stub scrolls into view
    EXPECT_EQ(row.first, 2);
}

TEST(TabStripLayout, HighlightsWithAndWithoutCtrl)
{
    TabStripLayout plain = Strip(400, 20, 0, {10, 10, 10});
    EXPECT_EQ(plain.Highlight(1, true, false), kTabMultiHighlightNotEnabled);
    EXPECT_EQ(plain.Select(1, true), kTabOk);

    TabStripLayout s = Strip(400, 20, kTabStyleMultiHighlight, {10, 10, 10, 10});
    s.Select(0, false);
    EXPECT_EQ(s.Highlight(9, true, false), kTabBadIndex);
    EXPECT_EQ(s.Highlight(0, true, false), kTabOk);
    EXPECT_TRUE(s.tabs[0].highlighted);
    EXPECT_TRUE(s.tabs[0].highlightChanged);

    // Ctrl toggles others and leaves the selected tab alone.
    s.Highlight(2, true, true);
    s.Highlight(3, true, true);
    EXPECT_TRUE(s.tabs[2].highlighted);
    EXPECT_TRUE(s.tabs[3].highlightChanged);
    EXPECT_FALSE(s.tabs[2].highlightChanged);
    s.Highlight(0, true, true);
    EXPECT_TRUE(s.tabs[0].highlighted);
    EXPECT_FALSE(s.tabs[0].highlightChanged);
    s.Highlight(3, false, true); // not by mouse: toggled but not marked
    EXPECT_FALSE(s.tabs[3].highlighted);
    EXPECT_FALSE(s.tabs[3].highlightChanged);

    // Without Ctrl a new highlight clears the others except the selected tab.
    s.Highlight(1, true, false);
    EXPECT_TRUE(s.tabs[1].highlighted);
    EXPECT_TRUE(s.tabs[0].highlighted);
    EXPECT_FALSE(s.tabs[2].highlighted);
    EXPECT_TRUE(s.tabs[2].highlightChanged);
    EXPECT_FALSE(s.tabs[0].highlightChanged);
    // An already highlighted tab changes nothing.
    s.Highlight(1, true, false);
    for (const TabSlot& t : s.tabs) EXPECT_FALSE(t.highlightChanged);
}

TEST(TabStripLayout, ButtonStatesFollowTheMouse)
{
    TabStripLayout s = Strip(200, 20, kTabStyleFourButtons | kTabStyleCloseButton, {300, 300});
    s.Recalc(kTabLayoutSettle);
    s.ButtonsOnMove(kTabHitNext, kTabHitNothing, false);
    EXPECT_EQ(s.buttons[kTabNext], kButtonHot);
    EXPECT_EQ(s.buttons[kTabPrevious], kButtonNormal);
    s.ButtonsOnMove(kTabHitNext, kTabHitNext, true);
    EXPECT_EQ(s.buttons[kTabNext], kButtonPressed);
    s.ButtonsOnMove(kTabHitPrevious, kTabHitNext, true); // slid off: the held button pauses
    EXPECT_EQ(s.buttons[kTabNext], kButtonNormal);
    EXPECT_EQ(s.buttons[kTabPrevious], kButtonNormal);
    s.ButtonsOnMove(kTabHitClose, kTabHitNothing, true); // left button down elsewhere
    EXPECT_EQ(s.buttons[kTabClose], kButtonNormal);
    s.ButtonsOnMove(kTabHitClose, kTabHitNothing, false);
    EXPECT_EQ(s.buttons[kTabClose], kButtonHot);

    TabStripLayout two = Strip(200, 20, 0, {300, 300});
    two.Recalc(kTabLayoutSettle);
    two.ButtonsOnMove(kTabHitFirst, kTabHitNothing, false);
    EXPECT_EQ(two.buttons[kTabFirst], kButtonHidden); // hidden buttons stay hidden

    EXPECT_EQ(TabStripLayout::LayoutModeOfHit(kTabHitFirst), kTabLayoutFirst);
    EXPECT_EQ(TabStripLayout::LayoutModeOfHit(kTabHitPrevious), kTabLayoutPrevious);
    EXPECT_EQ(TabStripLayout::LayoutModeOfHit(kTabHitNext), kTabLayoutNext);
    EXPECT_EQ(TabStripLayout::LayoutModeOfHit(kTabHitLast), kTabLayoutLast);
    EXPECT_EQ(TabStripLayout::LayoutModeOfHit(kTabHitClose), -1);
}

TEST(TabStripLayout, BlockFacesAndGlyphPlaces)
{
    TabStripLayout s = Strip(200, 20, kTabStyleTop | kTabStyleCloseButton | kTabStyleFourButtons, {300, 300});
    s.Recalc(kTabLayoutSettle);
    EXPECT_EQ(s.BlockRect(), (IntRect{0, 0, 88, 19}));
    EXPECT_TRUE(s.BlockFramed());
    EXPECT_EQ(s.ButtonFace(kTabClose), (IntRect{1, 1, 18, 18}));
    EXPECT_EQ(s.ButtonFace(kTabFirst), (IntRect{18, 1, 35, 18}));
    EXPECT_EQ(s.ButtonFace(kTabPrevious), (IntRect{35, 1, 52, 18}));
    EXPECT_EQ(s.ButtonFace(kTabNext), (IntRect{53, 1, 70, 18}));
    EXPECT_EQ(s.ButtonFace(kTabLast), (IntRect{70, 1, 87, 18}));
    // The close glyph moves one further right on a face of odd width.
    EXPECT_EQ(s.GlyphAt(kTabClose), (TabPoint{1 + 4 + 1, 1 + 5}));
    EXPECT_EQ(s.GlyphAt(kTabNext), (TabPoint{53 + 4, 1 + 5}));
    EXPECT_EQ(TabStripLayout::GlyphOf(kTabFirst), 0);
    EXPECT_EQ(TabStripLayout::GlyphOf(kTabLast), 3);
    EXPECT_EQ(TabStripLayout::GlyphOf(kTabClose), 4);

    TabStripLayout below = Strip(200, 20, 0, {300, 300});
    below.Recalc(kTabLayoutSettle);
    EXPECT_EQ(below.BlockRect(), (IntRect{0, 1, 37, 20}));
    EXPECT_EQ(below.ButtonFace(kTabPrevious), (IntRect{1, 2, 18, 19}));
    EXPECT_EQ(below.ButtonFace(kTabNext), (IntRect{19, 2, 36, 19}));
    EXPECT_EQ(below.ButtonFace(kTabFirst), IntRect{});

    TabStripLayout right = Strip(200, 20, kTabStyleButtonsRight | kTabStyleCloseButton, {300, 300});
    right.Recalc(kTabLayoutSettle);
    EXPECT_EQ(right.BlockRect(), (IntRect{146, 1, 200, 20}));
    EXPECT_EQ(right.ButtonFace(kTabPrevious), (IntRect{147, 2, 164, 19}));
    EXPECT_EQ(right.ButtonFace(kTabNext), (IntRect{165, 2, 182, 19}));
    EXPECT_EQ(right.ButtonFace(kTabClose), (IntRect{182, 2, 199, 19}));

    // Only a close button, no scroll buttons (they auto-hide): the block is framed.
    TabStripLayout closeOnly =
        Strip(200, 20, kTabStyleAutoHideButtons | kTabStyleCloseButton, {10});
    closeOnly.Recalc(kTabLayoutSettle);
    EXPECT_TRUE(closeOnly.BlockFramed());
    EXPECT_EQ(closeOnly.BlockRect(), (IntRect{0, 1, 20, 20}));
}

TEST(TabStripLayout, BaseLineOpensUnderTheSelectedTab)
{
    TabStripLayout s = Strip(400, 20, kTabStyleTop, {30, 30, 30});
    s.Recalc(kTabLayoutSettle);
    std::vector<TabLine> none = s.BaseLine();
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none[0], (TabLine{{37, 18}, {37 + 142, 18}, kTabLineText}));

    s.Select(1, false);
    std::vector<TabLine> open = s.BaseLine();
    ASSERT_EQ(open.size(), 2u);
    EXPECT_EQ(open[0], (TabLine{{37, 18}, {81, 18}, kTabLineText}));
    EXPECT_EQ(open[1], (TabLine{{135, 18}, {179, 18}, kTabLineText}));

    s.style = 0;
    s.Select(0, false);
    s.first = 2;
    s.Recalc(kTabLayoutClose); // the selected tab scrolled away: one line
    ASSERT_EQ(s.tabs[0].kind, kTabShapeHidden);
    std::vector<TabLine> away = s.BaseLine();
    ASSERT_EQ(away.size(), 1u);
    EXPECT_EQ(away[0].from, (TabPoint{37, 1}));
}

TEST(TabStripLayout, OutlinesAndLabelAreas)
{
    TabStripLayout s = Strip(400, 20, kTabStyleTop, {30, 30});
    s.Recalc(kTabLayoutSettle);
    s.Select(1, false);
    const int l = 37, r = 91; // tab 0: h = 18
    EXPECT_EQ(s.TabOutline(0), (std::vector<TabLine>{{{l, 18}, {l + 9, 0}, kTabLineText},
                                                     {{l + 9, 0}, {r - 9, 0}, kTabLineShadow},
                                                     {{r - 10, 0}, {r, 19}, kTabLineShadow},
                                                     {{r - 9, 0}, {r + 1, 19}, kTabLineText}}));
    EXPECT_EQ(s.TabOutline(1).size(), 3u); // the selected tab has no inner shadow
    EXPECT_EQ(s.LabelRect(0), (IntRect{l + 9, 2, r - 9, 16}));

    s.style = 0;
    s.Recalc(kTabLayoutSettle);
    EXPECT_EQ(s.TabOutline(0)[0], (TabLine{{l, 1}, {l + 9, 19}, kTabLineText}));
    EXPECT_EQ(s.TabOutline(0)[3], (TabLine{{r - 9, 19}, {r + 1, 2}, kTabLineText}));
}

TEST(TabStripLayout, RenameEditFollowsTheGrowingTab)
{
    TabStripLayout s = Strip(200, 20, kTabStyleTop, {30, 30, 30});
    s.Select(1, false);
    IntRect edit;
    s.Recalc(kTabLayoutRename, -1, 12, &edit);
    // Tab 1's text area is 91..125; the edit is 2 in and centred on the label height.
    EXPECT_EQ(edit, (IntRect{93, 3, 125, 15}));

    s.tabs[1].labelWidth = 150; // the label grew while typing
    s.Recalc(kTabLayoutRename, -1, 12, &edit);
    EXPECT_EQ(s.first, 1);
    EXPECT_EQ(edit.left, 37 + 10 + 2);
    EXPECT_EQ(edit.right, 200); // clipped to the usable length
}
