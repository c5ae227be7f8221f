/*
 * Lays out, paints and drags the bars of a grid of child windows. SetRowInfo, SetColumnInfo and a
 * drag only change the wanted sizes; RecalcLayout turns these into current sizes through ShareOut,
 * and the pane and bar rectangles used for placing, drawing and hit testing are added up from the
 * current sizes. OnWndMsg drives this: a resize lays out again, a press on a bar starts tracking,
 * and each move changes a wanted size and lays out at once. The track vectors must hold exactly
 * m_nRows and m_nCols entries, because the layout indexes them by those counts.
 */
#include "platform/CSplitterWnd.h"
#include "platform/CDC.h"
#include "platform/CPaintDC.h"

#include <algorithm>

namespace {

// Each track but the last gets its ideal size while there is room (a size
// below the minimum closes it); the last takes the rest.
void ShareOut(std::vector<CSplitterWnd::CRowColInfo>& tracks, int size, int gap)
{
    // With 100 pixels, a gap of 7 and ideals of 30 and 20 before the last track, the sizes are 30
    // (63 left), 20 (36 left) and 36. With ideals of 80 and 40 they are 80, 13 and 0.
    int remaining = std::max(size, 0);
    for (size_t i = 0; i < tracks.size(); ++i) {
        CSplitterWnd::CRowColInfo& t = tracks[i];
        if (i + 1 == tracks.size()) {
            t.nCurSize = remaining;
            break;
        }
        // The minimum is compared with the ideal size only, so a track short of room may end up
        // smaller than its minimum. A closed track still uses up a gap, which leaves space for its
        // bar.
        t.nCurSize = t.nIdealSize < t.nMinSize ? 0 : std::min(t.nIdealSize, remaining);
        remaining = std::max(remaining - t.nCurSize - gap, 0);
    }
}

using Tracks = std::vector<CSplitterWnd::CRowColInfo>;

// The sizes of the track at index among the first count; zeros for no such track.
void ReadTrack(const Tracks& tracks, int count, int index, int& cur, int& min)
{
    cur = min = 0;
    if (index < 0 || index >= count) return;
    cur = tracks[static_cast<size_t>(index)].nCurSize;
    min = tracks[static_cast<size_t>(index)].nMinSize;
}

void WriteTrack(Tracks& tracks, int count, int index, int ideal, int min)
{
    if (index < 0 || index >= count) return;
    tracks[static_cast<size_t>(index)].nIdealSize = ideal;
    tracks[static_cast<size_t>(index)].nMinSize = min;
}

} // namespace

BOOL CSplitterWnd::CreateStatic(CWnd* parent, int rows, int cols, DWORD style, UINT id)
{
    if (m_hWnd || !parent || rows < 1 || cols < 1 || rows > kMaxRowsOrColumns || cols > kMaxRowsOrColumns)
        return FALSE;
    // Counts and tracks are set before the window exists, so a message that arrives during Create
    // finds a complete grid. A failed Create empties them together to keep them in step.
    m_nRows = rows;
    m_nCols = cols;
    m_rowInfo.assign(static_cast<size_t>(rows), CRowColInfo{});
    m_colInfo.assign(static_cast<size_t>(cols), CRowColInfo{});
    LPCSTR cls = RegisterWndClass(CS_DBLCLKS, ::LoadCursorA(nullptr, IDC_ARROW),
                                  reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    // The window starts with an empty rectangle; the panes are placed once it gets a size.
    // WS_CLIPCHILDREN keeps bars and borders from being painted over the panes.
    if (!Create(cls, nullptr, style | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), parent, id)) {
        m_nRows = m_nCols = 0;
        m_rowInfo.clear();
        m_colInfo.clear();
        return FALSE;
    }
    return TRUE;
}

int CSplitterWnd::IdFromRowCol(int row, int col) const
{
    // The row stride is 16 whatever the number of columns, so an id does not depend on the grid's
    // size: row 1, column 2 gives 0xE900 + 18 = 0xE912.
    return static_cast<int>(AFX_IDW_PANE_FIRST) + row * kMaxRowsOrColumns + col;
}

CWnd* CSplitterWnd::GetPane(int row, int col) const
{
    if (!m_hWnd || row < 0 || row >= m_nRows || col < 0 || col >= m_nCols) return nullptr;
    HWND pane = ::GetDlgItem(m_hWnd, IdFromRowCol(row, col));
    return pane ? CWnd::FromHandle(pane) : nullptr;
}

BOOL CSplitterWnd::IsChildPane(const CWnd* wnd, int* row, int* col) const
{
    if (!wnd || !wnd->m_hWnd || ::GetParent(wnd->m_hWnd) != m_hWnd) return FALSE;
    const int offset = ::GetDlgCtrlID(wnd->m_hWnd) - static_cast<int>(AFX_IDW_PANE_FIRST);
    if (offset < 0) return FALSE;
    const int r = offset / kMaxRowsOrColumns;
    const int c = offset % kMaxRowsOrColumns;
    // Offset 18 splits into row 1 and column 2, which a grid of two columns refuses. On FALSE, row
    // and col are left as they were.
    if (r >= m_nRows || c >= m_nCols) return FALSE;
    if (row) *row = r;
    if (col) *col = c;
    return TRUE;
}

void CSplitterWnd::GetRowInfo(int row, int& cur, int& min) const { ReadTrack(m_rowInfo, m_nRows, row, cur, min); }
void CSplitterWnd::SetRowInfo(int row, int ideal, int min) { WriteTrack(m_rowInfo, m_nRows, row, ideal, min); }
void CSplitterWnd::GetColumnInfo(int col, int& cur, int& min) const { ReadTrack(m_colInfo, m_nCols, col, cur, min); }
void CSplitterWnd::SetColumnInfo(int col, int ideal, int min) { WriteTrack(m_colInfo, m_nCols, col, ideal, min); }

void CSplitterWnd::GetInsideRect(CRect& rect) const
{
    GetClientRect(&rect);
    rect.DeflateRect(m_cxBorder, m_cyBorder);
    if (rect.right < rect.left) rect.right = rect.left;
    if (rect.bottom < rect.top) rect.bottom = rect.top;
}

void CSplitterWnd::RecalcLayout()
{
    if (!m_hWnd || m_nRows == 0 || m_nCols == 0) return;
    CRect inside;
    GetInsideRect(inside);
    ShareOut(m_colInfo, inside.Width(), m_cxSplitterGap);
    ShareOut(m_rowInfo, inside.Height(), m_cySplitterGap);
    for (int row = 0; row < m_nRows; ++row) {
        for (int col = 0; col < m_nCols; ++col) {
            CWnd* pane = GetPane(row, col);
            // A cell without a pane keeps its space in the layout.
            if (!pane) continue;
            const CRect r = GetPaneRect(row, col);
            ::SetWindowPos(pane->m_hWnd, nullptr, r.left, r.top, r.Width(), r.Height(),
                           SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    InvalidateSplitBars();
}

CRect CSplitterWnd::GetPaneRect(int row, int col) const
{
    if (row < 0 || row >= m_nRows || col < 0 || col >= m_nCols) return CRect();
    CRect inside;
    GetInsideRect(inside);
    // With the default border of 2 and gap of 7, a first column 100 wide spans 2 to 102 and the
    // next one starts at 109.
    int x = inside.left;
    for (int c = 0; c < col; ++c) x += m_colInfo[static_cast<size_t>(c)].nCurSize + m_cxSplitterGap;
    int y = inside.top;
    for (int r = 0; r < row; ++r) y += m_rowInfo[static_cast<size_t>(r)].nCurSize + m_cySplitterGap;
    return CRect(x, y, x + m_colInfo[static_cast<size_t>(col)].nCurSize,
                 y + m_rowInfo[static_cast<size_t>(row)].nCurSize);
}

CRect CSplitterWnd::GetColumnBarRect(int col) const
{
    if (col < 0 || col + 1 >= m_nCols) return CRect();
    CRect client;
    GetClientRect(&client);
    // Half the difference centres the bar: a gap of 11 with a bar of 7 puts it 2 pixels after the
    // pane's edge.
    const int left = GetPaneRect(0, col).right + (m_cxSplitterGap - m_cxSplitter) / 2;
    return CRect(left, client.top, left + m_cxSplitter, client.bottom);
}

CRect CSplitterWnd::GetRowBarRect(int row) const
{
    if (row < 0 || row + 1 >= m_nRows) return CRect();
    CRect client;
    GetClientRect(&client);
    const int top = GetPaneRect(row, 0).bottom + (m_cySplitterGap - m_cySplitter) / 2;
    return CRect(client.left, top, client.right, top + m_cySplitter);
}

int CSplitterWnd::HitTest(POINT p) const
{
    // Both axes are tested, since a point on a crossing lies in two bars. With a border share of
    // 1, a bar from 102 to 109 reacts from 101 up to but not including 110.
    int col = -1;
    for (int c = 0; c + 1 < m_nCols && col < 0; ++c) {
        CRect bar = GetColumnBarRect(c);
        bar.InflateRect(m_cxBorderShare, 0);
        if (bar.PtInRect(p)) col = c;
    }
    int row = -1;
    for (int r = 0; r + 1 < m_nRows && row < 0; ++r) {
        CRect bar = GetRowBarRect(r);
        bar.InflateRect(0, m_cyBorderShare);
        if (bar.PtInRect(p)) row = r;
    }
    // Row 1, column 2 gives 301 + 16 + 2 = 319. There are at most 15 bars each way, so the three
    // ranges of codes cannot overlap.
    if (col >= 0 && row >= 0) return splitterIntersection1 + row * kMaxRowsOrColumns + col;
    if (col >= 0) return vSplitterBar1 + col;
    if (row >= 0) return hSplitterBar1 + row;
    return noHit;
}

void CSplitterWnd::OnDrawSplitter(CDC* dc, ESplitType type, const CRect& rect)
{
    if (!dc) {
        RedrawWindow(&rect, nullptr, RDW_INVALIDATE | RDW_NOCHILDREN);
        return;
    }
    CRect r = rect;
    switch (type) {
    case splitBorder:
        dc->Draw3dRect(&r, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
        if (m_cxBorder > 1 && m_cyBorder > 1) {
            r.DeflateRect(1, 1);
            dc->Draw3dRect(&r, ::GetSysColor(COLOR_WINDOWFRAME), ::GetSysColor(COLOR_BTNFACE));
        }
        break;
    case splitBox:
    case splitBar:
    case splitIntersection:
        dc->FillSolidRect(&r, ::GetSysColor(COLOR_BTNFACE));
        break;
    }
}

void CSplitterWnd::DrawAllSplitBars(CDC* dc)
{
    // The order matters: crossings go over the bars that meet there, and borders come last because
    // they reach into the gaps that the bars have just filled.
    for (int c = 0; c + 1 < m_nCols; ++c) OnDrawSplitter(dc, splitBar, GetColumnBarRect(c));
    for (int r = 0; r + 1 < m_nRows; ++r) OnDrawSplitter(dc, splitBar, GetRowBarRect(r));
    for (int r = 0; r + 1 < m_nRows; ++r)
        for (int c = 0; c + 1 < m_nCols; ++c) {
            CRect crossing;
            const CRect column = GetColumnBarRect(c);
            const CRect rowBar = GetRowBarRect(r);
            if (crossing.IntersectRect(&column, &rowBar)) OnDrawSplitter(dc, splitIntersection, crossing);
        }
    if (!dc || (m_cxBorder <= 0 && m_cyBorder <= 0)) return;
    for (int r = 0; r < m_nRows; ++r)
        for (int c = 0; c < m_nCols; ++c) {
            CRect border = GetPaneRect(r, c);
            border.InflateRect(m_cxBorder, m_cyBorder);
            OnDrawSplitter(dc, splitBorder, border);
        }
}

void CSplitterWnd::InvalidateSplitBars()
{
    for (int c = 0; c + 1 < m_nCols; ++c) OnDrawSplitter(nullptr, splitBar, GetColumnBarRect(c));
    for (int r = 0; r + 1 < m_nRows; ++r) OnDrawSplitter(nullptr, splitBar, GetRowBarRect(r));
}

void CSplitterWnd::BarsOfHit(int hit, int& row, int& col) const
{
    row = col = -1;
    // Tested from the highest range down, as a crossing's code is also above the other two starts.
    // 319 leaves 18, so row 1 and column 2; 103 gives column 2 alone.
    if (hit >= splitterIntersection1) {
        row = (hit - splitterIntersection1) / kMaxRowsOrColumns;
        col = (hit - splitterIntersection1) % kMaxRowsOrColumns;
    } else if (hit >= hSplitterBar1) {
        row = hit - hSplitterBar1;
    } else if (hit >= vSplitterBar1) {
        col = hit - vSplitterBar1;
    }
    // A code from outside may name a bar the grid does not have.
    if (row + 1 >= m_nRows) row = -1;
    if (col + 1 >= m_nCols) col = -1;
}

int CSplitterWnd::TrackStart(bool column, int index) const
{
    // Depends only on the border and the tracks before this one, so it stays put while this one is
    // dragged.
    return column ? GetPaneRect(0, index).left : GetPaneRect(index, 0).top;
}

void CSplitterWnd::StartTracking(int hit, POINT p)
{
    m_trackHit = hit;
    m_savedRows = m_rowInfo;
    m_savedCols = m_colInfo;
    // Where in the bar it was taken, so that the bar does not jump.
    int row, col;
    BarsOfHit(hit, row, col);
    // With the pane's edge at 102, a press at 105 gives an offset of 3. A move to 125 then makes
    // TrackTo ask for 125 - 3 - 2 = 120 in a column that starts at 2: the edge moves 20 pixels, as
    // the mouse did.
    m_trackOffset.x = col >= 0 ? p.x - GetPaneRect(0, col).right : 0;
    m_trackOffset.y = row >= 0 ? p.y - GetPaneRect(row, 0).bottom : 0;
    SetCapture();
}

void CSplitterWnd::TrackTo(POINT p)
{
    int row, col;
    BarsOfHit(m_trackHit, row, col);
    if (col >= 0) {
        CRowColInfo& info = m_colInfo[static_cast<size_t>(col)];
        // A size below the track's minimum is stored as it is; ShareOut then closes the track.
        info.nIdealSize = std::max(0, static_cast<int>(p.x - m_trackOffset.x) - TrackStart(true, col));
    }
    if (row >= 0) {
        CRowColInfo& info = m_rowInfo[static_cast<size_t>(row)];
        info.nIdealSize = std::max(0, static_cast<int>(p.y - m_trackOffset.y) - TrackStart(false, row));
    }
    RecalcLayout();
}

void CSplitterWnd::StopTracking(BOOL accept)
{
    if (m_trackHit == noHit) return;
    // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once; that handler would
    // otherwise call this method again.
    m_trackHit = noHit;
    if (!accept) {
        m_rowInfo = m_savedRows;
        m_colInfo = m_savedCols;
        // Laid out afresh, because the window may have changed size since the copies were made.
        RecalcLayout();
    }
    // A capture that another window has taken meanwhile is left alone.
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
}

BOOL CSplitterWnd::OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result)
{
    // The halves are signed: a captured mouse can be left of or above the window, and 0xFFFB must
    // then read as -5. Only the mouse messages use this value as a position.
    const POINT p{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
    switch (msg) {
    case WM_SIZE:
        Default();
        // A window without width or height, as when minimized, keeps its last layout.
        if (LOWORD(lp) && HIWORD(lp)) RecalcLayout();
        *result = 0;
        return TRUE;
    case WM_PAINT: {
        CPaintDC dc(this);
        DrawAllSplitBars(&dc);
        *result = 0;
        return TRUE;
    }
    case WM_PRINTCLIENT:
        DrawAllSplitBars(CDC::FromHandle(reinterpret_cast<HDC>(wp)));
        *result = 0;
        return TRUE;
    case WM_SETCURSOR: {
        if (reinterpret_cast<HWND>(wp) != m_hWnd || LOWORD(lp) != HTCLIENT) break;
        POINT cursor;
        ::GetCursorPos(&cursor);
        ScreenToClient(&cursor);
        const int hit = IsTracking() ? m_trackHit : HitTest(cursor);
        LPCSTR shape = nullptr;
        if (hit >= splitterIntersection1)
            shape = IDC_SIZEALL;
        else if (hit >= hSplitterBar1)
            shape = IDC_SIZENS;
        else if (hit >= vSplitterBar1)
            shape = IDC_SIZEWE;
        if (!shape) break;
        ::SetCursor(::LoadCursorA(nullptr, shape));
        *result = TRUE;
        return TRUE;
    }
    case WM_LBUTTONDOWN: {
        const int hit = HitTest(p);
        // A second press during a drag must not overwrite the sizes saved at its start.
        if (hit == noHit || IsTracking()) break;
        StartTracking(hit, p);
        *result = 0;
        return TRUE;
    }
    case WM_MOUSEMOVE:
        if (!IsTracking()) break;
        TrackTo(p);
        *result = 0;
        return TRUE;
    case WM_LBUTTONUP:
        if (!IsTracking()) break;
        StopTracking(TRUE);
        *result = 0;
        return TRUE;
    case WM_KEYDOWN:
        if (!IsTracking() || wp != VK_ESCAPE) break;
        StopTracking(FALSE);
        *result = 0;
        return TRUE;
    case WM_CAPTURECHANGED:
        // lp is the window that gains the capture. Losing it to another window ends the drag and
        // keeps the sizes reached so far.
        if (IsTracking() && reinterpret_cast<HWND>(lp) != m_hWnd) StopTracking(TRUE);
        break;
    default:
        break;
    }
    return CWnd::OnWndMsg(msg, wp, lp, result);
}
