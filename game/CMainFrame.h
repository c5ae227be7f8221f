#pragma once
// The game's main window: the framework's frame with its dialog bar and the
// panes in two flat splitters, the table view on the left (three quarters of
// the screen's width) and on the right, from the top, the operations pane,
// the points and record pane, the player list and the chat pane (or its empty
// stand-in). It skins the splitters and panes, decides whether a player may
// leave a running game and passes the entered-game message on to every pane.
// It hands the game's notification handler its panes.

#include <functional>
#include <memory>
#include <string>

#include "controls/CFlatSplitterWnd.h"
#include "framework/CGameFrameWnd.h"
#include "game/CTableView2.h"
#include "game/CardAreaHost.h"
#include "game/CardAreaImages.h"
#include "game/GameOptions.h"
#include "game/ICardAreaOps.h"
#include "game/ILevelUpChatViewOps.h"
#include "game/ILevelUpFrameOps.h"
#include "game/ILevelUpPlayerViewOps.h"
#include "game/ISeatBoardOps.h"
#include "game/TableViewHosts.h"
#include "platform/CBitmap.h"
#include "platform/CDialogBar.h"

class CChatView;
class CGameState;
class COperateView;
class CPlayerInfoDlg;
class CPlayerView;
class CTableView;
class IQuitRequestOps;

// What the frame asks of the game's application.
class IMainFrameHost {
public:
    virtual ~IMainFrameHost() = default;
    virtual CGameState* GetGameState() = 0;
    virtual GameOptions GetGameOptions() const = 0;
    virtual void SetGameOptions(const GameOptions& options) = 0;
    // The quit dialog's view of the game; null: no dialog can be shown.
    virtual IQuitRequestOps* GetQuitRequestOps() = 0;
    // The table view's requests and application; the frame adds its points pane.
    virtual TableViewHosts GetTableViewHosts() = 0;
};

class CMainFrame : public CGameFrameWnd, public ILevelUpFrameOps {
public:
    static constexpr UINT kDialogBarTemplate = 141;
    static constexpr UINT kDialogBarId = 141;
    static constexpr int kOperateHeight = 50;
    static constexpr int kQuitSound = 29015;
    static constexpr int kQuitBoxSeconds = 5;
    static constexpr int kQuestionBox = 33;
    static constexpr int kInformationBox = 0;
    static constexpr UINT kGamePageCommand = 1001;
    static constexpr UINT kSettingsCommand = 1002;
    static constexpr UINT kServiceCommand = 1003;
    static constexpr UINT kQuitCommand = 1004;
    static constexpr UINT kEnteredMessage = WM_USER + 33201;
    static constexpr UINT kShowPlayerInfoMessage = WM_USER + 33401;
    static constexpr char kGamePageFormat[] = "%sgame/redez25.html";

    // The application's host, set once before the frame is made.
    static void SetHost(IMainFrameHost* host);
    static IMainFrameHost* GetHost();

    CMainFrame();
    ~CMainFrame() override;

    // The splitters' sizes for a screen.
    static int TableWidth(int screenWidth) { return 3 * screenWidth / 4; }
    static int PointsHeight(int screenHeight) { return screenHeight / 5 + 10; }

    CDialogBar* GetDialogBar() override;
    CGameTableView* GetTableView() override;
    CGameChatView* GetChatView() override;
    CGamePlayerView* GetPlayerView() override;
    void ApplySkin() override;
    BOOL ConfirmQuit() override;

    // ILevelUpFrameOps: the game's panes for its notifications; null while missing.
    ILevelUpTableViewOps* GetGameTableView() override;
    ICardAreaOps* GetCardArea() override;
    ISeatBoardOps* GetSeatBoard() override;
    CTableView2* GetPointsPane() override { return m_points; }
    ILevelUpChatViewOps* GetGameChatView() override;
    ILevelUpPlayerViewOps* GetGamePlayerView() override;
    // The game's table view; null while column 0 holds the placeholder.
    CTableView* GetGameTable() const { return m_gameTable; }
    COperateView* GetOperateView() const { return m_operate; }
    // The pane of the chat row: the chat pane or its stand-in.
    CWnd* GetChatRowPane() const { return m_chatRow; }
    CFlatSplitterWnd& OuterSplitter() { return m_outer; }
    CFlatSplitterWnd& InnerSplitter() { return m_inner; }
    CPlayerInfoDlg* GetPlayerInfoPopup() const { return m_playerInfo.get(); }

    // The countdown box of the quit question (text, seconds, type; the answer);
    // null: the framework's modal box.
    using QuitBox = std::function<int(const std::string& text, int seconds, int type)>;
    void SetQuitBox(QuitBox box) { m_quitBox = std::move(box); }
    // The quit dialog; true when the user chose to leave. Null: CQuitRequestDlg.
    using QuitDialog = std::function<bool()>;
    void SetQuitDialog(QuitDialog dialog) { m_quitDialog = std::move(dialog); }

    BOOL OnCreateClient(CREATESTRUCTA* cs, CCreateContext* context) override;
    BOOL OnCommand(WPARAM wp, LPARAM lp) override;
    BOOL OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override;

    // The entered-game message passed on to every pane.
    LRESULT OnRefreshAll();
    void OnGameSettings();
    void ShowPlayerInfo(PlayerRecord& record);

protected:
    // The table view of column 0: the game's own over the host's table state, the
    // framework's placeholder without a host.
    virtual CGameTableView* MakeTableView();
    virtual void PlayQuitSound();
    // The local user's chair; -1 without an application.
    virtual int LocalChair() const;
    // The screen size the splitters are laid out from; tests lay out other sizes.
    virtual SIZE LayoutScreenSize() const;

private:
    // The panes' sides of the game's interfaces, each over the frame's pane pointers.
    class CardAreaOps : public ICardAreaOps {
    public:
        explicit CardAreaOps(CMainFrame& frame) : m_frame(frame) {}
        void SetReferenceCard(int card) override;
        void SetSeatMark(const SeatMarkRecord& record) override;
        void EndSeatTurn(const SeatMarkRecord& record) override;

    private:
        CMainFrame& m_frame;
    };
    class SeatBoardOps : public ISeatBoardOps {
    public:
        explicit SeatBoardOps(CMainFrame& frame) : m_frame(frame) {}
        void StartBankerClock() override;

    private:
        CMainFrame& m_frame;
    };
    class ChatOps : public ILevelUpChatViewOps {
    public:
        explicit ChatOps(CMainFrame& frame) : m_frame(frame) {}
        void AddStartedLine(const PlayerReadyRecord& record) override;
        void AddRoundLine() override;
        void AddTrumpAndBankerLine() override;
        void AddWatchPermissionLine(const WatchPermissionRecord& record) override;

    private:
        CMainFrame& m_frame;
    };
    class PlayerOps : public ILevelUpPlayerViewOps {
    public:
        explicit PlayerOps(CMainFrame& frame) : m_frame(frame) {}
        void UpdateFromResult(const RoundResultRecord& record) override;
        void ShowWatchRequest(int32_t userId) override;
        void CreateQuitRequestPopup(int32_t userId, const std::string& reason) override;

    private:
        CMainFrame& m_frame;
    };
    // The table view's flights of point cards land in the points pane.
    class PointsTarget : public ITableViewPointsPane {
    public:
        explicit PointsTarget(CMainFrame& frame) : m_frame(frame) {}
        bool HasCard(int card) const override;
        bool FindFreePlace(int& x, int& y) const override;
        void AddCapturedCard(int card) override;
        int GetCapturedTotal() const override;
        bool IsTotalOnTable() const override;
        void ClearCapturedPoints() override;
        void AddRoundResult(const RoundResultRecord& record) override;
        void AddPlayerRow(const PlayerRecord& record) override;
        void RemovePlayerRow(int32_t userId) override;
        void ClearPlayers() override;
        void OnWaitingForTable() override;
        void RebuildPlayers(const void* movedTable, size_t size) override;

    private:
        CMainFrame& m_frame;
    };

    BOOL CreatePanes();
    void ApplySeatColours();
    int AskQuitBox(const std::string& text, int type);

    CDialogBar m_bar;
    CFlatSplitterWnd m_outer;
    CFlatSplitterWnd m_inner;
    CBitmap m_verticalBar;
    CBitmap m_horizontalBar;
    CGameTableView* m_table = nullptr;
    CTableView* m_gameTable = nullptr;
    CTableView2* m_points = nullptr;
    CPlayerView* m_players = nullptr;
    CChatView* m_chat = nullptr;
    CWnd* m_chatRow = nullptr;
    COperateView* m_operate = nullptr;
    CCardAreaImages m_pointCards;
    std::unique_ptr<CPlayerInfoDlg> m_playerInfo;
    QuitBox m_quitBox;
    QuitDialog m_quitDialog;
    CardAreaOps m_cardAreaOps{*this};
    SeatBoardOps m_seatBoardOps{*this};
    ChatOps m_chatOps{*this};
    PlayerOps m_playerOps{*this};
    PointsTarget m_pointsTarget{*this};
};
