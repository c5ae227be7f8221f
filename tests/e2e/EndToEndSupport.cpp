/*
 * Prepares the files beside the running test program, launches the hall as a process and turns the
 * logs and pictures left behind into values a test can check. RunHall goes through StartHall,
 * which clears old client logs, to StartHallIn, which builds the command line and creates the
 * process; RunHall then waits and reads the logs back. The functions share no variables, but they
 * do share the program folder and, while a process is created, this process's environment, so two
 * runs at once would mix their logs and variables.
 */
#include "tests/e2e/EndToEndSupport.h"

#include <winsock2.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>

namespace e2e {

namespace {

constexpr DWORD kHallDeadlineMs = 180000;

}  // namespace

void RemoveClientLogs()
{
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((ProgramDir() + "Game*.log").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    // FindFirstFileA has already filled found with the first match, so the body runs before the
    // next search. found holds a bare file name, hence the folder in front.
    do
        DeleteFileA((ProgramDir() + found.cFileName).c_str());
    while (FindNextFileA(search, &found));
    FindClose(search);
}

// Files follow one another in the order the search returns them; nothing sorts them here. No match
// gives an empty list.
std::vector<std::string> ReadClientLogs()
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

void KeepLines(const std::string& path, const std::vector<std::string>& lines)
{
    std::ofstream copy(path, std::ios::binary | std::ios::trunc);
    for (const std::string& l : lines)
        copy << l << "\n";
}

// Keeps the path up to and including its last backslash: C:\e2e\test.exe gives C:\e2e\. Without a
// backslash, npos + 1 is 0 and the result is empty.
std::string ProgramDir()
{
    char path[MAX_PATH] = {};
    const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string text(path, n);
    return text.substr(0, text.find_last_of('\\') + 1);
}

bool WriteRandomKey(const std::string& path, unsigned char (&key)[16])
{
    std::random_device random;
    char hex[33] = {};
    for (int i = 0; i < 16; ++i) {
        key[i] = static_cast<unsigned char>(random() & 0xFF);
        // Room for 3 is two digits and a null. The next round overwrites that null, and the one
        // written at i = 15 lands in hex[32] and ends the string.
        std::snprintf(hex + 2 * i, 3, "%02x", key[i]);
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << hex << "\n";
    return bool(out);
}

// The caller's array is filled only after both files are written, so a false return leaves it
// untouched.
bool WriteFreshKeys(uint8_t (&transportKey)[kTransportKeyBytes])
{
    const std::string dir = ProgramDir();
    unsigned char transport[16];
    unsigned char hall[16];
    static_assert(sizeof(transport) == kTransportKeyBytes);
    if (!WriteRandomKey(dir + "transport.key", transport) || !WriteRandomKey(dir + "hall.key", hall))
        return false;
    std::memcpy(transportKey, transport, sizeof(transport));
    return true;
}

void WriteGameSettings()
{
    const std::string dir = ProgramDir();
    const std::string skin = dir + "skins\\skin1\\skin.ini";
    const std::string gameIni = dir + "wjkb.ini";
    // Settings of an earlier run must not linger: without the skin file, no settings file remains
    // at all.
    DeleteFileA(gameIni.c_str());
    if (GetFileAttributesA(skin.c_str()) != INVALID_FILE_ATTRIBUTES)
        WritePrivateProfileStringA("SKIN", "Path", skin.c_str(), gameIni.c_str());
}

int ClosedPort()
{
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int port = 0;
    // Port 0 in the zeroed address lets the system pick a free port, which getsockname reads back.
    // The socket is closed without ever listening. A failed bind gives 0.
    if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0) {
        int length = sizeof(address);
        getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
    }
    closesocket(s);
    return port;
}

// Only quotes are escaped, so a"b becomes "a\"b"; backslashes pass through unchanged.
std::string Quote(const std::string& argument)
{
    std::string quoted = "\"";
    for (char c : argument) {
        if (c == '"')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

HANDLE StartHall(const std::string& hallLog, const std::string& client, const std::string& options,
                 const std::vector<std::string>& env)
{
    RemoveClientLogs();
    return StartHallIn(ProgramDir(), hallLog, client, options, env);
}

HANDLE StartHallIn(const std::string& dir, const std::string& hallLog, const std::string& client,
                   const std::string& options, const std::vector<std::string>& env)
{
    // Lines of an earlier run would otherwise satisfy a wait on this log.
    DeleteFileA(hallLog.c_str());
    std::string commandLine = Quote(dir + "testhall.exe") + " --log " + Quote(hallLog) + " --client " +
                              Quote(dir + client) + " " + options;
    // CreateProcessA wants a writable, null-ended command line, hence the copy.
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back(0);
    // The child inherits this process's environment, so the variables are set here before the
    // start and removed right after it, which keeps them out of the next run. The first '='
    // splits: A=b=c sets A to b=c.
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
        return nullptr;
    CloseHandle(info.hThread);
    return info.hProcess;
}

HallRun RunHall(const std::string& name, const std::string& options, const std::vector<std::string>& env)
{
    HallRun run;
    const std::string dir = ProgramDir();
    const std::string logPath = dir + "e2e-" + name + "-hall.log";
    const HANDLE process = StartHall(logPath, "LevelUp.exe", options, env);
    if (!process)
        return run;
    if (WaitForSingleObject(process, kHallDeadlineMs) == WAIT_OBJECT_0) {
        DWORD code = 0;
        GetExitCodeProcess(process, &code);
        run.status = int(code);
    } else {
        // 98 is only the ended process's exit code; run.status stays -1, which tells a time-out
        // from a hall that ended by itself.
        TerminateProcess(process, 98);
    }
    CloseHandle(process);
    run.hall = ReadLines(logPath);
    run.client = ReadClientLogs();
    // Kept beside the programs for whoever looks into a failure.
    KeepLines(dir + "e2e-" + name + "-client.log", run.client);
    return run;
}

std::vector<std::string> ReadLines(const std::string& path)
{
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// On time-out the result is shorter than count, so callers check its size. The unsigned tick
// difference stays right when the counter wraps.
std::vector<std::string> WaitForLines(const std::string& path, size_t count)
{
    const DWORD start = GetTickCount();
    std::vector<std::string> lines = ReadLines(path);
    while (lines.size() < count && GetTickCount() - start < 60000) {
        Sleep(50);
        lines = ReadLines(path);
    }
    return lines;
}

std::vector<std::string> Matching(const std::vector<std::string>& lines, const std::string& text)
{
    std::vector<std::string> found;
    for (const std::string& line : lines)
        if (line.find(text) != std::string::npos)
            found.push_back(line);
    return found;
}

bool Contains(const std::vector<std::string>& lines, const std::string& text)
{
    return !Matching(lines, text).empty();
}

// Searching from 12 passes the gap after the date, at 10 and 11. The time fills 12 to 19, so the
// next gap is at 20 and the text starts at 22. A line without it comes back whole.
std::string Message(const std::string& line)
{
    // "YYYY/MM/DD  HH:MM:SS  text"
    const size_t start = line.find("  ", 12);
    return start == std::string::npos ? line : line.substr(start + 2);
}

bool ReadBmp(const std::string& path, int& width, int& height, std::vector<uint32_t>& pixels)
{
    std::ifstream in(path, std::ios::binary);
    BITMAPFILEHEADER file = {};
    BITMAPINFOHEADER info = {};
    if (!in.read(reinterpret_cast<char*>(&file), sizeof(file)) ||
        !in.read(reinterpret_cast<char*>(&info), sizeof(info)) || file.bfType != 0x4D42 || info.biBitCount != 24 ||
        info.biWidth <= 0 || info.biHeight <= 0 || info.biWidth > 8192 || info.biHeight > 8192)
        return false;
    width = info.biWidth;
    height = info.biHeight;
    // BMP rows are padded to 4 bytes: a width of 5 needs 15 bytes and takes 16.
    const size_t stride = (size_t(width) * 3 + 3) & ~size_t(3);
    std::vector<unsigned char> bits(stride * size_t(height));
    in.seekg(file.bfOffBits);
    if (!in.read(reinterpret_cast<char*>(bits.data()), std::streamsize(bits.size())))
        return false;
    pixels.assign(size_t(width) * size_t(height), 0);
    for (int y = 0; y < height; ++y) {
        // The file stores its bottom row first, so with height 4, y = 0 reads stored row 3. Each
        // pixel's bytes are blue, green, red.
        const unsigned char* row = bits.data() + stride * size_t(height - 1 - y);
        for (int x = 0; x < width; ++x)
            pixels[size_t(y) * size_t(width) + size_t(x)] =
                0xFF000000u | uint32_t(row[3 * x + 2]) << 16 | uint32_t(row[3 * x + 1]) << 8 | row[3 * x];
    }
    return true;
}

}  // namespace e2e
