/*
 * Gives each client program a folder of its own, runs the hall there, and gathers and checks what
 * the run left behind. A test prepares the folder, starts the hall in it and waits for it to end;
 * only then are the logs and pictures complete enough to copy and check. The folder ties these
 * steps together: preparing it clears the old logs and captures that the later checks would
 * otherwise count, and the readers find their files by name pattern.
 */
#include "tests/e2egame/GameEndToEndSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "rules/GameRequests.h"
#include "rules/ServerSettings.h"
#include "tests/controls/PngWriter.h"
#include "tests/e2e/EndToEndSupport.h"
#include "transport/GameRequestRecords.h"

namespace e2e {

bool CopyTree(const std::string& from, const std::string& to)
{
    // The result is ignored because the folder may exist already; if it can't be made, the copies
    // into it fail and are reported.
    CreateDirectoryA(to.c_str(), nullptr);
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((from + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    bool ok = true;
    do {
        const std::string name = found.cFileName;
        // Following these two entries would make the recursion walk the same folder, or its
        // parent, without end.
        if (name == "." || name == "..")
            continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            ok = CopyTree(from + "\\" + name, to + "\\" + name) && ok;
        else
            ok = CopyFileA((from + "\\" + name).c_str(), (to + "\\" + name).c_str(), FALSE) && ok;
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return ok;
}

std::vector<std::string> FilesMatching(const std::string& folder, const char* pattern)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    // The pattern is appended as it is, so the folder must end in a backslash. The names returned
    // don't include the folder.
    HANDLE search = FindFirstFileA((folder + pattern).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do
        names.push_back(found.cFileName);
    while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
}

void RemoveMatching(const std::string& folder, const char* pattern)
{
    // The names are collected and the search closed before the first file is deleted.
    for (const std::string& name : FilesMatching(folder, pattern))
        DeleteFileA((folder + name).c_str());
}

bool WriteText(const std::string& path, const std::string& text)
{
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        return false;
    const bool ok = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    // fclose comes first so that the file is closed even after a short write; its own result
    // counts too, since buffered text may fail only when it is flushed.
    return std::fclose(out) == 0 && ok;
}

bool ClientFolder::Prepare(const std::string& name, const unsigned char (&transportKey)[16])
{
    const std::string programs = ProgramDir();
    dir = programs + name + "\\";
    captures = dir + "captures";
    CreateDirectoryA(dir.c_str(), nullptr);
    CreateDirectoryA(captures.c_str(), nullptr);
    // ClientLog joins every Game*.log in the folder, so lines of an earlier run would upset the
    // exact count of hands in CheckHandsPlayed.
    RemoveMatching(dir, "Game*.log");
    RemoveMatching(dir, "HZQLog*.log");
    RemoveMatching(captures + "\\", "*.bmp");
    for (const char* file : {"LevelUp.exe", "testhall.exe", "qvSkin.dll", "kwcardres.dll"})
        if (!CopyFileA((programs + file).c_str(), (dir + file).c_str(), FALSE))
            return false;
    if (!CopyTree(programs + "skins", dir + "skins"))
        return false;
    char hex[33] = {};
    // Each byte becomes two digits, 10 for instance "0a", and a terminator that the next byte
    // overwrites; 32 digits and the last terminator fill the 33 characters.
    for (int i = 0; i < 16; ++i)
        std::snprintf(hex + 2 * i, 3, "%02x", transportKey[i]);
    const bool keyWritten = WriteText(dir + "transport.key", std::string(hex) + "\n");
    std::memset(hex, 0, sizeof(hex));
    unsigned char hallKey[16];
    if (!keyWritten || !WriteRandomKey(dir + "hall.key", hallKey))
        return false;
    const std::string gameIni = GameIni();
    // Deleted first so that settings from an earlier run don't stay beside the skin path.
    DeleteFileA(gameIni.c_str());
    return WritePrivateProfileStringA("SKIN", "Path", (dir + "skins\\skin1\\skin.ini").c_str(), gameIni.c_str());
}

std::vector<std::string> ClientFolder::DailyLogs() const
{
    std::vector<std::string> paths = {HallLog()};
    for (const char* pattern : {"Game*.log", "HZQLog*.log"})
        for (const std::string& name : FilesMatching(dir, pattern))
            paths.push_back(dir + name);
    return paths;
}

std::vector<std::string> ClientFolder::ClientLog() const
{
    std::vector<std::string> lines;
    for (const std::string& name : FilesMatching(dir, "Game*.log"))
        for (const std::string& line : ReadLines(dir + name))
            lines.push_back(line);
    return lines;
}

Hall StartHall(const ClientFolder& folder, const std::string& options, const std::vector<std::string>& env)
{
    Hall hall;
    hall.process = StartHallIn(folder.dir, folder.HallLog(), "LevelUp.exe", options, env);
    return hall;
}

void WaitForHall(Hall& hall, DWORD deadline)
{
    if (!hall.process)
        return;
    const DWORD now = GetTickCount();
    // The signed difference keeps working when the tick count wraps, and a deadline already passed
    // gives 0: with deadline 5000 and now 7000 it is -2000. A hall that has ended by then still
    // gets its status read.
    const DWORD left = int32_t(deadline - now) > 0 ? deadline - now : 0;
    if (WaitForSingleObject(hall.process, left) == WAIT_OBJECT_0) {
        DWORD code = 0;
        GetExitCodeProcess(hall.process, &code);
        hall.status = int(code);
    } else {
        // The hall's status is not set here, so it keeps the value it had before the wait.
        TerminateProcess(hall.process, 98);
    }
    CloseHandle(hall.process);
    // With the handle cleared, a second call for the same hall returns at once.
    hall.process = nullptr;
}

bool WaitForLine(const std::string& path, const std::string& text, DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    // The whole file is read again every 100 ms, and at least once whatever the timeout.
    while (!Contains(ReadLines(path), text)) {
        if (GetTickCount() - start > timeoutMs)
            return false;
        Sleep(100);
    }
    return true;
}

void KeepLogs(const ClientFolder& folder, const std::string& prefix)
{
    KeepLines(ProgramDir() + prefix + "client.log", folder.ClientLog());
    CopyFileA(folder.HallLog().c_str(), (ProgramDir() + prefix + "hall.log").c_str(), FALSE);
}

std::vector<std::string> SavePhasePictures(const ClientFolder& folder, const std::string& prefix)
{
    // Pictures of an earlier run with the same prefix go first, so that they can't pass for this
    // run's.
    RemoveMatching(ProgramDir(), (prefix + "phase-*").c_str());
    std::vector<std::string> saved;
    for (const std::string& name : FilesMatching(folder.captures + "\\", "phase-*.bmp")) {
        int width = 0;
        int height = 0;
        std::vector<uint32_t> pixels;
        if (!ReadBmp(folder.captures + "\\" + name, width, height, pixels))
            continue;
        // The last four characters, ".bmp", give way to ".png": "phase-trick.bmp" becomes the
        // prefix and "phase-trick.png".
        const std::string png = prefix + name.substr(0, name.size() - 4) + ".png";
        if (WritePngFile(ProgramDir() + png, width, height, pixels.data()))
            saved.push_back(name);
    }
    return saved;
}

std::string Picture(const std::vector<std::string>& pictures, const std::string& ending)
{
    for (const std::string& name : pictures)
        if (name.size() >= ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0)
            return name;
    return std::string();
}

bool Sent(const std::vector<testserver::ServerRequest>& requests, int client, int32_t code)
{
    for (const testserver::ServerRequest& request : requests)
        if (request.client == client && request.code == code)
            return true;
    return false;
}

void WriteShortClocks(const std::string& settingsPath, int seconds)
{
    // Starting without the old file leaves only the four values written below in it.
    DeleteFileA(settingsPath.c_str());
    const std::string text = std::to_string(seconds);
    WritePrivateProfileStringA(kBottomWaitSection, kBottomTimeKey, text.c_str(), settingsPath.c_str());
    WritePrivateProfileStringA(kExchangeWaitSection, kExchangeTimeKey, text.c_str(), settingsPath.c_str());
    WritePrivateProfileStringA(kFirstThrowTimeSection, "7", text.c_str(), settingsPath.c_str());
    WritePrivateProfileStringA(kOtherThrowTimeSection, "7", text.c_str(), settingsPath.c_str());
}

// Call it after the hall has ended, since it expects the hall's "client exited" line. The checks
// are EXPECTs, so one failure doesn't hide the others.
void CheckHandsPlayed(const ClientFolder& folder, const std::vector<testserver::ServerRequest>& requests,
                      int client, int hands)
{
    const std::vector<std::string> hall = ReadLines(folder.HallLog());
    const std::vector<std::string> log = folder.ClientLog();
    EXPECT_TRUE(Contains(hall, "announce frame="));
    EXPECT_TRUE(Contains(hall, "client exited"));
    EXPECT_TRUE(Contains(log, "Test hook: closing the main window after " + std::to_string(hands) + " hands"));
    // Exactly one such line per hand: a hand too many fails as well as one missing.
    EXPECT_EQ(int(Matching(log, " hand-end").size()), hands);
    EXPECT_TRUE(Matching(log, "(not saved)").empty());
    EXPECT_TRUE(Sent(requests, client, kRequestStart));
    EXPECT_TRUE(Sent(requests, client, kRequestPlayCards)) << "the client played its own turns";
}

}  // namespace e2e
