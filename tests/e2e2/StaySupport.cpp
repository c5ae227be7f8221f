#include "tests/e2e2/StaySupport.h"

#include <cstdlib>
#include <fstream>

#include "tests/e2e/EndToEndSupport.h"

namespace e2e {

namespace {

constexpr DWORD kPollMs = 50;

void RemoveClientLog()
{
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((ProgramDir() + "Game*.log").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do
        DeleteFileA((ProgramDir() + found.cFileName).c_str());
    while (FindNextFileA(search, &found));
    FindClose(search);
}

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
    return ReadClientLog();
}

}  // namespace

bool HoldsAll(const std::string& line, const std::vector<std::string>& texts)
{
    for (const std::string& text : texts)
        if (line.find(text) == std::string::npos)
            return false;
    return true;
}

std::vector<std::string> ReadClientLog()
{
    std::vector<std::string> lines;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((ProgramDir() + "Game*.log").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return lines;
    do {
        for (const std::string& line : ReadLines(ProgramDir() + found.cFileName))
            lines.push_back(line);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return lines;
}

CStay::CStay(const std::string& name, const std::string& options, const std::vector<std::string>& env)
    : m_name(name)
{
    const std::string dir = ProgramDir();
    m_hallLog = dir + "e2e2-" + name + "-hall.log";
    DeleteFileA(m_hallLog.c_str());
    RemoveClientLog();
    std::string commandLine = Quote(dir + "testhall.exe") + " --log " + Quote(m_hallLog) + " --client " +
                              Quote(dir + "TableGame.exe") + " " + options;
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back(0);
    for (const std::string& variable : env) {
        const size_t equals = variable.find('=');
        SetEnvironmentVariableA(variable.substr(0, equals).c_str(), variable.substr(equals + 1).c_str());
    }
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info = {};
    const BOOL started =
        CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, dir.c_str(), &startup, &info);
    for (const std::string& variable : env)
        SetEnvironmentVariableA(variable.substr(0, variable.find('=')).c_str(), nullptr);
    if (!started)
        return;
    CloseHandle(info.hThread);
    m_process = info.hProcess;
}

CStay::~CStay()
{
    if (m_process) {
        if (WaitForSingleObject(m_process, 0) == WAIT_TIMEOUT)
            TerminateProcess(m_process, 98);
        CloseHandle(m_process);
    }
    // Kept beside the programs for whoever looks into a failure.
    std::ofstream copy(ProgramDir() + "e2e2-" + m_name + "-client.log", std::ios::binary | std::ios::trunc);
    for (const std::string& l : ReadClientLog())
        copy << l << "\n";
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
    return ReadClientLog();
}

}  // namespace e2e
