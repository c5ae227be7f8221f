#pragma once
// The framework's application: every table game derives its own from it. It
// reads the hall's launch line, starts the log, the skin, the sockets, the
// communication thread and the connection with its version check, tells the
// hall how the program ended, and starts the hall or the program itself again.
// The connection reaches it through IGameConnectionHost, the framework's
// dialogs through IDialogHost.

#include <windows.h>
// The player records' GetUserName is no call of the system's.
#undef GetUserName

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "framework/CGameCommThread.h"
#include "framework/AccountEvents.h"
#include "framework/DialogHost.h"
#include "framework/HallCopyData.h"
#include "framework/HallLaunchLine.h"
#include "framework/CPortraitImages.h"
#include "framework/HallPlayerTable.h"
#include "framework/HallSignRequests.h"
#include "framework/IGameAppOps.h"
#include "platform/CWinApp.h"
#include "transport/GameConnectionHost.h"

class CGameConnection;
class CSkinSettings;
class CGameNotifyHandler;

// Texts of the start-up.
inline constexpr char kTextNotFromHall[] = "该程序必须从游戏大厅中启动,是否启动游戏大厅？";
inline constexpr char kTextSocketsFailed[] = "Windows通信端口初始化失败。";
inline constexpr char kTextCommThreadFailed[] = "通讯线程创建失败。";
inline constexpr char kTextConnecting[] = "正在连接游戏服务器......";
inline constexpr char kTextProxyUnreachable[] = "无法连接代理服务器【%s】，请检查设置是否正确。";
inline constexpr char kTextServerUnreachable[] = "无法连接游戏服务器，请稍后再试。";

// Messages to the hall's window.
constexpr UINT WM_HALL_ANNOUNCE_FRAME = WM_USER + 36101;
constexpr UINT WM_HALL_SIGN_REQUEST = WM_USER + 36108;

class CGameApp : public CWinApp, public IGameConnectionHost, public IDialogHost, public IGameAppOps {
public:
    // The failure text of a failed start-up stays this long on screen.
    static constexpr DWORD kFailureTextMs = 3000;
    static constexpr UINT kHallSendTimeoutMs = 5000;
    static constexpr int kHallSignWaitMs = 6000;

    CGameApp(const char* gameCode, int32_t defaultPort, int32_t majorVersion, int32_t minorVersion);
    ~CGameApp() override;

    // In place of InitInstance and ExitInstance; the game's overrides call them.
    BOOL InitFramework();
    int ExitFramework();

    // The framework's virtual operations, in their fixed order.
    int IsGamePlaying() override;
    virtual CGameNotifyHandler* GetNotifyHandler();
    virtual CSkinSettings* GetSkinSettings();
    virtual CGameConnection* GetConnection();
    int32_t GetOptionalObject() const override;
    uint8_t* GetExtraEnterData(size_t& size) override;
    void PlaySound(int soundId, int flag) override;
    virtual int GetReservedObject();
    virtual void RelaunchSelf();
    virtual void StartHall();
    virtual void StandUpAndClose();
    virtual std::string AddHallSign(const std::string& url, bool sign) override;
    virtual void InitActivityNames();
    virtual int GetChairCount();
    void OnEnterGameReply(const uint8_t* data, int32_t size) override;

    // Start-up steps.
    BOOL CheckLaunchLine();
    BOOL StartCommThread();
    void StopCommThread();
    BOOL ConnectGameServer();
    void CloseConnection() override;

    // The communication thread's waiting dialog: a null text or show FALSE hides
    // it; seconds 0 keeps it until hidden.
    void ShowWaitingText(const char* text, BOOL show) override;
    void ShowWaitingTextFor(const char* text, int seconds);

    void SetRelaunchOnExit(BOOL relaunch) { m_relaunchOnExit = relaunch ? 1 : 0; }
    BOOL IsRelaunchOnExit() const { return m_relaunchOnExit != 0; }
    BOOL IsRelaunched() const { return m_launch.relaunched != 0; }
    BOOL IsSmallScreen() const { return m_smallScreen != 0; }
    void SetWasPlaying(BOOL playing) { m_wasPlaying = playing ? 1 : 0; }

    // The frame exists: the communication thread relays to it, and the hall is told.
    void AnnounceMainWindow(CWnd* frame);
    // The status record to the hall; nothing while the relaunch flag is set or
    // when the hall window is gone.
    void NotifyHall(HWND window);
    // A signature from the hall for the user's web requests; empty when none came.
    std::string GetHallSign();
    // Posts to the hall's frame window when there is one.
    BOOL PostToHallFrame(UINT message, WPARAM wp, LPARAM lp);
    // The cipher of the hall's records, with the hall key read at start-up.
    const CHallCopyDataCipher& GetHallCipher() const { return m_hallCipher; }

    // A player in a room with the safe box.
    BOOL CanUseSafeBox() const;
    // The allowance replies (configuration; claims).
    void OnAllowanceConfig(BOOL success, const char* text);
    void OnClaimSilver(BOOL success, const char* text, int32_t value1, int32_t value2, int32_t amount);
    // A page in the user's browser, through the application's URL opener.
    void OpenUrl(const std::string& url, bool sign);
    std::string GetBannerAdvertUrl() const;
    std::string GetWindowAdvertUrl() const;
    std::string GetSkinDownloadUrl() const;

    // The launch line and the records.
    const HallLaunchLine& GetLaunchLine() const { return m_launch; }
    const char* GetServerAddress() const { return m_launch.serverAddress; }
    int32_t GetServerPort() const { return m_launch.port; }
    HWND GetHallWindow() const;
    const std::string& GetGameCode() const { return m_gameCode; }
    HallPlayerTable& Players() override { return m_players; }
    const HallPlayerTable& Players() const { return m_players; }
    CHallSignRequests& HallSignRequests() { return m_signRequests; }

    // The hall's enter data (kind 1): stored, and true when the user's own record
    // sits at the launch line's seat, so that the frame enters the table.
    virtual BOOL StoreEnterGameData(const void* data, size_t size);

    // IGameAppOps
    IGameFrameOps* GetFrameOps() override;
    void LoadPortrait(int portrait) override;
    void LoadChairPortraits() override;
    void SetPlayerAmount(const void* data, size_t size) override;
    void SetPlayerAmountAlt(const void* data, size_t size) override;
    void AddPlayerScore(const void* data, size_t size) override;
    void AfterAmountUpdate(const void* data, size_t size) override;
    bool SetPlayerClothing(const void* data, size_t size) override;
    bool SetPlayerMember(const void* data, size_t size) override;
    // The portraits' two image lists, made at the first portrait.
    CPortraitImages& PortraitImages() { return m_portraits; }
    // The communication thread's waiting dialog, or null while the thread does not run.
    HWND GetWaitingWindow() const { return m_commStartup.waitingWindow; }

    // IGameConnectionHost
    int32_t GetUserId() const override;
    int32_t GetGameId() const override;
    int32_t GetRoomId() const override;
    int32_t GetTableNo() const override;
    int32_t GetChairNo() const override;
    int32_t GetLookerFlag() const override;
    int32_t GetRoomType() const override;
    int32_t GetRoomOptions() const;
    int32_t GetEnterParam() const override;
    void SetRoomOptions(int32_t options) override;
    std::string GetWindowTitle() const override;
    int32_t GetMajorVersion() const override;
    int32_t GetMinorVersion() const override;
    void GetMachineId(char (&id)[kMachineIdSize]) override;
    bool MakeOwnPlayerBrief(PlayerBrief& brief) const override;
    int32_t GetUserChair(int32_t userId) const override;
    std::string GetUserName(int32_t userId) const override;
    void SetPlayerSeated(int32_t seated) override;
    void InitStartTimeout() override;
    void DisarmStartTimeout() override;
    void OnSilverBelowMinimum(const SilverLimitRecord& record) override;
    void OnSilverAboveMaximum(const SilverLimitRecord& record) override;
    void ShowChatLine(const char* line) override;
    void SetActivityEnabled(int32_t enabled) override;
    int32_t GetActivityNameCount() const override;
    void AddActiveActivity(int32_t id) override;
    void SetActivityEntry(int32_t id, const ActivityEntry& entry) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;

    // IDialogHost
    std::string GetWindowTitle() override;
    std::string GetSkinPath() override;
    bool DecipherHallRecord(const void* in, size_t length, void* out) override;
    bool IsHallSender(WPARAM sender) override;
    void OnHallSignAnswer(const HallSignAnswer& answer) override;
    std::string GetUserName(int32_t userId) override;
    int GetUserPortrait(int32_t userId) override;

protected:
    // The launch line's refusal: the offer to start the hall.
    virtual void RefuseLaunchLine();
    // A failed connect or version check: the text for 3 s, then the hall is told.
    void FailStartup(const std::string& text);
    // The skin settings' load and unload.
    void LoadSkin();
    void UnloadSkin();
    // The silver a safe-box prompt's OK transfers: for the frame's safe-box pane.
    virtual void GiveSafeBoxTransfer(int32_t amount);
    // A silver prompt as a countdown box; TRUE when a modal one was answered OK.
    BOOL ShowSilverPrompt(const SilverPrompt& prompt);
    std::string ReadGameSetting(const char* section, const char* key) const;

    int32_t m_smallScreen = 0;
    int32_t m_relaunchOnExit = 0;
    int32_t m_newMajorVersion = 0;
    int32_t m_newMinorVersion = 0;
    int32_t m_majorVersion;
    int32_t m_minorVersion;
    int32_t m_defaultPort;
    std::string m_gameCode;
    int32_t m_wasPlaying = 0;
    HallLaunchLine m_launch;
    HallPlayerTable m_players;
    CHallSignRequests m_signRequests;
    CHallCopyDataCipher m_hallCipher;
    uint8_t m_gameText[256] = {};
    int32_t m_activityEnabled = 0;
    std::vector<std::string> m_activityNames;
    std::vector<int32_t> m_activeActivities;
    std::map<int32_t, ActivityEntry> m_activities;

private:
    CGameCommThread* m_commThread = nullptr;
    DWORD m_commThreadId = 0;
    CommThreadStartup m_commStartup;
    HCURSOR m_savedCursor = nullptr;
    int m_waitCursorDepth = 0;
    HMODULE m_richEdit = nullptr;
    CPortraitImages m_portraits;
};

// The application object, or null before it is made.
CGameApp* GetGameApp();
