#pragma once
// The main window of every table game: it takes the hall's records, enters the
// table in two posted steps, keeps the connection alive, hands the socket
// events to the notification handler, notices a lost connection, fetches the
// room's notice, changes the skin, watches that the hall is still there and
// leaves the table in order when it closes. The game derives its frame from it
// and adds the panes, which it hands out through the accessors.

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/CGameChatView.h"
#include "framework/CGamePlayerView.h"
#include "framework/CGameTableView.h"
#include "framework/HallCopyData.h"
#include "framework/HallRecords.h"
#include "framework/ICountdownBoxOps.h"
#include "framework/IGameFrameOps.h"
#include "framework/NoticeDownloadThread.h"
#include "platform/CFrameWnd.h"

class CDialogBar;
class CGameApp;

// The frame's own messages (WM_USER + n).
constexpr UINT WM_FRAME_ENTER_STEP2 = WM_USER + 33301;
constexpr UINT WM_FRAME_ENTER_STEP3 = WM_USER + 33302;
constexpr UINT WM_FRAME_ENTERED_TABLE = WM_USER + 33201;  // sent to itself once the table is entered
constexpr UINT WM_FRAME_SKIN_CHOICE = WM_USER + 33204;    // wParam: the skin menu's command
constexpr UINT WM_FRAME_OPEN_SKIN_MENU = WM_USER + 804;

// Texts of the frame.
inline constexpr char kTextLostInGame[] = "断线了！请尽快重入房间续玩。\r\n\r\n您的位置【%s_%s】。";
inline constexpr char kTextLost[] = "与服务器连接断开。";
inline constexpr char kTextStartTimeout[] = "由于您长时间没有开始，系统请您离开游戏！";
inline constexpr char kTextKeepPlaying[] =
    "生命不息，战斗不止，请继续游戏。\r\n(如果有玩家长时间不活动，请您等待2分钟后再退出)";
inline constexpr char kTextConfirmQuit[] = "游戏还没有结束，现在退出要扣你分，还要扣你银子。确定退出吗？";

class CGameFrameWnd : public CFrameWnd, public IGameFrameOps, public ICountdownBoxOps {
public:
    static constexpr UINT_PTR kHallWatchTimer = 1;
    static constexpr UINT_PTR kNoticeTimer = 2;
    static constexpr UINT_PTR kOpponentQuitTimer = 3;
    static constexpr UINT_PTR kSkinChangeTimer = 4;
    static constexpr UINT_PTR kKeepAliveTimer = 5;
    static constexpr UINT_PTR kStartTimeoutTimer = CGameTableView::kStartTimeoutTimer;
    static constexpr UINT kHallWatchMs = 1000;
    static constexpr UINT kOpponentQuitMs = 3000;
    static constexpr int kKeepAliveSeconds = 60;
    static constexpr DWORD kEnterFailureMs = 3000;

    CGameFrameWnd();
    ~CGameFrameWnd() override;

    // The frame's virtual operations, in their fixed order.
    virtual CDialogBar* GetDialogBar();
    CGameTableView* GetTableView() override;
    CGameChatView* GetChatView() override;
    CGamePlayerView* GetPlayerView() override;
    virtual CWnd* GetSafeBoxPane();
    virtual void OnHallGameData(const void* data, size_t size);
    virtual void ApplySkin();
    virtual void OnDisconnected();
    virtual void OnOpponentQuit(const HallQuitNotice& record);
    virtual BOOL ConfirmQuit();
    virtual int GetPlayerPaneHeight();
    virtual void SetKeepAlive(int seconds);
    virtual void StartKeepAlive();

    // IGameFrameOps
    void SetTableLive(int live) override { m_tableLive = live ? 1 : 0; }
    void PostHallNotice(int32_t value) override;
    // ICountdownBoxOps: only while the thread has a main window, which the box closes.
    void ShowModelessBox(const ModelessBoxRequest& request) override;

    int IsTableLive() const { return m_tableLive; }
    DWORD GetLastEventTick() const { return m_lastEventTick; }
    // The keep-alive's period from StartKeepAlive (60 s unless a test shortens it).
    void SetKeepAlivePeriod(int seconds) { m_keepAlivePeriod = seconds; }
    // The skin menu with its right edge at the frame's (or the screen's) and its
    // top yOffset below the frame's top.
    void OpenSkinMenu(int yOffset);
    // The skin menu's choice (WM_FRAME_SKIN_CHOICE).
    void OnSkinChoice(UINT id);
    void ChangeSkin();
    void StartNoticeDownload();
    size_t NoticeJobCount() const { return m_noticeJobs.size(); }

    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    void ActivateFrame(int showCmd = -1) override;
    void OnClose() override;
    BOOL OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override;

protected:
    // After the enter request succeeded, once WM_FRAME_ENTERED_TABLE was sent.
    virtual void OnEnteredTable() {}
    CGameApp* App() const;

    void OnCreateFrame();
    void OnDestroyFrame();
    void OnTimer(UINT_PTR id);
    void OnCopyData(WPARAM wp, LPARAM lp);
    void OnEnterStep2();
    void OnEnterStep3();
    void OnServerNotify(WPARAM wp, LPARAM lp);
    void OnNoticeDownloaded(WPARAM wp);
    void OnMaximisedSize();
    void OnStartTimeout();
    // A modal countdown box; its answer.
    int ShowModalBox(const std::string& text, int seconds, int type);

    UINT_PTR m_hallTimer = 0;
    UINT_PTR m_noticeTimer = 0;
    UINT_PTR m_opponentTimer = 0;
    UINT_PTR m_keepAliveTimerId = 0;
    std::vector<NoticeJobPtr> m_noticeJobs;
    DWORD m_lastEventTick = 0;
    int m_tableLive = 1;

private:
    int m_keepAlivePeriod = kKeepAliveSeconds;
    bool m_closing = false;       // inside the close sequence
    bool m_disconnected = false;  // the lost-connection path ran
    bool m_placing = false;       // inside the maximised placement
};
