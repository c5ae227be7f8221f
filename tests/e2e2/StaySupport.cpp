/*
 * Runs one test hall as a child process and follows it through the text logs that it and its
 * client write. The waits for log lines share one polling loop, which rereads a log until enough
 * lines match or the time is up. Window messages go to the window that the hall's log names. The
 * destructor ends a hall still running before it keeps the client's log.
 */
#include "tests/e2e2/StaySupport.h"

#include <cstdlib>

#include "tests/e2e/EndToEndSupport.h"

namespace e2e {

namespace {

constexpr DWORD kPollMs = 50;

// Each pass reads the whole log afresh and counts from zero, so no line is counted twice. The time
// is checked after a read: a timeout of 0 still reads once.
std::string WaitIn(const std::vector<std::string>& texts, size_t count, int timeoutMs,
                   std::vector<std::string> (*read)(const std::string&), const std::string& path)
{
    const DWORD start = GetTickCount();
    for (;;) {
        size_t seen = 0;
        for (const std::string& line : read(path))
            if (HoldsAll(line, texts) && ++seen >= count)
                return line;
        if (GetTickCount() - start > DWORD(timeoutMs))
            return std::string();
        Sleep(kPollMs);
    }
}

std::vector<std::string> ReadClient(const std::string&)
{
    return ReadClientLogs();
}

}  // namespace

bool HoldsAll(const std::string& line, const std::vector<std::string>& texts)
{
    for (const std::string& text : texts)
        if (line.find(text) == std::string::npos)
            return false;
    return true;
}

CStay::CStay(const std::string& name, const std::string& options, const std::vector<std::string>& env)
    : m_name(name)
{
    m_hallLog = ProgramDir() + "e2e2-" + name + "-hall.log";
    m_process = StartHall(m_hallLog, "TableGame.exe", options, env);
}

CStay::~CStay()
{
    if (m_process) {
        // A wait of 0 only asks whether the hall has ended; one that has keeps its own exit
        // status.
        if (WaitForSingleObject(m_process, 0) == WAIT_TIMEOUT)
            TerminateProcess(m_process, 98);
        CloseHandle(m_process);
    }
    // Kept beside the programs for whoever looks into a failure.
    KeepLines(ProgramDir() + "e2e2-" + m_name + "-client.log", ReadClientLogs());
}

std::string CStay::WaitHall(const std::vector<std::string>& texts, int timeoutMs)
{
    return WaitIn(texts, 1, timeoutMs, ReadLines, m_hallLog);
}

std::string CStay::WaitHallCount(const std::vector<std::string>& texts, size_t count, int timeoutMs)
{
    return WaitIn(texts, count, timeoutMs, ReadLines, m_hallLog);
}

std::string CStay::WaitClientCount(const std::vector<std::string>& texts, size_t count, int timeoutMs)
{
    return WaitIn(texts, count, timeoutMs, ReadClient, std::string());
}

std::string CStay::WaitClient(const std::vector<std::string>& texts, int timeoutMs)
{
    return WaitIn(texts, 1, timeoutMs, ReadClient, std::string());
}

HWND CStay::HallWindow()
{
    if (m_hall)
        return m_hall;
    const std::string line = WaitHall({"hall: window ", " of class "});
    const size_t start = line.find("hall: window ");
    if (start == std::string::npos)
        return nullptr;
    // The number begins after the 13 characters of "hall: window ", and atol stops at the first
    // non-digit.
    m_hall = reinterpret_cast<HWND>(static_cast<intptr_t>(std::atol(line.c_str() + start + 13)));
    return m_hall;
}

bool CStay::Cue(UINT message, WPARAM wp, LPARAM lp)
{
    HWND hall = HallWindow();
    return hall && PostMessageA(hall, message, wp, lp);
}

int CStay::End(int timeoutMs)
{
    // A timeout leaves the hall running and the handle open, so End can be called again.
    if (!m_process || WaitForSingleObject(m_process, DWORD(timeoutMs)) != WAIT_OBJECT_0)
        return -1;
    DWORD code = 0;
    GetExitCodeProcess(m_process, &code);
    return int(code);
}

std::vector<std::string> CStay::HallLog() const
{
    return ReadLines(m_hallLog);
}

std::vector<std::string> CStay::ClientLog() const
{
    return ReadClientLogs();
}

}  // namespace e2e
