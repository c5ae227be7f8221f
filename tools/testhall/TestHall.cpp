/*
 * Plays the hall's side towards a game client and logs what the client does. Run reads the hall
 * key, writes the ini files, creates the hall window and starts the client with a launch line that
 * carries the window's handle, so these steps must keep their order. After that one thread does
 * everything: the loop in Run dispatches messages to OnMessage, whose handlers log them and answer
 * with enciphered records through SendRecord. A timer also polls the client's visible windows and
 * can press a button in a dialog. The run ends when the client exits after enough announcements,
 * or at the deadline.
 */
#include "tools/testhall/TestHall.h"

#include <algorithm>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "framework/FrameworkPaths.h"
#include "framework/HallRecords.h"
#include "framework/HallStatus.h"
#include "transport/TransportKey.h"

namespace testhall {

namespace {

constexpr char kHallWindowClass[] = "ZivaVuzoZirud";
constexpr UINT kAnnounceFrame = WM_USER + 36101;
constexpr UINT kGameNotice = WM_USER + 36103;
constexpr UINT kShowPlayer = WM_USER + 36104;
constexpr UINT kSignRequest = WM_USER + 36108;
constexpr UINT kClothingShop = WM_USER + 33519;
constexpr UINT kMembership = WM_USER + 33520;
constexpr UINT_PTR kWatchTimer = 1;
constexpr UINT kWatchMs = 50;
// The hall to itself: send the enter data to the frame in wParam, once the
// announcement's send has returned.
constexpr UINT kSendEnterData = WM_APP + 100;
// Timers of late signature answers: this plus the request's index.
constexpr UINT_PTR kSignTimerBase = 1000;

// Cuts the text to N - 1 bytes and always ends it with a zero. The bytes after that zero are left
// as they were, so callers clear the whole record first.
template <size_t N>
void CopyText(char (&field)[N], const std::string& text)
{
    const size_t n = text.size() < N - 1 ? text.size() : N - 1;
    std::memcpy(field, text.data(), n);
    field[n] = 0;
}

// The folder keeps its trailing separator, so a file name can be appended directly. It is empty if
// the path has no separator.
std::string ExeDir()
{
    char path[MAX_PATH] = {};
    const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string text(path, n);
    const size_t slash = text.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : text.substr(0, slash + 1);
}

std::string ExePath()
{
    char path[MAX_PATH] = {};
    const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    return std::string(path, n);
}

// The whole text must be a decimal number within min and max: "12x" and an empty text fail. value
// is written on success only, so a failed option keeps its earlier setting.
bool ReadInt(const char* text, long min, long max, int32_t& value)
{
    char* end = nullptr;
    const long parsed = std::strtol(text, &end, 10);
    if (*text == 0 || *end != 0 || parsed < min || parsed > max)
        return false;
    value = int32_t(parsed);
    return true;
}

std::string ClassOf(HWND window)
{
    char name[64] = {};
    GetClassNameA(window, name, sizeof(name));
    return name;
}

// For a window of another process GetWindowTextA reads the stored caption without sending a
// message, so a busy client does not hold up the hall. Longer texts are cut to 511 characters.
std::string TextOf(HWND window)
{
    char text[512] = {};
    GetWindowTextA(window, text, sizeof(text));
    return text;
}

DWORD ProcessOf(HWND window)
{
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    return process;
}

struct WindowList {
    DWORD process = 0;
    std::vector<HWND> windows;
};

// Keeps just the visible windows of the wanted process. Returning TRUE goes on with the
// enumeration; FALSE would end it at this window.
BOOL CALLBACK CollectTopLevel(HWND window, LPARAM lp)
{
    auto* list = reinterpret_cast<WindowList*>(lp);
    if (IsWindowVisible(window) && ProcessOf(window) == list->process)
        list->windows.push_back(window);
    return TRUE;
}

BOOL CALLBACK CollectChildren(HWND window, LPARAM lp)
{
    reinterpret_cast<std::vector<HWND>*>(lp)->push_back(window);
    return TRUE;
}

// EnumChildWindows goes through children of children too, so the list holds the descendants of all
// levels.
std::vector<HWND> ChildrenOf(HWND window)
{
    std::vector<HWND> children;
    EnumChildWindows(window, CollectChildren, reinterpret_cast<LPARAM>(&children));
    return children;
}

// One line with the class, the title and the visible child texts, joined by "|".
// WatchClientWindows compares these lines to notice changes, so whatever is added here also
// decides what counts as a change.
std::string Describe(HWND window)
{
    std::string texts;
    for (HWND child : ChildrenOf(window)) {
        if (!IsWindowVisible(child))
            continue;
        const std::string text = TextOf(child);
        if (text.empty())
            continue;
        if (!texts.empty())
            texts += "|";
        texts += text;
    }
    return "class=" + ClassOf(window) + " title=[" + TextOf(window) + "] texts=[" + texts + "]";
}

}  // namespace

// Options come in pairs of name and value, and a later pair replaces an earlier one of the same
// name. On failure problem says why, and the options read so far stay changed.
bool ParseHallOptions(int argc, char** argv, HallOptions& options, std::string& problem)
{
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        // Checked before the name is looked at, so a lone last word is reported as missing its
        // value even if it is no known option.
        if (i + 1 >= argc) {
            problem = "missing value after " + option;
            return false;
        }
        const char* value = argv[++i];
        bool ok = true;
        if (option == "--log")
            options.logPath = value;
        else if (option == "--client")
            options.clientPath = value;
        else if (option == "--game")
            ok = ReadInt(value, INT32_MIN, INT32_MAX, options.gameId);
        else if (option == "--server")
            options.server = value;
        else if (option == "--room")
            ok = ReadInt(value, INT32_MIN, INT32_MAX, options.roomId);
        else if (option == "--user")
            ok = ReadInt(value, INT32_MIN, INT32_MAX, options.userId);
        else if (option == "--table")
            ok = ReadInt(value, INT32_MIN, INT32_MAX, options.table);
        else if (option == "--chair")
            ok = ReadInt(value, INT32_MIN, INT32_MAX, options.chair);
        else if (option == "--looker")
            ok = ReadInt(value, INT32_MIN, INT32_MAX, options.lookerOn);
        else if (option == "--title")
            options.title = value;
        else if (option == "--port")
            ok = ReadInt(value, 0, 65535, options.port);
        else if (option == "--fields") {
            // The upper limit matches the 15 fields that MakeLaunchLine can write; a larger number
            // would index past its array.
            int32_t fields = 0;
            ok = ReadInt(value, 9, 15, fields);
            options.fields = fields;
        } else if (option == "--raw-line") {
            // A flag of its own lets an empty text be sent as the raw line too.
            options.rawLine = true;
            options.rawText = value;
        } else if (option == "--proxy")
            options.proxy = value;
        else if (option == "--press") {
            options.press = value;
            // WatchClientWindows takes any word other than yes, no and ok as cancel, so other
            // words must be refused here.
            ok = options.press == "yes" || options.press == "no" || options.press == "ok" ||
                 options.press == "cancel";
        } else if (option == "--close-on-announce") {
            int32_t n = 0;
            ok = ReadInt(value, 0, 100, n);
            options.closeOnAnnounce = n;
        } else if (option == "--announces") {
            int32_t n = 0;
            ok = ReadInt(value, 0, 100, n);
            options.announces = n;
        } else if (option == "--enter-data") {
            int32_t n = 0;
            ok = ReadInt(value, 0, 1, n);
            options.enterData = n != 0;
        } else if (option == "--others")
            ok = ReadInt(value, 0, 7, options.others);
        else if (option == "--notice-host")
            options.noticeHost = value;
        else if (option == "--notice-seconds")
            ok = ReadInt(value, INT32_MIN, INT32_MAX, options.noticeSeconds);
        else if (option == "--room-type")
            ok = ReadInt(value, INT32_MIN, INT32_MAX, options.roomType);
        else if (option == "--room-options")
            ok = ReadInt(value, INT32_MIN, INT32_MAX, options.roomOptions);
        else if (option == "--sign")
            options.signText = value;
        else if (option == "--sign-delay-ms") {
            int32_t n = 0;
            ok = ReadInt(value, 0, 600000, n);
            options.signDelayMs = n;
        } else if (option == "--sign-user")
            ok = ReadInt(value, INT32_MIN, INT32_MAX, options.signUser);
        else if (option == "--timeout-ms") {
            int32_t n = 0;
            // At most an hour, which stays far within the signed tick difference that Run uses for
            // its deadline.
            ok = ReadInt(value, 1, 3600000, n);
            options.timeoutMs = n;
        } else {
            problem = "unknown option " + option;
            return false;
        }
        if (!ok) {
            problem = "bad value of " + option;
            return false;
        }
    }
    if (options.logPath.empty() || options.clientPath.empty()) {
        problem = "--log and --client are required";
        return false;
    }
    return true;
}

CTestHall::CTestHall(const HallOptions& options) : m_options(options), m_exeDir(ExeDir()) {}

// The window goes first, because destroying it still calls WindowProc with this object, whose
// handlers may log. Closing the process handle does not end the client.
CTestHall::~CTestHall()
{
    if (m_window)
        DestroyWindow(m_window);
    if (m_process)
        CloseHandle(m_process);
    if (m_log)
        std::fclose(m_log);
}

// Lines longer than the 2047 characters that fit are cut. Both outputs are flushed after each
// line, so the log is complete up to the last event even if the hall is killed. Before Run has
// opened the log file, the line goes to the console only.
void CTestHall::Log(const char* format, ...)
{
    char line[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    std::printf("%s\n", line);
    std::fflush(stdout);
    if (m_log) {
        std::fprintf(m_log, "%s\n", line);
        std::fflush(m_log);
    }
}

int CTestHall::Run()
{
    m_log = std::fopen(m_options.logPath.c_str(), "w");
    if (!m_log) {
        std::fprintf(stderr, "testhall: cannot write %s\n", m_options.logPath.c_str());
        return kHallNotStarted;
    }
    // SendRecord enciphers with this key, so it has to be loaded before the client can ask for
    // anything.
    if (!m_cipher.LoadKeyFile((m_exeDir + kHallKeyFileName).c_str())) {
        Log("hall: no hall key in %s", kHallKeyFileName);
        return kHallNotStarted;
    }
    Log("hall: hall key read");
    // The order matters: the window must exist before StartClient, which writes its handle into
    // the launch line.
    if (!WriteHallFiles() || !CreateHallWindow() || !StartClient())
        return kHallNotStarted;

    SetTimer(m_window, kWatchTimer, kWatchMs, nullptr);
    const DWORD deadline = GetTickCount() + DWORD(m_options.timeoutMs);
    for (;;) {
        const DWORD now = GetTickCount();
        // The signed difference stays right when the tick count wraps around to zero: a deadline
        // that has passed gives a negative number and no time left.
        const DWORD left = int32_t(deadline - now) > 0 ? deadline - now : 0;
        if (left == 0) {
            Log("hall: deadline passed");
            if (m_process)
                TerminateProcess(m_process, 99);
            return kHallTimedOut;
        }
        // Without a client there is no handle to wait for, and the loop waits for messages and the
        // deadline alone.
        const DWORD count = m_process ? 1 : 0;
        const DWORD wait = MsgWaitForMultipleObjects(count, &m_process, FALSE, left, QS_ALLINPUT);
        // With no handles WAIT_OBJECT_0 means that messages arrived, hence the test of count. With
        // one handle it means that the process ended, and messages give the next value.
        if (count == 1 && wait == WAIT_OBJECT_0) {
            DWORD code = 0;
            GetExitCodeProcess(m_process, &code);
            Log("client exited pid=%lu code=%lu", m_processId, code);
            CloseHandle(m_process);
            m_process = nullptr;
            // A zero id stops WatchClientWindows and lets TrackProcess take the next client that
            // announces itself.
            m_processId = 0;
            // A client that exits too early does not end the run: the loop goes on, so that a
            // relaunched client can still announce its frame and be tracked. If none does, the
            // deadline ends the run.
            if (m_announceCount >= m_options.announces) {
                Log("hall: done");
                return kHallDone;
            }
            continue;
        }
        MSG msg;
        // The queue is emptied completely, because the wait wakes for new input only and not for
        // messages that it has already reported.
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
}

// Prepares the settings in the two ini files and the folders below the hall's own. The channel
// file in the system folder names this very program as the hall.
bool CTestHall::WriteHallFiles()
{
    char systemDir[MAX_PATH] = {};
    if (GetSystemDirectoryA(systemDir, MAX_PATH) == 0)
        return false;
    const std::string channel = ChannelIniPathOf(systemDir);
    const std::string hallExe = ExePath();
    if (!WritePrivateProfileStringA("SYSTEM", "ExePath", hallExe.c_str(), channel.c_str())) {
        Log("hall: cannot write %s", channel.c_str());
        return false;
    }
    Log("hall: wrote %s with ExePath=%s", channel.c_str(), hallExe.c_str());
    const std::string hallDir = HallDirOf(hallExe);
    // Parents stand before their children, because CreateDirectoryA makes one level at a time. Its
    // result is ignored, as it also fails for a folder that is already there.
    for (const char* folder : {"users", "Share", "Share\\Image", "Share\\Image\\portrait", "Share\\advert"})
        CreateDirectoryA((hallDir + folder).c_str(), nullptr);
    const std::string hallIni = HallIniPathOf(hallDir);
    std::string host, port = "1080";
    if (!m_options.proxy.empty()) {
        // The last colon separates host and port: "box:9050" gives box and 9050, while "box" alone
        // keeps the port 1080.
        const size_t colon = m_options.proxy.rfind(':');
        host = m_options.proxy.substr(0, colon);
        if (colon != std::string::npos)
            port = m_options.proxy.substr(colon + 1);
    }
    // All four values are written even without a proxy, so that nothing of an earlier run stays in
    // the file. The first failure skips the rest.
    const bool ok = WritePrivateProfileStringA("PROXY", "Need", m_options.proxy.empty() ? "0" : "1", hallIni.c_str()) &&
                    WritePrivateProfileStringA("PROXY", "Sock", "3", hallIni.c_str()) &&
                    WritePrivateProfileStringA("PROXY", "Host", host.c_str(), hallIni.c_str()) &&
                    WritePrivateProfileStringA("PROXY", "Port", port.c_str(), hallIni.c_str());
    if (!ok) {
        Log("hall: cannot write %s", hallIni.c_str());
        return false;
    }
    Log("hall: wrote %s with Need=%s", hallIni.c_str(), m_options.proxy.empty() ? "0" : "1");
    return true;
}

// The window is created but never shown; it exists to receive messages. The class is registered
// here and never removed, so a second call in the same process fails.
bool CTestHall::CreateHallWindow()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = kHallWindowClass;
    if (!RegisterClassA(&wc))
        return false;
    // The last argument hands this object to WindowProc, which stores it while the window is being
    // created.
    m_window = CreateWindowExA(0, kHallWindowClass, "test hall", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                               200, 100, nullptr, nullptr, wc.hInstance, this);
    if (!m_window) {
        Log("hall: no window");
        return false;
    }
    Log("hall: window %d of class %s", int(reinterpret_cast<intptr_t>(m_window)), kHallWindowClass);
    return true;
}

// Joins the first m_options.fields values with "|" and puts the whole into quotes, so that a title
// with spaces stays one argument. With 9 fields the line ends after lookerOn; 12 fields reach the
// port. A raw line goes out exactly as given, without added quotes.
std::string CTestHall::MakeLaunchLine() const
{
    if (m_options.rawLine)
        return m_options.rawText;
    // The position in this array is the field's position in the line, so new values may only be
    // added at the end. The window handle is written as a signed 32-bit number, which holds all of
    // a handle's significant bits.
    const std::string fields[15] = {
        std::to_string(m_options.gameId), m_options.server, std::to_string(m_options.roomId),
        std::to_string(int32_t(reinterpret_cast<intptr_t>(m_window))), std::to_string(m_options.hallValue),
        std::to_string(m_options.userId), std::to_string(m_options.table), std::to_string(m_options.chair),
        std::to_string(m_options.lookerOn), "0", m_options.title, std::to_string(m_options.port), "0", "0", "0",
    };
    std::string line = "\"";
    for (int i = 0; i < m_options.fields; ++i)
        line += (i ? "|" : "") + fields[i];
    return line + "\"";
}

bool CTestHall::StartClient()
{
    const std::string line = MakeLaunchLine();
    // CreateProcessA takes the command line as a writable buffer, hence the copy with its own
    // terminating zero. The program is named separately, so the client's command line is the
    // launch line alone, with no program name before it.
    std::vector<char> commandLine(line.begin(), line.end());
    commandLine.push_back(0);
    const std::string clientDir = HallDirOf(m_options.clientPath);
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info = {};
    if (!CreateProcessA(m_options.clientPath.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        clientDir.empty() ? nullptr : clientDir.c_str(), &startup, &info)) {
        Log("hall: cannot start %s (error %lu)", m_options.clientPath.c_str(), GetLastError());
        return false;
    }
    CloseHandle(info.hThread);
    // The process handle is kept for waiting and for the exit code, and its id tells which windows
    // WatchClientWindows looks at.
    m_process = info.hProcess;
    m_processId = info.dwProcessId;
    Log("hall: started client pid=%lu command line=[%s]", info.dwProcessId, line.c_str());
    return true;
}

// Makes the process of an announced frame the one that Run waits for. An id of 0, which ProcessOf
// gives for a window that is gone, changes nothing, and neither does a process that cannot be
// opened.
void CTestHall::TrackProcess(DWORD processId)
{
    if (processId == 0 || processId == m_processId)
        return;
    // SYNCHRONIZE is needed to wait for the process and the query right to read its exit code.
    HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, processId);
    if (!process)
        return;
    // The earlier client is ending (it relaunched itself): its exit is not waited for.
    if (m_process)
        CloseHandle(m_process);
    m_process = process;
    m_processId = processId;
    Log("hall: now waiting for client pid=%lu", processId);
}

LRESULT CALLBACK CTestHall::WindowProc(HWND window, UINT message, WPARAM wp, LPARAM lp)
{
    // The hall's pointer arrives with this message. Messages that come before it find no pointer
    // and get the default handling.
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTA*>(lp);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* hall = reinterpret_cast<CTestHall*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    return hall ? hall->OnMessage(window, message, wp, lp) : DefWindowProcA(window, message, wp, lp);
}

// Cues, client messages and timers all come through here. The return values are what a sender
// sees: TRUE for copied data, even if its kind is unknown, and 1 for an announcement.
LRESULT CTestHall::OnMessage(HWND window, UINT message, WPARAM wp, LPARAM lp)
{
    switch (message) {
    case WM_COPYDATA:
        if (lp)
            OnCopyData(reinterpret_cast<HWND>(wp), *reinterpret_cast<const COPYDATASTRUCT*>(lp));
        return TRUE;
    case kAnnounceFrame:
        OnAnnounce(reinterpret_cast<HWND>(wp), lp);
        return 1;
    case kGameNotice:
        Log("message game-notice frame=%d value=%d", int(wp), int(lp));
        return 0;
    case kShowPlayer:
        Log("message show-player frame=%d user=%d", int(wp), int(lp));
        return 0;
    case kSignRequest:
        Log("message sign-request window=%d token=%u", int(wp), unsigned(lp));
        OnSignRequest(reinterpret_cast<HWND>(wp), uint32_t(lp));
        return 0;
    case kSendEnterData: {
        const std::vector<uint8_t> data = BuildEnterData();
        SendRecord(reinterpret_cast<HWND>(wp), kHallCopyDataEnterData, data.data(), data.size());
        return 0;
    }
    case kCueLookerArrived:
    case kCueQuitNotice:
    case kCuePlayerDetails:
    case kCueGameData:
    case kCueDestroyWindow:
    case kCueCloseFrame:
    case kCueQuitOtherTable:
        OnCue(message, wp, lp);
        return 0;
    case kClothingShop:
        Log("message clothing-shop user=%d", int(wp));
        return 0;
    case kMembership:
        Log("message membership user=%d", int(wp));
        return 0;
    case WM_TIMER:
        if (wp == kWatchTimer)
            WatchClientWindows();
        else if (wp >= kSignTimerBase && wp < kSignTimerBase + m_signRequests.size()) {
            KillTimer(window, wp);
            AnswerSign(size_t(wp - kSignTimerBase));
        }
        return 0;
    default:
        // Logs private messages that no case handles, so that an unexpected one from the client
        // still shows. Numbers from 0xC000 on belong to registered messages and are left out.
        if (message >= WM_USER && message < 0xC000)
            Log("message %u wparam=%d lparam=%d", message, int(wp), int(lp));
        return DefWindowProcA(window, message, wp, lp);
    }
}

// Logs kind, size and sender of whatever arrives, but reads the contents of the two status kinds
// only.
void CTestHall::OnCopyData(HWND sender, const COPYDATASTRUCT& data)
{
    Log("copydata kind=%lu size=%lu sender=%d", static_cast<unsigned long>(data.dwData), data.cbData,
        int(reinterpret_cast<intptr_t>(sender)));
    if (data.dwData == kHallCopyDataStatus || data.dwData == kHallCopyDataStatusWasPlaying) {
        HallStatusRecord record;
        if (ReadHallStatusRecord(data.lpData, data.cbData, record))
            Log("%s", DescribeHallStatus(uint32_t(data.dwData), record).c_str());
        else
            Log("status record of a wrong size");
    }
}

void CTestHall::OnAnnounce(HWND frame, LPARAM table)
{
    ++m_announceCount;
    const DWORD process = ProcessOf(frame);
    Log("announce frame=%d table=%d pid=%lu count=%d", int(reinterpret_cast<intptr_t>(frame)), int(table), process,
        m_announceCount);
    // Comes before any answer, so that a client that started itself anew is the one being watched
    // and waited for.
    TrackProcess(process);
    // The latest frame replaces the earlier one and is the target of the later cues.
    m_frame = frame;
    if (m_options.enterData)
        PostMessageA(m_window, kSendEnterData, reinterpret_cast<WPARAM>(frame), 0);
    if (m_announceCount == m_options.closeOnAnnounce) {
        Log("hall: closing frame=%d", int(reinterpret_cast<intptr_t>(frame)));
        PostMessageA(frame, WM_CLOSE, 0, 0);
    }
}

// Derives the values from the ids so that players can be told apart: user 2003 on chair 2 gets a
// name ending in 2003, silver 12003 and score 102.
PlayerRecord CTestHall::MakePlayer(int32_t userId, int32_t chair, int32_t lookerOn, const char* namePrefix) const
{
    PlayerRecord record;
    // Clears the bytes between and after the fields too, as the record is sent as raw memory.
    std::memset(&record, 0, sizeof(record));
    record.userId = userId;
    CopyText(record.name, namePrefix + std::to_string(userId));
    record.portrait = 1;
    record.silver = 10000 + userId;
    record.level = 1;
    record.score = 100 + chair;
    record.tableNumber = m_options.table;
    record.chair = chair;
    record.lookerOn = lookerOn;
    return record;
}

// Lays out the room block, the table block, the records of the chairs and then those of the
// lookers-on in one block of bytes. The user stands in exactly one of the two lists, according to
// lookerOn.
std::vector<uint8_t> CTestHall::BuildEnterData() const
{
    RoomInfoBlock room;
    std::memset(&room, 0, sizeof(room));
    room.noticeFileKey = m_options.noticeKey;
    room.roomOptions = m_options.roomOptions;
    CopyText(room.roomName, "测试房间");
    CopyText(room.noticeHost, m_options.noticeHost);
    CopyText(room.placeName, "一号场");
    room.noticeRefreshSeconds = m_options.noticeSeconds;
    room.roomType = m_options.roomType;
    HallTableBlock table;
    std::memset(&table, 0, sizeof(table));
    table.tableNumber = m_options.table;
    std::vector<PlayerRecord> chairs;
    std::vector<PlayerRecord> others;
    if (m_options.lookerOn)
        others.push_back(MakePlayer(m_options.userId, m_options.chair, 1, "看客"));
    else
        chairs.push_back(MakePlayer(m_options.userId, m_options.chair, 0, "玩家"));
    // Fills free chairs from 0 upwards. With the user playing on chair 1 and others = 2, chairs 0
    // and 2 get the users 2001 and 2003. There are four chairs at most, so a larger number of
    // others adds nobody.
    for (int32_t chair = 0, added = 0; chair < 4 && added < m_options.others; ++chair) {
        if (chair == m_options.chair && !m_options.lookerOn)
            continue;
        chairs.push_back(MakePlayer(2001 + chair, chair, 0, "对手"));
        ++added;
    }
    // The counts are set before the table block is copied below, and they also give the size of
    // the data.
    table.chairRecordCount = int32_t(chairs.size());
    table.otherRecordCount = int32_t(others.size());
    std::vector<uint8_t> data(EnterDataSize(table.chairRecordCount, table.otherRecordCount, 0), 0);
    uint8_t* p = data.data();
    std::memcpy(p, &room, sizeof(room));
    std::memcpy(p + sizeof(room), &table, sizeof(table));
    size_t offset = kEnterDataRecordsOffset;
    // The chairs' records must come first, in the same order as the two counts.
    for (const std::vector<PlayerRecord>* list : {&chairs, &others})
        for (const PlayerRecord& record : *list) {
            std::memcpy(p + offset, &record, sizeof(record));
            offset += sizeof(record);
        }
    return data;
}

void CTestHall::SendRecord(HWND target, uint32_t kind, const void* record, size_t size)
{
    // cbData below is the size after enciphering, which is why the log line gives both sizes. The
    // payload has to live until the send returns, because lpData points into it.
    std::vector<uint8_t> payload = m_cipher.EncipherRecord(record, size);
    COPYDATASTRUCT data = {};
    data.dwData = kind;
    data.cbData = DWORD(payload.size());
    data.lpData = payload.data();
    DWORD_PTR answer = 0;
    // A client that does not answer holds the hall up for 5 seconds at most. While it waits, the
    // hall can still receive messages sent by the client, so OnMessage may run again inside this
    // call.
    const LRESULT sent = SendMessageTimeoutA(target, WM_COPYDATA, reinterpret_cast<WPARAM>(m_window),
                                             reinterpret_cast<LPARAM>(&data), SMTO_NORMAL, 5000, &answer);
    Log("copydata sent kind=%u size=%u plain=%u to=%d %s", unsigned(kind), unsigned(payload.size()),
        unsigned(size), int(reinterpret_cast<intptr_t>(target)), sent ? "delivered" : "not delivered");
}

// Requests are stored and never removed, so an index stays valid as the id of its timer. Without a
// sign text the request stays unanswered, and without a delay it is answered before this handler
// returns.
void CTestHall::OnSignRequest(HWND window, uint32_t token)
{
    if (m_options.signText.empty())
        return;
    m_signRequests.push_back(SignRequest{window, token, false});
    const size_t index = m_signRequests.size() - 1;
    if (m_options.signDelayMs > 0)
        SetTimer(m_window, kSignTimerBase + index, UINT(m_options.signDelayMs), nullptr);
    else
        AnswerSign(index);
}

void CTestHall::AnswerSign(size_t index)
{
    // Each request is answered once at most.
    if (index >= m_signRequests.size() || m_signRequests[index].answered)
        return;
    SignRequest& request = m_signRequests[index];
    // Set before the send, since the hall may handle further messages while SendRecord waits.
    request.answered = true;
    HallSignAnswer answer;
    std::memset(&answer, 0, sizeof(answer));
    // A signUser of 0 stands for the user's own id; another value puts a different user into the
    // answer.
    answer.userId = m_options.signUser ? m_options.signUser : m_options.userId;
    CopyText(answer.sign, m_options.signText);
    // Returns the token of the request, so that an answer can be matched to it.
    answer.token = request.token;
    Log("sign answer token=%u user=%d", unsigned(request.token), int(answer.userId));
    // request must not be used after this call: a new request that arrives during the send can
    // grow the vector and move its elements.
    SendRecord(request.window, kHallCopyDataSignAnswer, &answer, sizeof(answer));
}

void CTestHall::OnCue(UINT message, WPARAM wp, LPARAM lp)
{
    // Handled before the test of the frame, as it needs none. The member is cleared first so that
    // the destructor does not destroy the window again. The watch timer goes with the window, so
    // the client's windows are no longer logged afterwards, while Run still waits for the client.
    if (message == kCueDestroyWindow) {
        Log("cue: the hall's window goes away");
        HWND window = m_window;
        m_window = nullptr;
        DestroyWindow(window);
        return;
    }
    // The frame may have closed since its announcement, so its handle is checked again for each
    // cue.
    if (!m_frame || !IsWindow(m_frame)) {
        Log("cue %u: no frame", message - WM_APP);
        return;
    }
    switch (message) {
    case kCueLookerArrived: {
        // lp carries the user id. The chair -1 belongs to no seat and makes the score 99.
        const PlayerRecord record = MakePlayer(int32_t(lp), -1, 1, "看客");
        Log("cue: looker-on %d arrives", int(lp));
        SendRecord(m_frame, kHallCopyDataLookerArrived, &record, sizeof(record));
        break;
    }
    case kCueQuitNotice:
    case kCueQuitOtherTable: {
        HallQuitNotice notice;
        notice.hallWindow = int32_t(reinterpret_cast<intptr_t>(m_window));
        notice.userId = int32_t(lp);
        // The other-table cue names the table after the client's own, so the notice is about a
        // table where the client does not sit.
        notice.tableNumber = m_options.table + (message == kCueQuitOtherTable ? 1 : 0);
        notice.chair = int32_t(wp);
        Log("cue: user %d of chair %d at table %d quits", int(lp), int(wp), int(notice.tableNumber));
        SendRecord(m_frame, kHallCopyDataQuitNotice, &notice, sizeof(notice));
        break;
    }
    case kCuePlayerDetails: {
        const PlayerRecord record = MakePlayer(int32_t(lp), 0, 0, "详情");
        Log("cue: details of %d", int(lp));
        SendRecord(m_frame, kHallCopyDataPlayerDetails, &record, sizeof(record));
        break;
    }
    case kCueGameData: {
        const int32_t words[4] = {1, 2, 3, 4};
        Log("cue: game data");
        SendRecord(m_frame, kHallCopyDataGameData, words, sizeof(words));
        break;
    }
    case kCueCloseFrame:
        Log("cue: closing frame=%d", int(reinterpret_cast<intptr_t>(m_frame)));
        PostMessageA(m_frame, WM_CLOSE, 0, 0);
        break;
    default:
        break;
    }
}

// Compares the client's visible windows with those of the last look and logs the differences.
// m_seenWindows and m_seen run in parallel, handle and description at the same index, so both must
// change together. A window that opens and closes between two looks can go unnoticed.
void CTestHall::WatchClientWindows()
{
    if (m_processId == 0)
        return;
    WindowList list;
    list.process = m_processId;
    EnumWindows(CollectTopLevel, reinterpret_cast<LPARAM>(&list));
    // Windows that went away or were hidden.
    for (size_t i = 0; i < m_seenWindows.size();) {
        if (std::find(list.windows.begin(), list.windows.end(), m_seenWindows[i]) == list.windows.end()) {
            Log("window hidden %s", m_seen[i].c_str());
            // The next entry moves to index i after the erase, so i grows only when nothing was
            // removed.
            m_seenWindows.erase(m_seenWindows.begin() + i);
            m_seen.erase(m_seen.begin() + i);
        } else {
            ++i;
        }
    }
    for (HWND window : list.windows) {
        const std::string description = Describe(window);
        auto it = std::find(m_seenWindows.begin(), m_seenWindows.end(), window);
        if (it == m_seenWindows.end()) {
            m_seenWindows.push_back(window);
            m_seen.push_back(description);
            Log("window shown pid=%lu %s", m_processId, description.c_str());
        } else if (m_seen[it - m_seenWindows.begin()] != description) {
            m_seen[it - m_seenWindows.begin()] = description;
            Log("window changed pid=%lu %s", m_processId, description.c_str());
        }
        // #32770 is the system's class of dialogs and message boxes. One box is answered in the
        // whole run; later ones stay open.
        if (!m_pressed && !m_options.press.empty() && ClassOf(window) == "#32770") {
            const int id = m_options.press == "yes"  ? IDYES
                           : m_options.press == "no" ? IDNO
                           : m_options.press == "ok" ? IDOK
                                                     : IDCANCEL;
            HWND button = GetDlgItem(window, id);
            // A dialog without the wanted button is passed over and tried again at the next look.
            if (button) {
                m_pressed = true;
                Log("box answered %s", m_options.press.c_str());
                // Posted and not sent, so that the hall does not wait while the client handles the
                // click.
                PostMessageA(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
            }
        }
    }
}

// Leaves a trace of a start of this program in a log beside it. The file is opened for appending,
// so several starts leave one line each. Returns 1 if the log cannot be opened and 0 otherwise.
int RunAsStartedHall()
{
    const std::string path = ExeDir() + "hall-started.log";
    std::FILE* file = std::fopen(path.c_str(), "a");
    if (!file)
        return 1;
    std::fprintf(file, "hall started, command line=[%s]\n", GetCommandLineA());
    std::fclose(file);
    return 0;
}

}  // namespace testhall
