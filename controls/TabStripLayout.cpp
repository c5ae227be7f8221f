/*
 * Computes where slanted, overlapping tabs and their scroll and close buttons go, what a point
 * hits, and which shapes and lines to draw; it does no drawing. CalcTabWidths chains the tabs from
 * 0, then PlaceTabs shifts them so that the tab numbered first opens the strip, with the one
 * before it cut to a stub and earlier ones hidden. Recalc settles the button states before
 * placing, since visible buttons take room from the tabs. Hit tests and outlines read the
 * rectangles left by the last layout, so Recalc has to run after tabs, label widths, styles or
 * sizes change.
 */
#include "controls/TabStripLayout.h"

#include <algorithm>

const uint8_t kTabGlyphBits[7][6] = {
    {0xBD, 0xFB, 0xDF, 0xBD, 0x3C, 0x00}, {0xB9, 0xF3, 0xCF, 0x9D, 0x99, 0x00},
    {0xB1, 0xE3, 0xC7, 0x8D, 0xC3, 0x00}, {0xA3, 0xC7, 0xE3, 0xC5, 0xE7, 0x00},
    {0xB1, 0xE3, 0xC7, 0x8D, 0xC3, 0x00}, {0xB9, 0xF3, 0xCF, 0x9D, 0x99, 0x00},
    {0xBD, 0xFB, 0xDF, 0xBD, 0x3C, 0x00},
};

// Scroll buttons count only in pairs: previous with next, first with last.
int TabStripLayout::VisibleButtonCount() const
{
    return (Shown(kTabClose) ? 1 : 0) + (Shown(kTabPrevious) && Shown(kTabNext) ? 2 : 0) +
           (Shown(kTabFirst) && Shown(kTabLast) ? 2 : 0);
}

// The 3 extra pixels belong to the block as a whole, whatever the number of buttons; without
// buttons the block takes no room at all.
int TabStripLayout::BlockWidth() const
{
    const int n = VisibleButtonCount();
    return n ? n * ButtonWidth() + 3 : 0;
}

// The right limit for tabs. Buttons on the left do not shorten it; they move AreaStart instead.
int TabStripLayout::UsableLength() const
{
    return Has(kTabStyleButtonsRight) ? length - BlockWidth() : length;
}

int TabStripLayout::AreaStart() const
{
    return Has(kTabStyleButtonsRight) ? 0 : BlockWidth();
}

// Rebuilds all tab and text rectangles from 0, which also undoes an earlier PlaceTabs. Neighbours
// overlap by half the thickness: with thickness 20 and labels of 50 and 30 the tabs are 0..74 and
// 64..118, and the result is 118. Without tabs it is 0.
int TabStripLayout::CalcTabWidths()
{
    const int h = thickness;
    int widest = 0;
    for (const TabSlot& t : tabs) widest = std::max(widest, t.labelWidth);
    const int top = Has(kTabStyleTop) ? 0 : 1;
    const int bottom = Has(kTabStyleTop) ? h - 2 : h - 1;
    int x = 0;
    int end = 0;
    for (TabSlot& t : tabs) {
        const int w = Has(kTabStyleEqualWidths) ? widest : t.labelWidth;
        t.tab = IntRect{x, top, x + h + w + 4, bottom};
        t.text = IntRect{x + h / 2, top, x + h / 2 + w + 4, bottom};
        end = t.tab.right;
        x = t.tab.right - h / 2;
    }
    return end;
}

// Expects rectangles fresh from CalcTabWidths; a second call on the same ones would shift them
// twice. The offset is remembered for Recompute.
void TabStripLayout::PlaceTabs(int offset)
{
    m_offset = offset;
    const int h = thickness;
    const int c = ButtonWidth();
    int s = offset;
    const int count = Count();
    for (int i = 0; i < count; ++i) {
        TabSlot& t = tabs[static_cast<size_t>(i)];
        if (i < first - 1) {
            t.kind = kTabShapeHidden;
            t.text = IntRect{};
            // Each tab left of first takes back its width less the overlap, so that tab first
            // lands exactly at offset. With thickness 20, a tab 0..74 before it and offset 0, s
            // becomes 10 - 74 = -64, and the next tab moves from 64 to 0.
            s += h / 2 - t.tab.Width();
        } else if (i == first - 1) {
            t.kind = t.selected ? kTabShapeSelectedStub : kTabShapeStub;
            const int former = t.tab.Width();
            t.tab = IntRect{0, 1, h / 2, h - 1};
            if (!Has(kTabStyleButtonsRight)) {
                // The width of the button block, counted from the styles: four scroll buttons and
                // a close button of 18 pixels each give 5 * 18 + 3 = 93. The stub starts right
                // after it.
                const int shift =
                    ((Has(kTabStyleFourButtons) ? 4 : 2) + (Has(kTabStyleCloseButton) ? 1 : 0)) * c + 3;
                t.tab.Offset(shift, 0);
            }
            t.text = IntRect{};
            s += h / 2 - former;
        } else {
            // A covered tab's right foot lies under its neighbour, so TabShape cuts it off; the
            // selected tab and the last one keep theirs.
            t.kind = (t.selected || i == count - 1) ? kTabShapeFull : kTabShapeCovered;
            t.tab.Offset(s, 0);
            t.text.Offset(s, 0);
        }
    }
}

// Needed after each change of first, because PlaceTabs has overwritten the stub's rectangle and
// only CalcTabWidths can bring its full width back.
void TabStripLayout::Recompute()
{
    CalcTabWidths();
    PlaceTabs(m_offset);
}

// Works in a fixed order: close button, tab widths, scroll buttons, placement, then the scrolling
// that mode asks for. The rectangle behind edit is written only in rename mode and may be left
// out.
void TabStripLayout::Recalc(int mode, int index, int labelHeight, IntRect* edit)
{
    if (Has(kTabStyleCloseButton)) {
        // Only a hidden button is reset, so a hot or pressed one keeps its state through a new
        // layout.
        if (buttons[kTabClose] == kButtonHidden) buttons[kTabClose] = kButtonNormal;
    } else {
        buttons[kTabClose] = kButtonHidden;
    }
    const int chain = CalcTabWidths();

    if (Has(kTabStyleAutoHideButtons)) {
        const int closeWidth = Has(kTabStyleCloseButton) ? thickness : 0;
        // Everything fits without scroll buttons, so scrolling is reset and modes other than
        // rename have nothing to do. With length 300, thickness 20 and a close button, a chain of
        // up to 280 ends here; a single tab does so however wide it is.
        if (Count() < 2 || chain <= length - closeWidth) {
            buttons[kTabPrevious] = buttons[kTabNext] = buttons[kTabFirst] = buttons[kTabLast] = kButtonHidden;
            first = 0;
            PlaceTabs(Has(kTabStyleButtonsRight) ? 0 : closeWidth);
            if (mode == kTabLayoutRename && edit) *edit = PlaceRenameEdit(labelHeight);
            return;
        }
    }
    for (TabButton b : {kTabPrevious, kTabNext})
        if (buttons[b] == kButtonHidden) buttons[b] = kButtonNormal;
    for (TabButton b : {kTabFirst, kTabLast}) {
        if (!Has(kTabStyleFourButtons))
            buttons[b] = kButtonHidden;
        else if (buttons[b] == kButtonHidden)
            buttons[b] = kButtonNormal;
    }

    const int count = Count();
    // Has to precede the clamp, whose upper bound would be below its lower one, and lastRight,
    // which needs a tab. The button states are already set by then.
    if (count == 0) return;
    // Tabs may have been removed since the last layout, leaving first past the end.
    first = std::clamp(first, 0, count - 1);
    PlaceTabs(AreaStart());
    const int usable = UsableLength();
    auto lastRight = [this] { return tabs.back().tab.right; };
    // Fills free room at the right end by stepping first back as long as the last tab still ends
    // before usable. The step that goes too far is taken back, and the closing Recompute lays the
    // tabs out for the value kept.
    auto settle = [&] {
        if (lastRight() >= usable) return;
        while (first > 0) {
            const int kept = first;
            --first;
            Recompute();
            if (lastRight() >= usable) {
                first = kept;
                break;
            }
        }
        Recompute();
    };

    switch (mode) {
    case kTabLayoutPrevious:
        if (first >= 1) {
            --first;
            Recompute();
        }
        break;
    case kTabLayoutNext:
        // Once the last tab fits there is nothing further to scroll to, and first never passes the
        // last tab.
        if (lastRight() > usable && first != count - 1) {
            ++first;
            Recompute();
        }
        break;
    case kTabLayoutShowTab:
        if (!IsIndex(index)) break;
        // The tab is the stub at the left, so one step back shows it whole.
        if (index == first - 1) {
            --first;
            Recompute();
        } else {
            // Scrolls on until the tab's right edge fits. The test of its left edge ends the loop
            // for a tab wider than the area, once it stands at the start.
            while (first < index && tabs[static_cast<size_t>(index)].tab.right > usable &&
                   tabs[static_cast<size_t>(index)].tab.left > AreaStart()) {
                ++first;
                Recompute();
            }
        }
        break;
    case kTabLayoutSettle:
        settle();
        break;
    case kTabLayoutFirst:
        first = 0;
        Recompute();
        break;
    case kTabLayoutLast:
        // Starts with the last tab alone; settle then brings back as many earlier tabs as fit.
        first = count - 1;
        Recompute();
        settle();
        break;
    case kTabLayoutRename:
        if (edit) *edit = PlaceRenameEdit(labelHeight);
        break;
    case kTabLayoutClose:
        Recompute();
        break;
    default:
        break;
    }
}

// Returns the edit field's rectangle, centred vertically on the selected tab's text: with a text
// height of 18 and a label height of 14 it starts 2 pixels lower. It may scroll the strip by
// raising first, so the tabs can stand elsewhere afterwards.
IntRect TabStripLayout::PlaceRenameEdit(int labelHeight)
{
    if (!IsIndex(selected)) return IntRect{};
    const int usable = UsableLength();
    auto place = [&] {
        IntRect r = tabs[static_cast<size_t>(selected)].text;
        r.top += (r.Height() - labelHeight) / 2;
        r.bottom = r.top + labelHeight;
        r.left += 2;
        return r;
    };
    IntRect r = place();
    while (r.right > usable && first < selected) {
        ++first;
        Recompute();
        r = place();
    }
    // A label too long even with its tab at the front is cut at the usable edge.
    r.right = std::min(r.right, usable);
    return r;
}

// The corners run from the left foot on the page side over the far side to the right foot. A
// hidden tab or a bad index gives no points.
std::vector<TabPoint> TabStripLayout::TabShape(int index) const
{
    std::vector<TabPoint> points;
    if (!IsIndex(index)) return points;
    const TabSlot& t = tabs[static_cast<size_t>(index)];
    const int l = t.tab.left;
    const int r = t.tab.right;
    const int top = t.tab.top;
    const int b = t.tab.bottom;
    const int h = b - top;
    const bool up = Has(kTabStyleTop);
    // Page side and far side: the wide side stands on the page.
    const int page = up ? b + 1 : top;
    const int far = up ? top : b;
    std::vector<TabPoint> all;
    switch (t.kind) {
    case kTabShapeSelectedStub:
        if (up)
            all = {{l, b + 1}, {l, top}, {l + h / 2, b + 1}};
        else
            all = {{l, top}, {l, b}, {l + h / 2, top}};
        break;
    case kTabShapeStub:
        if (up)
            all = {{l, b + 1}, {l + h / 4, h / 2}, {l, top}};
        else
            all = {{l, top}, {l + h / 4, h / 2}, {l, b}};
        break;
    case kTabShapeFull:
    case kTabShapeCovered:
        all = {{l, page}, {l + h / 4, h / 2}, {l + h / 2, far}, {r - h / 2, far}, {r - h / 4, h / 2},
               {t.kind == kTabShapeFull ? r : r - h / 2, page}};
        break;
    default:
        return points;
    }
    // Equal neighbouring points are merged, so the path has no edge of zero length.
    for (const TabPoint& p : all)
        if (points.empty() || !(points.back() == p)) points.push_back(p);
    return points;
}

// Buttons are tried before tabs and win where both lie under the point. Among overlapping tabs the
// lowest index accepted by inTab is returned; without an inTab function no tab is hit.
int TabStripLayout::HitTest(int x, int y, const std::function<bool(int, int, int)>& inTab) const
{
    const int w = length;
    const int c = ButtonWidth();
    const bool right = Has(kTabStyleButtonsRight);
    const bool inHeight = y >= 0 && y < thickness;
    auto within = [x](int from, int to) { return x >= from && x < to; };
    if (inHeight) {
        if (Shown(kTabClose)) {
            if (right ? within(w - c - 1, w) : within(0, thickness - 2)) return kTabHitClose;
        }
        // The close button sits at the outer end, so the scroll buttons' ranges start one button
        // width further in.
        const int x0 = Shown(kTabClose) ? c : 0;
        struct Range {
            TabButton button;
            int hit;
            int from;
            int to;
        };
        std::vector<Range> ranges;
        // The ranges adjoin without gaps and fill the rest of the block, frame and separators
        // included. Two buttons of 18 pixels on the left without a close button take 0..19 and
        // 19..39, and 39 is also what BlockWidth gives.
        if (Has(kTabStyleFourButtons)) {
            if (right) {
                const int e = w - x0;
                ranges = {{kTabFirst, kTabHitFirst, e - 4 * c - 3, e - 3 * c - 2},
                          {kTabPrevious, kTabHitPrevious, e - 3 * c - 2, e - 2 * c - 1},
                          {kTabNext, kTabHitNext, e - 2 * c - 1, e - c - 1},
                          {kTabLast, kTabHitLast, e - c - 1, e}};
            } else {
                ranges = {{kTabFirst, kTabHitFirst, x0, x0 + c + 1},
                          {kTabPrevious, kTabHitPrevious, x0 + c + 1, x0 + 2 * c + 1},
                          {kTabNext, kTabHitNext, x0 + 2 * c + 1, x0 + 3 * c + 2},
                          {kTabLast, kTabHitLast, x0 + 3 * c + 2, x0 + 4 * c + 3}};
            }
        } else if (right) {
            const int e = w - x0;
            ranges = {{kTabPrevious, kTabHitPrevious, e - 2 * c - 3, e - c - 1}, {kTabNext, kTabHitNext, e - c - 1, e}};
        } else {
            ranges = {{kTabPrevious, kTabHitPrevious, x0, x0 + c + 1},
                      {kTabNext, kTabHitNext, x0 + c + 1, x0 + 2 * c + 3}};
        }
        for (const Range& range : ranges)
            if (Shown(range.button) && within(range.from, range.to)) return range.hit;
    }
    for (int i = 0; i < Count(); ++i)
        if (tabs[static_cast<size_t>(i)].kind != kTabShapeHidden && inTab && inTab(i, x, y)) return i;
    return kTabHitNothing;
}

// A click scrolls only as far as needed to show the tab, so the strip moves little under the
// mouse. Otherwise the tab is put at the front, and settling pulls earlier tabs back into any free
// room.
int TabStripLayout::Select(int index, bool byMouse)
{
    if (!IsIndex(index)) return kTabBadIndex;
    for (TabSlot& t : tabs) t.selected = false;
    tabs[static_cast<size_t>(index)].selected = true;
    selected = index;
    if (byMouse) {
        Recalc(kTabLayoutShowTab, index);
    } else {
        first = index;
        Recalc(kTabLayoutSettle);
    }
    return kTabOk;
}

int TabStripLayout::Highlight(int index, bool byMouse, bool ctrl)
{
    if (!Has(kTabStyleMultiHighlight)) return kTabMultiHighlightNotEnabled;
    if (!IsIndex(index)) return kTabBadIndex;
    // The change marks describe this call alone.
    for (TabSlot& t : tabs) t.highlightChanged = false;
    TabSlot& target = tabs[static_cast<size_t>(index)];
    if (ctrl) {
        // The selected tab cannot be toggled with ctrl.
        if (index != selected) {
            target.highlighted = !target.highlighted;
            if (byMouse) target.highlightChanged = true;
        }
    } else if (!target.highlighted) {
        target.highlighted = true;
        target.highlightChanged = true;
        for (int i = 0; i < Count(); ++i) {
            TabSlot& other = tabs[static_cast<size_t>(i)];
            if (i == index || i == selected || !other.highlighted) continue;
            other.highlighted = false;
            if (byMouse) other.highlightChanged = true;
        }
    }
    if (byMouse) Recalc(kTabLayoutShowTab, index);
    return kTabOk;
}

void TabStripLayout::ClearHighlights()
{
    for (TabSlot& t : tabs) t.highlighted = false;
}

// An index equal to the count appends. The new tab has no position until the next Recalc.
int TabStripLayout::Insert(int index, int labelWidth)
{
    if (index < 0 || index > Count()) return kTabBadIndex;
    TabSlot slot;
    slot.labelWidth = labelWidth;
    tabs.insert(tabs.begin() + index, slot);
    // Keeps the same tab selected: with tab 1 selected, inserting at 1 makes it 2.
    if (selected >= index) ++selected;
    return index;
}

// pressTarget is the hit code where the press began. A button looks pressed only while the mouse
// is over it and the press began there, so dragging off releases it and dragging back presses it
// again. It turns hot only when no press is under way and the left button is up.
void TabStripLayout::ButtonsOnMove(int hit, int pressTarget, bool leftDown)
{
    static const struct {
        TabButton button;
        int hit;
    } kButtons[] = {{kTabFirst, kTabHitFirst},
                    {kTabPrevious, kTabHitPrevious},
                    {kTabNext, kTabHitNext},
                    {kTabLast, kTabHitLast},
                    {kTabClose, kTabHitClose}};
    for (const auto& b : kButtons) {
        if (!Shown(b.button)) continue;
        int& state = buttons[b.button];
        if (hit != b.hit)
            state = kButtonNormal;
        else if (pressTarget == b.hit)
            state = kButtonPressed;
        else if (pressTarget != kTabHitNothing || leftDown)
            state = kButtonNormal;
        else
            state = kButtonHot;
    }
}

// Hidden is decided by the layout, so it has to survive this reset.
void TabStripLayout::VisibleButtonsNormal()
{
    for (int& state : buttons)
        if (state != kButtonHidden) state = kButtonNormal;
}

int TabStripLayout::LayoutModeOfHit(int hit)
{
    switch (hit) {
    case kTabHitFirst: return kTabLayoutFirst;
    case kTabHitPrevious: return kTabLayoutPrevious;
    case kTabHitNext: return kTabLayoutNext;
    case kTabHitLast: return kTabLayoutLast;
    default: return -1;
    }
}

// For a hit on no button the result is kTabButtonCount, which ButtonFace answers with an empty
// rectangle.
TabButton TabStripLayout::ButtonOfHit(int hit)
{
    switch (hit) {
    case kTabHitFirst: return kTabFirst;
    case kTabHitPrevious: return kTabPrevious;
    case kTabHitNext: return kTabNext;
    case kTabHitLast: return kTabLast;
    case kTabHitClose: return kTabClose;
    default: return kTabButtonCount;
    }
}

IntRect TabStripLayout::BlockRect() const
{
    const int width = BlockWidth();
    if (width == 0) return IntRect{};
    IntRect r = Has(kTabStyleTop) ? IntRect{0, 0, width, thickness - 1} : IntRect{0, 1, width, thickness};
    if (Has(kTabStyleButtonsRight)) r.Offset(length - width, 0);
    return r;
}

bool TabStripLayout::BlockFramed() const
{
    return Shown(kTabClose) || (Shown(kTabPrevious) && Shown(kTabNext));
}

// Faces lie inside HitTest's ranges and leave columns free for the frame and separators. With
// 18-pixel buttons at x0 = 0, two faces are 1..19 and 20..38, leaving columns 0, 19 and 38; with
// four, the faces within each pair touch and columns 0, 37 and 74 stay free.
IntRect TabStripLayout::ButtonFace(TabButton b) const
{
    if (b == kTabButtonCount || !Shown(b)) return IntRect{};
    const int c = ButtonWidth();
    const int top = Has(kTabStyleTop) ? 1 : 2;
    const int bottom = Has(kTabStyleTop) ? thickness - 2 : thickness - 1;
    const bool right = Has(kTabStyleButtonsRight);
    if (b == kTabClose) {
        if (right) return IntRect{length - c - 1, top, length - 1, bottom};
        return IntRect{1, top, c + 1, bottom};
    }
    const int x0 = right ? BlockRect().left : (Shown(kTabClose) ? c : 0);
    int from = 0;
    int to = 0;
    if (Has(kTabStyleFourButtons)) {
        switch (b) {
        case kTabFirst: from = x0 + 1, to = x0 + c + 1; break;
        case kTabPrevious: from = x0 + c + 1, to = x0 + 2 * c + 1; break;
        case kTabNext: from = x0 + 2 * c + 2, to = x0 + 3 * c + 2; break;
        default: from = x0 + 3 * c + 2, to = x0 + 4 * c + 2; break;
        }
    } else if (b == kTabPrevious) {
        from = x0 + 1, to = x0 + c + 1;
    } else if (b == kTabNext) {
        from = x0 + c + 2, to = x0 + 2 * c + 2;
    } else {
        return IntRect{};
    }
    return IntRect{from, top, to, bottom};
}

// Centres the glyph on the button's face, so it is meaningful only for a shown button.
TabPoint TabStripLayout::GlyphAt(TabButton b) const
{
    const IntRect face = ButtonFace(b);
    TabPoint p{face.left + (face.Width() - kTabGlyphWidth) / 2, face.top + (face.Height() - kTabGlyphHeight) / 2};
    if (b == kTabClose && face.Width() % 2 != 0) ++p.x;
    return p;
}

int TabStripLayout::GlyphOf(TabButton b)
{
    switch (b) {
    case kTabFirst: return 0;
    case kTabPrevious: return 1;
    case kTabNext: return 2;
    case kTabLast: return 3;
    default: return 4;
    }
}

// The line breaks under the selected tab, which so opens onto the page. A piece can have zero
// length, for instance the first one when the selected tab stands at AreaStart.
std::vector<TabLine> TabStripLayout::BaseLine() const
{
    std::vector<TabLine> lines;
    if (tabs.empty()) return lines;
    const int y = Has(kTabStyleTop) ? thickness - 2 : 1;
    const int start = AreaStart();
    const int end = tabs.back().tab.right;
    auto add = [&](int from, int to) { lines.push_back(TabLine{{from, y}, {to, y}, kTabLineText}); };
    if (IsIndex(selected) && tabs[static_cast<size_t>(selected)].kind != kTabShapeHidden) {
        const IntRect& s = tabs[static_cast<size_t>(selected)].tab;
        add(start, s.left);
        add(s.right, end);
    } else {
        add(start, end);
    }
    return lines;
}

std::vector<TabLine> TabStripLayout::TabOutline(int index) const
{
    std::vector<TabLine> lines;
    if (!IsIndex(index)) return lines;
    const TabSlot& t = tabs[static_cast<size_t>(index)];
    const int l = t.tab.left;
    const int r = t.tab.right;
    const int h = t.tab.bottom - t.tab.top;
    const bool up = Has(kTabStyleTop);
    // Here top is the far side and b the page side, swapped for tabs that hang down, so the same
    // strokes serve both directions.
    const int top = up ? t.tab.top : t.tab.bottom;
    const int b = up ? t.tab.bottom : t.tab.top;
    switch (t.kind) {
    case kTabShapeFull:
    case kTabShapeCovered:
        lines.push_back({{l, b}, {l + h / 2, top}, kTabLineText});
        lines.push_back({{l + h / 2, top}, {r - h / 2, top}, kTabLineShadow});
        // The shadow runs one pixel inside the right slope and is left out for the selected tab.
        if (!t.selected) lines.push_back({{r - h / 2 - 1, top}, {r, b + 1}, kTabLineShadow});
        lines.push_back({{r - h / 2, top}, {r + 1, b + 1}, kTabLineText});
        break;
    case kTabShapeSelectedStub:
    case kTabShapeStub: {
        // The stub's slope runs from the far side down to the page side.
        const TabPoint from = up ? TabPoint{l, t.tab.top} : TabPoint{l, t.tab.bottom};
        const TabPoint to = up ? TabPoint{l + h / 2, t.tab.bottom} : TabPoint{l + h / 2, t.tab.top};
        lines.push_back({from, to, kTabLineText});
        if (!t.selected) lines.push_back({{from.x - 1, from.y}, {to.x - 1, to.y}, kTabLineShadow});
        break;
    }
    default:
        break;
    }
    return lines;
}

// Takes the space between the slopes from the tab rectangle, not from the text one: a tab 0..74 of
// height 18 gives 9..65. It suits full and covered tabs; a stub is narrower than the two insets,
// so its right edge would fall left of its left one.
IntRect TabStripLayout::LabelRect(int index) const
{
    if (!IsIndex(index)) return IntRect{};
    IntRect r = tabs[static_cast<size_t>(index)].tab;
    const int h = r.Height();
    r.left += h / 2;
    r.right -= h / 2;
    r.top += 2;
    r.bottom -= 2;
    return r;
}
