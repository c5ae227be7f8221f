// Whole hands under Wine: the client programs, each started by the test hall
// from a folder of its own (its own log, settings and keys), against the test
// server's table, whose other chairs play automatically. The clients play on
// their own time-outs with short clocks and close after their last hand (test
// hooks in the client). The evidence is the server's judged requests and
// results, the halls' logs and the clients' daily logs; each client's phases
// are saved as pictures it captured from its own window.

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "rules/GameNotifyRecords.h"
#include "rules/GameRequests.h"
#include "rules/ServerSettings.h"
#include "tests/controls/PngWriter.h"
#include "tests/e2e/EndToEndSupport.h"
#include "tools/testserver/TestGameServer.h"
#include "tools/testserver/TestTable.h"
#include "transport/GameRequestRecords.h"

using namespace e2e;

namespace {

// Each turn waits for its clock to run out: four clients take about 2.5 min a hand with 1 s.
constexpr DWORD kHallDeadlineMs = 900000;
constexpr int kSoloClockSeconds = 3;
constexpr int kFourClockSeconds = 1;

bool CopyTree(const std::string& from, const std::string& to)
{
    CreateDirectoryA(to.c_str(), nullptr);
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((from + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    bool ok = true;
    do {
        const std::string name = found.cFileName;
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

void RemoveMatching(const std::string& folder, const char* pattern)
{
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + pattern).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do
        DeleteFileA((folder + found.cFileName).c_str());
    while (FindNextFileA(search, &found));
    FindClose(search);
}

std::vector<std::string> FilesMatching(const std::string& folder, const char* pattern)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + pattern).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do
        names.push_back(found.cFileName);
    while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
}

int PointsOf(int code)
{
    if (code < 0 || code >= kFirstJokerCode)
        return 0;
    const int rank = code % 13 + 1;
    return rank == kRankFive ? 5 : (rank == kRankTen || rank == kRankKing) ? 10 : 0;
}

int TrickAndBottomPoints(const RoundResultRecord& result)
{
    int points = 0;
    for (int c = 0; c < 4; ++c)
        points += result.table.trickPoints[c];
    for (int i = 0; i < kBuryCards; ++i)
        points += PointsOf(result.level.bottom[i]);
    return points;
}

// One client's folder beside this program: the client, the test hall, the
// libraries and the skin, with keys and settings of its own.
struct ClientFolder {
    std::string dir;  // ends in '\'
    std::string captures;

    bool Prepare(const std::string& name, const unsigned char (&transportKey)[16])
    {
        const std::string programs = ProgramDir();
        dir = programs + name + "\\";
        captures = dir + "captures";
        CreateDirectoryA(dir.c_str(), nullptr);
        CreateDirectoryA(captures.c_str(), nullptr);
        RemoveMatching(dir, "Game*.log");
        RemoveMatching(captures + "\\", "*.bmp");
        for (const char* file : {"LevelUp.exe", "testhall.exe", "qvSkin.dll", "kwcardres.dll"})
            if (!CopyFileA((programs + file).c_str(), (dir + file).c_str(), FALSE))
                return false;
        if (!CopyTree(programs + "skins", dir + "skins"))
            return false;
        char hex[33] = {};
        for (int i = 0; i < 16; ++i)
            std::snprintf(hex + 2 * i, 3, "%02x", transportKey[i]);
        if (std::FILE* out = std::fopen((dir + "transport.key").c_str(), "wb")) {
            std::fprintf(out, "%s\n", hex);
            std::fclose(out);
        } else {
            return false;
        }
        std::memset(hex, 0, sizeof(hex));
        unsigned char hallKey[16];
        if (!WriteRandomKey(dir + "hall.key", hallKey))
            return false;
        const std::string gameIni = dir + "wjkb.ini";
        DeleteFileA(gameIni.c_str());
        return WritePrivateProfileStringA("SKIN", "Path", (dir + "skins\\skin1\\skin.ini").c_str(), gameIni.c_str());
    }

    std::string HallLog() const { return dir + "hall.log"; }
    std::vector<std::string> ClientLog() const
    {
        std::vector<std::string> lines;
        for (const std::string& name : FilesMatching(dir, "Game*.log"))
            for (const std::string& line : ReadLines(dir + name))
                lines.push_back(line);
        return lines;
    }
};

struct Hall {
    HANDLE process = nullptr;
    int status = -1;
};

// Starts the test hall of a folder; the variables go to the hall and the client it starts.
Hall StartHall(const ClientFolder& folder, const std::string& options, const std::vector<std::string>& env)
{
    Hall hall;
    DeleteFileA(folder.HallLog().c_str());
    std::string commandLine = Quote(folder.dir + "testhall.exe") + " --log " + Quote(folder.HallLog()) + " --client " +
                              Quote(folder.dir + "LevelUp.exe") + " " + options;
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back(0);
    for (const std::string& variable : env) {
        const size_t equals = variable.find('=');
        SetEnvironmentVariableA(variable.substr(0, equals).c_str(), variable.substr(equals + 1).c_str());
    }
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info = {};
    const BOOL started = CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                        folder.dir.c_str(), &startup, &info);
    for (const std::string& variable : env)
        SetEnvironmentVariableA(variable.substr(0, variable.find('=')).c_str(), nullptr);
    if (started) {
        CloseHandle(info.hThread);
        hall.process = info.hProcess;
    }
    return hall;
}

void WaitForHall(Hall& hall, DWORD deadline)
{
    if (!hall.process)
        return;
    const DWORD now = GetTickCount();
    const DWORD left = int32_t(deadline - now) > 0 ? deadline - now : 0;
    if (WaitForSingleObject(hall.process, left) == WAIT_OBJECT_0) {
        DWORD code = 0;
        GetExitCodeProcess(hall.process, &code);
        hall.status = int(code);
    } else {
        TerminateProcess(hall.process, 98);
    }
    CloseHandle(hall.process);
    hall.process = nullptr;
}

// Waits (bounded) until the file holds a line with the text.
bool WaitForLine(const std::string& path, const std::string& text, DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    while (!Contains(ReadLines(path), text)) {
        if (GetTickCount() - start > timeoutMs)
            return false;
        Sleep(100);
    }
    return true;
}

// The client's phase pictures as PNG files beside this program.
std::vector<std::string> SavePhasePictures(const ClientFolder& folder, const std::string& prefix)
{
    std::vector<std::string> saved;
    for (const std::string& name : FilesMatching(folder.captures + "\\", "phase-*.bmp")) {
        int width = 0;
        int height = 0;
        std::vector<uint32_t> pixels;
        if (!ReadBmp(folder.captures + "\\" + name, width, height, pixels))
            continue;
        const std::string png = prefix + name.substr(0, name.size() - 4) + ".png";
        if (WritePngFile(ProgramDir() + png, width, height, pixels.data()))
            saved.push_back(name);
    }
    return saved;
}

bool Sent(const std::vector<testserver::ServerRequest>& requests, int client, int32_t code)
{
    for (const testserver::ServerRequest& request : requests)
        if (request.client == client && request.code == code)
            return true;
    return false;
}

class GameEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(WriteRandomKey(ProgramDir() + "e2egame-server.key", m_key));
        DeleteFileA((ProgramDir() + "e2egame-server.key").c_str());
    }

    void TearDown() override
    {
        if (m_table)
            m_table->StopClock();
        if (m_server)
            m_server->Stop();
        m_table.reset();
        m_outlet.reset();
        m_server.reset();
        SetServerSettingsPathForTest(nullptr);
    }

    void StartServer(int players, int hands, int clockSeconds)
    {
        // Short clocks in the records the server sends: bury, exchange and plays.
        m_settings = ProgramDir() + "e2egame-WjKbsvr.ini";
        DeleteFileA(m_settings.c_str());
        const std::string seconds = std::to_string(clockSeconds);
        WritePrivateProfileStringA(kBottomWaitSection, kBottomTimeKey, seconds.c_str(), m_settings.c_str());
        WritePrivateProfileStringA(kExchangeWaitSection, kExchangeTimeKey, seconds.c_str(), m_settings.c_str());
        WritePrivateProfileStringA(kFirstThrowTimeSection, "7", seconds.c_str(), m_settings.c_str());
        WritePrivateProfileStringA(kOtherThrowTimeSection, "7", seconds.c_str(), m_settings.c_str());
        SetServerSettingsPathForTest(m_settings.c_str());
        uint8_t key[kTransportKeyBytes];
        std::memcpy(key, m_key, sizeof(key));
        m_server = std::make_unique<testserver::CTestGameServer>(key);
        std::memset(key, 0, sizeof(key));
        testserver::TableOptions options;
        options.players = players;
        options.hands = hands;
        // The server acts for a client only when the client's own time-out did not.
        options.turnMs = (clockSeconds + 30) * 1000;
        m_outlet = std::make_unique<testserver::CTableOutlet>(*m_server);
        m_table = std::make_unique<testserver::CTestTable>(options, *m_outlet);
        testserver::AttachTable(*m_server, *m_table);
        ASSERT_TRUE(m_server->Start(0));
        m_table->StartClock();
    }

    std::string HallOptions(int chair) const
    {
        return "--port " + std::to_string(m_server->Port()) + " --room 7 --table 1 --user " +
               std::to_string(1001 + chair) + " --chair " + std::to_string(chair) +
               " --enter-data 1 --timeout-ms " + std::to_string(kHallDeadlineMs - 30000);
    }

    static std::vector<std::string> HookEnv(const ClientFolder& folder, int hands)
    {
        return {"HZQ_CAPTURE_DIR=" + folder.captures, "HZQ_TEST_AUTOSTART=1",
                "HZQ_CLOSE_AFTER_HANDS=" + std::to_string(hands)};
    }

    // What every client left behind: its hall's log, its daily log and its pictures.
    void CheckClient(const ClientFolder& folder, int client, int hands, const std::string& prefix)
    {
        SCOPED_TRACE(folder.dir);
        const std::vector<std::string> hall = ReadLines(folder.HallLog());
        const std::vector<std::string> log = folder.ClientLog();
        // Kept beside the programs for whoever looks into a failure.
        if (std::FILE* copy = std::fopen((ProgramDir() + prefix + "client.log").c_str(), "wb")) {
            for (const std::string& line : log)
                std::fprintf(copy, "%s\n", line.c_str());
            std::fclose(copy);
        }
        CopyFileA(folder.HallLog().c_str(), (ProgramDir() + prefix + "hall.log").c_str(), FALSE);

        EXPECT_TRUE(Contains(hall, "announce frame="));
        EXPECT_TRUE(Contains(hall, "client exited"));
        EXPECT_TRUE(Contains(hall, "status kind")) << "the client tells the hall it ended";
        EXPECT_TRUE(Contains(log, "Test hook: closing the main window after " + std::to_string(hands) + " hands"));
        EXPECT_EQ(Matching(log, "Capture: phase").size() > 0, true);
        EXPECT_EQ(int(Matching(log, " hand-end").size()), hands);
        EXPECT_TRUE(Matching(log, " refused").empty()) << Matching(log, " refused").front();
        EXPECT_TRUE(Matching(log, "(not saved)").empty());

        const std::vector<testserver::ServerRequest> requests = m_server->Requests();
        EXPECT_TRUE(Sent(requests, client, kRequestEnterGame));
        EXPECT_TRUE(Sent(requests, client, kRequestStart));
        EXPECT_TRUE(Sent(requests, client, kRequestPlayCards)) << "the client played its own turns";
        EXPECT_TRUE(Sent(requests, client, kRequestLeaveGame) || Sent(requests, client, kRequestStandUp));

        const std::vector<std::string> pictures = SavePhasePictures(folder, prefix);
        EXPECT_GE(pictures.size(), 3u);
        for (const char* phase : {"-calling.bmp", "-trick.bmp", "-hand-end.bmp"}) {
            bool found = false;
            for (const std::string& name : pictures)
                found = found || name.find(phase) != std::string::npos;
            EXPECT_TRUE(found) << phase;
        }
    }

    void CheckServer(size_t hands)
    {
        EXPECT_TRUE(m_server->Failures().empty()) << m_server->Failures().front();
        // Every client reports the others' time-outs and asks for their automatic
        // plays by its own clock; the server refuses those while its longer clock runs.
        for (const std::string& refusal : m_table->Refusals())
            EXPECT_TRUE(refusal.find("still has time") != std::string::npos ||
                        refusal.find("automatic play for chair") != std::string::npos)
                << refusal;
        const std::vector<RoundResultRecord> results = m_table->Results();
        ASSERT_EQ(results.size(), hands);
        for (const RoundResultRecord& result : results)
            EXPECT_EQ(TrickAndBottomPoints(result), 200) << "every point lies in a trick or in the bottom";
        // Every request the clients sent was judged: their logs carry none refused.
        if (std::FILE* out = std::fopen((ProgramDir() + "e2egame-server-requests.log").c_str(), "wb")) {
            for (const testserver::ServerRequest& request : m_server->Requests())
                std::fprintf(out, "client %d: request %d, %u bytes%s\n", request.client, int(request.code),
                             unsigned(request.data.size()), request.needReply ? ", waits" : "");
            std::fclose(out);
        }
    }

    unsigned char m_key[16] = {};
    std::string m_settings;
    std::unique_ptr<testserver::CTestGameServer> m_server;
    std::unique_ptr<testserver::CTableOutlet> m_outlet;
    std::unique_ptr<testserver::CTestTable> m_table;
};

}  // namespace

TEST_F(GameEndToEnd, OneClientPlaysAHandOnItsTimeOutsAgainstThreeAutomaticChairs)
{
    StartServer(1, 1, kSoloClockSeconds);
    ClientFolder folder;
    ASSERT_TRUE(folder.Prepare("e2egame-solo", m_key));
    Hall hall = StartHall(folder, HallOptions(0) + " --others 3", HookEnv(folder, 1));
    ASSERT_TRUE(hall.process);
    WaitForHall(hall, GetTickCount() + kHallDeadlineMs);
    EXPECT_EQ(hall.status, 0);
    CheckServer(1);
    CheckClient(folder, 1, 1, "e2egame_solo_");
}

TEST_F(GameEndToEnd, FourClientsEachFromItsOwnFolderPlayTwoHands)
{
    StartServer(4, 2, kFourClockSeconds);
    ClientFolder folders[4];
    Hall halls[4];
    for (int chair = 0; chair < 4; ++chair) {
        ASSERT_TRUE(folders[chair].Prepare("e2egame-chair" + std::to_string(chair), m_key));
        halls[chair] = StartHall(folders[chair], HallOptions(chair), HookEnv(folders[chair], 2));
        ASSERT_TRUE(halls[chair].process);
        // The hall writes the system's channel file that the client reads: one at a time.
        ASSERT_TRUE(WaitForLine(folders[chair].HallLog(), "announce frame=", 120000)) << chair;
    }
    const DWORD deadline = GetTickCount() + kHallDeadlineMs;
    for (Hall& hall : halls) {
        WaitForHall(hall, deadline);
        EXPECT_EQ(hall.status, 0);
    }
    CheckServer(2);
    // The server numbers its clients in the order they came: chair c came (c + 1)th.
    for (int chair = 0; chair < 4; ++chair)
        CheckClient(folders[chair], chair + 1, 2, "e2egame_chair" + std::to_string(chair) + "_");
}
