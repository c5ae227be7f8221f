/*
 * Draws the bars and borders of a splitter in the chosen style and places its panes. RecalcLayout
 * settles the row and column sizes, writes them back to the base class's records, moves the panes
 * in one batch through DeferPanePosition and then has the bars repainted. OnDrawSplitter paints by
 * m_barStyle, partly over what the base class drew. Both work within the bar, gap and border
 * widths that the constructor sets.
 */
#include "controls/CFlatSplitterWnd.h"

#include "controls/SplitterLayout.h"
#include "platform/CDC.h"

CFlatSplitterWnd::CFlatSplitterWnd() : m_barColour(::GetSysColor(COLOR_BTNSHADOW))
{
    // Bar and gap are both 5 with no border share, so a bar exactly fills the space between two
    // panes. The 1-pixel border is what RecalcLayout takes off each side of the client area.
    m_cxSplitter = m_cySplitter = 5;
    m_cxBorderShare = m_cyBorderShare = 0;
    m_cxSplitterGap = m_cySplitterGap = 5;
    m_cxBorder = m_cyBorder = 1;
}

void CFlatSplitterWnd::SetBarBitmaps(HBITMAP vertical, HBITMAP horizontal)
{
    m_verticalBitmap = vertical;
    m_horizontalBitmap = horizontal;
}

void CFlatSplitterWnd::OnDrawSplitter(CDC* dc, ESplitType type, const CRect& rect)
{
    if (m_barStyle < 0 || m_barStyle > 4) return;
    // A null dc must go to the base class, since the code below draws through it at once. Types
    // other than border and bar have no style of their own here.
    if (!dc || (type != splitBorder && type != splitBar)) {
        CSplitterWnd::OnDrawSplitter(dc, type, rect);
        return;
    }
    if (type == splitBorder) {
        switch (m_barStyle) {
        case 0:
            dc->Draw3dRect(&rect, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
            break;
        case 1:
            dc->Draw3dRect(&rect, ::GetSysColor(COLOR_GRAYTEXT), ::GetSysColor(COLOR_BTNHIGHLIGHT));
            break;
        case 4:
            dc->Draw3dRect(&rect, m_barColour, m_barColour);
            break;
        default:
            break;
        }
        return;
    }
    // The base class paints the bar first and the style goes over it, so for style 0 the base
    // drawing is what remains.
    CSplitterWnd::OnDrawSplitter(dc, type, rect);
    switch (m_barStyle) {
    case 1:
    case 4:
        dc->FillSolidRect(&rect, m_barColour);
        break;
    case 2:
    case 3:
        // The shape tells the direction: a bar of 400 by 5 takes the horizontal bitmap, one of 5
        // by 400 the vertical. A square counts as vertical.
        TileBarBitmap(dc, rect.Width() > rect.Height() ? m_horizontalBitmap : m_verticalBitmap, rect);
        if (m_barStyle == 3) DrawCornerBitmap(dc, m_cornerBitmap, rect.TopLeft());
        break;
    default:
        break;
    }
}

void CFlatSplitterWnd::TileBarBitmap(CDC* dc, HBITMAP bitmap, const CRect& rect)
{
    BITMAP info{};
    if (!dc || !bitmap || !::GetObjectA(bitmap, sizeof(info), &info) || info.bmWidth <= 0) return;
    // Tiles are aligned to the client origin, not to rect, so the pattern stays in step between
    // bars. With a 16-pixel bitmap and a bar from x = 20, the next tile edge is at 32.
    const std::vector<BarTile> tiles =
        BarTiles(IntRect{rect.left, rect.top, rect.right, rect.bottom}, info.bmWidth, info.bmHeight);
    if (tiles.empty()) return;
    CDC source;
    if (!source.CreateCompatibleDC(dc)) return;
    // The old bitmap is selected back after the copying, because the caller's bitmap must not stay
    // tied to a temporary DC: GDI lets a bitmap be in only one DC at a time.
    HGDIOBJ old = ::SelectObject(source, bitmap);
    for (const BarTile& t : tiles)
        dc->BitBlt(t.dest.left, t.dest.top, t.dest.Width(), t.dest.Height(), &source, t.sourceX, t.sourceY, SRCCOPY);
    ::SelectObject(source, old);
}

void CFlatSplitterWnd::DrawCornerBitmap(CDC* dc, HBITMAP bitmap, POINT at)
{
    BITMAP info{};
    if (!dc || !bitmap || !::GetObjectA(bitmap, sizeof(info), &info) || info.bmWidth <= 0) return;
    CDC source;
    if (!source.CreateCompatibleDC(dc)) return;
    HGDIOBJ old = ::SelectObject(source, bitmap);
    dc->BitBlt(at.x, at.y, info.bmWidth, info.bmHeight, &source, 0, 0, SRCCOPY);
    ::SelectObject(source, old);
}

void CFlatSplitterWnd::DeferPanePosition(HDWP& positions, CWnd* pane, CRect rect)
{
    if (!pane || !pane->m_hWnd) return;
    const bool covers = (pane->GetExStyle() & WS_EX_CLIENTEDGE) != 0 ||
                        dynamic_cast<CSplitterWnd*>(CWnd::FromHandlePermanent(pane->m_hWnd)) != nullptr;
    // Growing the pane lets it hide the border around it: 1..101 becomes 0..102. This has to come
    // before the comparison below, or an enlarged pane would never match its present place.
    if (covers) rect.InflateRect(1, 1);
    CRect present;
    pane->GetWindowRect(&present);
    ScreenToClient(&present);
    if (present == rect) return;
    // DeferWindowPos may return a different handle, so it is stored back through the reference for
    // the next pane. Without a batch the pane is moved at once.
    if (positions)
        positions = ::DeferWindowPos(positions, pane->m_hWnd, nullptr, rect.left, rect.top, rect.Width(),
                                     rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    else
        ::SetWindowPos(pane->m_hWnd, nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                       SWP_NOZORDER | SWP_NOACTIVATE);
}

void CFlatSplitterWnd::RecalcLayout()
{
    if (!m_hWnd || m_nRows == 0 || m_nCols == 0) return;
    CRect client;
    GetClientRect(&client);
    client.DeflateRect(m_cxBorder, m_cyBorder);
    CRect inside;
    GetInsideRect(inside);

    // Works on copies of the records, then writes back the ideal and current sizes; the minimum
    // size is left alone. The returned sizes are in the same order as infos.
    auto layout = [](std::vector<CRowColInfo>& infos, int size, int gap) {
        std::vector<SplitterTrack> tracks;
        for (const CRowColInfo& i : infos) tracks.push_back(SplitterTrack{i.nMinSize, i.nIdealSize, i.nCurSize});
        LayoutRowsOrColumns(tracks, size, gap);
        std::vector<int> sizes;
        for (size_t k = 0; k < infos.size(); ++k) {
            infos[k].nIdealSize = tracks[k].idealSize;
            infos[k].nCurSize = tracks[k].curSize;
            sizes.push_back(tracks[k].curSize);
        }
        return sizes;
    };
    const std::vector<int> columns = layout(m_colInfo, inside.Width(), m_cxSplitterGap);
    const std::vector<int> rows = layout(m_rowInfo, inside.Height(), m_cySplitterGap);

    // The number is only a starting capacity, here more than enough: 2 rows and 2 columns give 10
    // for 4 panes.
    HDWP positions = ::BeginDeferWindowPos((m_nCols + 1) * (m_nRows + 1) + 1);
    const std::vector<IntRect> panes =
        SplitterPaneRects(columns, rows, client.left, client.top, m_cxSplitterGap, m_cySplitterGap);
    for (int row = 0; row < m_nRows; ++row)
        for (int col = 0; col < m_nCols; ++col) {
            // The panes lie row by row: with 3 columns, row 1, column 2 is entry 5.
            const IntRect& r = panes[static_cast<size_t>(row * m_nCols + col)];
            DeferPanePosition(positions, GetPane(row, col), CRect(r.left, r.top, r.right, r.bottom));
        }
    if (positions) ::EndDeferWindowPos(positions);
    // The bars are painted by the splitter and are not windows, so moving the panes does not
    // repaint them. This comes last, when the panes are in place.
    InvalidateSplitBars();
}
