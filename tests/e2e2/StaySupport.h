#pragma once
// A stay at the table as the end-to-end tests run it: the test hall started as a
// process with the tests' table game as its client, its log and the client's
// daily log read while they grow, and cues posted to the hall's window.

#include <windows.h>

#include <string>
#include <vector>

namespace e2e {

class CStay {
public:
    // Starts the test hall with the options (after --log and --client); the
    // client's earlier logs are removed first. Variables in env ("NAME=value")
    // are set for the hall and the client.
    CStay(const std::string& name, const std::string& options, const std::vector<std::string>& env = {});
    ~CStay();
    CStay(const CStay&) = delete;
    CStay& operator=(const CStay&) = delete;

    bool Started() const { return m_process != nullptr; }
    // Waits (at most timeoutMs) for a line of the hall's or the client's log
    // holding every one of the texts; the line, or empty.
    std::string WaitHall(const std::vector<std::string>& texts, int timeoutMs = 60000);
    std::string WaitClient(const std::vector<std::string>& texts, int timeoutMs = 60000);
    // The same for the count-th such line (1 is the first).
    std::string WaitHallCount(const std::vector<std::string>& texts, size_t count, int timeoutMs = 60000);
    std::string WaitClientCount(const std::vector<std::string>& texts, size_t count, int timeoutMs = 60000);
    // The hall's window, from its log.
    HWND HallWindow();
    bool Cue(UINT message, WPARAM wp = 0, LPARAM lp = 0);
    // Waits for the hall to end; its exit status, or -1.
    int End(int timeoutMs = 120000);

    std::vector<std::string> HallLog() const;
    std::vector<std::string> ClientLog() const;

private:
    std::string m_name;
    std::string m_hallLog;
    HANDLE m_process = nullptr;
    HWND m_hall = nullptr;
};

// The line holds every one of the texts.
bool HoldsAll(const std::string& line, const std::vector<std::string>& texts);

}  // namespace e2e
