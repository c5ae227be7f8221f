#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/CGameFormView.h"
#include "framework/IGameTableViewOps.h"
#include "framework/HallRecords.h"

// The base of the game's table pane: a one-second clock, a tiled background, a cursor
// chosen by a mode, one hook for each framework notification that concerns the table,
// and the start time-out of rooms where the server seats the players.
class CGameTableView : public CGameFormView, public IGameTableViewOps {
public:
    static constexpr UINT_PTR kClockTimer = 1000;
    static constexpr UINT kClockPeriodMs = 1000;
    static constexpr UINT_PTR kStartTimeoutTimer = 1005;  // on the frame
    static constexpr int kDefaultStartTimeoutSeconds = 120;

    enum CursorMode { kCursorArrow = 0, kCursorHand = 1, kCursorSizeAll = 2 };

    explicit CGameTableView(UINT templateId);
    ~CGameTableView() override;

    int GetPaneWidth() const { return m_clientWidth; }
    int GetPaneHeight() const { return m_clientHeight; }
    // The tile over the rectangle, or the fill colour without one.
    void FillBackground(CDC* dc, const RECT& rect);

    void SetCursorMode(int mode) { m_cursorMode = mode; }
    int GetCursorMode() const { return m_cursorMode; }
    // The pane owns the tile from here on; a previous one is deleted.
    void SetBackground(HBITMAP tile, COLORREF fill);
    // The clock's timer id, 0 while it is off: a game is in progress while it runs.
    UINT_PTR GetClockTimerId() const { return m_clockTimerId; }
    UINT_PTR GetStartTimerId() const { return m_startTimerId; }
    int GetStartTimeout() const { return m_startTimeout; }
    void SetStartTimeout(int seconds) { m_startTimeout = seconds; }

    virtual void StartClock();
    virtual void StopClock();

    // Notification hooks, empty here. The records are those of the notifications;
    // entering and leaving players come as the application's record of them.
    virtual void OnPlayerEntered(const PlayerRecord& record) override;
    virtual void OnPlayerLeft(const PlayerRecord& record) override;
    virtual void OnSeatList() override;
    virtual void OnMovedTable(const void* data, size_t size) override;
    virtual void OnMemberAmulet(const void* data, size_t size) override;
    virtual void OnSafeBoxNotice(const void* data, size_t size) override;
    virtual void OnNamesUpdate() override;
    virtual void Set2DCodeText(const void* data, size_t size) override;
    virtual void OnClothingChanged(const void* data, size_t size) override;
    virtual void OnMembershipChanged(const void* data, size_t size) override;
    virtual void OnLotteryNotice(const void* data, size_t size) override;
    virtual void OnLotteryNotice2(const void* data, size_t size) override;
    virtual void OnLotteryWin(const void* data, size_t size) override;
    virtual void OnLotteryBroadcast(const void* data, size_t size) override;
    virtual void OnSystemText(const void* data, size_t size) override;

    // When the table closes, the connection is lost, the hall says quit, and before
    // standing up and closing.
    virtual void ResetTable() override;
    virtual void DrawBackground(CDC* dc, const RECT& rect);

    // Only in rooms with room-type bits 6 and 7 and without bit 1; true when the
    // server moved the user (the start time-out is armed again then).
    virtual bool RequestChangeTable(std::string& text);
    // Only in rooms with room-type bit 1.
    virtual void RequestTableAlt();
    virtual void OnTableChanged();
    virtual void InitStartTimeout();
    // Disarms first; arms timer 1005 on the frame for the start time-out in rooms with
    // room-type bits 6 and 7 and a time-out of at least 1 s.
    virtual void ArmStartTimeout();
    virtual void DisarmStartTimeout();

    void OnInitialUpdate() override;
    BOOL OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override;

protected:
    bool OnSize(UINT type, int cx, int cy) override;
    // The room type word of the application (0 without one).
    virtual int32_t GetRoomType() const;
    // The window that carries the start time-out: the thread's main window.
    virtual CWnd* GetStartTimeoutWindow() const;
    bool IsServerSeatingRoom() const;

    int m_cursorMode = kCursorArrow;
    COLORREF m_fillColour = 0;
    HBITMAP m_tile = nullptr;

private:
    HCURSOR m_handCursor = nullptr;
    HCURSOR m_arrowCursor = nullptr;
    HCURSOR m_sizeAllCursor = nullptr;
    UINT_PTR m_clockTimerId = 0;
    UINT_PTR m_startTimerId = 0;
    HWND m_startTimerWindow = nullptr;
    int m_startTimeout = 0;
};
