/*
 * Runs the card table window: clicks, timer ticks and game records become calls on the card area,
 * the seats and the request interface, and the table is painted through a back buffer. The shared
 * m_state supplies phase, trump, level and chairs, and FollowButtonPhase turns a phase into
 * visible buttons. An own play or exchange is sent first and shown only once accepted; a refusal
 * ends in Resync, which resets the table and reads it again. Timers return through OnWndMsg to
 * OnTimer, where the modal guard and the throttle hold back automatic requests.
 */
#include "game/CTableView.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "controls/SkinBitmaps.h"
#include "framework/AppPaths.h"
#include "framework/HallRecords.h"
#include "framework/SkinLibrary.h"
#include "game/C2DCodeDlg.h"
#include "game/CGameInfoPainter.h"
#include "game/CGameState.h"
#include "game/CardAreaPainter.h"
#include "game/QrCodeMatrix.h"
#include "game/QrCodePainter.h"
#include "game/TableTestDriver.h"
#include "game/TableTestHooks.h"
#include "game/TableViewLayout.h"
#include "platform/CBitmap.h"
#include "platform/CDC.h"
#include "transport/Log.h"

namespace B = TableButton;
namespace T = TableTimer;

namespace {

constexpr int kSoundClick = 29010;
constexpr int kSoundStart = 29010;
constexpr int kSoundCorrected = 2005;
constexpr int kSoundOwnLead = 2006;
constexpr int kSoundLookerHand = 2009;
constexpr int kSoundResult = 2010;
constexpr int kSoundTrickOver = 2011;
constexpr int kSoundPass = 2012;
constexpr int kRefusedWithList = 221100;
// The colour key of the skin pictures: DrawKeyed leaves pixels of exactly this colour undrawn.
constexpr COLORREF kMagenta = RGB(255, 0, 255);
// The buttons that OnInitialUpdate gives the bold font. The levels label is no button and gets the
// font separately there.
constexpr int kAllButtons[] = {B::kStart,        B::kBury,          B::kPlay,         B::kCallBigJoker,
                               B::kCallSmallJoker, B::kCallDiamonds,  B::kCallClubs,    B::kCallHearts,
                               B::kCallSpades,   B::kPeekBottom,    B::kAskToWatch,   B::kPeekCaptured,
                               B::kPeekPreviousTrick, B::kExchange, B::kPass,         B::kAutoPlayOn,
                               B::kAutoPlayOff,  B::kChangeTable,   B::kTableAlt,     B::kCode2D};

RECT ToRect(const IntRect& r) { return RECT{r.left, r.top, r.right, r.bottom}; }

// Left and top belong to the rectangle, right and bottom do not, so a rectangle from 0 to 10 holds
// 0..9 and two that touch never both claim a point.
bool Contains(const IntRect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// An empty rectangle is skipped rather than merged. Without that, joining {10, 10, 20, 20} with
// {0, 0, 0, 0} would give {0, 0, 20, 20} and stretch the area to the corner of the view.
IntRect Union(const IntRect& a, const IntRect& b)
{
    if (a.Width() <= 0 || a.Height() <= 0) return b;
    if (b.Width() <= 0 || b.Height() <= 0) return a;
    return IntRect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                   std::max(a.bottom, b.bottom)};
}

// Source and destination have the same size, so nothing is scaled. A missing picture draws
// nothing, which lets a skin leave it out.
void DrawKeyed(HDC dc, HBITMAP bitmap, int x, int y, int w, int h)
{
    if (bitmap) StretchTransparentBltBitmap(dc, x, y, w, h, bitmap, 0, 0, w, h, kMagenta);
}

// A null handle or a failed query gives 0 by 0, so callers can compute with the result without a
// check of their own.
SIZE BitmapSize(HBITMAP bitmap)
{
    BITMAP bm{};
    if (!bitmap || !::GetObjectA(bitmap, sizeof bm, &bm)) return SIZE{0, 0};
    return SIZE{bm.bmWidth, bm.bmHeight};
}

}  // namespace

// The view passes itself to the card area as view, application and seat board, so sounds, pauses
// and countdowns asked for there come back through this class. m_relaunch is told whether this
// client is already a relaunched one, which Resync needs later.
CTableView::CTableView(CGameState& state, const TableViewHosts& hosts)
    : CGameTableView(kTemplateId),
      m_state(state),
      m_hosts(hosts),
      m_cardArea(this, state),
      m_seats(this),
      m_relaunch(hosts.app && hosts.app->IsRelaunched())
{
    CardAreaHosts h;
    h.view = this;
    h.app = this;
    h.requests = hosts.requests;
    h.seatBoard = this;
    h.pointsPane = hosts.pointsPane;
    m_cardArea.SetHosts(h);
    m_seats.SetView(this);
    m_tableCentre = GetSkinBitmap("tablecenter");
}

CTableView::~CTableView()
{
    // These pictures were loaded or created for the view, so it deletes them. m_buryOriginal is
    // left out on purpose: it was only read from the button with BM_GETIMAGE and is not the view's
    // to delete.
    for (HBITMAP* b : {&m_tableCentre, &m_callFrame, &m_captureLabel, &m_buryPicture, &m_codeBitmap})
        if (*b) ::DeleteObject(*b);
    for (HICON icon : m_jokerIcons)
        if (icon) ::DestroyIcon(icon);
}

// ---- the application ---------------------------------------------------------

int CTableView::GetOwnChair() const { return m_hosts.app ? m_hosts.app->GetOwnChair() : 0; }
// Without an application host the four queries fall back to chair 0, not a looker-on, not a small
// screen and room type 0, so the rest of the view can ask them without a null check.
bool CTableView::IsLookerOn() const { return m_hosts.app && m_hosts.app->IsLookerOn(); }
bool CTableView::IsSmallScreen() const { return m_hosts.app && m_hosts.app->IsSmallScreen(); }
int32_t CTableView::GetRoomType() const { return m_hosts.app ? m_hosts.app->GetRoomType() : 0; }

void CTableView::PlaySound(int id)
{
    if (m_hosts.app) m_hosts.app->PlaySound(id);
}

void CTableView::StopSound()
{
    if (m_hosts.app) m_hosts.app->StopSound();
}

void CTableView::Pause(int milliseconds)
{
    if (m_hosts.app) m_hosts.app->Pause(milliseconds);
}

void CTableView::ShowMessageBox(const std::string& text)
{
    // Timers keep firing in the box's loop; the automatic play waits for it.
    {
        // The scope must end before the test below. While it lives, the view counts as being in a
        // box, and AutoPlay only records that it was asked.
        ModalGuard::Scope scope(m_modal);
        if (m_hosts.app) m_hosts.app->ShowMessageBox(text);
    }
    // With nested boxes the waiting play runs only after the outermost one has closed. The flag is
    // cleared before the call because AutoPlay may set it again.
    if (m_autoPlayPending && !m_modal.InModal()) {
        m_autoPlayPending = false;
        AutoPlay();
    }
}

void CTableView::ShowChatLine(const char* line)
{
    if (m_hosts.app) m_hosts.app->ShowChatLine(line);
}

// ---- buttons -------------------------------------------------------------------

void CTableView::ShowButton(int id, bool show)
{
    // Before the window exists there is no button, yet the steps below still record whether the
    // call buttons' frame is wanted.
    HWND button = m_hWnd ? ::GetDlgItem(m_hWnd, id) : nullptr;
    // A looker-on gets no button but the request to watch. Asking to show any other one hides it
    // instead, so callers need not test for lookers-on.
    const bool visible = show && (!IsLookerOn() || id == B::kAskToWatch);
    // The four suit buttons must have consecutive ids. The last one changed decides whether
    // PaintTable draws the frame around them, so they have to be shown or hidden together.
    if (id >= B::kCallDiamonds && id <= B::kCallSpades) m_callButtonsShown = visible;
    if (!button) return;
    // The skin library lets go of a button before it is hidden.
    if (!visible) CSkinLibrary::Instance().BeforeHide(button);
    ::ShowWindow(button, visible ? SW_SHOWNA : SW_HIDE);
}

void CTableView::EnableButton(int id, bool enable)
{
    if (HWND button = m_hWnd ? ::GetDlgItem(m_hWnd, id) : nullptr) ::EnableWindow(button, enable);
}

// Reads the button's own visible style. IsWindowVisible would also answer no while a parent window
// is hidden, and the start time-out and the right click would then take a shown button for a
// hidden one.
bool CTableView::IsButtonVisible(int id) const
{
    HWND button = m_hWnd ? ::GetDlgItem(m_hWnd, id) : nullptr;
    return button && (::GetWindowLongA(button, GWL_STYLE) & WS_VISIBLE) != 0;
}

bool CTableView::IsButtonEnabled(int id) const
{
    HWND button = m_hWnd ? ::GetDlgItem(m_hWnd, id) : nullptr;
    return button && ::IsWindowEnabled(button);
}

// Takes the same way as a real click, through OnCommand, and returns only when the handler is
// done. A disabled button does not stop it, so the handlers repeat their own checks.
void CTableView::SendCommand(int id)
{
    if (m_hWnd) ::SendMessageA(m_hWnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
}

// Applies the changes listed for the phase and leaves buttons that are not listed as they are. The
// phase is stored first, and each button is shown before its enabled state is computed from the
// current selection.
void CTableView::FollowButtonPhase(ButtonPhase phase)
{
    m_buttonPhase = phase;
    for (const ButtonChange& change : PhaseButtonChanges(phase, IsLookerOn(), m_state.IsPlaying())) {
        if (!change.show) {
            ShowButton(change.id, false);
            continue;
        }
        switch (change.id) {
        case B::kBury: ShowBuryButton(true); break;
        case B::kPlay:
            ShowButton(change.id, true);
            UpdatePlayButton();
            break;
        case B::kExchange:
            ShowButton(change.id, true);
            UpdateExchangeButton();
            break;
        case B::kAutoPlayOn:
            ShowButton(change.id, true);
            // While automatic play is on the button stays in view but cannot be pressed again;
            // OnAutoPlayOff enables it.
            EnableButton(change.id, !m_seats.IsAutoPlay());
            break;
        case B::kStart:
            ShowButton(change.id, true);
            EnableButton(change.id, true);
            break;
        default:  // pass, and the call buttons that the card area enables
            ShowButton(change.id, true);
            break;
        }
    }
}

// Works the phase out from the stored state for Resync and OnRefresh, where no single event tells
// how far the hand has come. The own hand's size goes in too, because a hand that still holds the
// bottom has not been buried from yet.
ButtonPhase CTableView::StateButtonPhase() const
{
    ButtonPhaseInput in;
    in.gameRuns = m_hosts.app && m_hosts.app->IsGamePlaying();
    in.calling = m_state.IsCalling();
    in.burying = m_state.IsBurying();
    in.exchanging = m_state.IsExchanging();
    in.playing = m_state.IsPlaying();
    in.ownBanker = m_state.GetBankerChair() == GetOwnChair();
    in.ownHoldsBottom = m_cardArea.CountHandCards(kOwnPosition) == kOwnHandCardsWithBottom;
    in.ownTurn = m_state.GetCurrentChair() == GetOwnChair();
    return ButtonPhaseOf(in);
}

// Used by the right click: a hidden or disabled button is passed over silently, so several
// candidates can be tried one after another.
void CTableView::PressIfReady(int id)
{
    if (IsButtonVisible(id) && IsButtonEnabled(id)) SendCommand(id);
}

BOOL CTableView::OnCommand(WPARAM wp, LPARAM lp)
{
    const int id = LOWORD(wp);
    // Only clicks are handled here; other notifications of the controls go on to the base class.
    if (HIWORD(wp) != BN_CLICKED) return CGameTableView::OnCommand(wp, lp);
    switch (id) {
    case B::kStart: OnStart(); return TRUE;
    case B::kBury:
        if (IsPlayer()) m_cardArea.BurySelected();
        return TRUE;
    case B::kPlay: PlaySelected(); return TRUE;
    // 107 and 106 are the card codes of the two jokers. They are fixed, while the suit buttons
    // below have to work out their code from the level.
    case B::kCallBigJoker: CallTrump(107); return TRUE;
    case B::kCallSmallJoker: CallTrump(106); return TRUE;
    case B::kCallDiamonds:
    case B::kCallClubs:
    case B::kCallHearts:
    case B::kCallSpades: {
        // The level card of the button's suit.
        const int suit = id - B::kCallDiamonds;
        const int level = m_state.GetLevel();
        // A suit covers 26 codes and the level picks one of the first 13. The second suit button
        // at level 5 gives 1 * 26 + 5 - 1 = 30. A level outside 1..13, such as the 0 of a table
        // not yet set up, calls nothing.
        if (level >= 1 && level <= 13) CallTrump(suit * 26 + level - 1);
        return TRUE;
    }
    case B::kPeekBottom: OnPeekBottom(); return TRUE;
    case B::kAskToWatch: OnAskToWatch(); return TRUE;
    case B::kPeekCaptured: OnPeekCaptured(); return TRUE;
    case B::kPeekPreviousTrick: OnPeekPreviousTrick(); return TRUE;
    case B::kExchange: OnExchange(); return TRUE;
    case B::kPass: OnExchangePass(); return TRUE;
    case B::kAutoPlayOn: OnAutoPlayOn(); return TRUE;
    case B::kAutoPlayOff: OnAutoPlayOff(); return TRUE;
    case B::kChangeTable: OnChangeTable(); return TRUE;
    case B::kTableAlt: RequestTableAlt(); return TRUE;
    case B::kCode2D: Toggle2DCode(); return TRUE;
    default: return CGameTableView::OnCommand(wp, lp);
    }
}

// ---- actions ----------------------------------------------------------------

void CTableView::OnStart()
{
    if (!IsPlayer() || !IsButtonVisible(B::kStart) || !m_hosts.requests) return;
    // Pressing Start shows that the player stays, so the countdown to leaving ends here, even if
    // the request below is then refused. Both timers have to go: one starts the countdown, the
    // other counts it.
    m_quitCountdownShown = false;
    DisarmTimer(T::kQuitTick);
    DisarmTimer(T::kQuitCountdownStart);
    std::string text;
    const bool serverSeats = RoomType::HasBits67(GetRoomType());
    if (!m_hosts.requests->RequestStart(text, serverSeats)) {
        // In these rooms a refusal is silent and Start stays visible for another try. In the
        // others the reason is shown and the main window closes.
        if (serverSeats) return;
        ShowMessageBox(text);
        if (m_hosts.app) m_hosts.app->CloseMainWindow();
        return;
    }
    PlaySound(kSoundStart);
    // Hidden only after the request was accepted. ArmStartTimeout looks at this button's
    // visibility, so hiding it also keeps a new start time-out from being armed.
    ShowButton(B::kStart, false);
}

void CTableView::CallTrump(int card)
{
    // The tests run from cheap to specific and end before anything is sent. The enabled state of
    // the button counts as well, since the card area enables a call button only when that call is
    // open.
    if (!IsPlayer() || !m_hosts.requests) return;
    const int button = CallButtonForCard(card);
    // Jokers and codes that are no level card are never called.
    if (button == 0 || !m_cardArea.IsLevelOrJoker(card) || !IsButtonEnabled(button)) return;
    const int same = m_cardArea.CountSameCard(kOwnPosition, card);
    // CanCall is asked about one copy fewer, and only when there is more than one. With two copies
    // in hand it is asked whether a single card would do, and CallCountToSend picks the number
    // from both facts.
    const int count = CallCountToSend(same, same > 1 && m_cardArea.CanCall(card, same - 1));
    if (!m_hosts.requests->CallTrump(card, count)) return;
    // The call is stored only after the request accepted it. Card, count and caller belong
    // together, and the information corner is redrawn once all three are set.
    m_state.SetCallCard(card);
    m_state.SetCallCount(count);
    m_state.SetCallerChair(GetOwnChair());
    RedrawInfo();
}

// The answer depends on the clock's position and on who leads as well as on the raised cards, so
// the Play button has to be updated whenever one of these changes.
bool CTableView::CanPlaySelection() const
{
    return m_cardArea.CheckSelection(m_seats.GetClockPosition(), m_seats.IsLeadTurn()) != 0;
}

void CTableView::PlaySelected()
{
    if (!IsPlayer() || !CanPlaySelection()) return;
    int cards[kHandListSize];
    if (m_cardArea.GetSelected(kOwnPosition, cards) <= 0) return;
    // Renews the permission for one replay at each play the user makes. PlayList calls itself for
    // the replay without coming through here, so a second correction cannot start another round.
    m_replay.BeginPlay();
    PlayList(cards, false);
}

// Sends the cards, then moves them from the hand to the played area and passes the clock on. The
// hand on screen stays untouched until the request succeeds, and the raised cards must still be
// the ones sent, because the rest is read as the cards not raised.
void CTableView::PlayList(const int (&cards)[kHandListSize], bool replay)
{
    if (!m_hosts.requests) return;
    int corrected[kHandListSize];
    // Filled with the empty mark first, so that a set first entry proves that the refusal brought
    // a list of its own.
    std::fill(std::begin(corrected), std::end(corrected), kNoCard);
    int nextChair = -1;
    bool leads = false;
    if (!m_hosts.requests->PlayCards(cards, corrected, nextChair, leads)) {
        // A corrected list is played once; a refused replay reads the table.
        if (corrected[0] != kNoCard && m_replay.MayReplay()) {
            // The pause leaves the refused choice visible for a second before the corrected cards
            // are raised in its place.
            Pause(1000);
            m_cardArea.SelectCards(kOwnPosition, corrected);
            m_cardArea.RepaintHand(kOwnPosition);
            PlaySound(kSoundCorrected);
            // The replay list is read back from the raised cards, so it holds only cards the hand
            // really has. If none could be raised, the table is read again instead.
            int again[kHandListSize];
            if (m_cardArea.GetSelected(kOwnPosition, again) > 0) {
                PlayList(again, true);
                return;
            }
        }
        Resync();
        return;
    }
    (void)replay;
    FollowButtonPhase(ButtonPhase::OthersTurn);
    // Taken before SetHand replaces the hand, because the raised marks that separate played from
    // remaining cards belong to the old hand.
    int rest[kHandListSize];
    const int left = m_cardArea.GetUnselected(kOwnPosition, rest);
    m_cardArea.SetHand(kOwnPosition, left, rest);
    m_cardArea.RepaintHand(kOwnPosition);
    m_cardArea.PlayCardSound(cards);
    int played = 0;
    while (played < kHandListSize && cards[played] != kNoCard) ++played;
    m_cardArea.SetPlayed(kOwnPosition, played, cards);
    m_cardArea.RepaintPlayedArea(kOwnPosition);
    // Places run 1, 2, 3, 0 within a trick. After a stored 0 the own play is number 1 and leads;
    // after a stored 3 it becomes (3 + 1) % 4 = 0, the fourth and last.
    const int place = (m_lastTrickPlace + 1) % 4;
    QueuePlayAnimation(cards, played, place == 1, kOwnPosition);
    m_lastTrickPlace = place;
    const int nextPosition = m_cardArea.ChairToPosition(nextChair);
    StartCountdown(nextPosition, m_state.GetPlaySeconds());
    m_seats.SetLeadTurn(leads);
    if (nextPosition == kOwnPosition && IsPlayer()) {
        // The turn coming straight back means the own chair took the trick. The place starts again
        // at 0, and the own-lead timer clears the table a little later so the finished trick can
        // still be seen. With no cards left there is nothing to lead.
        m_lastTrickPlace = 0;
        if (left > 0) ArmTimer(T::kOwnLead, T::kOwnLeadMs);
    }
    if (leads) {
        // The copy comes first, since the played areas are erased later and the previous trick is
        // shown from the copy. The point cards then fly to the winner, who is also the next to
        // play.
        m_cardArea.CopyPlayedToPreviousTrick();
        m_cardArea.FlyPointCards(nextPosition);
        Repaint();
    }
}

// Passes the raised cards of the hand and of the bottom together, because an exchange is judged on
// both lists. OnExchange reads the same two lists again when the button is pressed.
bool CTableView::CanExchangeSelection() const
{
    int given[kHandListSize];
    int taken[kHandListSize];
    const int g = m_cardArea.GetSelected(kOwnPosition, given);
    const int t = m_cardArea.GetSelectedBottom(taken);
    return IsExchangeAllowed(given, g, taken, t, m_state.GetTrumpSuit(), m_state.GetLevel());
}

void CTableView::OnExchange()
{
    if (!IsPlayer() || !m_hosts.requests) return;
    // Both buttons go before the request is sent, so a second click while it is under way finds
    // nothing to press.
    ShowButton(B::kExchange, false);
    ShowButton(B::kPass, false);
    int given[kHandListSize];
    int taken[kHandListSize];
    // The counts are capped to the request's list size here and raised to at least 0 below. A
    // negative count turned into a span size would become a huge number.
    const int g = std::min(m_cardArea.GetSelected(kOwnPosition, given), kExchangeListSize);
    const int t = std::min(m_cardArea.GetSelectedBottom(taken), kExchangeListSize);
    if (!m_hosts.requests->ExchangeWithBottom(std::span<const int>(given, std::max(g, 0)),
                                              std::span<const int>(taken, std::max(t, 0)), GetOwnChair())) {
        Resync();
        return;
    }
    m_cardArea.ExchangeCards(kOwnPosition, given, taken, std::max(g, 0));
    m_cardArea.RepaintHand(kOwnPosition);
    FollowButtonPhase(ButtonPhase::OthersTurn);
    // The turn goes to the next lower chair. With own chair 2 that is (2 + 3) % 4 = 1, which
    // ChairToPosition places at position 2.
    StartCountdown(m_cardArea.ChairToPosition((GetOwnChair() + 3) % 4), m_state.GetExchangeSeconds());
}

void CTableView::OnExchangePass()
{
    if (!IsPlayer() || !m_hosts.requests) return;
    PlaySound(kSoundPass);
    ShowButton(B::kExchange, false);
    ShowButton(B::kPass, false);
    // Two empty lists stand for a pass. After it is accepted the raised cards are lowered, since
    // they are no longer part of an offer.
    if (!m_hosts.requests->ExchangeWithBottom({}, {}, GetOwnChair())) {
        Resync();
        return;
    }
    ClearSelection();
    FollowButtonPhase(ButtonPhase::OthersTurn);
    StartCountdown(m_cardArea.ChairToPosition((GetOwnChair() + 3) % 4), m_state.GetExchangeSeconds());
}

void CTableView::ShowBuryButton(bool show)
{
    ShowButton(B::kBury, show && IsPlayer());
    // The button comes into view first; then its enabled state and the number on it are worked out
    // from the cards raised at this moment.
    if (show && IsPlayer()) UpdateBuryButton();
}

// Called after each change of the selection while the own hand holds the bottom. The dealt bottom
// cards are copied to an array of eight because the rule compares the raised cards with them, and
// the number on the button is redrawn from the same count.
void CTableView::UpdateBuryButton()
{
    int raised[kHandListSize];
    const int n = m_cardArea.GetSelected(kOwnPosition, raised);
    const int* bottom = m_state.Record().bottom;
    int dealt[8];
    for (int i = 0; i < 8; ++i) dealt[i] = bottom[i];
    EnableButton(B::kBury, IsBuryAllowed(raised, n, dealt, m_state.GetTrumpSuit(), m_state.GetLevel()));
    DrawBuryOverlay(n);
}

void CTableView::DrawBuryOverlay(int raised)
{
    // The overlay depends only on how many cards are raised. No picture name means that the count
    // is right and the plain button returns.
    const BuryOverlay overlay = BuryButtonOverlay(raised);
    HWND button = m_hWnd ? ::GetDlgItem(m_hWnd, B::kBury) : nullptr;
    if (!button) return;
    if (!overlay.bitmap) {
        // Exactly eight: the button's own picture again, without a number.
        if (m_buryPicture) {
            ::SendMessageA(button, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(m_buryOriginal));
            ::DeleteObject(m_buryPicture);
            // The button gets its own picture back before the copy is deleted, so it never holds a
            // deleted bitmap. The null marks that the original is on the button again.
            m_buryPicture = nullptr;
        }
        ::InvalidateRect(button, nullptr, FALSE);
        return;
    }
    HBITMAP number = GetSkinBitmap(overlay.bitmap);
    // The library's picture is never drawn into: the overlay goes onto our copy.
    HBITMAP library = CSkinLibrary::Instance().GetResFromID(1, B::kBury, 2);
    // The former copy is kept until the button has received the new one, and deleted after that.
    HBITMAP previous = m_buryPicture;
    if (library) {
        // The original is read only while no copy of the view is on the button. Read later, it
        // would be the view's own copy, and the plain picture would be lost.
        if (!previous)
            m_buryOriginal = reinterpret_cast<HBITMAP>(::SendMessageA(button, BM_GETIMAGE, IMAGE_BITMAP, 0));
        m_buryPicture = static_cast<HBITMAP>(::CopyImage(library, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    }
    if (number && m_buryPicture) {
        HDC screen = ::GetDC(nullptr);
        // Two memory contexts, because a bitmap can be drawn from and into only while each is
        // selected in its own. The digits are written onto the number picture first, and then that
        // picture is copied into the button's copy near its upper left corner.
        HDC src = ::CreateCompatibleDC(screen);
        HDC dst = ::CreateCompatibleDC(screen);
        HGDIOBJ oldSrc = ::SelectObject(src, number);
        HGDIOBJ oldDst = ::SelectObject(dst, m_buryPicture);
        const SIZE size = BitmapSize(number);
        char digits[16];
        std::snprintf(digits, sizeof digits, "%d", overlay.number);
        ::SetBkMode(src, TRANSPARENT);
        ::SetTextColor(src, RGB(0xF8, 0xE4, 0x6B));
        // The text rectangle is the size of the number picture, so the digits are centred on it
        // and cannot run over the button's edge.
        RECT r{0, 0, size.cx, size.cy};
        ::DrawTextA(src, digits, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        ::BitBlt(dst, 2, 5, size.cx, size.cy, src, 0, 0, SRCCOPY);
        ::SelectObject(src, oldSrc);
        ::SelectObject(dst, oldDst);
        ::DeleteDC(src);
        ::DeleteDC(dst);
        ::ReleaseDC(nullptr, screen);
    }
    // The number picture was loaded for this one drawing. It is deleted after its context let go
    // of it, since a selected bitmap cannot be deleted.
    if (number) ::DeleteObject(number);
    if (m_buryPicture) ::SendMessageA(button, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(m_buryPicture));
    // The button no longer holds the copy it had.
    if (previous && previous != m_buryPicture) ::DeleteObject(previous);
    ::InvalidateRect(button, nullptr, FALSE);
}

void CTableView::UpdatePlayButton() { EnableButton(B::kPlay, CanPlaySelection()); }

void CTableView::UpdateExchangeButton() { EnableButton(B::kExchange, CanExchangeSelection()); }

void CTableView::ClearSelection()
{
    // Returning early also keeps the click sound away when there was nothing to lower.
    if (m_cardArea.CountSelected(kOwnPosition) == 0 && m_cardArea.CountSelectedBottom() == 0) return;
    PlaySound(kSoundClick);
    m_cardArea.SelectAll(kOwnPosition, false);
    m_cardArea.SelectAllBottom(false);
    m_cardArea.RepaintHand(kOwnPosition);
    m_cardArea.RepaintBottom();
    // With nothing raised none of the three moves can be made. They are switched off directly
    // instead of asking the rules again.
    EnableButton(B::kPlay, false);
    EnableButton(B::kBury, false);
    EnableButton(B::kExchange, false);
}

// The three peeks work alike: players only, a click sound, then the card area shows the cards.
// Timer cases in OnTimer end them and repaint the table.
void CTableView::OnPeekBottom()
{
    if (!IsPlayer()) return;
    PlaySound(kSoundClick);
    m_cardArea.PeekBottom();
}

void CTableView::OnPeekPreviousTrick()
{
    if (!IsPlayer()) return;
    PlaySound(kSoundClick);
    m_cardArea.PeekPreviousTrick();
}

void CTableView::OnPeekCaptured()
{
    if (!IsPlayer()) return;
    PlaySound(kSoundClick);
    m_cardArea.PeekCapturedPoints();
}

void CTableView::OnAskToWatch()
{
    if (IsPlayer() || !m_hosts.requests) return;
    // There is nothing to ask for when the watched hand is empty or already lies open.
    if (m_cardArea.CountHandCards(kOwnPosition) <= 0 || m_cardArea.IsHandFaceUp(kOwnPosition)) return;
    PlaySound(kSoundClick);
    // The button stays disabled until this timer fires, which limits how often a looker-on can
    // ask.
    ArmTimer(T::kWatchButton, T::kWatchButtonMs);
    EnableButton(B::kAskToWatch, false);
    m_hosts.requests->AskToWatchCards();
    const std::string name = m_seats.GetSeatName(kOwnPosition);
    char line[160];
    // A long name is cut: snprintf writes at most 159 bytes and a terminator into the line.
    std::snprintf(line, sizeof line, " <c=%d>请求%s给我看牌\r\n", 2906200, name.c_str());
    ShowChatLine(line);
}

void CTableView::OnAutoPlayOn()
{
    // Automatic play can be switched on only in a running game and only once. From then on the
    // seat clock's tick reads the flag and decides when to act.
    if (!IsPlayer() || !m_hosts.app || !m_hosts.app->IsGamePlaying() || m_seats.IsAutoPlay()) return;
    EnableButton(B::kAutoPlayOn, false);
    m_seats.SetAutoPlay(true);
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CTableView::OnAutoPlayOff()
{
    // Every left click on the table comes through here, so the usual case, automatic play already
    // off, has to return without a repaint.
    if (!m_hosts.app || !m_hosts.app->IsGamePlaying() || !m_seats.IsAutoPlay()) return;
    m_seats.SetAutoPlay(false);
    EnableButton(B::kAutoPlayOn, true);
    ShowButton(B::kAutoPlayOn, true);
    Repaint();
}

void CTableView::OnChangeTable()
{
    EnableButton(B::kChangeTable, false);
    // The button is disabled and its timer armed before the request, so a refused request has the
    // same waiting time as an accepted one.
    ArmTimer(T::kChangeTableButton, T::kChangeTableButtonMs);
    std::string text;
    if (RequestChangeTable(text)) OnTableChanged();
}

void CTableView::RequestTableAlt()
{
    if (!RoomType::HasBit1(GetRoomType()) || !m_hosts.requests) return;
    std::string text;
    // A refusal changes nothing on the table. Start is hidden only after success.
    if (!m_hosts.requests->RequestTableAlt(text)) return;
    ShowButton(B::kStart, false);
    ShowButton(B::kTableAlt, false);
}

// The common way out when a request failed and the screen may no longer match the game. It
// replaces hands, seats and buttons, so callers return right after it and must not use card lists
// they read before.
void CTableView::Resync()
{
    ResetTable();
    // Cards are rebuilt before the seats and the buttons, because StateButtonPhase counts the own
    // hand to tell whether the bottom is still in it.
    if (m_hosts.requests && m_hosts.requests->RequestTableInfo()) {
        m_cardArea.RebuildFromState();
        m_seats.RefreshFromState(m_state);
        if (m_hosts.app && m_hosts.app->IsGamePlaying()) FollowButtonPhase(StateButtonPhase());
        Repaint();
        return;
    }
    // One relaunch for a failed read; a relaunched client does not ask again.
    if (m_hosts.app) {
        // The relaunch is noted before the connection and the window close, as nothing of this
        // view runs afterwards.
        if (m_relaunch.MayRelaunch()) m_hosts.app->SetRelaunchOnExit();
        m_hosts.app->CloseConnection();
        m_hosts.app->CloseMainWindow();
    }
}

// Stops whatever could still act on the old hand: clock, turn timer, automatic play and the move
// buttons. Resync and OnRoundResult use it before they set up what comes next.
void CTableView::ResetTable()
{
    StopClock();
    m_cardArea.KillTurnTimer();
    for (int id : {B::kPlay, B::kBury, B::kExchange, B::kPass, B::kAutoPlayOn, B::kAutoPlayOff}) ShowButton(id, false);
    m_seats.HideClock();
    m_seats.SetAutoPlay(false);
    m_cardArea.ClearSeatMarks();
    // A report timer may still be running; with -1 it ends without a report.
    m_reportPosition = -1;
    for (int id : {B::kPeekBottom, B::kPeekCaptured, B::kPeekPreviousTrick}) ShowButton(id, false);
}

// ---- timers -----------------------------------------------------------------------

bool CTableView::ArmTimer(int id, int milliseconds)
{
    // The window timer is started only if the timer table accepted the entry. False can thus also
    // mean that the timer is running already, which is why AutoPlay asks IsArmed after a refusal.
    if (!m_timers.Arm(id, milliseconds)) return false;
    // A Windows timer repeats until it is killed. One-shot cases in OnTimer therefore disarm
    // themselves first, while countdowns simply stay armed.
    if (m_hWnd) ::SetTimer(m_hWnd, static_cast<UINT_PTR>(id), static_cast<UINT>(milliseconds), nullptr);
    return true;
}

void CTableView::DisarmTimer(int id)
{
    // The window timer is killed only if the table knew it, so disarming a timer that is not
    // running does no harm and callers do not test first.
    if (m_timers.Kill(id) && m_hWnd) ::KillTimer(m_hWnd, static_cast<UINT_PTR>(id));
}

void CTableView::StartClock()
{
    CGameTableView::StartClock();
}

void CTableView::StopClock()
{
    CGameTableView::StopClock();
}

// The flags are asked in the order of a hand, and the first one set wins. Idle covers the time
// between hands.
TablePhase CTableView::Phase() const
{
    if (m_state.IsCalling()) return TablePhase::Calling;
    if (m_state.IsBurying()) return TablePhase::Burying;
    if (m_state.IsExchanging()) return TablePhase::Exchanging;
    if (m_state.IsPlaying()) return TablePhase::Playing;
    return TablePhase::Idle;
}

// Collects what the tick depends on, lets TickSeatClock decide, and only then applies the result.
// The decision thus sees one consistent set of values.
void CTableView::OnSeatClockTick()
{
    SeatClockTickInput in;
    in.running = m_seats.IsClockRunning();
    in.seconds = m_seats.GetClockSeconds();
    in.position = m_seats.GetClockPosition();
    in.sound = m_seats.IsClockSound();
    in.ownAutoPlay = m_seats.IsAutoPlay();
    in.positionMarked = in.position >= 0 && m_cardArea.HasSeatMark(in.position);
    in.playSeconds = m_state.GetPlaySeconds();
    const SeatClockTick tick = TickSeatClock(in);
    if (!tick.ticked) return;
    // The new seconds are stored before automatic play runs, because AutoPlay may set the clock
    // itself, as it does when it buries. The other order would overwrite its value.
    m_seats.SetClockSeconds(tick.seconds);
    m_seats.RedrawCurrentClock();
    if (tick.sound) PlaySound(tick.sound);
    if (tick.autoPlay) AutoPlay();
}

void CTableView::AutoPlay()
{
    // Never inside a box that a timer opened: its loop runs this timer again.
    // The play waits for the box instead.
    if (m_modal.InModal()) {
        m_autoPlayPending = true;
        return;
    }
    // Gathers the facts for DecideAutoPlay, which picks one action. The switch below carries it
    // out through the same handlers the buttons use, so automatic moves pass the same checks.
    AutoPlayInput in;
    in.lookerOn = IsLookerOn();
    in.gameRuns = m_hosts.app && m_hosts.app->IsGamePlaying();
    in.phase = Phase();
    in.clockPosition = m_seats.GetClockPosition();
    in.positionMarked = in.clockPosition >= 0 && m_cardArea.HasSeatMark(in.clockPosition);
    in.ownHandCount = m_cardArea.CountHandCards(kOwnPosition);
    in.ownAutoPlay = m_seats.IsAutoPlay();
    const AutoPlayDecision d = DecideAutoPlay(in);
    const bool ownAction = d.action != AutoPlayAction::None && d.action != AutoPlayAction::WatchOther;
    // The test driver can hold back only moves of the own chair; watching another player goes on.
    if (ownAction && TableTestDriver::HoldsOwnTurn(*this)) return;
    switch (d.action) {
    case AutoPlayAction::None: return;
    case AutoPlayAction::WatchOther:
        if (d.reportPosition >= 0) {
            // The position is remembered so that the report timer can later check whether the
            // clock is still on the same player.
            m_reportPosition = d.reportPosition;
            ArmTimer(T::kReportTimeout, T::kReportTimeoutMs);
        }
        // A timer that is already running is as good as a new one. Marking it as the turn timer
        // lets KillTurnTimer end the requests as soon as the player moves.
        if (ArmTimer(T::kOtherAutoPlay, d.requestIntervalMs) || m_timers.IsArmed(T::kOtherAutoPlay))
            m_cardArea.SetTurnTimerId(T::kOtherAutoPlay);
        return;
    case AutoPlayAction::BuryOwn:
        m_cardArea.AutoSelectBury();
        m_seats.SetClockSeconds(1);
        return;
    case AutoPlayAction::PassExchange: OnExchangePass(); return;
    case AutoPlayAction::PlayOwnAuto:
    case AutoPlayAction::PlayOwnTimeout: {
        // A lead is free, so one card is enough. A follow has to fit the lead, so the card area
        // chooses the cards, in a list filled with the empty mark beforehand.
        if (m_seats.IsLeadTurn()) {
            m_cardArea.SelectLast(kOwnPosition);
        } else {
            int follow[kHandListSize];
            std::fill(std::begin(follow), std::end(follow), kNoCard);
            m_cardArea.AutoSelectFollow(follow);
            m_cardArea.SelectCards(kOwnPosition, follow);
        }
        EnableButton(B::kPlay, CanPlaySelection());
        // PlaySelected checks the selection again, so a choice that is not allowed sends nothing.
        // The call returns after the play is done, and the next line can count it.
        SendCommand(B::kPlay);
        // Only a play forced by the time-out is reported to the state, not one the player left to
        // automatic play.
        if (d.action == AutoPlayAction::PlayOwnTimeout) m_state.OnAutoPlayed();
        return;
    }
    }
}

void CTableView::OnTimer(UINT_PTR id)
{
    // The seat clock belongs to the base class and not to the timer table, so it is handled before
    // the table's ids.
    if (id == kClockTimer) {
        OnSeatClockTick();
        return;
    }
    const int timer = static_cast<int>(id);
    switch (timer) {
    case T::kPeekBottomEnd:
        DisarmTimer(timer);
        m_cardArea.LayoutBottom(false);
        // Only the bottom's area is repainted here; its cards have to be laid out anew first,
        // because the bounds follow from that layout.
        Repaint(m_cardArea.GetBottomBounds());
        return;
    case T::kPeekTrickEnd:
    case T::kPeekCapturedEnd:
        DisarmTimer(timer);
        Repaint();
        return;
    case T::kOwnLead:
        DisarmTimer(timer);
        // The hand may have moved on while the timer ran, so the finished trick is checked again.
        // Only then are all four played areas cleared and the Play button offered.
        if (m_cardArea.CountHandCards(kOwnPosition) > 0 && m_cardArea.IsTrickComplete()) {
            PlaySound(kSoundOwnLead);
            for (int p = 0; p < 4; ++p) m_cardArea.ErasePlayedArea(p);
            FollowButtonPhase(ButtonPhase::OwnPlayTurn);
        }
        return;
    case T::kWatchButton:
        DisarmTimer(timer);
        EnableButton(B::kAskToWatch, true);
        return;
    case T::kFinalBottomEnd:
        DisarmTimer(timer);
        m_cardArea.LayoutBottom(false);
        Repaint();
        return;
    case T::kNeverArmed9: DisarmTimer(timer); return;
    case T::kHide2DCode:
        DisarmTimer(timer);
        if (m_codeDialog && m_codeDialog->m_hWnd) ::ShowWindow(m_codeDialog->m_hWnd, SW_HIDE);
        return;
    case T::kReportTimeout:
        DisarmTimer(timer);
        // The report goes out only if the clock still stands where it stood when the timer was
        // armed. If the player has moved meanwhile, the position differs and nothing is sent. The
        // position is forgotten either way, so no report is sent twice.
        if (m_reportPosition >= 0 && m_seats.GetClockPosition() == m_reportPosition && m_hosts.requests && IsPlayer())
            m_hosts.requests->ReportTimeout(m_cardArea.PositionToChair(m_reportPosition));
        m_reportPosition = -1;
        return;
    case T::kOtherAutoPlay:
        // This timer repeats while the other player stays silent. Once the card area no longer
        // names it as the turn timer, as after a play arrived, it ends itself.
        if (m_cardArea.GetTurnTimerId() != T::kOtherAutoPlay) {
            DisarmTimer(timer);
            return;
        }
        if (!m_modal.InModal() && m_throttle.IsAllowed(1) && m_hosts.app && m_hosts.app->IsGamePlaying() &&
            IsPlayer() && m_hosts.requests) {
            const int position = m_seats.GetClockPosition();
            // Positions 0 to 2 are the other players; position 3 is the own one, which AutoPlay
            // handles without a request.
            if (position >= 0 && position < kOwnPosition)
                m_hosts.requests->RequestAutoPlay(m_cardArea.PositionToChair(position));
        }
        return;
    case T::kPassCall:
        // Returning without disarming keeps the timer alive, so the pass is tried again at the
        // next tick.
        if (TableTestDriver::HoldsOwnTurn(*this)) return;
        // The throttle is noted before the next timer is armed, because the kFinishCalling case
        // asks the same throttle before it sends.
        m_throttle.Note();
        ArmTimer(T::kFinishCalling, T::kFinishCallingMs);
        DisarmTimer(timer);
        // The count of 0 is what marks the pass. Card 0 alone would not do, since the first suit
        // at level 1 has the code 0 * 26 + 1 - 1 = 0.
        if (m_hosts.requests) m_hosts.requests->CallTrump(0, 0);
        return;
    case T::kAnimation: {
        // The tick comes first, so the set and frame read below are those that will be painted
        // next.
        const AnimationQueue::Step step = m_animations.Tick();
        // Each set's own first frame gives the rectangle (the sets' sizes may differ).
        const int set = std::clamp(m_animations.Set(), 0, 3);
        const IntRect area =
            AnimationRect(GetPaneWidth(), GetPaneHeight(), m_frames[set][1].GetWidth(), m_frames[set][1].GetHeight());
        // After the last frame the whole view is painted once more, which removes the picture;
        // during the run only its own rectangle is.
        if (step == AnimationQueue::Step::Stopped) {
            DisarmTimer(timer);
            Repaint();
        } else {
            Repaint(area);
            if ((set == AnimationSet::kTractor || set == AnimationSet::kTractorMirrored) &&
                m_animations.Frame() == AnimationFrameCount(set) / 2)
                TableTestHooks::CapturePhase(m_hWnd, "tractor");
        }
        return;
    }
    case T::kCallCountdown: {
        const CountdownStep step = StepCountdown(m_callCountdown);
        // Calling runs along a chain of timers: the end of the deal starts this countdown, its end
        // arms kPassCall, and that arms kFinishCalling. While seconds are left the timer stays
        // armed and only the clock changes.
        if (!step.finished) {
            m_callCountdown = step.seconds;
            m_seats.SetClockSeconds(step.seconds);
            m_seats.RedrawCurrentClock();
            return;
        }
        DisarmTimer(timer);
        m_seats.HideClock();
        m_seats.RedrawClock(kOwnPosition);
        // A looker-on sees the countdown end but sends no pass.
        if (IsPlayer()) ArmTimer(T::kPassCall, T::kPassCallMs);
        return;
    }
    case T::kChangeTableButton:
        DisarmTimer(timer);
        EnableButton(B::kChangeTable, true);
        return;
    case T::kStartCountdown: {
        // This only drives the visible clock. The time-out that acts on the player is armed in the
        // base class by ArmStartTimeout, so nothing is sent when the count ends.
        const CountdownStep step = StepCountdown(m_startCountdown);
        if (!step.finished) {
            m_startCountdown = step.seconds;
            m_seats.SetClockSeconds(step.seconds);
            m_seats.RedrawCurrentClock();
            return;
        }
        DisarmTimer(timer);
        m_seats.HideClock();
        m_seats.RedrawClock(kOwnPosition);
        return;
    }
    case T::kDeal:
        // Each tick deals one step and leaves the timer armed until the deal is complete.
        if (!m_cardArea.DealStep()) return;
        DisarmTimer(timer);
        if (m_cardArea.GetDealState().timerId != 0) m_cardArea.Deal() = DealState{};
        // The seconds come from outside and are clamped before they drive the clock. Countdown and
        // clock start from the same number, so they stay in step.
        m_callCountdown = T::ClampServerSeconds(m_state.GetCallSeconds());
        ArmTimer(T::kCallCountdown, T::kCountdownMs);
        m_seats.StartClock(kOwnPosition, m_callCountdown);
        m_seats.RedrawCurrentClock();
        TableTestHooks::CapturePhase(m_hWnd, "calling");
        return;
    case T::kWaitingDots:
        if (!m_waitingShown) return;
        ++m_waitingDots;
        Repaint();
        return;
    case T::kFinishCalling:
        // Disarming happens only once all conditions hold. A tick blocked by an open box or by the
        // throttle is therefore not lost but tried again.
        if (!m_modal.InModal() && m_throttle.IsAllowed(4) && IsPlayer()) {
            DisarmTimer(timer);
            // Someone may have ended the calling in the meantime, so the state is asked once more
            // before the request.
            if (m_state.IsCalling() && m_hosts.requests) m_hosts.requests->FinishTrumpCalling();
        }
        return;
    case T::kExchangeTimeout:
        // The throttle is asked for the exchange time plus 3 seconds: with 10 seconds allowed, 13.
        // The margin leaves room for a late but valid answer before the pass is forced.
        if (!m_modal.InModal() && m_throttle.IsAllowed(T::ClampServerSeconds(m_state.GetExchangeSeconds()) + 3) &&
            IsPlayer()) {
            DisarmTimer(timer);
            const int position = m_seats.GetClockPosition();
            // The pass is sent for the chair whose clock is running, which need not be the own
            // one. Any player's client may send it, so a silent client does not hold up the table.
            if (m_state.IsExchanging() && m_hosts.requests && position >= 0)
                m_hosts.requests->ExchangeWithBottom({}, {}, m_cardArea.PositionToChair(position));
        }
        return;
    case T::kBuryTimeout:
        // Works like the exchange time-out with a margin of 4 seconds: 10 seconds to bury give 14.
        // The request names the banker, whoever sends it.
        if (!m_modal.InModal() && m_throttle.IsAllowed(T::ClampServerSeconds(m_state.GetBurySeconds()) + 4) &&
            IsPlayer()) {
            DisarmTimer(timer);
            std::string text;
            if (m_state.IsBurying() && m_hosts.requests) m_hosts.requests->BuryAuto(text, m_state.GetBankerChair());
        }
        return;
    case T::kQuitTick: {
        const CountdownStep step = StepQuitCountdown(m_quitCountdown);
        // Stored before the repaint, because DrawTexts reads the number from this field.
        m_quitCountdown = step.seconds;
        Repaint();
        if (step.sound) PlaySound(step.sound);
        if (step.finished) {
            DisarmTimer(timer);
            if (m_hosts.app) m_hosts.app->StandUpAndClose();
        }
        return;
    }
    case T::kQuitCountdownStart:
        DisarmTimer(timer);
        // The number is set before the text is switched on, so the first paint shows the full
        // count. The ticking timer starts after that paint.
        m_quitCountdown = kQuitCountdownSeconds;
        m_quitCountdownShown = true;
        Repaint();
        ArmTimer(T::kQuitTick, T::kCountdownMs);
        return;
    case T::kQuitLeave:
        DisarmTimer(timer);
        // A new hand may have begun while this timer ran; a player in a running game is not taken
        // from the table.
        if (m_hosts.app && !m_hosts.app->IsGamePlaying()) m_hosts.app->StandUpAndClose();
        return;
    case T::kResultClose:
        DisarmTimer(timer);
        if (m_result.IsCreated()) m_result.Close();
        return;
    default: return;
    }
}

// ---- the start time-out --------------------------------------------------------

void CTableView::InitStartTimeout()
{
    bool othersReady = true;
    // Positions 0 to 2 are the others, and a highlighted plate stands for a ready player. The own
    // plate is left out because the time-out waits for exactly that player. Callers run this right
    // before ArmStartTimeout, which reads the value set here.
    for (int p = 0; p < kOwnPosition; ++p) othersReady = othersReady && m_seats.Plate(p).highlighted;
    SetStartTimeout(StartTimeoutSeconds(othersReady));
}

void CTableView::ArmStartTimeout()
{
    // Ending the former time-out first makes a repeated call start from the full time, with one
    // clock on the table.
    DisarmStartTimeout();
    // Only rooms with these type bits limit the start, and only while Start is still visible. A
    // caller therefore has to show the button before it calls this.
    if (!RoomType::HasBits67(GetRoomType()) || !IsButtonVisible(B::kStart) || GetStartTimeout() <= 0) return;
    CGameTableView::ArmStartTimeout();
    char line[256];
    std::snprintf(line, sizeof line,
                  "<c=255>【消息】<>如果您在<c=255,e=b>%d<>秒内未点击开始，游戏将自动关闭！\r\n", GetStartTimeout());
    ShowChatLine(line);
    m_startCountdown = GetStartTimeout();
    ArmTimer(T::kStartCountdown, T::kCountdownMs);
    m_seats.SetStartCountdown(true);
    m_seats.StartClock(kOwnPosition, m_startCountdown);
    m_seats.RedrawCurrentClock();
}

void CTableView::DisarmStartTimeout()
{
    // The clock is hidden only if a start time-out was really running. Otherwise a call with
    // nothing to stop would erase the seat clock of a hand in play.
    if (GetStartTimerId() != 0) {
        CGameTableView::DisarmStartTimeout();
        m_seats.HideClock();
        m_seats.RedrawClock(kOwnPosition);
    }
    DisarmTimer(T::kStartCountdown);
    m_seats.SetStartCountdown(false);
}

void CTableView::SetWaiting(bool on)
{
    m_waitingShown = on;
    // Disarmed in both cases, so switching on twice begins again with no dots instead of going on
    // from the old count.
    DisarmTimer(T::kWaitingDots);
    if (on) {
        m_waitingDots = 0;
        ArmTimer(T::kWaitingDots, T::kWaitingDotsMs);
    }
    Repaint();
}

// ---- drawing ----------------------------------------------------------------------

void CTableView::LoadSkinResources()
{
    // The old pictures go before new ones are loaded, so this can run again for another skin
    // without leaking. The table's centre is not in the list; it is kept once it has been loaded.
    for (HBITMAP* b : {&m_callFrame, &m_captureLabel})
        if (*b) {
            ::DeleteObject(*b);
            *b = nullptr;
        }
    // The cloth tiles the table; without it the skin's table colour fills it.
    SetBackground(GetSkinBitmap("TableCloth"), m_hosts.app ? m_hosts.app->GetTableColour() : RGB(0, 64, 0));
    // Taken at construction; a view made before the skin was loaded takes it now.
    if (!m_tableCentre) m_tableCentre = GetSkinBitmap("tablecenter");
    m_callFrame = GetSkinBitmap("callkuang");
    m_captureLabel = GetSkinBitmap("xjf");
    // Every card but the own hand's: faces, backs and masks of the hall's card-image library.
    if (!m_images.LoadLibraryImages(GetHallDir())) LogWrite("Table view: no card-image library in the hall's folder");
    // Without a skin only these pictures are missing; the library's card images above are loaded
    // independently of it.
    if (ISkinBitmaps* skin = GetSkinBitmaps()) {
        m_images.LoadSkinFaces(skin);
        m_images.LoadSkinBitmaps(skin, ::GetModuleHandleA(nullptr));
    }
    const std::string folder = m_hosts.app ? m_hosts.app->GetSkinFolder() : std::string();
    // Frames count from 1, and PaintTable draws nothing for frame 0. The loop therefore ends one
    // below the frame count.
    for (int set = 0; set < 4; ++set)
        for (int frame = 1; frame < AnimationFrameCount(set); ++frame) {
            CPngImage& image = m_frames[set][frame];
            // Cleared before the load, so a frame missing in the new skin does not keep the old
            // skin's picture.
            image.Destroy();
            if (folder.empty()) continue;
            // A missing file leaves the frame empty; the timing stays.
            if (image.Load(AnimationFrameFile(folder, set, frame)) && IsMirroredSet(set)) image.Mirror();
        }
}

// Also handed to the information painter as its background, so RedrawInfo restores the same cloth
// and texts under the corner that a full paint would draw.
void CTableView::DrawBackground(CDC* dc, const RECT& rect)
{
    FillBackground(dc, rect);
    DrawTexts(dc->m_hDC);
}

void CTableView::DrawTexts(HDC dc)
{
    if (!m_waitingShown && !m_quitCountdownShown) return;
    HGDIOBJ old = ::SelectObject(dc, m_largeFont.m_hObject ? static_cast<HGDIOBJ>(m_largeFont.m_hObject)
                                                           : ::GetStockObject(DEFAULT_GUI_FONT));
    ::SetBkMode(dc, TRANSPARENT);
    const int W = GetPaneWidth();
    const int H = GetPaneHeight();
    if (m_waitingShown) {
        // The text is measured with all three dots but drawn with the current number. Its left
        // edge therefore stays in place while the dots grow.
        const std::string full = WaitingText(3);
        SIZE size{};
        ::GetTextExtentPoint32A(dc, full.c_str(), static_cast<int>(full.size()), &size);
        const std::string text = WaitingText(m_waitingDots);
        ::SetTextColor(dc, RGB(255, 255, 255));
        ::TextOutA(dc, W / 2 - size.cx / 2 + 20, H * 3 / 4 - size.cy / 2, text.c_str(), static_cast<int>(text.size()));
    }
    if (m_quitCountdownShown) {
        // The position comes from a fixed sentence and not from the text drawn, so the line does
        // not jump when the seconds lose a digit.
        const std::string measured = "请耐心等待系统分桌。";
        SIZE size{};
        ::GetTextExtentPoint32A(dc, measured.c_str(), static_cast<int>(measured.size()), &size);
        // Drawn 85 pixels higher than the waiting text, so the two do not cover each other when
        // both are shown.
        const std::string text = QuitCountdownText(m_quitCountdown);
        ::SetTextColor(dc, RGB(255, 255, 0));
        ::TextOutA(dc, W / 2 - size.cx / 2 + 10, H * 3 / 4 - size.cy / 2 - 85, text.c_str(),
                   static_cast<int>(text.size()));
    }
    ::SelectObject(dc, old);
}

// Paints the whole table from the back to the front; later steps cover earlier ones, so their
// order decides what stays visible. It reads the current data and changes none of it, and may run
// at any repaint.
void CTableView::PaintTable(HDC dc)
{
    const int W = GetPaneWidth();
    const int H = GetPaneHeight();
    if (W <= 0 || H <= 0) return;
    CDC* wrapped = CDC::FromHandle(dc);
    // 1. background and its texts
    RECT all{0, 0, W, H};
    DrawBackground(wrapped, all);
    // 2. the information corner
    CGameInfoPainter::DrawInfo(wrapped, m_state, m_hosts.app && m_hosts.app->IsGamePlaying(), InfoResources());
    // 3. the table's centre
    if (m_centreShown && m_tableCentre) {
        // Centred by its real size: in a pane 800 wide a picture of 200 starts at (800 - 200) / 2
        // = 300.
        const SIZE s = BitmapSize(m_tableCentre);
        DrawKeyed(dc, m_tableCentre, (W - s.cx) / 2, (H - s.cy) / 2, s.cx, s.cy);
    }
    // 4. the plates
    for (int p = 0; p < 4; ++p) m_seats.DrawSeat(wrapped, p);
    // 5, 6. stack, bottom, hands and played areas in the card area's order
    CardAreaPainter::DrawItems(dc, m_cardArea.BuildTableItems(), m_images);
    // 7. the captured total when the points pane cannot show it
    if (m_hosts.pointsPane && m_hosts.pointsPane->IsTotalOnTable()) {
        // These coordinates have to match GetCapturedTotalRect. If they move apart,
        // RepaintCapturedTotal refreshes the wrong strip and an old number stays on screen.
        DrawKeyed(dc, m_captureLabel, W - 110, 30, 70, 25);
        CardAreaPainter::DrawGlyphs(dc, CardAreaModel::NumberGlyphs(W - 40, 33, m_hosts.pointsPane->GetCapturedTotal(), 2),
                                    m_images);
    }
    // 8. the seat clock
    m_seats.DrawClock(wrapped);
    // 9. the call buttons' frame
    if (m_callButtonsShown && m_callFrame) DrawKeyed(dc, m_callFrame, m_callFrameRect.left, m_callFrameRect.top, 158, 37);
    // 10. the running animation's frame
    if (m_animations.IsRunning()) {
        const int set = m_animations.Set();
        const int frame = m_animations.Frame();
        // The indexes are checked before the frame table is read. Frame 1 gives the rectangle for
        // the whole set, so the picture does not shift between frames of different sizes.
        if (set >= 0 && set < 4 && frame > 0 && frame < AnimationSet::kMaxFrames) {
            const CPngImage& first = m_frames[set][1];
            const IntRect r = AnimationRect(W, H, first.GetWidth(), first.GetHeight());
            const RECT rect = ToRect(r);
            m_frames[set][frame].Draw(dc, rect);
        }
    }
}

void CTableView::OnDraw(CDC* dc)
{
    const int W = GetPaneWidth();
    const int H = GetPaneHeight();
    if (!dc || W <= 0 || H <= 0) return;
    // The back buffer, rebuilt at every paint, then one blit.
    HDC back = ::CreateCompatibleDC(dc->m_hDC);
    HBITMAP bitmap = ::CreateCompatibleBitmap(dc->m_hDC, W, H);
    // The bitmap that came with the context is kept, because it has to be selected again before
    // the back buffer can be deleted.
    HGDIOBJ old = ::SelectObject(back, bitmap);
    PaintTable(back);
    ::BitBlt(dc->m_hDC, 0, 0, W, H, back, 0, 0, SRCCOPY);
    // The skin library receives the finished table while the bitmap is still selected; after the
    // next steps there would be nothing to read.
    CSkinLibrary::Instance().SetBackgroundDC(m_hWnd, back);
    ::SelectObject(back, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(back);
}

void CTableView::Repaint(const IntRect& area)
{
    // An empty area is refused here, so callers may pass the bounds of an item that is not on the
    // table.
    if (!m_hWnd || area.Width() <= 0 || area.Height() <= 0) return;
    // The update follows at once instead of waiting for the message loop. Steps such as the pauses
    // in OnCardsPlayed rely on it, since the picture has to be on screen before the wait begins.
    RECT r = ToRect(area);
    ::InvalidateRect(m_hWnd, &r, FALSE);
    ::UpdateWindow(m_hWnd);
}

IntRect CTableView::GetCapturedTotalRect() const
{
    // "xjf" at (width - 110, 30) and up to three glyphs from (width - 40, 33).
    const int W = GetPaneWidth();
    return IntRect{W - 110, 30, W, 30 + kCapturedTotalHeight};
}

void CTableView::RepaintCapturedTotal() { Repaint(GetCapturedTotalRect()); }

void CTableView::PaintFlightFrame(const IntRect& from, const IntRect& to, int face, FlightKind kind)
{
    (void)face;
    (void)kind;
    // One paint covers the old and the new place, so the card vanishes from one and appears at the
    // other without a visible gap.
    Repaint(Union(from, to));
}

void CTableView::QueuePlayAnimation(const int* cards, int count, bool leadsTrick, int position)
{
    const int options = m_hosts.app ? m_hosts.app->GetRoomOptions() : 0;
    const int type = ClassifyPlayedCards(cards, count, m_state.GetTrumpSuit(), m_state.GetLevel(), options);
    const auto entry = AnimationForPlay(type, leadsTrick, position);
    // Many plays have no animation; for them nothing is queued and no timer starts.
    if (!entry) return;
    // A full queue refuses the entry and keeps the waiting ones.
    if (!m_animations.Push(*entry)) return;
    // The timer is armed only by the entry that wakes an idle queue. While one animation runs,
    // further entries wait for the same timer.
    if (m_animations.StartIfIdle()) ArmTimer(T::kAnimation, T::kAnimationMs);
}

void CTableView::Render2DCode(const std::string& text)
{
    QrCodeMatrix code;
    // A text that cannot be encoded leaves the former picture in place, and the old bitmap is
    // deleted only when the new one exists.
    if (!code.Encode(text)) return;
    HDC screen = ::GetDC(m_hWnd);
    HBITMAP bitmap = CreateQrCodeBitmap(screen, code, 8);
    ::ReleaseDC(m_hWnd, screen);
    if (!bitmap) return;
    if (m_codeBitmap) ::DeleteObject(m_codeBitmap);
    m_codeBitmap = bitmap;
}

void CTableView::Set2DCodeText(const std::string& text)
{
    Render2DCode(text);
    // The button appears as soon as there is any picture, even one from an earlier text.
    // Lookers-on do not get it.
    if (IsPlayer() && m_codeBitmap) ShowButton(B::kCode2D, true);
    TableTestHooks::On2DCodeText(text);
}

void CTableView::Toggle2DCode()
{
    // The dialog object is made at the first use and then kept. Its window is checked separately,
    // because it can be gone while the object lives.
    if (!m_codeDialog) m_codeDialog = std::make_unique<C2DCodeDlg>();
    if (!m_codeDialog->m_hWnd) {
        if (!m_codeDialog->CreatePopup(this)) return;
    }
    // Passed at every toggle, since Render2DCode may have replaced the bitmap since the last time.
    m_codeDialog->SetCodeBitmap(m_codeBitmap);
    HWND dialog = m_codeDialog->m_hWnd;
    const bool shown = ::IsWindowVisible(dialog) != 0;
    if (!shown) {
        // The dialog is placed only when it is about to appear. It stands above the button's lower
        // edge: with that edge at 500 and a height of 200 its top is 500 - 200 - 20 = 280.
        RECT button{};
        RECT box{};
        ::GetWindowRect(::GetDlgItem(m_hWnd, B::kCode2D), &button);
        ::GetWindowRect(dialog, &box);
        ::SetWindowPos(dialog, nullptr, button.right - 5, button.bottom - (box.bottom - box.top) - 20, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ::ShowWindow(dialog, shown ? SW_HIDE : SW_SHOW);
}

void CTableView::ShowLevelsLabel()
{
    HWND label = m_hWnd ? ::GetDlgItem(m_hWnd, B::kLevelsLabel) : nullptr;
    if (!label) return;
    const int banker = m_state.GetBankerChair();
    // A level of 0 means that none is known yet, and ShowWaitingForTable sets that value on
    // purpose. The range check on the banker comes before the level is read for that chair.
    const bool show = m_hosts.app && m_hosts.app->IsGamePlaying() && banker >= 0 && banker < 4 &&
                      m_state.GetChairLevel(banker) != 0;
    if (!show) {
        ::ShowWindow(label, SW_HIDE);
        return;
    }
    // Shows the banker's level and that of the next chair; the modulo wraps banker 3 to chair 0.
    const std::string text = LevelsLabelText(CGameState::GetLevelNameOf(m_state.GetChairLevel(banker)),
                                             CGameState::GetLevelNameOf(m_state.GetChairLevel((banker + 1) % 4)));
    ::SetWindowTextA(label, text.c_str());
    ::ShowWindow(label, SW_SHOWNA);
}

CGameInfoPainter::Resources CTableView::InfoResources()
{
    // The call's card corners from the card area's faces (the card-image library's) through their mask.
    CGameInfoPainter::Resources resources;
    resources.font = m_seats.GetNameFont();
    // The function looks the picture up when it is called and refers to this view, so the
    // resources are meant for immediate use and not for keeping.
    resources.face = [this](int face) -> CBitmap* {
        HBITMAP bitmap = m_images.GetImage(CardImage::Face, face);
        return bitmap ? CBitmap::FromHandle(bitmap) : nullptr;
    };
    HBITMAP mask = m_images.GetMask(CardImage::Face);
    resources.mask = mask ? CBitmap::FromHandle(mask) : nullptr;
    return resources;
}

void CTableView::RedrawInfo()
{
    if (!m_hWnd) return;
    CGameInfoPainter::RedrawInfo(m_hWnd, m_state, m_hosts.app && m_hosts.app->IsGamePlaying(), InfoResources(),
                                 [this](CDC* dc) {
                                     // The full pane is passed, not just the corner, so the cloth
                                     // is laid from the same origin as in a full paint and its
                                     // pattern meets without a seam.
                                     RECT all{0, 0, GetPaneWidth(), GetPaneHeight()};
                                     DrawBackground(dc, all);
                                 });
}

// ---- layout and messages ---------------------------------------------------------

bool CTableView::OnSize(UINT type, int cx, int cy)
{
    // If the base class declines the size, the layout is left as it was.
    if (!CGameTableView::OnSize(type, cx, cy)) return false;
    const TableViewLayout layout = LayoutTableView(cx, cy, IsSmallScreen());
    for (const ControlPlace& place : layout.controls)
        if (HWND control = ::GetDlgItem(m_hWnd, place.id))
            ::MoveWindow(control, place.rect.left, place.rect.top, place.rect.Width(), place.rect.Height(), FALSE);
    // Kept for PaintTable, which draws the frame itself, as it is no control that could be moved.
    // The card area is refreshed last, after the places of the controls are settled.
    m_callFrameRect = layout.callFrame;
    m_cardArea.RefreshView();
    return true;
}

void CTableView::OnInitialUpdate()
{
    // The base class runs first; everything below works on controls that have to exist by then.
    CGameTableView::OnInitialUpdate();
    m_boldFont.CreateFont(16, 0, 0, 0, FW_BOLD, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "楷体_GB2312");
    m_largeFont.CreateFont(24, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "楷体_GB2312");
    for (int id : kAllButtons)
        if (HWND control = ::GetDlgItem(m_hWnd, id))
            ::SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(m_boldFont.m_hObject), FALSE);
    if (HWND label = ::GetDlgItem(m_hWnd, B::kLevelsLabel))
        ::SendMessageA(label, WM_SETFONT, reinterpret_cast<WPARAM>(m_boldFont.m_hObject), FALSE);
    // The joker call buttons: their icons (260 big, 264 small) and the flat look.
    const int jokerButtons[2] = {B::kCallBigJoker, B::kCallSmallJoker};
    const int jokerIcons[2] = {kBigJokerIcon, kSmallJokerIcon};
    // The two arrays run in parallel with m_jokerIcons: index 0 is the big joker, index 1 the
    // small one.
    for (int i = 0; i < 2; ++i)
        if (HWND button = ::GetDlgItem(m_hWnd, jokerButtons[i])) {
            const LONG style = ::GetWindowLongA(button, GWL_STYLE);
            ::SetWindowLongA(button, GWL_STYLE, style | BS_ICON | BS_FLAT);
            // Loaded once and kept, because the button only refers to the icon; the destructor
            // frees it.
            if (!m_jokerIcons[i])
                m_jokerIcons[i] = static_cast<HICON>(::LoadImageA(::GetModuleHandleA(nullptr),
                                                                  MAKEINTRESOURCEA(jokerIcons[i]), IMAGE_ICON, 0, 0,
                                                                  LR_DEFAULTCOLOR));
            if (m_jokerIcons[i])
                ::SendMessageA(button, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(m_jokerIcons[i]));
        }
    m_cardArea.ResetDealStack();
    m_cardArea.ResetBottom();
    m_cardArea.ResetHands();
    m_cardArea.ResetPlayedAreas();
    m_seats.HideClock();
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    // The first layout is made by hand, after the card area has been emptied, so that all controls
    // have a place before the first paint.
    OnSize(SIZE_RESTORED, client.right, client.bottom);
    // Attached last, when the window, its controls and the layout are complete.
    TableTestDriver::Attach(*this);
}

// The surrounding rectangle of both areas, used as a quick first test. It can contain points that
// lie on neither, so callers test the cards afterwards.
IntRect CTableView::HandAndBottomUnion() const
{
    return Union(m_cardArea.GetHandBounds(kOwnPosition), m_cardArea.GetBottomRect());
}

void CTableView::OnLeftDown(int x, int y)
{
    // Comes before the player and deal tests: any click on the table takes control back from
    // automatic play.
    OnAutoPlayOff();
    if (!IsPlayer() || m_cardArea.IsDealing()) return;
    // The bottom is tested first and in view coordinates; the hand further down needs coordinates
    // relative to its own corner. Where the two overlap, the bottom card gets the click.
    const int bottomSlot = m_cardArea.HitTestBottom(x, y);
    if (bottomSlot >= 0) {
        m_cardArea.SelectBottom(bottomSlot, !m_cardArea.IsBottomSelected(bottomSlot));
        PlaySound(kSoundClick);
        m_cardArea.RepaintBottom();
        UpdateExchangeButton();
        return;
    }
    const IntRect hand = m_cardArea.GetHandRect(kOwnPosition);
    const int hx = x - hand.left;
    const int hy = y - hand.top;
    const int slot = m_cardArea.HitTestHand(hx, hy);
    if (slot < 0) return;
    m_cardArea.SetSelected(kOwnPosition, slot, !m_cardArea.IsSelected(kOwnPosition, slot));
    PlaySound(kSoundClick);
    // Noting the pressed slot lets OnMouseMove go on from it when the mouse slides over further
    // cards.
    m_drag.Press(slot, hx, hy);
    m_cardArea.RepaintHand(kOwnPosition);
    // The size of the hand tells the phase: with the bottom in it, the raised cards are meant for
    // burying. Otherwise they can be a play or an offer for exchange, and both buttons are
    // checked.
    if (m_cardArea.CountHandCards(kOwnPosition) == kOwnHandCardsWithBottom) {
        UpdateBuryButton();
    } else {
        UpdatePlayButton();
        UpdateExchangeButton();
    }
}

void CTableView::OnMouseMove(int x, int y, bool leftHeld)
{
    if (!Contains(HandAndBottomUnion(), x, y)) {
        SetCursorMode(kCursorArrow);
        return;
    }
    const IntRect hand = m_cardArea.GetHandRect(kOwnPosition);
    const int hx = x - hand.left;
    const int hy = y - hand.top;
    const bool overCard = m_cardArea.HitTestHand(hx, hy) >= 0 || m_cardArea.HitTestBottom(x, y) >= 0;
    SetCursorMode(overCard ? kCursorHand : kCursorArrow);
    // Sliding needs a drag begun on a card and the option switched on. It is off while the hand
    // still holds the bottom, where cards are picked by single clicks.
    if (!leftHeld || !IsPlayer() || !m_drag.IsDragging() || !m_hosts.app || !m_hosts.app->IsSlideSelection() ||
        m_cardArea.CountHandCards(kOwnPosition) == kOwnHandCardsWithBottom)
        return;
    // Describes the visible hand for the drag logic: its first and last card, their left edges and
    // a way to turn an x into a slot. A hand without cards has null slots, which give edges of 0.
    HandStrip strip;
    strip.slotAtX = [this](int px) { return m_cardArea.SlotAtX(px); };
    strip.firstSlot = m_cardArea.FirstCardSlot(kOwnPosition);
    strip.lastSlot = m_cardArea.LastCardSlot(kOwnPosition);
    const CardSlot* first = m_cardArea.HandSlot(kOwnPosition, strip.firstSlot);
    const CardSlot* last = m_cardArea.HandSlot(kOwnPosition, strip.lastSlot);
    strip.firstX = first ? first->x : 0;
    strip.lastX = last ? last->x : 0;
    // The slots are toggled rather than raised, so sliding over raised cards lowers them.
    for (int slot : m_drag.Move(hx, hy, strip))
        m_cardArea.SetSelected(kOwnPosition, slot, !m_cardArea.IsSelected(kOwnPosition, slot));
    m_cardArea.RepaintHand(kOwnPosition);
    UpdatePlayButton();
}

void CTableView::OnRightDown(int x, int y)
{
    if (!IsPlayer()) return;
    if (!Contains(HandAndBottomUnion(), x, y)) {
        // A right click beside the cards takes the selection back; on a card it presses the button
        // that fits the moment.
        ClearSelection();
        return;
    }
    const IntRect hand = m_cardArea.GetHandRect(kOwnPosition);
    if (m_cardArea.HitTestHand(x - hand.left, y - hand.top) < 0) {
        ClearSelection();
        // ClearSelection disables the button but does not touch the number on it, so the overlay
        // is redrawn here for zero raised cards.
        if (IsButtonVisible(B::kBury)) UpdateBuryButton();
        return;
    }
    if (m_cardArea.CountHandCards(kOwnPosition) == kOwnHandCardsWithBottom) {
        PressIfReady(B::kBury);
        return;
    }
    // Both are tried, and the phase decides which one is visible and enabled. The second test runs
    // after the first press is complete and sees its effect.
    PressIfReady(B::kPlay);
    PressIfReady(B::kExchange);
}

BOOL CTableView::OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result)
{
    // The cast to short keeps the sign. A coordinate of -5 arrives as 65531 and would otherwise
    // count as far to the right.
    const int x = static_cast<short>(LOWORD(lp));
    const int y = static_cast<short>(HIWORD(lp));
    switch (msg) {
    case WM_TIMER:
        OnTimer(wp);
        *result = 0;
        return TRUE;
    case WM_LBUTTONDOWN: OnLeftDown(x, y); *result = 0; return TRUE;
    case WM_LBUTTONUP: m_drag.Release(); *result = 0; return TRUE;
    case WM_MOUSEMOVE: OnMouseMove(x, y, (wp & MK_LBUTTON) != 0); *result = 0; return TRUE;
    case WM_RBUTTONDOWN: OnRightDown(x, y); *result = 0; return TRUE;
    case WM_CTLCOLORSTATIC:
        // The label is drawn transparently with a hollow brush, so the table shows through behind
        // its text. Other static controls go to the base class.
        if (reinterpret_cast<HWND>(lp) == ::GetDlgItem(m_hWnd, B::kLevelsLabel)) {
            ::SetTextColor(reinterpret_cast<HDC>(wp), kLabelColour);
            ::SetBkColor(reinterpret_cast<HDC>(wp), RGB(255, 255, 255));
            ::SetBkMode(reinterpret_cast<HDC>(wp), TRANSPARENT);
            *result = reinterpret_cast<LRESULT>(::GetStockObject(HOLLOW_BRUSH));
            return TRUE;
        }
        break;
    case WM_DESTROY:
        // The clock and all table timers end while the window still exists, since KillTimer needs
        // its handle. The message then goes on to the base class.
        StopClock();
        m_timers.KillAll();
        break;
    default:
        if (msg == kEnterGameMessage) {
            OnRefresh();
            *result = 0;
            return TRUE;
        }
        break;
    }
    return CGameTableView::OnWndMsg(msg, wp, lp, result);
}

// ---- seat board for the card area ----------------------------------------------------

void CTableView::EraseCountdown()
{
    // Read before the clock is hidden, because the redraw needs the place where it stood.
    const int position = m_seats.GetClockPosition();
    m_seats.HideClock();
    m_seats.RedrawClock(position);
}

void CTableView::StartCountdown(int position, int seconds)
{
    const int old = m_seats.GetClockPosition();
    // The old clock is erased first, as the new one usually stands at another seat.
    if (old >= 0) {
        m_seats.HideClock();
        m_seats.RedrawClock(old);
    }
    // Without a next player, for instance a chair of -1 that maps to position -1, the call only
    // removes the clock.
    if (position < 0 || position > 3) return;
    // Negative seconds mean to go on with the seconds the clock already holds; other values are
    // clamped first.
    m_seats.StartClock(position, seconds < 0 ? m_seats.GetClockSeconds() : T::ClampServerSeconds(seconds));
    m_seats.RedrawCurrentClock();
}

RECT CTableView::GetBottomRect() { return ToRect(m_cardArea.GetBottomRect()); }

// ---- hand events ----------------------------------------------------------------------

void CTableView::OnPlayerReady(const PlayerReadyRecord& record)
{
    m_seats.MarkReady(record.chair);
    bool othersReady = true;
    for (int p = 0; p < kOwnPosition; ++p) othersReady = othersReady && m_seats.Plate(p).highlighted;
    // The own player is put under time pressure only when everybody else is ready and Start is
    // still open. The lowest phase flag has to be clear as well.
    if (IsButtonVisible(B::kStart) && othersReady && RoomType::HasBits67(GetRoomType()) &&
        (m_state.GetPhaseFlags() & 0x1) == 0) {
        InitStartTimeout();
        ArmStartTimeout();
    }
}

void CTableView::UpdateReadyMarks(const ReadyFlagsRecord& record)
{
    if ((m_hosts.app && m_hosts.app->IsGamePlaying()) || !RoomType::HasBits67(GetRoomType())) return;
    // The own flag is skipped; the own readiness shows in the Start button, which is hidden once
    // the start was accepted.
    for (int chair = 0; chair < kInfoChairs; ++chair)
        if (chair != GetOwnChair() && (record.flags[chair] & kReadyFlagBit) != 0) m_seats.MarkReady(chair);
    if (IsPlayer() && IsButtonVisible(B::kStart)) {
        InitStartTimeout();
        ArmStartTimeout();
    }
}

void CTableView::OnNewHand()
{
    TableTestHooks::OnNewHand();
    if (m_result.IsCreated()) m_result.Close();
    // These timers belong to the time after the last hand. Left running, they could still take the
    // player from the table during the new one.
    for (int id : {T::kQuitTick, T::kQuitCountdownStart, T::kQuitLeave}) DisarmTimer(id);
    m_quitCountdownShown = false;
    // Seats and clock are reset before the deal starts, because the deal's end starts the clock at
    // the own seat.
    m_seats.ResetSeats(m_state);
    StartClock();
    m_cardArea.StartNewHand();
    FollowButtonPhase(ButtonPhase::Calling);
    ShowButton(B::kChangeTable, false);
    ShowButton(B::kTableAlt, false);
    // The centre picture stays away while cards are dealt, buried and exchanged;
    // OnExchangeFinished brings it back.
    m_centreShown = false;
    Repaint();
    // The next own play would count as number 1 in its trick, which is right only at the start of
    // a hand.
    m_lastTrickPlace = 0;
}

void CTableView::OnTrumpCalled() { m_cardArea.OnTrumpCalled(); }

void CTableView::OnBottomToBanker()
{
    // The calling is over, so its last request is cancelled and the bury time-out takes over. The
    // throttle is noted first, because that time-out asks it how long to wait.
    m_throttle.Note();
    DisarmTimer(T::kFinishCalling);
    ArmTimer(T::kBuryTimeout, T::BuryTimeoutMs(m_state.GetBurySeconds()));
    m_seats.MarkBanker(m_state);
    m_cardArea.OnBottomToBanker();
    FollowButtonPhase(m_state.GetBankerChair() == GetOwnChair() ? ButtonPhase::BankerBuries : ButtonPhase::OthersTurn);
    Repaint();
    TableTestHooks::CapturePhase(m_hWnd, "bury");
}

void CTableView::OnBottomBuried(const BottomBuriedRecord& record)
{
    DisarmTimer(T::kBuryTimeout);
    // The card area takes the record as raw bytes, so its size goes along.
    m_cardArea.OnBottomBuried(&record, sizeof record);
    // The chair before the banker's exchanges first; the banker never does.
    const int banker = m_state.GetBankerChair();
    // With banker 1 the first to exchange is (1 + 3) % 4 = 0. The range check matters: an unset
    // banker of -1 would give (-1 + 3) % 4 = 2, a real chair.
    const bool ownFirst = banker >= 0 && banker < kInfoChairs && banker != GetOwnChair() &&
                          GetOwnChair() == (banker + 3) % 4;
    FollowButtonPhase(ownFirst ? ButtonPhase::OwnExchangeTurn : ButtonPhase::OthersTurn);
}

void CTableView::OnExchangeResult(const ExchangeResultRecord& record)
{
    const int chair = record.header.chair;
    if (chair < 0 || chair >= kInfoChairs) return;
    const int position = m_cardArea.ChairToPosition(chair);
    // Any result ends the wait for this chair; the branches below decide whether a new wait
    // begins.
    DisarmTimer(T::kExchangeTimeout);
    const int next = (chair + 3) % 4;
    // The own exchange was already shown by OnExchange when the request succeeded. Here only the
    // wait for the next chair starts, as moving the cards again would undo or double it.
    if (chair == GetOwnChair()) {
        m_throttle.Note();
        ArmTimer(T::kExchangeTimeout, T::ExchangeTimeoutMs(m_state.GetExchangeSeconds()));
        return;
    }
    // The count comes from the record and is clamped to the lists' size before any card is read.
    // Zero given cards are a pass.
    const int given = std::clamp(record.givenCount, 0, kExchangeListSize);
    if (given == 0)
        PlaySound(kSoundPass);
    else
        m_cardArea.ExchangeCards(position, record.given, record.taken, given);
    // The own turn comes unless the own chair is the banker, who takes no part. In that case no
    // time-out is armed here; for all others it is.
    if (next == GetOwnChair() && GetOwnChair() != m_state.GetBankerChair() && IsPlayer()) {
        FollowButtonPhase(ButtonPhase::OwnExchangeTurn);
    } else {
        FollowButtonPhase(ButtonPhase::OthersTurn);
        m_throttle.Note();
        ArmTimer(T::kExchangeTimeout, T::ExchangeTimeoutMs(m_state.GetExchangeSeconds()));
    }
    StartCountdown(m_cardArea.ChairToPosition(next), m_state.GetExchangeSeconds());
    TableTestHooks::CapturePhase(m_hWnd, "exchange");
}

void CTableView::OnExchangeFinished()
{
    DisarmTimer(T::kExchangeTimeout);
    m_cardArea.OnExchangeFinished();
    // The banker leads the first trick; the auto-play button comes for every player.
    FollowButtonPhase(m_state.GetBankerChair() == GetOwnChair() ? ButtonPhase::OwnPlayTurn : ButtonPhase::OthersTurn);
    // Set after the buttons; the picture appears with the next repaint.
    m_centreShown = true;
}

void CTableView::OnCardsPlayed(const CardsPlayedRecord& record)
{
    const int chair = record.chair;
    // Chair and count are used as indexes further down, so a record out of range is dropped before
    // anything changes.
    if (chair < 0 || chair >= kInfoChairs || record.count < 0 || record.count > kNotifyPlayCards) return;
    const int position = m_cardArea.ChairToPosition(chair);
    // The awaited play has come, so the repeated requests for this player stop.
    m_cardArea.KillTurnTimer();
    ShowButton(B::kPlay, false);
    const int nextPosition = m_cardArea.ChairToPosition(record.nextChair);
    // The clock moves on before the pauses below, so the next player's time runs on screen from
    // the arrival of the play.
    StartCountdown(nextPosition, m_state.GetPlaySeconds());
    const bool trickComplete = record.leadsNewTrick != 0;
    m_seats.SetLeadTurn(trickComplete);
    int cards[kHandListSize];
    // Card lists end at the first empty mark; filling the array beforehand keeps the unused part
    // from being read as cards.
    std::fill(std::begin(cards), std::end(cards), kNoCard);
    const int n = std::min(record.count, kHandListSize);
    std::copy(record.cards, record.cards + n, cards);
    const bool leads = record.placeInTrick == 1;
    // The lead is stored for the own answer, which is checked and chosen against it later in the
    // trick.
    if (leads) m_cardArea.SetLead(cards, record.cardType);
    int rest[kHandListSize];
    std::fill(std::begin(rest), std::end(rest), kNoCard);
    // An open hand shows the played cards raised for half a second and then loses exactly those. A
    // closed hand has unknown cards, so only a placeholder list of the remaining ones is built.
    if (m_cardArea.IsHandFaceUp(position)) {
        m_cardArea.SelectCards(position, cards);
        m_cardArea.RepaintHand(position);
        Pause(500);
        m_cardArea.HandWithout(position, rest, cards);
    } else {
        m_cardArea.PlaceholderHand(position, cards, rest);
    }
    // The number of cards left is taken from the record, not counted, so a closed hand gets the
    // right size too.
    const int left = std::clamp(record.cardsLeft, 0, kHandListSize);
    m_cardArea.SetHand(position, left, rest);
    m_cardArea.RepaintHand(position);
    // A lead opens a new trick, so the cards of the previous one leave the other seats before the
    // new ones appear.
    if (leads) m_cardArea.ClearOtherPlayed(position);
    m_cardArea.ErasePlayedArea(position);
    m_cardArea.SetPlayed(position, n, cards);
    m_cardArea.RepaintPlayedArea(position);
    m_cardArea.PlayCardSound(cards);
    QueuePlayAnimation(cards, n, leads, position);
    // PlayList adds one to this for the own play: after a stored 2 the own cards are number 3 and
    // start no lead animation.
    m_lastTrickPlace = record.placeInTrick;
    if (record.placeInTrick >= 2 && !trickComplete) TableTestHooks::CapturePhase(m_hWnd, "trick");
    if (trickComplete) {
        // The finished trick is copied while all four played areas are still filled, then stays in
        // view for half a second before its point cards fly to the winner.
        m_cardArea.CopyPlayedToPreviousTrick();
        Pause(500);
        m_cardArea.FlyPointCards(nextPosition);
        Repaint();
    }
    const bool ownTurn = nextPosition == kOwnPosition && IsPlayer() && m_cardArea.CountHandCards(kOwnPosition) > 0;
    // Timer 5 brings the play button when the own chair leads the next trick.
    FollowButtonPhase(ownTurn && !trickComplete ? ButtonPhase::OwnPlayTurn : ButtonPhase::OthersTurn);
    if (ownTurn) {
        if (trickComplete) {
            ArmTimer(T::kOwnLead, T::kOwnLeadMs);
        } else {
            // The chair after ours has no cards: the last trick plays itself.
            if (m_cardArea.CountHandCards(0) == 0) {
                m_cardArea.SelectAll(kOwnPosition, true);
                // Goes through the same check and request as a click, so a last trick that is
                // refused is handled there as well.
                PlaySelected();
            }
        }
    }
}

void CTableView::OnTrickOver(const TrickOverRecord& record)
{
    // Points are stored by chair, but the plates are redrawn by position; doing all four avoids
    // converting each one.
    for (int chair = 0; chair < kInfoChairs; ++chair) m_seats.SetPoints(chair, record.points[chair]);
    PlaySound(kSoundTrickOver);
    for (int p = 0; p < 4; ++p) m_seats.RedrawSeat(p);
    // The points are collected only for a valid winner; a record without one still updates the
    // plates.
    if (record.winner >= 0 && record.winner < kInfoChairs) m_cardArea.CollectCapturedPointsOf(record.winner);
}

void CTableView::OnHandShown(const HandShownRecord& record)
{
    // Shows a player's hand in the place for played cards. The hand itself stays as it is, and the
    // two seconds at the end leave time to read the cards.
    if (record.chair < 0 || record.chair >= kInfoChairs || record.count < 0 || record.count > kNotifyPlayCards) return;
    const int position = m_cardArea.ChairToPosition(record.chair);
    m_cardArea.ClearOtherPlayed(position);
    m_cardArea.ErasePlayedArea(position);
    int cards[kHandListSize];
    std::fill(std::begin(cards), std::end(cards), kNoCard);
    const int n = std::min(record.count, kHandListSize);
    std::copy(record.cards, record.cards + n, cards);
    m_cardArea.SetPlayed(position, n, cards);
    m_cardArea.RepaintPlayedArea(position);
    PlaySound(kSoundCorrected);
    Pause(2000);
}

void CTableView::OnLookerHand(const LookerHandRecord& record)
{
    if (IsPlayer() || record.chair != GetOwnChair()) return;
    int hand[kHandListSize];
    // The current hand serves as the base, and the record's cards are written over it in a local
    // list. If the record does not fit, the result is negative and the hand on screen is
    // unchanged.
    m_cardArea.GetHandList(kOwnPosition, hand);
    // The count is held to the hand's size.
    const int n = OverwriteLookerHand(hand, record.cards, std::min(record.count, kRecordHandUsed));
    if (n < 0) return;
    m_cardArea.ReplaceHandCards(kOwnPosition, hand);
    // Sorted only when every card in the hand is now known; a partly filled hand keeps its order.
    if (m_cardArea.CountHandCards(kOwnPosition) == n) m_cardArea.SortHand(kOwnPosition);
    m_cardArea.SetHandFaceDown(kOwnPosition, false);
    m_cardArea.RepaintHand(kOwnPosition);
    PlaySound(kSoundLookerHand);
}

void CTableView::OnLookerRefused(const WatchPermissionRecord& record)
{
    // Only a refusal addressed to this looker-on.
    if (IsPlayer() || record.allow != 0 || !m_hosts.app || record.watcherUserId != m_hosts.app->GetUserId()) return;
    // A hand that lay open is turned over again. The sound comes in either case, so the looker-on
    // notices the answer.
    if (m_cardArea.IsHandFaceUp(kOwnPosition)) {
        m_cardArea.SetHandFaceDown(kOwnPosition, true);
        m_cardArea.RepaintHand(kOwnPosition);
    }
    PlaySound(kSoundLookerHand);
}

void CTableView::OnRoundResult(const RoundResultRecord& record)
{
    // Everything of the finished hand stops before the result is shown, so no clock or automatic
    // play runs behind the dialog.
    ResetTable();
    FollowButtonPhase(ButtonPhase::Over);
    // The record list adds the hand's score changes from the record as it came.
    if (m_hosts.pointsPane) m_hosts.pointsPane->AddRoundResult(record);
    RoundSummaryContext context;
    context.banker = m_state.GetBankerChair();
    context.leastRank = m_state.GetLeastRank();
    context.ownChair = GetOwnChair();
    // Names are collected twice, by plate position and by chair, because the summary refers to
    // players in both ways.
    for (int p = 0; p < 4; ++p) context.plateNames[p] = m_seats.GetSeatName(p);
    for (int chair = 0; chair < kInfoChairs; ++chair)
        context.chairNames[chair] = m_seats.GetSeatName(m_cardArea.ChairToPosition(chair));
    context.levelName = [](int level) { return std::string(CGameState::GetLevelNameOf(level)); };
    // The record stays as it came; the levels are checked on a copy.
    const RoundResultView view =
        MakeRoundResultView(record, context, [this](int chair) { return m_cardArea.ChairToPosition(chair); });
    // The buried cards are laid open from the checked copy and lifted above the rest while the
    // result appears. The repaint comes before the dialog, so they are already visible behind it.
    m_cardArea.SetBottomCards(view.bottom.data());
    m_cardArea.SetBottomPresent(true);
    m_cardArea.LayoutBottom(true);
    m_cardArea.SetBottomOnTop(true);
    Repaint();
    PlaySound(kSoundResult);
    m_result.ShowResult(this, this, view.summary, view.record);
    TableTestHooks::CapturePhase(m_hWnd, "hand-end");
    if (m_result.IsCreated()) TableTestHooks::CaptureWindow(m_result.m_hWnd, "result-dialog");
    TableTestHooks::OnResult(m_hWnd);
    // Changes only the order for later paints; the cards stay in view until a repaint.
    m_cardArea.SetBottomOnTop(false);
    if (IsPlayer()) {
        ArmTimer(T::kResultClose, T::kResultCloseMs);
        // Two timers work together here: one starts the visible countdown, the other leaves the
        // table if no game is running when it fires. OnNewHand cancels both.
        if (view.autoStart) {
            ArmTimer(T::kQuitCountdownStart, T::kQuitCountdownStartMs);
            ArmTimer(T::kQuitLeave, T::kQuitLeaveMs);
        }
    }
}

void CTableView::ShowWaitingForTable()
{
    SetWaiting(true);
    std::fill(std::begin(m_leftChairs), std::end(m_leftChairs), false);
    if (m_hosts.pointsPane) m_hosts.pointsPane->OnWaitingForTable();
    m_seats.ClearMarks();
    // Zero is the mark for an unknown level, so the levels label stays hidden until real levels
    // arrive.
    for (int32_t& level : m_state.Record().levels) level = 0;
    if (HWND label = m_hWnd ? ::GetDlgItem(m_hWnd, B::kLevelsLabel) : nullptr) ::ShowWindow(label, SW_HIDE);
    Repaint();
}

void CTableView::AnswerPresenceCheck()
{
    if (m_hosts.requests) m_hosts.requests->AnswerPresenceCheck();
}

// ---- entering, players and the next hand -----------------------------------------------

void CTableView::OnRefresh()
{
    // The players come first, since the later steps draw their names and marks.
    m_seats.LoadPlayers();
    // Hidden until Set2DCodeText provides a picture for it.
    ShowButton(B::kCode2D, false);
    RefreshInput in;
    in.lookerOn = IsLookerOn();
    in.seatedInRunningGame = m_hosts.app && m_hosts.app->IsPlayerSeated();
    in.roomTypeBit1 = RoomType::HasBit1(GetRoomType());
    in.relaunched = m_hosts.app && m_hosts.app->IsRelaunched();
    // One function decides on all steps from the facts above, and the rest carries them out in a
    // fixed order: answer, rebuild, then waiting or start.
    const RefreshPlan plan = PlanRefresh(in);
    if (plan.answerPresence) AnswerPresenceCheck();
    if (plan.rebuildFromState) {
        m_cardArea.RebuildFromState();
        m_seats.RefreshFromState(m_state);
        if (m_hosts.app && m_hosts.app->IsGamePlaying()) FollowButtonPhase(StateButtonPhase());
    }
    if (plan.showDealStack) m_cardArea.ShowDealStack(true);
    if (plan.startWaiting) SetWaiting(true);
    if (plan.stopWaitingAndShowStart) {
        // The waiting text goes before the buttons for the next hand come.
        SetWaiting(false);
        OnTableChanged();
    }
    if (plan.showWatchButton) ShowButton(B::kAskToWatch, true);
    Repaint();
}

void CTableView::ClearForNextHand(int banker, int level)
{
    const int ownCards = m_cardArea.CountHandCards(kOwnPosition);
    // A late clearing must not wipe a hand that is being dealt or played. In that case nothing at
    // all is changed.
    if (!MayClearForNextHand(m_cardArea.IsDealing(), m_hosts.app && m_hosts.app->IsGamePlaying(), ownCards)) return;
    m_cardArea.ResetDealStack();
    m_cardArea.ResetPlayedAreas();
    m_cardArea.ResetHands();
    m_cardArea.ResetBottom();
    // The clock's data, highlights, banker marks and points go; the ready marks stay.
    m_seats.ClearForNextHand();
    // No banker mark after a player left, nor for a banker of -1.
    const int marked = BankerMarkChair(m_playerLeft, banker);
    if (marked >= 0) {
        // MarkBanker reads the banker from the state, so the value is swapped for one call and
        // then put back. The state itself keeps the banker it had.
        const int saved = m_state.GetBankerChair();
        m_state.SetBankerChair(marked);
        m_seats.MarkBanker(m_state);
        m_state.SetBankerChair(saved);
        // Only the mark: the clock stays off until the next hand.
        m_seats.SetClockSeconds(0);
        m_seats.HideClock();
    }
    // The level is held to the valid range, because CallTrump computes a card code from it.
    m_state.SetLevel(std::clamp(level, kMinLevel, kMaxLevel));
    m_state.SetCallCount(0);
    Repaint();
    if (IsPlayer()) {
        DisarmTimer(T::kResultClose);
        // The order matters: this shows the Start button, and ArmStartTimeout does nothing unless
        // that button is visible.
        OnTableChanged();
        InitStartTimeout();
        ArmStartTimeout();
    }
    if (m_hosts.pointsPane) m_hosts.pointsPane->ClearCapturedPoints();
    RepaintCapturedTotal();
    // A chair whose player left during the hand shows an empty plate.
    if (RoomType::HasBit1(GetRoomType()))
        for (int chair = 0; chair < kInfoChairs; ++chair)
            if (m_leftChairs[chair]) {
                // The mark is taken back together with the name, so the plate is cleared once and
                // not again after the following hand.
                m_leftChairs[chair] = false;
                m_seats.RedrawSeat(m_seats.ClearName(chair));
            }
}

void CTableView::OnPlayerEntered(const PlayerRecord& record)
{
    const int position = m_seats.SetPlayer(record);
    // A negative position means that the player found no seat. The check also guards the array
    // access at the end, which uses the record's chair as index.
    if (position < 0) return;
    m_seats.RedrawSeat(position);
    if (m_hosts.pointsPane) m_hosts.pointsPane->AddPlayerRow(record);
    m_leftChairs[record.chair] = false;
}

void CTableView::OnPlayerLeft(const PlayerRecord& record)
{
    // The plate loses its highlight, ready mark, points and name.
    const int position = m_seats.ClearPlayer(record.chair);
    if (position >= 0) m_seats.RedrawSeat(position);
    // Stays set until the next seat list and keeps ClearForNextHand from marking a banker at a
    // table that has changed.
    m_playerLeft = true;
    m_state.SetBankerChair(-1);
    // A banker of -1: no plate keeps the banker mark.
    m_seats.ClearBankerMarks();
    // The chair is checked here on its own, because the steps before it run even when no plate was
    // found.
    if (record.chair >= 0 && record.chair < kInfoChairs) m_leftChairs[record.chair] = true;
    if (m_hosts.pointsPane) m_hosts.pointsPane->RemovePlayerRow(record.userId);
    Repaint();
}

void CTableView::OnSeatList()
{
    // A new seat list means a full table: the waiting ends, and all memory of players who left is
    // dropped.
    SetWaiting(false);
    m_seats.LoadPlayers();
    if (m_hosts.pointsPane) m_hosts.pointsPane->ClearPlayers();
    m_playerLeft = false;
    std::fill(std::begin(m_leftChairs), std::end(m_leftChairs), false);
}

void CTableView::OnTableChanged()
{
    FollowButtonPhase(ButtonPhase::BetweenHands);
    // Posted, not sent, so the automatic start runs only after the current handler is finished,
    // including a start time-out that it may still arm.
    if (TableTestHooks::AutoStart() && IsPlayer()) PostMessage(WM_COMMAND, MAKEWPARAM(B::kStart, BN_CLICKED), 0);
    if ((m_state.GetPhaseFlags() & 0x1) != 0) return;
    const int type = GetRoomType();
    // The two kinds of room offer different buttons: here one is only taken away after the first
    // round, there the change of table is offered.
    if (RoomType::HasBit1(type)) {
        if (m_state.GetRound() > 0) ShowButton(B::kTableAlt, false);
    } else if (RoomType::HasBits67(type)) {
        ShowButton(B::kChangeTable, true);
    }
}

void CTableView::OnMovedTable(const void* data, size_t size)
{
    if (m_hosts.pointsPane) m_hosts.pointsPane->RebuildPlayers(data, size);
    // Every plate cleared, then the ready marks the record carries for the others.
    m_seats.ClearMarks();
    for (int chair = 0; chair < kInfoChairs; ++chair) m_seats.SetPoints(chair, 0);
    // Names are loaded after the marks and points were cleared, so nothing of the former players
    // remains on the plates.
    m_seats.LoadPlayers();
    const size_t readyWords = offsetof(MovedTableRecord, reserved);
    // A record too short to hold all ready words brings no marks at all, instead of some read past
    // its end.
    if (data && size >= offsetof(MovedTableRecord, entries)) {
        const auto* bytes = static_cast<const uint8_t*>(data);
        for (int chair = 0; chair < kInfoChairs; ++chair) {
            int32_t word = 0;
            // Each chair has one word of four bytes, so chair 2 is read at an offset of 8. Copying
            // the bytes makes no demand on the buffer's alignment.
            std::memcpy(&word, bytes + readyWords + 4 * chair, sizeof word);
            if (chair != GetOwnChair() && (word & kReadyFlagBit) != 0) m_seats.MarkReady(chair);
        }
    }
    Repaint();
    // The neighbours may be different now, so the time to start is worked out anew from their
    // ready marks.
    if (IsPlayer() && IsButtonVisible(B::kStart)) {
        InitStartTimeout();
        ArmStartTimeout();
    }
}
