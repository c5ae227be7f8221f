#pragma once
// Draws the seat board of the table view: the four plates with names, points,
// ready and banker marks, the seat clock's digits and the own auto-play mark.
// The state lives in the model below; this class owns the fonts and pictures
// and repaints single plates and the clock through a back buffer of the view.

#include <windows.h>

#include "controls/SkinBitmaps.h"
#include "game/SeatBoardModel.h"
#include "platform/CBitmap.h"
#include "platform/CFont.h"

class CDC;
class CGameState;
class CGameTableView;

class CSeatBoard : public SeatBoardModel {
public:
    static constexpr UINT kDigitsBitmap = 160;
    static constexpr UINT kAutoPlayBitmap = 267;
    static constexpr UINT kAutoPlayOffBitmap = 268;
    static constexpr COLORREF kDefaultBankerColour = 16512;
    static constexpr COLORREF kDefaultTableColour = RGB(0, 64, 0);
    static constexpr COLORREF kNameColour = RGB(255, 255, 255);
    static constexpr COLORREF kHighlightColour = RGB(255, 255, 0);
    static constexpr COLORREF kMarkKey = RGB(255, 0, 255);
    static constexpr COLORREF kDigitKey = RGB(0, 255, 0);

    // The pictures come from the program's resources and the skin (the skin
    // library's when none is given); what is missing is not drawn.
    explicit CSeatBoard(const ITableSurface* surface = nullptr, ISkinBitmaps* skin = nullptr);
    ~CSeatBoard() override;

    // The view repainted into and whose one-second clock runs the seat clock.
    void SetView(CGameTableView* view) { m_view = view; }
    void SetColours(COLORREF banker, COLORREF table);
    // While no game runs and the start countdown is on, the clock stands above the own hand.
    void SetStartCountdown(bool on) { m_startCountdown = on; }
    bool IsStartCountdown() const { return m_startCountdown; }

    // From the application's chair records.
    using SeatBoardModel::LoadPlayers;
    void LoadPlayers();
    // Then the plate and its ready mark are repainted.
    int MarkReady(int chair);
    // Then the view's one-second clock starts.
    void ResetSeats(const CGameState& state);
    void RefreshFromState(const CGameState& state);

    void DrawSeat(CDC* dc, int position);
    void RedrawSeat(int position);
    void DrawClock(CDC* dc);
    // The clock area of that position; nothing when the clock is elsewhere.
    void RedrawClock(int position);
    void RedrawCurrentClock();
    void DrawAutoPlayMark(CDC* dc, int position);
    // Where the auto-play mark goes: centred above the own played area.
    IntRect GetAutoPlayMarkRect() const;

    // The 16-pixel name font of the horizontal plates and the 14-pixel bold font.
    CFont* GetNameFont() { return &m_nameFonts[kHorizontal]; }
    CFont* GetSmallBoldFont() { return &m_smallBold; }

private:
    enum Orientation { kHorizontal = 0, kDownwards = 1, kUpwards = 2 };
    static Orientation OrientationOf(int position);
    void CreateFonts();
    void DrawText(CDC* dc, CFont* font, const IntRect& place, Orientation orientation, const char* text);
    void DrawMark(CDC* dc, CBitmap& bitmap, const IntRect& place);
    // Background, then what draw paints, then the area to the screen.
    template <typename Draw>
    void Repaint(const IntRect& area, Draw draw);

    CGameTableView* m_view = nullptr;
    COLORREF m_bankerColour = kDefaultBankerColour;
    COLORREF m_tableColour = kDefaultTableColour;
    bool m_startCountdown = false;
    CBitmap m_digits;
    CBitmap m_autoPlay;
    CBitmap m_autoPlayOff;  // loaded, not drawn
    CBitmap m_ready;
    CBitmap m_banker;
    CFont m_nameFonts[3];
    CFont m_numberFonts[3];
    CFont m_smallBold;
};
