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

namespace testhall {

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
    std::string press;              // "yes" or "no": the answer to the client's message box
    int closeOnAnnounce = 0;        // close the frame that announces itself as the Nth (0: never)
    int announces = 0;              // the client's frames that must announce before the hall ends
    int timeoutMs = 60000;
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
};

// Run with an empty command line, the test hall is the hall program that the
// client starts: it notes that in "hall-started.log" beside itself and ends.
int RunAsStartedHall();

}  // namespace testhall
