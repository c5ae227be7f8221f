#pragma once
#include <vector>
#include "platform/CWnd.h"

class CDC;

// The id of the first pane; the pane at (row, column) is the splitter's child
// window with id IdFromRowCol(row, column).
constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;

// A static splitter: a fixed grid of panes in rows and columns, separated by
// bars that the user drags with the mouse. The caller creates each pane as a
// child of the splitter with the pane's id; RecalcLayout places them.
//
// Geometry (client co-ordinates): the panes start inside the border
// (GetInsideRect) and follow each other with m_cxSplitterGap / m_cySplitterGap
// pixels between them; a column bar is m_cxSplitter wide, centred in the gap
// and runs the full client height; a row bar likewise runs the full width.
// Every pane has a border element around it, m_cxBorder / m_cyBorder pixels
// outside its rectangle. Painting hands each element to OnDrawSplitter: the
// bars, then their intersections, then the borders; without a device context
// OnDrawSplitter only invalidates the element.
class CSplitterWnd : public CWnd {
public:
    enum ESplitType { splitBox, splitBar, splitIntersection, splitBorder };
    // Hit codes: a column bar is vSplitterBar1 + column, a row bar
    // hSplitterBar1 + row, a crossing splitterIntersection1 + row * 16 + column.
    enum { noHit = 0, vSplitterBar1 = 101, hSplitterBar1 = 201, splitterIntersection1 = 301 };
    static constexpr int kMaxRowsOrColumns = 16;

    struct CRowColInfo {
        int nMinSize = 0;
        int nIdealSize = 0;
        int nCurSize = 0;
    };

    CSplitterWnd() = default;

    // 1..16 rows and columns; FALSE for other counts or when the window cannot be made.
    BOOL CreateStatic(CWnd* parent, int rows, int cols, DWORD style = WS_CHILD | WS_VISIBLE,
                      UINT id = AFX_IDW_PANE_FIRST);

    int IdFromRowCol(int row, int col) const;
    CWnd* GetPane(int row, int col) const; // null when there is no such pane
    BOOL IsChildPane(const CWnd* wnd, int* row, int* col) const;
    int GetRowCount() const { return m_nRows; }
    int GetColumnCount() const { return m_nCols; }

    // Out of range indexes are ignored (the getters then give 0).
    void GetRowInfo(int row, int& cur, int& min) const;
    void SetRowInfo(int row, int ideal, int min);
    void GetColumnInfo(int col, int& cur, int& min) const;
    void SetColumnInfo(int col, int ideal, int min);

    // Sizes the rows and columns to the window and moves the panes.
    virtual void RecalcLayout();
    // The client area less the border; this splitter has no shared scroll bars.
    virtual void GetInsideRect(CRect& rect) const;
    virtual void OnDrawSplitter(CDC* dc, ESplitType type, const CRect& rect);

    // Element rectangles from the current sizes.
    CRect GetPaneRect(int row, int col) const;
    CRect GetColumnBarRect(int col) const; // between col and col + 1
    CRect GetRowBarRect(int row) const;    // between row and row + 1
    int HitTest(POINT p) const;
    bool IsTracking() const { return m_trackHit != noHit; }

    BOOL OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override;

protected:
    // Every bar, intersection and pane border, through OnDrawSplitter.
    void DrawAllSplitBars(CDC* dc);
    // The same bars without a device context: they are invalidated.
    void InvalidateSplitBars();
    // Tracking a bar with the mouse: the sizes follow the mouse at once, Escape
    // puts back those at the start.
    virtual void StartTracking(int hit, POINT p);
    virtual void TrackTo(POINT p);
    virtual void StopTracking(BOOL accept);

    int m_cxSplitter = 7;
    int m_cySplitter = 7;
    int m_cxBorderShare = 1; // the bar's hit area reaches this far over the panes' borders
    int m_cyBorderShare = 1;
    int m_cxSplitterGap = 7;
    int m_cySplitterGap = 7;
    int m_cxBorder = 2;
    int m_cyBorder = 2;

    int m_nRows = 0;
    int m_nCols = 0;
    std::vector<CRowColInfo> m_rowInfo;
    std::vector<CRowColInfo> m_colInfo;

private:
    int TrackStart(bool column, int index) const; // where the tracked row or column begins
    // The row and column bars of a hit code; -1 for neither and for a bar
    // that the grid does not have.
    void BarsOfHit(int hit, int& row, int& col) const;
    int m_trackHit = noHit;
    POINT m_trackOffset{0, 0};
    std::vector<CRowColInfo> m_savedRows;
    std::vector<CRowColInfo> m_savedCols;
};
