/*
 * Paints the plates, marks and clock of the seat board from the state held by SeatBoardModel.
 * RedrawSeat and RedrawClock work out the area to refresh and pass it to Repaint, which composes
 * background and content in a memory bitmap and copies the area to the screen in one step.
 * DrawSeat and DrawClock take a device context, so they can paint into that buffer or into one a
 * caller supplies. Until SetView has given a view, repaints do nothing and no clock is started.
 */
#include "game/CSeatBoard.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "framework/CGameApp.h"
#include "framework/CGameTableView.h"
#include "framework/DrawingHelpers.h"
#include "framework/SkinLibrary.h"
#include "game/CGameState.h"
#include "game/CardAreaGeometry.h"
#include "platform/CBrush.h"
#include "platform/CClientDC.h"
#include "platform/CDC.h"

namespace {

constexpr char kPointsUnit[] = "分";

RECT ToRect(const IntRect& r)
{
    return RECT{r.left, r.top, r.right, r.bottom};
}

// An empty operand is left out instead of stretching the result to its corner: {0, 0, 0, 0} with
// {100, 50, 140, 90} gives the second rectangle, not {0, 0, 140, 90}.
IntRect Union(const IntRect& a, const IntRect& b)
{
    if (a.Width() <= 0 || a.Height() <= 0) return b;
    if (b.Width() <= 0 || b.Height() <= 0) return a;
    return IntRect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                   std::max(a.bottom, b.bottom)};
}

// A bitmap that was not loaded counts as 0 x 0, which gives its mark an empty rectangle that Union
// ignores.
SIZE SizeOf(const CBitmap& bitmap)
{
    BITMAP info{};
    if (!bitmap.m_hObject || !bitmap.GetBitmap(&info)) return SIZE{0, 0};
    return SIZE{info.bmWidth, info.bmHeight};
}

}  // namespace

CSeatBoard::CSeatBoard(const ITableSurface* surface, ISkinBitmaps* skin) : SeatBoardModel(surface)
{
    m_digits.LoadBitmap(kDigitsBitmap);
    m_autoPlay.LoadBitmap(kAutoPlayBitmap);
    m_autoPlayOff.LoadBitmap(kAutoPlayOffBitmap);
    ISkinBitmaps& source = skin ? *skin : static_cast<ISkinBitmaps&>(CSkinLibrary::Instance());
    // The skin hands out copies that the caller owns.
    if (HBITMAP ready = source.GetBitmapRes("ready")) m_ready.Attach(ready);
    if (HBITMAP banker = source.GetBitmapRes("banker")) m_banker.Attach(banker);
    CreateFonts();
}

CSeatBoard::~CSeatBoard() = default;

void CSeatBoard::CreateFonts()
{
    LOGFONTA base{};
    ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof base, &base);
    // Face and character set come from the system's GUI font. Escapement and orientation get the
    // same value because GDI's default graphics mode expects them to agree.
    auto make = [&](CFont& font, int height, int weight, int escapement) {
        LOGFONTA lf = base;
        lf.lfHeight = height;
        lf.lfWidth = 0;
        lf.lfWeight = weight;
        lf.lfEscapement = escapement;
        lf.lfOrientation = escapement;
        font.CreateFontIndirect(&lf);
    };
    // Tenths of a degree, anticlockwise: the left plate reads downwards, the right one upwards.
    const int escapements[3] = {0, 2700, 900};
    // The index is an Orientation value, so the order of escapements must match that enum.
    for (int i = 0; i < 3; ++i) {
        make(m_nameFonts[i], 16, FW_NORMAL, escapements[i]);
        make(m_numberFonts[i], i == kUpwards ? 16 : 20, FW_BOLD, escapements[i]);
    }
    make(m_smallBold, 14, FW_BOLD, 0);
}

void CSeatBoard::SetColours(COLORREF banker, COLORREF table)
{
    // Nothing is repainted here; the colours show when a plate is next drawn.
    m_bankerColour = banker;
    m_tableColour = table;
}

void CSeatBoard::LoadPlayers()
{
    ChairRecords records{};
    // Without an application the records stay as initialised, and the plates are still loaded from
    // them.
    if (CGameApp* app = GetGameApp())
        for (int chair = 0; chair < kPositions; ++chair)
            records[chair] = app->Players().ChairRecord(chair);
    LoadPlayers(records);
}

int CSeatBoard::MarkReady(int chair)
{
    const int position = SeatBoardModel::MarkReady(chair);
    // A negative position from the model leaves nothing to repaint and is handed back unchanged.
    if (position >= 0) RedrawSeat(position);
    return position;
}

void CSeatBoard::ResetSeats(const CGameState& state)
{
    SeatBoardModel::ResetSeats(state);
    if (m_view) m_view->StartClock();
}

void CSeatBoard::RefreshFromState(const CGameState& state)
{
    const IGameStateHost* host = state.GetHost();
    // The host's answer decides when there is one; otherwise any phase flag that is set counts as
    // a running hand.
    const bool handRuns = host ? host->IsGamePlaying() != 0 : state.GetPhaseFlags() != 0;
    // The model's refresh stands first in the condition so that it also runs without a view.
    if (SeatBoardModel::RefreshFromState(state, handRuns) && m_view) m_view->StartClock();
}

CSeatBoard::Orientation CSeatBoard::OrientationOf(int position)
{
    return position == 0 ? kDownwards : position == 2 ? kUpwards : kHorizontal;
}

void CSeatBoard::DrawText(CDC* dc, CFont* font, const IntRect& place, Orientation orientation, const char* text)
{
    // The text's cell lies in place; the reference point is the cell's top left
    // as the text runs, which a rotation carries to another corner.
    int x = place.left, y = place.top;
    // For a place of {10, 100, 30, 200} horizontal text starts at (10, 100), downward text at (30,
    // 100) and upward text at (10, 200).
    if (orientation == kDownwards) x = place.right;
    if (orientation == kUpwards) y = place.bottom;
    CFont* old = dc->SelectObject(font);
    const UINT align = dc->SetTextAlign(TA_LEFT | TA_TOP | TA_NOUPDATECP);
    // Plain text output: names are never read as markup or prefixes.
    ::ExtTextOutA(dc->m_hDC, x, y, 0, nullptr, text, static_cast<UINT>(std::strlen(text)), nullptr);
    dc->SetTextAlign(align);
    dc->SelectObject(old);
}

void CSeatBoard::DrawMark(CDC* dc, CBitmap& bitmap, const IntRect& place)
{
    if (!bitmap.m_hObject) return;
    DrawTransparentBitmap(dc, place.left, place.top, place.Width(), place.Height(), &bitmap, kMarkKey);
}

void CSeatBoard::DrawSeat(CDC* dc, int position)
{
    if (!dc || !IsPosition(position)) return;
    const IntRect plateRect = GetPlateRect(position);
    RECT r = ToRect(plateRect);
    dc->FillSolidRect(&r, IsBankerSide(position) ? m_bankerColour : m_tableColour);
    CBrush black;
    black.CreateSolidBrush(RGB(0, 0, 0));
    dc->FrameRect(&r, &black);

    const Orientation orientation = OrientationOf(position);
    CFont* nameFont = &m_nameFonts[orientation];
    CFont* numberFont = &m_numberFonts[orientation];
    const SeatPlate& plate = Plate(position);
    // The longest int, -2147483648, takes 11 characters and the terminator, so 16 bytes are
    // enough.
    char number[16];
    std::snprintf(number, sizeof number, "%d", static_cast<int>(plate.points));
    auto extent = [&](CFont* font, const std::string& text) {
        const CSize size = GetTextExtent(dc, font, text);
        return TextExtent{size.cx, size.cy};
    };
    // Measured in the fonts used for drawing, and done before any text is drawn, because the text
    // rectangles are read from the plate afterwards.
    LayoutPlate(position, extent(nameFont, plate.name), extent(numberFont, number), extent(nameFont, kPointsUnit));

    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldColour = dc->SetTextColor(plate.highlighted ? kHighlightColour : kNameColour);
    DrawText(dc, nameFont, plate.nameRect, orientation, plate.name.c_str());
    // Zero points leave both the number and its unit off the plate, though both were measured for
    // the layout.
    if (plate.points != 0) {
        dc->SetTextColor(kHighlightColour);
        DrawText(dc, numberFont, plate.pointsRect, orientation, number);
        DrawText(dc, nameFont, plate.unitRect, orientation, kPointsUnit);
    }
    dc->SetTextColor(oldColour);
    dc->SetBkMode(oldMode);

    if (position == 3) DrawAutoPlayMark(dc, position);
    if (plate.ready) DrawMark(dc, m_ready, plate.readyRect);
    if (plate.banker) DrawMark(dc, m_banker, plate.bankerRect);
}

IntRect CSeatBoard::GetAutoPlayMarkRect() const
{
    const SIZE size = SizeOf(m_autoPlay);
    const IntRect area = CardAreaGeometry(GetViewWidth(), GetViewHeight()).PlayedAreaRect(3);
    // A 60 x 20 mark over a played area with left 300, width 200 and top 400 gets x = 370 and the
    // rectangle {370, 380, 430, 400}.
    const int x = area.left + (area.Width() - size.cx) / 2;
    return IntRect{x, area.top - size.cy, x + size.cx, area.top};
}

void CSeatBoard::DrawAutoPlayMark(CDC* dc, int position)
{
    if (!dc || position != 3 || !IsAutoPlay()) return;
    DrawMark(dc, m_autoPlay, GetAutoPlayMarkRect());
}

void CSeatBoard::DrawClock(CDC* dc)
{
    if (!dc || !IsClockShown() || !IsPosition(GetClockPosition()) || !m_digits.m_hObject) return;
    const IntRect place = GetClockRect(GetClockPosition(), m_startCountdown);
    const std::array<int, 2> digits = ClockDigits(GetClockSeconds());
    CDC strip;
    if (!strip.CreateCompatibleDC(dc)) return;
    CBitmap* old = strip.SelectObject(&m_digits);
    // The strip holds the digits side by side from 0, so the digits 1 and 5 are cut out at one and
    // five digit widths.
    for (int i = 0; i < 2; ++i)
        DrawTransparent(dc, place.left + i * kSecondDigitOffset, place.top, kDigitWidth, kDigitHeight, &strip,
                        kDigitWidth * digits[i], 0, kDigitKey);
    // A bitmap can be selected into only one device context at a time, so m_digits is released for
    // the next drawing.
    strip.SelectObject(old);
}

// The buffer is as large as the view, not the area, so draw can use view co-ordinates unchanged
// and the copy has the same source and target position. Whatever draw paints outside the area
// never reaches the screen.
template <typename Draw>
void CSeatBoard::Repaint(const IntRect& area, Draw draw)
{
    if (!m_view || !m_view->m_hWnd || area.Width() <= 0 || area.Height() <= 0) return;
    const int w = GetViewWidth(), h = GetViewHeight();
    if (w <= 0 || h <= 0) return;
    CClientDC screen(m_view);
    CDC back;
    CBitmap buffer;
    if (!back.CreateCompatibleDC(&screen) || !buffer.CreateCompatibleBitmap(&screen, w, h)) return;
    CBitmap* old = back.SelectObject(&buffer);
    const RECT r = ToRect(area);
    m_view->DrawBackground(&back, r);
    draw(&back);
    ::BitBlt(screen.m_hDC, r.left, r.top, r.right - r.left, r.bottom - r.top, back.m_hDC, r.left, r.top, SRCCOPY);
    // The buffer is destroyed before its device context, being declared after it, and GDI does not
    // delete a bitmap that is still selected.
    back.SelectObject(old);
}

void CSeatBoard::RedrawSeat(int position)
{
    if (!IsPosition(position)) return;
    // The marks outside the plate only while they are shown: the area is painted
    // over with the background first.
    const SeatPlate& plate = Plate(position);
    IntRect area = GetPlateRect(position);
    if (plate.ready) area = Union(area, GetReadyRect(position));
    if (plate.banker) area = Union(area, plate.bankerRect);
    if (position == 3 && IsAutoPlay()) area = Union(area, GetAutoPlayMarkRect());
    Repaint(area, [&](CDC* dc) { DrawSeat(dc, position); });
}

// The area depends on m_startCountdown as well as on the position, so a clock drawn under one
// setting may lie outside the area computed under the other.
void CSeatBoard::RedrawClock(int position)
{
    if (!IsPosition(position)) return;
    // The old place of a clock that moved on is painted empty.
    Repaint(GetClockRect(position, m_startCountdown), [&](CDC* dc) {
        if (position == GetClockPosition()) DrawClock(dc);
    });
}

void CSeatBoard::RedrawCurrentClock()
{
    // This covers only the clock's present place; when the clock moves, the position it left needs
    // a RedrawClock of its own.
    RedrawClock(GetClockPosition());
}
