#pragma once
// The tab strip's arithmetic: tab widths and the overlapping chain, the
// button block, scrolling by a first-visible index, tab shapes, hit tests,
// selection and highlights, and where the painter puts its lines and faces.
// Everything is computed for a horizontal strip of length W and height H; a
// vertical strip turns its points and its image around this.

#include <cstdint>
#include <functional>
#include <vector>

#include "controls/ControlGeometry.h"

// Style bits (the low word of the window style).
constexpr unsigned kTabStyleEqualWidths = 0x0001;
constexpr unsigned kTabStyleFourButtons = 0x0002;
constexpr unsigned kTabStyleAutoHideButtons = 0x0004;
constexpr unsigned kTabStyleTooltips = 0x0008;
constexpr unsigned kTabStyleMultiHighlight = 0x0010;
constexpr unsigned kTabStyleEditLabels = 0x0020;
constexpr unsigned kTabStyleDragMove = 0x0040;
constexpr unsigned kTabStyleDragCopy = 0x0080;
constexpr unsigned kTabStyleCloseButton = 0x0100;
constexpr unsigned kTabStyleButtonsRight = 0x0200;
constexpr unsigned kTabStyleTop = 0x0400;
constexpr unsigned kTabStyleVertical = 0x0800;

// Result codes of the strip's operations.
constexpr int kTabOk = 0;
constexpr int kTabNoMemory = -1;
constexpr int kTabBadIndex = -2;
constexpr int kTabRenameNotEnabled = -3;
constexpr int kTabMultiHighlightNotEnabled = -4;
constexpr int kTabNotSelected = -5;
constexpr int kTabRenameBusy = -6;
constexpr int kTabLabelTooLong = -7;
constexpr int kTabRenameVertical = -10;

constexpr int kTabMaxInsertedLabel = 29; // bytes
constexpr int kTabMaxRenamedLabel = 30;  // bytes

// Hit results: a tab index (0 or more) or one of these.
constexpr int kTabHitFirst = -1;
constexpr int kTabHitPrevious = -2;
constexpr int kTabHitNext = -3;
constexpr int kTabHitLast = -4;
constexpr int kTabHitClose = -5;
constexpr int kTabHitNothing = -6;

// Shape kinds.
constexpr int kTabShapeHidden = 0;
constexpr int kTabShapeSelectedStub = 1;
constexpr int kTabShapeStub = 2;
constexpr int kTabShapeFull = 3;    // the whole right slope shows
constexpr int kTabShapeCovered = 4; // the right slope is under the next tab

// Buttons, in the order of the strip's members, and their states.
enum TabButton { kTabPrevious = 0, kTabNext, kTabFirst, kTabLast, kTabClose, kTabButtonCount };
constexpr int kButtonHidden = 0;
constexpr int kButtonNormal = 1;
constexpr int kButtonHot = 2;
constexpr int kButtonPressed = 3;

// Layout modes.
constexpr int kTabLayoutPrevious = 0;
constexpr int kTabLayoutNext = 1;
constexpr int kTabLayoutShowTab = 2;
constexpr int kTabLayoutSettle = 3;
constexpr int kTabLayoutFirst = 4;
constexpr int kTabLayoutLast = 5;
constexpr int kTabLayoutRename = 6;
constexpr int kTabLayoutClose = 7;

// The glyphs of the button faces: 48 x 7 pixels, six 8 x 7 glyphs, rows of
// six bytes with the leftmost pixel in the high bit; 0 bits paint black.
constexpr int kTabGlyphWidth = 8;
constexpr int kTabGlyphHeight = 7;
extern const uint8_t kTabGlyphBits[7][6];

struct TabPoint {
    int x = 0;
    int y = 0;
    bool operator==(const TabPoint&) const = default;
};

// A line from one point to another, the end point not drawn.
enum TabLineColour { kTabLineText, kTabLineShadow };
struct TabLine {
    TabPoint from;
    TabPoint to;
    TabLineColour colour = kTabLineText;
    bool operator==(const TabLine&) const = default;
};

struct TabSlot {
    int labelWidth = 0; // measured in the bold font
    IntRect tab;
    IntRect text; // empty while scrolled out of view
    int kind = kTabShapeHidden;
    bool selected = false;
    bool highlighted = false;
    bool highlightChanged = false;
};

class TabStripLayout {
public:
    std::vector<TabSlot> tabs;
    unsigned style = 0;
    int length = 0;    // W
    int thickness = 0; // H
    int selected = -1;
    int first = 0;
    int buttons[kTabButtonCount] = {};

    bool Has(unsigned bit) const { return (style & bit) != 0; }
    int Count() const { return static_cast<int>(tabs.size()); }
    bool IsIndex(int index) const { return index >= 0 && index < Count(); }
    bool Shown(TabButton b) const { return buttons[b] != kButtonHidden; }

    int ButtonWidth() const { return thickness - 3; } // c
    int VisibleButtonCount() const;                   // n
    int BlockWidth() const;                           // n x c + 3, 0 with no button
    int UsableLength() const;                         // W'
    int AreaStart() const;                            // where the tab area begins

    // The chain of rectangles from the label widths; the chain's length.
    int CalcTabWidths();
    // Shapes and places the tabs from the first visible one on, starting at offset.
    void PlaceTabs(int offset);
    // The layout pass of the given mode (kTabLayout*); index is the tab of mode 2.
    // In the rename mode the edit's rectangle goes to *edit (labelHeight: the
    // label's height in the bold font).
    void Recalc(int mode, int index = -1, int labelHeight = 0, IntRect* edit = nullptr);
    // Where the rename edit goes; may scroll the view so that it shows.
    IntRect PlaceRenameEdit(int labelHeight);

    // The polygon of a tab (repeated points left out; empty for kind 0).
    std::vector<TabPoint> TabShape(int index) const;
    // Buttons first, then the tabs in index order as inTab(index, x, y) finds them.
    int HitTest(int x, int y, const std::function<bool(int, int, int)>& inTab) const;

    // Selection and highlights. They change flags and the view only; the
    // caller repaints and notifies.
    int Select(int index, bool byMouse);
    int Highlight(int index, bool byMouse, bool ctrl);
    void ClearHighlights();
    // A new tab before index (0..count); the selection keeps its tab.
    int Insert(int index, int labelWidth);

    // Button states.
    void ButtonsOnMove(int hit, int pressTarget, bool leftDown);
    void VisibleButtonsNormal();
    static int LayoutModeOfHit(int hit); // -1 for a hit that is no scroll button
    static TabButton ButtonOfHit(int hit);

    // Painting.
    IntRect BlockRect() const; // empty with no buttons
    bool BlockFramed() const;  // close or previous and next shown
    IntRect ButtonFace(TabButton b) const;
    TabPoint GlyphAt(TabButton b) const;
    static int GlyphOf(TabButton b);
    std::vector<TabLine> BaseLine() const;
    std::vector<TabLine> TabOutline(int index) const;
    IntRect LabelRect(int index) const;

private:
    void Recompute();
    int m_offset = 0; // the offset of the last placing
};
