#pragma once
// The table pane of the main window on dialog template 140: the action
// buttons, the user's clicks turned into the game's requests after the rules
// checked them, the timers of a hand, the back-buffered picture of the table
// and the table side of every game notification. The decisions live in the
// TableView* models; this class carries them out on the window.

#include <windows.h>

#include <memory>
#include <string>

#include "framework/CGameTableView.h"
#include "game/CCardArea.h"
#include "game/CGameInfoPainter.h"
#include "game/CRoundResultDlg.h"
#include "game/CSeatBoard.h"
#include "game/CardAreaImages.h"
#include "game/ILevelUpTableViewOps.h"
#include "game/ITableSurface.h"
#include "game/PngImage.h"
#include "game/TableViewAnimation.h"
#include "game/TableViewClock.h"
#include "game/TableViewHand.h"
#include "game/TableViewHosts.h"
#include "game/TableViewLayout.h"
#include "game/TableViewTimers.h"
#include "platform/CFont.h"

class CGameState;
class C2DCodeDlg;

class CTableView : public CGameTableView,
                   public ILevelUpTableViewOps,
                   public ITableSurface,
                   public ICardAreaView,
                   public ICardAreaApp,
                   public ICardAreaSeatBoard,
                   public IRoundResultView {
public:
    static constexpr UINT kTemplateId = 140;
    static constexpr UINT kEnterGameMessage = WM_USER + 33201;
    static constexpr COLORREF kLabelColour = RGB(255, 0, 0);
    static constexpr int kOwnHandCardsWithBottom = 33;
    // The program's icons of the joker call buttons.
    static constexpr int kBigJokerIcon = 260;
    static constexpr int kSmallJokerIcon = 264;

    CTableView(CGameState& state, const TableViewHosts& hosts);
    ~CTableView() override;

    CCardArea& CardArea() { return m_cardArea; }
    CSeatBoard& SeatBoard() { return m_seats; }
    CCardAreaImages& Images() { return m_images; }
    const TimerPlan& Timers() const { return m_timers; }
    const AnimationQueue& Animations() const { return m_animations; }
    bool IsCentreShown() const { return m_centreShown; }
    bool IsWaitingShown() const { return m_waitingShown; }
    int GetReportPosition() const { return m_reportPosition; }
    const RequestThrottle& Throttle() const { return m_throttle; }

    // The skin's pictures, the card area's skin bitmaps and the frame sets.
    void LoadSkinResources();

    // The user's actions.
    void OnStart();
    void CallTrump(int card);
    void PlaySelected();
    bool CanPlaySelection() const;
    void OnExchange();
    bool CanExchangeSelection() const;
    void OnExchangePass();
    void ShowBuryButton(bool show) override;
    void ClearSelection() override;
    void OnPeekBottom();
    void OnPeekPreviousTrick();
    void OnPeekCaptured();
    void OnAskToWatch();
    void OnAutoPlayOn();
    void OnAutoPlayOff();
    void OnChangeTable();
    void RequestTableAlt() override;
    void Toggle2DCode();
    void Resync();
    void ResetTable() override;
    // The own turn played by the automatic-play rule (counted when the clock ran out).
    void AutoPlay();

    // Drawing.
    void OnDraw(CDC* dc) override;
    void DrawBackground(CDC* dc, const RECT& rect) override;
    // The whole picture into dc at the view's client size.
    void PaintTable(HDC dc);
    void QueuePlayAnimation(const int* cards, int count, bool leadsTrick, int position);
    void Render2DCode(const std::string& text);
    HBITMAP Get2DCodeBitmap() const { return m_codeBitmap; }
    void ShowLevelsLabel();
    // The captured points' total that the table shows while the points pane is too small.
    static constexpr int kCapturedTotalHeight = 40;
    IntRect GetCapturedTotalRect() const;
    void RepaintCapturedTotal();

    // The by-phase buttons (TableViewLayout's model): each governed button shown
    // (with its enabling judged) or hidden as the phase lists it.
    void FollowButtonPhase(ButtonPhase phase);
    ButtonPhase GetButtonPhase() const { return m_buttonPhase; }
    // The phase of a hand read again from the table state.
    ButtonPhase StateButtonPhase() const;

    // Timers through the plan: a running timer is not armed again.
    bool ArmTimer(int id, int milliseconds);
    void DisarmTimer(int id);

    // Framework slots.
    void OnPlayerEntered(const PlayerRecord& record) override;
    void OnPlayerLeft(const PlayerRecord& record) override;
    void OnSeatList() override;
    void OnMovedTable(const void* data, size_t size) override;
    using CGameTableView::Set2DCodeText;
    void OnTableChanged() override;
    void InitStartTimeout() override;
    void ArmStartTimeout() override;
    void DisarmStartTimeout() override;
    void OnRefresh();
    void SetWaiting(bool on);

    // ILevelUpTableViewOps
    void OnPlayerReady(const PlayerReadyRecord& record) override;
    void UpdateReadyMarks(const ReadyFlagsRecord& record) override;
    void OnNewHand() override;
    void OnTrumpCalled() override;
    void OnBottomToBanker() override;
    void OnBottomBuried(const BottomBuriedRecord& record) override;
    void OnExchangeResult(const ExchangeResultRecord& record) override;
    void OnExchangeFinished() override;
    void OnCardsPlayed(const CardsPlayedRecord& record) override;
    void OnTrickOver(const TrickOverRecord& record) override;
    void OnHandShown(const HandShownRecord& record) override;
    void OnLookerHand(const LookerHandRecord& record) override;
    void OnLookerRefused(const WatchPermissionRecord& record) override;
    void OnRoundResult(const RoundResultRecord& record) override;
    void ShowWaitingForTable() override;
    void AnswerPresenceCheck() override;
    void Set2DCodeText(const std::string& text) override;
    void RedrawInfo() override;

    // ITableSurface
    int GetOwnChair() const override;
    int GetViewWidth() const override { return GetPaneWidth(); }
    int GetViewHeight() const override { return GetPaneHeight(); }

    // ICardAreaView
    void ShowButton(int id, bool show) override;
    void EnableButton(int id, bool enable) override;
    void SetTimer(int id, int milliseconds) override { ArmTimer(id, milliseconds); }
    void KillTimer(int id) override { DisarmTimer(id); }
    void SendCommand(int id) override;
    void ShowInfoWindow() override { ShowLevelsLabel(); }
    void DrawInfoCorner() override { RedrawInfo(); }
    void StartClock() override;
    void StopClock() override;
    void NoteExchangeStart() override { m_throttle.Note(); }
    using CGameFormView::Repaint;
    void Repaint(const IntRect& area) override;
    void RepaintAll() override { Repaint(); }
    void PaintFlightFrame(const IntRect& from, const IntRect& to, int face, FlightKind kind) override;

    // ICardAreaApp: the application's, with a modal box held in the modal guard.
    bool IsLookerOn() const override;
    bool IsSmallScreen() const override;
    void PlaySound(int id) override;
    void StopSound() override;
    void Pause(int milliseconds) override;
    void ShowMessageBox(const std::string& text) override;
    void ShowChatLine(const char* line) override;

    // ICardAreaSeatBoard
    int GetCountdownPosition() const override { return m_seats.GetClockPosition(); }
    void EraseCountdown() override;
    void StartCountdown(int position, int seconds) override;

    // IRoundResultView
    RECT GetBottomRect() override;
    void ClearForNextHand(int banker, int level) override;

    void OnInitialUpdate() override;
    BOOL OnCommand(WPARAM wp, LPARAM lp) override;
    BOOL OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override;

protected:
    bool OnSize(UINT type, int cx, int cy) override;
    int32_t GetRoomType() const override;

private:
    void OnTimer(UINT_PTR id);
    void OnSeatClockTick();
    void OnLeftDown(int x, int y);
    void OnMouseMove(int x, int y, bool leftHeld);
    void OnRightDown(int x, int y);
    void PlayList(const int (&cards)[kHandListSize], bool replay);
    bool IsButtonVisible(int id) const;
    bool IsButtonEnabled(int id) const;
    void UpdateBuryButton();
    void UpdateExchangeButton();
    void UpdatePlayButton();
    void DrawBuryOverlay(int raised);
    void PressIfReady(int id);
    TablePhase Phase() const;
    bool IsPlayer() const { return !IsLookerOn(); }
    IntRect HandAndBottomUnion() const;
    void DrawTexts(HDC dc);
    CGameInfoPainter::Resources InfoResources();

    CGameState& m_state;
    TableViewHosts m_hosts;
    CCardArea m_cardArea;
    CSeatBoard m_seats;
    CCardAreaImages m_images;
    CRoundResultDlg m_result;
    std::unique_ptr<C2DCodeDlg> m_codeDialog;
    HBITMAP m_codeBitmap = nullptr;

    TimerPlan m_timers;
    RequestThrottle m_throttle;
    ModalGuard m_modal;
    PlayReplayGuard m_replay;
    RelaunchGuard m_relaunch;
    HandDrag m_drag;
    AnimationQueue m_animations;
    CPngImage m_frames[4][AnimationSet::kMaxFrames];

    CFont m_boldFont;   // 16 px bold
    CFont m_largeFont;  // 24 px
    HBITMAP m_tableCentre = nullptr;
    HBITMAP m_callFrame = nullptr;
    HBITMAP m_captureLabel = nullptr;
    HBITMAP m_buryPicture = nullptr;  // our copy of the bury button's picture, drawn into
    HBITMAP m_buryOriginal = nullptr; // the button's picture before the copy (not ours)
    HICON m_jokerIcons[2] = {};  // 260, 264
    IntRect m_callFrameRect;
    bool m_callButtonsShown = false;

    int m_lastTrickPlace = 0;
    int m_reportPosition = -1;
    bool m_centreShown = true;
    int m_quitCountdown = 0;
    bool m_quitCountdownShown = false;
    bool m_waitingShown = false;
    int m_waitingDots = 0;
    int m_callCountdown = 0;
    int m_startCountdown = 0;
    bool m_playerLeft = false;
    bool m_leftChairs[4] = {};
    bool m_autoPlayPending = false;
    ButtonPhase m_buttonPhase = ButtonPhase::Over;
};
