#pragma once
#include "platform/CSplitterWnd.h"

// The splitter of the main frame: thin bars and borders drawn in one of five
// styles (0 3-D borders; 1 grey borders and bars in the bar colour; 2 bars
// tiled with the skin's bitmaps, no borders; 3 as 2 with a corner bitmap; 4
// everything in the bar colour; other values draw nothing), and a layout in
// which panes with a sunken edge (or nested splitters) cover their borders.
// The bitmaps stay the caller's and must outlive the splitter or be replaced.
class CFlatSplitterWnd : public CSplitterWnd {
public:
    CFlatSplitterWnd();

    // Neither redraws at once.
    void SetStyle(int style) { m_barStyle = style; }
    int GetBarStyle() const { return m_barStyle; }
    void SetBarBitmaps(HBITMAP vertical, HBITMAP horizontal);
    COLORREF GetBarColour() const { return m_barColour; }

    void RecalcLayout() override;
    void OnDrawSplitter(CDC* dc, ESplitType type, const CRect& rect) override;

    // Copies of the bitmap over rect, their edges at whole multiples of its
    // size from the client origin; nothing for a bitmap without width.
    void TileBarBitmap(CDC* dc, HBITMAP bitmap, const CRect& rect);
    void DrawCornerBitmap(CDC* dc, HBITMAP bitmap, POINT at);

protected:
    // Moves a pane there (one pixel larger on every side with a client edge
    // or when it is a splitter itself), unless it is there already.
    void DeferPanePosition(HDWP& positions, CWnd* pane, CRect rect);

private:
    int m_barStyle = 0;
    COLORREF m_barColour;
    HBITMAP m_verticalBitmap = nullptr;
    HBITMAP m_horizontalBitmap = nullptr;
    HBITMAP m_cornerBitmap = nullptr; // nothing sets it
};
