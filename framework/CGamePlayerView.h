#pragma once
// The framework's player-list pane: one report list (control 1) with a row for
// every user at the table, kept in step with the application's player records
// by PlayerRows; a context menu per row, a click puts the name into the chat
// input, a double click shows the user in the hall. The game derives its own
// pane and adds the watch-permission item (UpdateMenu).

#include <cstddef>
#include <cstdint>
#include <memory>

#include "controls/CColumnListCtrl.h"
#include "framework/CGameFormView.h"
#include "framework/IGamePlayerViewOps.h"
#include "framework/PlayerRows.h"
#include "platform/CFont.h"

class COwnerDrawMenu;
class CImageList;
class HallPlayerTable;

// To the hall: show this user's details (wParam the frame, lParam the user id).
constexpr UINT WM_HALL_SHOW_PLAYER = WM_USER + 36104;

class CGamePlayerView : public CGameFormView, public IGamePlayerViewOps, protected IPlayerRowsObserver {
public:
    static constexpr UINT kListId = 1;
    // The frame tells its panes that the table was entered.
    static constexpr UINT kEnterGameMessage = WM_USER + 33201;
    static constexpr UINT kMenuId = 130;
    static constexpr UINT kMenuHello = 1900;
    static constexpr UINT kMenuDetails = 1901;
    static constexpr UINT kMenuLevel = 1902;
    static constexpr UINT kMenuScore = 1903;
    static constexpr UINT kMenuSilver = 1904;
    static constexpr UINT kMenuCall = 1905;
    static constexpr UINT kMenuAllowWatch = 32782;
    static constexpr int kCallSound = 29013;

    explicit CGamePlayerView(UINT templateId);
    ~CGamePlayerView() override;

    // The virtual operations, in their fixed order; the notification handler reaches
    // them through IGamePlayerViewOps.
    virtual void OnLookerArrived(const PlayerRecord& record);
    void RemovePlayerAndRecord(PlayerRecord& record) override;
    virtual void UpdateFromResult(const void* data, size_t size);
    void AddPlayer(const PlayerRecord& record) override;
    void RemovePlayerRow(const PlayerRecord& record) override;
    void OnScoresUpdate(const void* data, size_t size) override;
    void RefillChairs() override;
    void RefillChairsMoved() override;
    void OnSilverChanged(const void* data, size_t size) override;
    void OnRecharge(const void* data, size_t size) override;
    void OnGameResult(const void* data, size_t size) override;
    void OnAmountUpdate(const void* data, size_t size) override;
    void OnClothingChanged(const void*, size_t) override {}
    void OnMembershipChanged(const void*, size_t) override {}
    void OnLotteryNotice(const void*, size_t) override {}
    void OnLotteryNotice2(const void*, size_t) override {}
    void OnLotteryWin(const void*, size_t) override {}
    void OnLotteryBroadcast(const void*, size_t) override {}
    void OnSystemText(const void*, size_t) override {}
    virtual void CreateFonts();
    virtual void PutNameIntoChat(int row);
    virtual void ShowPlayerInHall(int row);
    virtual void ShowPlayerMenu(int row, POINT screenPoint);
    // Before the menu is shown; the game adds its watch-permission item.
    virtual void UpdateMenu(int, COwnerDrawMenu&) {}
    virtual BOOL CreateList();
    virtual void SetColumns();

    bool IsWatchAllowed(int32_t userId) const;
    void SetWatchAllowed(int32_t userId, bool allowed);
    void EnableRelationColors(bool enable) { m_relationColors = enable; }
    // The popup asking the user to let a looker-on watch his cards.
    void ShowWatchRequest(int32_t requesterId);

    CColumnListCtrl& GetList() { return m_list; }
    // The rows; null while there are no player records to list.
    PlayerRows* Rows();
    int GetMenuRow() const { return m_menuRow; }
    int32_t GetMenuUser() const { return m_menuUser; }

    void OnInitialUpdate() override;
    BOOL OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override;
    BOOL OnCommand(WPARAM wp, LPARAM lp) override;
    BOOL OnNotify(WPARAM wp, LPARAM lp, LRESULT* result) override;

protected:
    bool OnSize(UINT type, int cx, int cy) override;
    virtual void OnEnterGame();
    virtual void OnContextMenu(POINT screenPoint);
    virtual void OnRowClick();
    virtual void OnRowDblClk();
    virtual void OnPutNameIntoChat();
    virtual void OnShowInHall();
    virtual void OnCallPlayer();
    virtual LRESULT OnCustomDraw(NMLVCUSTOMDRAW* draw);

    // What the pane asks of the application and the frame.
    virtual HallPlayerTable* GetPlayers() const;
    virtual bool IsSmallScreen() const;
    virtual int32_t GetGameId() const;
    virtual int32_t GetRoomId() const;
    // The portraits' image lists (16 by 16 or 32 by 32) and a portrait's image; none by default.
    virtual CImageList* GetPortraitList(bool small) const;
    virtual int GetPortraitImage(int32_t portrait) const;
    virtual HWND GetChatPane() const;
    virtual HWND GetHallWindow() const;
    // The user's settings file with the relation colours; empty for the defaults.
    virtual std::string GetUserSettingsFile() const;
    // Request 201200 (not waited for), the call sound and the chat pane's line.
    virtual void SendCall(const CallRecord& call);
    // Shows the popup at the point and sends its command to the pane.
    virtual void TrackMenu(COwnerDrawMenu& popup, POINT screenPoint);

    // IPlayerRowsObserver: the list follows the rows.
    void OnRowsCleared() override;
    void OnRowInserted(int index) override;
    void OnRowDeleted(int index) override;
    void OnRowChanged(int index) override;

    void SetCells(int index);
    void SendChatInput(const std::string& text);
    void PostShowInHall(int32_t userId);

    COLORREF m_knownColour = 10715996;
    COLORREF m_friendColour = 8421440;
    COLORREF m_unwelcomeColour = 3158064;
    bool m_relationColors = false;
    CFont m_normalFont;
    CFont m_boldFont;
    int m_menuRow = -1;
    int32_t m_menuUser = 0;
    CColumnListCtrl m_list;

private:
    std::unique_ptr<PlayerRows> m_rows;
    HallPlayerTable* m_rowsTable = nullptr;
};
