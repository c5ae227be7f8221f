/*
 * Runs the game client from the hall's launch line to its exit: it starts the communication
 * thread, connects to the game server and carries data between hall, server and windows.
 * InitFramework performs the start-up steps in order, and ExitFramework stops the thread and may
 * start the program again. Two stores are shared throughout: m_launch holds the parsed launch
 * line, m_players the seat and the player records, and many getters read one or the other. Waiting
 * texts travel as posted messages to the window that the communication thread publishes in
 * m_commStartup.
 */
#include "framework/CGameApp.h"

#include <cstdio>
#include <cstring>

#include "framework/AccountEvents.h"
#include "framework/AppPaths.h"
#include "framework/CGameFrameWnd.h"
#include "framework/CSkinSettings.h"
#include "framework/CTimedMsgBoxLink.h"
#include "framework/HallMessages.h"
#include "framework/HallWindow.h"
#include "framework/PageOpenThread.h"
#include "framework/UrlShell.h"
#include "framework/FrameworkPaths.h"
#include "framework/HallEnterPayload.h"
#include "framework/HallStatus.h"
#include "framework/MachineId.h"
#include "transport/GameConnection.h"
#include "transport/Log.h"
#include "transport/Platform.h"
#include "transport/SocketApi.h"
#include "transport/Utilities.h"

namespace {

constexpr char kLogBaseName[] = "Game";
constexpr uint32_t kLogFlags = 0xA001D;
// The longest wait for the communication thread to report its windows, and below it the longest
// wait for its end.
constexpr DWORD kCommThreadStartMs = 10000;
constexpr DWORD kCommThreadStopMs = 1000;
constexpr int kSmallScreenHeight = 601;

// Set by the constructor and cleared by the destructor, so GetGameApp returns null outside the
// object's life.
CGameApp* g_gameApp = nullptr;

std::string ModulePath()
{
    char path[MAX_PATH] = {};
    const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    // A return of MAX_PATH means the path was cut, so it gives an empty text and no program is
    // started from it.
    return n > 0 && n < MAX_PATH ? std::string(path, n) : std::string();
}

bool EndsWithExe(const std::string& path)
{
    if (path.size() < 4)
        return false;
    // Lowers only A to Z by hand, so the comparison does not depend on the locale.
    std::string tail = path.substr(path.size() - 4);
    for (char& c : tail)
        c = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    return tail == ".exe";
}

// Starts program (a file, never parsed out of a command line) with commandLine as
// its whole command line.
bool StartProgram(const std::string& program, const std::string& commandLine, WORD show)
{
    // CreateProcessA takes a writable buffer, so the line is copied and given its own closing
    // zero.
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back(0);
    std::string folder;
    SplitPathParts(program.c_str(), kPathDrive | kPathDirectory, folder);
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = show;
    PROCESS_INFORMATION info = {};
    if (!CreateProcessA(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.empty() ? nullptr : folder.c_str(), &startup, &info))
        return false;
    // Closing the two handles does not end the new program; it only gives up this process's hold
    // on it.
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return true;
}

}  // namespace

CGameApp* GetGameApp()
{
    return g_gameApp;
}

CGameApp::CGameApp(const char* gameCode, int32_t defaultPort, int32_t majorVersion, int32_t minorVersion)
    : m_majorVersion(majorVersion),
      m_minorVersion(minorVersion),
      m_defaultPort(defaultPort),
      m_gameCode(gameCode ? gameCode : "")
{
    g_gameApp = this;
    // A height of 600 sets the flag, 601 does not.
    m_smallScreen = GetSystemMetrics(SM_CYSCREEN) < kSmallScreenHeight ? 1 : 0;
    // -1 stands for no table and no chair until the launch line is read, since 0 is a valid chair.
    m_launch.tableNumber = -1;
    m_launch.chair = -1;
    m_players.SetLaunchSeat(0, -1, -1, 0);
}

CGameApp::~CGameApp()
{
    // The thread was given the address of m_commStartup, a member of this object, so it is told to
    // stop before the members go.
    StopCommThread();
    // The host is cleared only when it is still this object; one set later by other code stays.
    if (&GetDialogHost() == static_cast<IDialogHost*>(this))
        SetDialogHost(nullptr);
    if (m_richEdit)
        FreeLibrary(m_richEdit);
    if (g_gameApp == this)
        g_gameApp = nullptr;
}

// The order matters. The log comes first because later steps write to it, the launch line is
// checked before sockets or threads exist, and the communication thread must run before
// ConnectGameServer, which shows its texts and receives notifications through that thread's
// window. FALSE from any step ends the start-up.
BOOL CGameApp::InitFramework()
{
    LogInit(kLogBaseName, kLogFlags);
    SetDialogHost(this);
    LoadSkin();
    if (!CheckLaunchLine())
        return FALSE;
    CWnd::InitCommonControlsOnce();
    std::string folder;
    // A missing key does not stop the start-up; it is only logged.
    if (!GetModuleDirectory(folder) || !m_hallCipher.LoadKeyFile((folder + kHallKeyFileName).c_str()))
        LogWrite("No hall key in %s: the hall's records cannot be read", kHallKeyFileName);
    // The socket worker waits on a wake-up pair, not a hidden window: no class to register.
    if (!SocketStartup()) {
        MessageBoxA(nullptr, kTextSocketsFailed, m_appName.c_str(), MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    // Loading the library registers the rich edit window class, which must happen before such a
    // control is created. The destructor frees it.
    if (!m_richEdit)
        m_richEdit = LoadLibraryA("riched20.dll");
    InitActivityNames();
    if (!StartCommThread())
        return FALSE;
    return ConnectGameServer();
}

// The relaunch waits until the communication thread has been told to stop, and runs before LogTerm
// because RelaunchSelf writes its result to the log.
int CGameApp::ExitFramework()
{
    UnloadSkin();
    StopCommThread();
    // While the log and the runtime are still there.
    if (m_relaunchOnExit)
        RelaunchSelf();
    LogWrite("Client ends");
    LogTerm();
    return CWinApp::ExitInstance();
}

// Any non-zero result means playing: it is the id of the table's clock timer. Without a game frame
// or a table view the answer is 0.
int CGameApp::IsGamePlaying()
{
    auto* frame = dynamic_cast<CGameFrameWnd*>(m_pMainWnd);
    CGameTableView* table = frame ? frame->GetTableView() : nullptr;
    return table ? int(table->GetClockTimerId()) : 0;
}

IGameFrameOps* CGameApp::GetFrameOps()
{
    // Casts across to another base of the main window's class; null when there is no main window
    // or it does not implement the interface.
    return dynamic_cast<IGameFrameOps*>(m_pMainWnd);
}

BOOL CGameApp::StoreEnterGameData(const void* data, size_t size)
{
    // The hall's cipher pads the record to whole blocks.
    size = EnterDataPayloadLength(data, size);
    const EnterDataCheck check = m_players.StoreEnterData(data, size);
    LogWrite("Enter data of %u bytes: %s", unsigned(size), EnterDataCheckText(check));
    // Data for a seat that is not the user's own still refreshes the room words below, although
    // the method then returns FALSE. Any other refusal leaves them alone.
    if (check != EnterDataCheck::kAccepted && check != EnterDataCheck::kNotOwnSeat)
        return FALSE;
    // The room's words replace the launch line's.
    const RoomInfoBlock& room = m_players.RoomBlock();
    m_launch.roomOptions = room.roomOptions;
    m_launch.roomType = room.roomType;
    m_launch.roomWord14 = room.launchField14;
    return check == EnterDataCheck::kAccepted;
}

void CGameApp::LoadPortrait(int portrait)
{
    // The image lists are made on first use, so a portrait can be loaded without an earlier set-up
    // call.
    if (!m_portraits.Large().GetSafeHandle())
        m_portraits.Create();
    m_portraits.LoadPortrait(portrait, GetPortraitDir());
}

void CGameApp::LoadChairPortraits()
{
    for (int chair = 0; chair < kRecordChairs; ++chair) {
        const PlayerRecord* record = m_players.ChairRecord(chair);
        // A chair may have a record with no player in it; user id 0 marks that and is skipped.
        if (record && record->userId != 0)
            LoadPortrait(record->portrait);
    }
}

void CGameApp::SetPlayerAmount(const void* data, size_t size)
{
    // This notice and the one below share their layout except for the chair's offset, 112 here and
    // 152 there. A refused record is dropped without telling the caller.
    ApplyAmountNotice(m_players, data, size, kAmountChairOffset, GetGameId());
}

void CGameApp::SetPlayerAmountAlt(const void* data, size_t size)
{
    ApplyAmountNotice(m_players, data, size, kAmountChairOffsetAlt, GetGameId());
}

void CGameApp::AddPlayerScore(const void* data, size_t size)
{
    ApplyScoreChange(m_players, data, size);
}

void CGameApp::AfterAmountUpdate(const void*, size_t) {}

bool CGameApp::SetPlayerClothing(const void* data, size_t size)
{
    return ApplyClothingNotice(m_players, data, size);
}

bool CGameApp::SetPlayerMember(const void* data, size_t size)
{
    return ApplyMembershipNotice(m_players, data, size);
}

CGameNotifyHandler* CGameApp::GetNotifyHandler()
{
    return nullptr;
}

void CGameApp::LoadSkin()
{
    if (CSkinSettings* skin = GetSkinSettings())
        skin->Load();
}

void CGameApp::UnloadSkin()
{
    if (CSkinSettings* skin = GetSkinSettings())
        skin->Unload();
}

// With null, LoadSkin and UnloadSkin do nothing.
CSkinSettings* CGameApp::GetSkinSettings()
{
    return nullptr;
}

// ConnectGameServer treats null as an unreachable server and fails the start-up, while closing and
// standing up merely skip the connection.
CGameConnection* CGameApp::GetConnection()
{
    return nullptr;
}

int32_t CGameApp::GetOptionalObject() const
{
    return 0;
}

uint8_t* CGameApp::GetExtraEnterData(size_t& size)
{
    // The size is set to 0 along with the null, so a caller never sees a stale length.
    size = 0;
    return nullptr;
}

void CGameApp::PlaySound(int, int) {}

int CGameApp::GetReservedObject()
{
    return 0;
}

// Rebuilds the launch line from m_launch. Table and chair come from the player table, which may
// have moved on since the start, and lookerOn is cleared, so the new process starts as a player.
void CGameApp::RelaunchSelf()
{
    m_launch.relaunched = 1;
    m_launch.lookerOn = 0;
    m_launch.tableNumber = m_players.GetTableNo();
    m_launch.chair = m_players.GetChairNo();
    const std::string line = FormatRelaunchLine(m_launch);
    const std::string program = ModulePath();
    const bool started = !program.empty() && StartProgram(program, line, SW_SHOWMAXIMIZED);
    LogWrite("Relaunch %s: %s", started ? "started" : "failed", line.c_str());
}

void CGameApp::StartHall()
{
    const std::string path = GetHallExePath();
    const DWORD attributes = path.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesA(path.c_str());
    // The path comes from a settings file, so it must end in .exe and name an existing file that
    // is no folder. An empty path is given INVALID_FILE_ATTRIBUTES without asking the system.
    if (!EndsWithExe(path) || attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        LogWrite("Hall not started: no program at %s", path.c_str());
        return;
    }
    const bool started = StartProgram(path, "", SW_SHOWNORMAL);
    LogWrite("Hall %s: %s", started ? "started" : "not started", path.c_str());
}

void CGameApp::StandUpAndClose()
{
    // Standing up needs the connection, so it is sent before CloseConnection at the end.
    if (CGameConnection* connection = GetConnection())
        connection->StandUp(GetUserId(), GetChairNo());
    if (auto* frame = dynamic_cast<CGameFrameWnd*>(m_pMainWnd))
        if (CGameTableView* table = frame->GetTableView())
            table->ResetTable();
    CloseConnection();
}

std::string CGameApp::AddHallSign(const std::string& url, bool sign)
{
    // Signing asks the hall and can block for up to kHallSignWaitMs; without sign the address is
    // returned at once.
    return sign ? AddHallSignQuery(url, GetUserId(), GetHallSign()) : url;
}

void CGameApp::InitActivityNames()
{
    // assign replaces the list, so a second call does not double the names.
    m_activityNames.assign(kActivityNames, kActivityNames + kActivityNameCount);
}

int CGameApp::GetChairCount()
{
    return kRecordChairs;
}

void CGameApp::OnEnterGameReply(const uint8_t* data, int32_t size)
{
    // The size arrives signed; testing it here keeps a negative one from turning into a huge
    // size_t.
    if (data && size > 0)
        m_players.OnEnterGameReply(data, size_t(size));
}

BOOL CGameApp::CheckLaunchLine()
{
    const char* commandLine = GetCommandLineA();
    LogWrite("Command line: %s", commandLine ? commandLine : "");
    int fields = 0;
    const LaunchLineStatus status = ParseHallLaunchLine(commandLine, m_defaultPort, m_launch, &fields);
    if (status != LaunchLineStatus::kAccepted) {
        LogWrite("Launch line refused: %d fields%s", fields,
                 status == LaunchLineStatus::kFieldTooLong ? ", a text too long for its field" : "");
        RefuseLaunchLine();
        return FALSE;
    }
    // GetUserId, GetTableNo and GetChairNo read the player table and not m_launch, so the seat has
    // to be copied over here.
    m_players.SetLaunchSeat(m_launch.userId, m_launch.tableNumber, m_launch.chair, m_launch.lookerOn);
    return TRUE;
}

void CGameApp::RefuseLaunchLine()
{
    // The hall is started only when the user answers yes; the client ends either way, as
    // CheckLaunchLine returns FALSE.
    if (MessageBoxA(nullptr, kTextNotFromHall, m_appName.c_str(), MB_YESNO | MB_ICONINFORMATION) == IDYES)
        StartHall();
}

// Starts the thread and waits until it has published its windows. A second call while it is known
// to run returns TRUE at once. On failure whatever was started is stopped, the user is told and
// FALSE comes back.
BOOL CGameApp::StartCommThread()
{
    if (m_commThread)
        return TRUE;
    // A manual-reset event, made once and reused by later starts.
    if (!m_commStartup.ready)
        m_commStartup.ready = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    // A signal left from an earlier start would end the wait below before the new thread had made
    // its windows.
    ResetEvent(m_commStartup.ready);
    m_commStartup.waitingWindow = nullptr;
    m_commStartup.relayWindow = nullptr;
    auto* thread = new CGameCommThread(&m_commStartup);
    // Becomes a duplicate of the thread's handle, which stays valid even if the thread ends and
    // its object deletes itself.
    HANDLE handle = nullptr;
    if (m_commStartup.ready && thread->CreateThread()) {
        // The object deletes itself when the thread ends: from here on it is
        // reached only while the thread runs.
        DuplicateHandle(GetCurrentProcess(), thread->m_hThread, GetCurrentProcess(), &handle, SYNCHRONIZE, FALSE, 0);
        m_commThread = thread;
        m_commThreadId = thread->m_nThreadID;
    } else {
        // The thread never ran, so its object cannot delete itself.
        delete thread;
    }
    if (m_commThread && handle) {
        HANDLE waits[2] = {m_commStartup.ready, handle};
        // Waits for either handle: a thread that ends early wakes this at once instead of costing
        // the full 10 seconds.
        WaitForMultipleObjects(2, waits, FALSE, kCommThreadStartMs);
    }
    if (handle)
        CloseHandle(handle);
    // The result of the wait is not used. After a timeout or an early end, a window that was not
    // published shows the failure.
    if (!m_commThread || !m_commStartup.waitingWindow || !m_commStartup.relayWindow) {
        if (m_commThread)
            StopCommThread();
        LogWrite("Communication thread not started");
        MessageBoxA(nullptr, kTextCommThreadFailed, m_appName.c_str(), MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    return TRUE;
}

// Posts the quit message, waits up to a second and then forgets the thread. A repeated call
// returns at once, so ExitFramework and the destructor can both make it.
void CGameApp::StopCommThread()
{
    if (!m_commThread)
        return;
    HANDLE handle = nullptr;
    DuplicateHandle(GetCurrentProcess(), m_commThread->m_hThread, GetCurrentProcess(), &handle, SYNCHRONIZE, FALSE,
                    0);
    // Through its window, so that a modal loop on the thread does not lose it.
    if (!m_commStartup.relayWindow || !::PostMessageA(m_commStartup.relayWindow, WM_COMM_QUIT, 0, 0))
        ::PostThreadMessageA(m_commThreadId, WM_COMM_QUIT, 0, 0);
    // A thread that does not end is left to end with the process: terminating it
    // could leave the log's or the heap's lock held for good.
    if (handle && WaitForSingleObject(handle, kCommThreadStopMs) == WAIT_TIMEOUT)
        LogWrite("Communication thread did not end in time");
    // Only the duplicate is closed; the thread object keeps its own handle.
    if (handle)
        CloseHandle(handle);
    m_commThread = nullptr;
    m_commThreadId = 0;
    m_commStartup.waitingWindow = nullptr;
    m_commStartup.relayWindow = nullptr;
}

// Sets up the connection before opening it: proxy settings, transport key and notify window must
// be in place when Connect runs. The version check follows, and the active configuration is loaded
// only once it has passed. Each failure goes through FailStartup, which shows the reason and tells
// the hall.
BOOL CGameApp::ConnectGameServer()
{
    ShowWaitingText(kTextConnecting, TRUE);
    CGameConnection* connection = GetConnection();
    if (!connection) {
        FailStartup(kTextServerUnreachable);
        return FALSE;
    }
    connection->SetApp(this);
    connection->ReadProxySettings(GetHallIniPath().c_str());
    if (!connection->UseTransportKey()) {
        FailStartup(kTextServerUnreachable);
        return FALSE;
    }
    connection->SetNotifyWindow(reinterpret_cast<NotifyWindow>(m_commStartup.relayWindow));
    // Set by Connect when the proxy was at fault, which selects the text naming the proxy's host
    // instead of the general one.
    int proxyFailed = 0;
    LogWrite("Connecting to %s:%d", m_launch.serverAddress, int(m_launch.port));
    if (!connection->Connect(m_launch.serverAddress, m_launch.serverAddress, m_launch.port, &proxyFailed)) {
        if (proxyFailed) {
            char text[256];
            std::snprintf(text, sizeof(text), kTextProxyUnreachable, connection->GetProxyHost().c_str());
            FailStartup(text);
        } else {
            FailStartup(kTextServerUnreachable);
        }
        return FALSE;
    }
    std::string text;
    int32_t newMajor = 0;
    int32_t newMinor = 0;
    if (!connection->CheckVersion(text, newMajor, newMinor)) {
        // Stored before FailStartup, because NotifyHall puts these two numbers into the record it
        // sends to the hall.
        m_newMajorVersion = newMajor;
        m_newMinorVersion = newMinor;
        FailStartup(text);
        return FALSE;
    }
    LogWrite("Version %d.%d checked", int(m_majorVersion), int(m_minorVersion));
    connection->LoadActiveConfig();
    ShowWaitingText(nullptr, FALSE);
    return TRUE;
}

// Blocks the calling thread for kFailureTextMs so that the text can be read. The null window given
// to NotifyHall reaches the hall as window 0.
void CGameApp::FailStartup(const std::string& text)
{
    LogWrite("Start-up failed: %s", text.c_str());
    ShowWaitingText(text.c_str(), TRUE);
    Sleep(kFailureTextMs);
    NotifyHall(nullptr);
}

void CGameApp::CloseConnection()
{
    if (CGameConnection* connection = GetConnection())
        connection->Close();
}

void CGameApp::ShowWaitingText(const char* text, BOOL show)
{
    // With show FALSE the text is replaced by null, whatever the caller passed.
    ShowWaitingTextFor(show ? text : nullptr, 0);
}

void CGameApp::ShowWaitingTextFor(const char* text, int seconds)
{
    // Without the thread or its window the text is dropped silently, so callers need no test of
    // their own.
    if (!m_commThread || !m_commStartup.relayWindow)
        return;
    // The posted message carries a copy, since the caller's text may be gone by the time it is
    // read. If posting fails nobody receives the copy, so it is freed here.
    const WPARAM copy = CGameCommThread::MakeWaitingText(text);
    if (!::PostMessageA(m_commStartup.relayWindow, WM_COMM_WAITING_TEXT, copy, seconds))
        CGameCommThread::FreeWaitingText(copy);
}

HWND CGameApp::GetHallWindow() const
{
    // The hall's window arrives as a number in the launch line and is widened to pointer size
    // before it becomes a handle.
    return reinterpret_cast<HWND>(static_cast<intptr_t>(m_launch.hallWindow));
}

// Tells the communication thread first and then the hall. A null frame passes window 0 to both.
void CGameApp::AnnounceMainWindow(CWnd* frame)
{
    HWND window = frame ? frame->GetSafeHwnd() : nullptr;
    if (m_commThread && m_commStartup.relayWindow)
        ::PostMessageA(m_commStartup.relayWindow, WM_COMM_SET_TARGET, reinterpret_cast<WPARAM>(window), 0);
    HWND hall = GetHallWindow();
    if (hall && IsWindow(hall)) {
        DWORD_PTR result = 0;
        // Sent with a time limit, so a hall that has stopped responding cannot hold this thread
        // for good.
        SendMessageTimeoutA(hall, WM_HALL_ANNOUNCE_FRAME, reinterpret_cast<WPARAM>(window), GetTableNo(), SMTO_NORMAL,
                            kHallSendTimeoutMs, &result);
    }
}

void CGameApp::NotifyHall(HWND window)
{
    HWND hall = GetHallWindow();
    // Nothing is sent when the program is about to start itself again, or when the hall's window
    // is gone.
    if (m_relaunchOnExit || !hall || !IsWindow(hall))
        return;
    HallStatusFields fields;
    fields.window = int32_t(reinterpret_cast<intptr_t>(window));
    fields.userId = GetUserId();
    fields.tableNumber = GetTableNo();
    fields.chair = GetChairNo();
    fields.newMajorVersion = m_newMajorVersion;
    fields.lookerOn = GetLookerFlag();
    fields.wasPlaying = m_wasPlaying;
    fields.gameId = GetGameId();
    fields.newMinorVersion = m_newMinorVersion;
    fields.roomId = GetRoomId();
    HallStatusRecord record = MakeHallStatusRecord(fields);
    COPYDATASTRUCT data = {};
    data.dwData = HallStatusKind(m_wasPlaying);
    data.cbData = sizeof(record);
    data.lpData = &record;
    DWORD_PTR result = 0;
    // Must be sent and not posted: the record lies on this stack and is valid only until the call
    // returns.
    SendMessageTimeoutA(hall, WM_COPYDATA, reinterpret_cast<WPARAM>(window), reinterpret_cast<LPARAM>(&data),
                        SMTO_NORMAL, kHallSendTimeoutMs, &result);
    LogWrite("Hall told: kind %u, window %d", unsigned(data.dwData), int(fields.window));
}

// Posts a request with a fresh token and blocks until OnHallSignAnswer delivers the answer for
// that token or the time runs out. The answer is directed to the communication thread's waiting
// window, because this thread handles no messages meanwhile. Without a hall or that window the
// result is empty.
std::string CGameApp::GetHallSign()
{
    HWND hall = GetHallWindow();
    if (!hall || !IsWindow(hall) || !m_commStartup.waitingWindow)
        return std::string();
    BeginWaitCursor();
    const uint32_t token = m_signRequests.Add(GetUserId());
    std::string sign;
    // When the post fails no answer can come, so the other branch waits 0 ms.
    if (PostMessageA(hall, WM_HALL_SIGN_REQUEST, reinterpret_cast<WPARAM>(m_commStartup.waitingWindow), token))
        sign = m_signRequests.Wait(token, kHallSignWaitMs);
    else
        m_signRequests.Wait(token, 0);
    EndWaitCursor();
    return sign;
}

BOOL CGameApp::PostToHallFrame(UINT message, WPARAM wp, LPARAM lp)
{
    // The leading :: selects the free function; without it the method would call itself. The same
    // holds for IsHallSender, CanUseSafeBox and GetMachineId.
    return ::PostToHallFrame(message, wp, lp);
}

bool CGameApp::DecipherHallRecord(const void* in, size_t length, void* out)
{
    return m_hallCipher.DecipherCopyData(length, in, out);
}

bool CGameApp::IsHallSender(WPARAM sender)
{
    return ::IsHallSender(uint64_t(sender), m_launch.hallWindow);
}

BOOL CGameApp::CanUseSafeBox() const
{
    // The room words are taken from the player table, not from the copies in m_launch that
    // GetRoomOptions and GetRoomType return.
    return ::CanUseSafeBox(GetLookerFlag(), m_players.GetRoomOptions(), m_players.GetRoomType());
}

void CGameApp::GiveSafeBoxTransfer(int32_t amount)
{
    LogWrite("Safe box: no pane for a transfer of %d", int(amount));
}

// TRUE means that the user accepted the offer in a modal box. The plain notice does not wait and
// always gives FALSE.
BOOL CGameApp::ShowSilverPrompt(const SilverPrompt& prompt)
{
    if (prompt.modal) {
        CTimedMsgBox box(IDD_TIMED_MSGBOX, m_pMainWnd);
        box.SetText(prompt.text);
        box.SetTimeout(prompt.seconds);
        box.SetType(prompt.type);
        return box.DoModal() == IDOK;
    }
    // On the heap because it outlives this call. It is deleted here only if it could not be shown;
    // after that no pointer to it is kept.
    CTimedMsgBoxLink* box = new CTimedMsgBoxLink(m_pMainWnd);
    box->SetText(prompt.text);
    box->SetTimeout(prompt.seconds);
    box->SetType(prompt.type);
    if (!box->CreateAndShow())
        delete box;
    return FALSE;
}

void CGameApp::OnSilverBelowMinimum(const SilverLimitRecord& record)
{
    const SilverPrompt prompt = SilverBelowMinimumPrompt(record, CanUseSafeBox() != FALSE);
    // The plain notice returns FALSE, so only an accepted modal offer leads to a transfer, and its
    // amount is the record's limit.
    if (ShowSilverPrompt(prompt))
        GiveSafeBoxTransfer(prompt.transferAmount);
}

void CGameApp::OnSilverAboveMaximum(const SilverLimitRecord& record)
{
    const SilverPrompt prompt = SilverAboveMaximumPrompt(record, CanUseSafeBox() != FALSE);
    if (ShowSilverPrompt(prompt))
        GiveSafeBoxTransfer(prompt.transferAmount);
}

void CGameApp::OnAllowanceConfig(BOOL success, const char* text)
{
    // Success prints nothing. A null text is turned into an empty one, which selects the fallback.
    if (!success)
        ShowChatLine(AllowanceFailureLine(text ? text : "", kTextAllowanceConfigFailed).c_str());
}

// A failure becomes a chat line, while a success opens a modal box with the amount and returns
// only when that box closes.
void CGameApp::OnClaimSilver(BOOL success, const char* text, int32_t, int32_t, int32_t amount)
{
    if (!success) {
        ShowChatLine(AllowanceFailureLine(text ? text : "", kTextClaimSilverFailed).c_str());
        return;
    }
    CTimedMsgBox box(IDD_TIMED_MSGBOX, m_pMainWnd);
    box.SetText(ClaimSilverText(amount));
    box.SetTimeout(kTimedBoxDefaultSeconds);
    box.SetType(65);
    box.SetSingleButton(true);
    box.DoModal();
}

void CGameApp::OpenUrl(const std::string& url, bool sign)
{
    HWND main = m_pMainWnd ? m_pMainWnd->GetSafeHwnd() : nullptr;
    // The lambda captures nothing, so the object reaches it through the context argument, the this
    // at the end. A null text from the opener takes the waiting text away.
    OpenPageInBrowser(
        GetApplicationUrlOpener(), main, url, sign,
        [](void* context, const char* text, int seconds) {
            CGameApp* app = static_cast<CGameApp*>(context);
            if (text)
                app->ShowWaitingTextFor(text, seconds);
            else
                app->ShowWaitingText(nullptr, FALSE);
        },
        this);
}

std::string CGameApp::ReadGameSetting(const char* section, const char* key) const
{
    // A missing key leaves an empty text; a value longer than 259 bytes is cut.
    char value[kAdvertSettingSize] = {};
    GetPrivateProfileStringA(section, key, "", value, sizeof(value), GetGameIniPath(m_gameCode).c_str());
    return value;
}

std::string CGameApp::GetBannerAdvertUrl() const
{
    return BannerAdvertUrl(ReadGameSetting(kAdvertSection, kAdvertBannerKey), m_players.GetAdvertWebRoot(),
                           GetGameId());
}

std::string CGameApp::GetWindowAdvertUrl() const
{
    return WindowAdvertUrl(ReadGameSetting(kAdvertSection, kAdvertWindowKey), m_players.GetAdvertWebRoot(),
                           GetGameId());
}

std::string CGameApp::GetSkinDownloadUrl() const
{
    return SkinDownloadUrl(ReadGameSetting(kSkinSiteSection, kSkinSiteKey), m_gameCode);
}

void CGameApp::OnHallSignAnswer(const HallSignAnswer& answer)
{
    // Completes the wait begun in GetHallSign; the token and user id tell which request is meant.
    m_signRequests.Answer(answer.token, answer.userId, answer.sign, sizeof(answer.sign));
}

int32_t CGameApp::GetUserId() const
{
    return m_players.GetUserId();
}

int32_t CGameApp::GetGameId() const
{
    return m_launch.gameId;
}

int32_t CGameApp::GetRoomId() const
{
    return m_launch.roomId;
}

int32_t CGameApp::GetTableNo() const
{
    return m_players.GetTableNo();
}

int32_t CGameApp::GetChairNo() const
{
    return m_players.GetChairNo();
}

int32_t CGameApp::GetLookerFlag() const
{
    return m_players.GetLookerFlag();
}

int32_t CGameApp::GetRoomType() const
{
    // Starts as the launch line's value and is replaced by the room's own in StoreEnterGameData,
    // as are the room options.
    return m_launch.roomType;
}

int32_t CGameApp::GetEnterParam() const
{
    return m_players.GetEnterParam();
}

int32_t CGameApp::GetRoomOptions() const
{
    return m_launch.roomOptions;
}

void CGameApp::SetRoomOptions(int32_t options)
{
    m_launch.roomOptions = options;
}

std::string CGameApp::GetWindowTitle() const
{
    // Looks at no more than the field's size less one, so the length stays inside the array.
    return std::string(m_launch.windowTitle, ShownTextLength(m_launch.windowTitle, kLaunchWindowTitleSize - 1));
}

std::string CGameApp::GetWindowTitle()
{
    // The cast picks the const overload; without it this method would call itself without end.
    return static_cast<const CGameApp*>(this)->GetWindowTitle();
}

int32_t CGameApp::GetMajorVersion() const
{
    return m_majorVersion;
}

int32_t CGameApp::GetMinorVersion() const
{
    return m_minorVersion;
}

void CGameApp::GetMachineId(char (&id)[kMachineIdSize])
{
    ::GetMachineId(id);
}

bool CGameApp::MakeOwnPlayerBrief(PlayerBrief& brief) const
{
    const PlayerRecord* own = m_players.FindPlayer(GetUserId());
    // When the user has no record yet, brief is left untouched.
    if (!own)
        return false;
    HallPlayerTable::MakePlayerBrief(brief, *own);
    return true;
}

int32_t CGameApp::GetUserChair(int32_t userId) const
{
    return m_players.GetUserChair(userId);
}

std::string CGameApp::GetUserName(int32_t userId) const
{
    return m_players.GetUserName(userId);
}

std::string CGameApp::GetUserName(int32_t userId)
{
    return m_players.GetUserName(userId);
}

int CGameApp::GetUserPortrait(int32_t userId)
{
    return m_players.GetUserPortrait(userId);
}

void CGameApp::SetPlayerSeated(int32_t seated)
{
    // Any non-zero value counts as seated.
    m_players.SetPlayerSeated(seated != 0);
}

// The panes come in later steps; until then nothing answers these.
void CGameApp::InitStartTimeout() {}
void CGameApp::DisarmStartTimeout() {}
void CGameApp::ShowChatLine(const char* line)
{
    auto* frame = dynamic_cast<CGameFrameWnd*>(m_pMainWnd);
    CGameChatView* chat = frame ? frame->GetChatView() : nullptr;
    // A line is dropped when there is no frame, no chat view, no chat window yet or no text.
    if (chat && chat->GetSafeHwnd() && line)
        AppendChatLine(chat->GetSafeHwnd(), line);
}

void CGameApp::SetActivityEnabled(int32_t enabled)
{
    m_activityEnabled = enabled;
}

int32_t CGameApp::GetActivityNameCount() const
{
    return int32_t(m_activityNames.size());
}

void CGameApp::AddActiveActivity(int32_t id)
{
    m_activeActivities.push_back(id);
}

void CGameApp::SetActivityEntry(int32_t id, const ActivityEntry& entry)
{
    // A second entry for the same id replaces the first.
    m_activities[id] = entry;
}

void CGameApp::BeginWaitCursor()
{
    // Calls may nest: only the step from 0 to 1 changes the cursor and saves the old one, so an
    // inner call cannot save the wait cursor as the one to restore.
    if (m_waitCursorDepth++ == 0)
        m_savedCursor = SetCursor(::LoadCursorA(nullptr, IDC_WAIT));
}

void CGameApp::EndWaitCursor()
{
    // With depth 2 the first call only lowers it to 1; the second reaches 0 and restores the
    // cursor. A surplus call at depth 0 does nothing.
    if (m_waitCursorDepth > 0 && --m_waitCursorDepth == 0)
        SetCursor(m_savedCursor);
}

// Reads the path from the game's settings file and returns it only when it lies in the skins
// folder under the program's directory. A missing file, an absent key or a path elsewhere gives an
// empty text.
std::string CGameApp::GetSkinPath()
{
    const std::string ini = GetGameIniPath(m_gameCode);
    if (ini.empty())
        return std::string();
    char path[MAX_PATH] = {};
    GetPrivateProfileStringA("SKIN", "Path", "", path, sizeof(path), ini.c_str());
    // A skin lies in the program's own skins folder, whatever the file says.
    return IsPathInsideFolder(path, GetExeDir() + "skins\\") ? std::string(path) : std::string();
}
