#pragma once
// The test hall: stands in for the game hall that starts the client. It writes
// the channel settings file ("zolt.ini" in the system folder) and the hall's own
// folders and settings, owns a window of class "ZivaVuzoZirud" whose handle goes
// into the launch line, starts the client with a quoted launch line as its whole
// command line and writes one log line for each message and record it receives
// and for each window of the client that it sees appear.

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "framework/HallCopyData.h"

namespace testhall {

// Cues that a test posts to the hall's window (its handle is in the hall's log).
constexpr UINT kCueLookerArrived = WM_APP + 1;   // lParam: the looker-on's user id (kind 4)
constexpr UINT kCueQuitNotice = WM_APP + 2;      // wParam: chair, lParam: user id (kind 6, this table)
constexpr UINT kCuePlayerDetails = WM_APP + 3;   // lParam: user id (kind 7)
constexpr UINT kCueGameData = WM_APP + 4;        // kind 13
constexpr UINT kCueDestroyWindow = WM_APP + 5;   // the hall's window goes away
constexpr UINT kCueCloseFrame = WM_APP + 6;      // WM_CLOSE to the client's frame
constexpr UINT kCueQuitOtherTable = WM_APP + 7;  // as kCueQuitNotice, for the next table

struct HallOptions {
    std::string logPath;
    std::string clientPath;
    // The launch line's fields; the hall window goes into field 3.
    int32_t gameId = 7;
    std::string server = "127.0.0.1";
    int32_t roomId = 3;
    int32_t hallValue = 0;
    int32_t userId = 1001;
    int32_t table = 12;
    int32_t chair = 2;
    int32_t lookerOn = 0;
    std::string title = "升级";
    int32_t port = 0;
    int fields = 15;                // 9 to 15 of them are written
    bool rawLine = false;           // the whole command line is rawText
    std::string rawText;
    // Hall settings.
    std::string proxy;              // "host:port": the client must go through it
    // What the hall does.
    std::string press;              // "yes", "no", "ok" or "cancel": the answer to the client's box
    int closeOnAnnounce = 0;        // close the frame that announces itself as the Nth (0: never)
    int announces = 0;              // the client's frames that must announce before the hall ends
    int timeoutMs = 60000;
    // The hall's side of a stay at the table.
    bool enterData = false;         // answer the announcement with the enter data (kind 1)
    int32_t others = 0;             // other players seated at the table (chairs other than the user's)
    std::string noticeHost;         // the room block's notice host
    int32_t noticeSeconds = 0;      // the room block's notice refresh period
    int32_t noticeKey = 5;
    int32_t roomType = 0;
    int32_t roomOptions = 0;
    std::string signText;           // answer signature requests with this text (empty: no answer)
    int signDelayMs = 0;
    int32_t signUser = 0;           // the answer's user id; 0: the hall's user
};

// Exit statuses.
constexpr int kHallDone = 0;        // the client ended (after the announcements asked for)
constexpr int kHallUsage = 1;
constexpr int kHallNotStarted = 2;  // the files could not be written or the client not started
constexpr int kHallTimedOut = 3;    // the deadline passed; the client was ended

// Parses argv; false with problem set on a bad option.
bool ParseHallOptions(int argc, char** argv, HallOptions& options, std::string& problem);

class CTestHall {
public:
    explicit CTestHall(const HallOptions& options);
    ~CTestHall();
    CTestHall(const CTestHall&) = delete;
    CTestHall& operator=(const CTestHall&) = delete;

    int Run();

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wp, LPARAM lp);
    LRESULT OnMessage(HWND window, UINT message, WPARAM wp, LPARAM lp);

    bool WriteHallFiles();
    bool CreateHallWindow();
    std::string MakeLaunchLine() const;
    bool StartClient();
    void OnCopyData(HWND sender, const COPYDATASTRUCT& data);
    void OnAnnounce(HWND frame, LPARAM table);
    // The enter data of the scenario, plain.
    std::vector<uint8_t> BuildEnterData() const;
    // An enciphered record to the client's frame (or another window of it).
    void SendRecord(HWND target, uint32_t kind, const void* record, size_t size);
    PlayerRecord MakePlayer(int32_t userId, int32_t chair, int32_t lookerOn, const char* namePrefix) const;
    void OnSignRequest(HWND window, uint32_t token);
    void AnswerSign(size_t index);
    void OnCue(UINT message, WPARAM wp, LPARAM lp);
    // Logs the client's visible top-level windows that are new or changed, and
    // answers a message box when asked to.
    void WatchClientWindows();
    void TrackProcess(DWORD processId);
    void Log(const char* format, ...);

    HallOptions m_options;
    std::FILE* m_log = nullptr;
    std::string m_exeDir;
    HWND m_window = nullptr;
    HANDLE m_process = nullptr;     // the client being waited for
    DWORD m_processId = 0;
    int m_announceCount = 0;
    bool m_pressed = false;
    std::vector<std::string> m_seen;  // the windows' descriptions last logged, by handle
    std::vector<HWND> m_seenWindows;
    CHallCopyDataCipher m_cipher;
    HWND m_frame = nullptr;         // the last frame that announced itself
    struct SignRequest {
        HWND window;
        uint32_t token;
        bool answered;
    };
    std::vector<SignRequest> m_signRequests;
};

// Run with an empty command line, the test hall is the hall program that the
// client starts: it notes that in "hall-started.log" beside itself and ends.
int RunAsStartedHall();

}  // namespace testhall
