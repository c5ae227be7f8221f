// A hand played with clicks under Wine: four client programs, each started by
// the test hall from a folder of its own, against the test server's table with
// short clocks and a fixed deck (ClickedHandDeck.h). The client at chair 0 is
// driven by a script of steps (game/TableTestDriver.h) that it performs with
// mouse messages to its own table view and buttons: in the first hand, which
// its trump call makes it the banker of, it calls, buries eight raised cards,
// leads a single, looks at the previous trick, leads a pair, a tractor and a
// throw that the server forces down, turns the automatic play on and off with
// a click on the table and plays its other turns by clicks; in the second hand
// it gives a joker for a bottom card in the exchange round. The other three
// clients play on their time-outs. The evidence is the server's results and
// judged requests, the driver's lines in the client's daily log and the
// pictures the client captured of its own window at each phase.

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "rules/CardGameLogic.h"
#include "rules/GameNotifyRecords.h"
#include "rules/GameRequests.h"
#include "rules/ServerSettings.h"
#include "tests/controls/PngWriter.h"
#include "tests/e2e/EndToEndSupport.h"
#include "tests/e2eclick/ClickedHandDeck.h"
#include "tools/testserver/TestGameServer.h"
#include "tools/testserver/TestTable.h"
#include "transport/GameRequestRecords.h"

using namespace e2e;

namespace {

// Each time-out client's turn waits for its clock: two hands take about three and a half minutes.
constexpr DWORD kHallDeadlineMs = 900000;
constexpr int kClockSeconds = 1;
constexpr int kHands = 2;
constexpr int kDriven = clickdeck::kDrivenChair;

// The driven client's script: the first hand's steps as its banker, the exchange in the second.
const char* const kScript[] = {"call",      "bury",       "lead single", "peek previous", "lead pair", "lead tractor",
                               "lead throw", "auto on",   "auto off",    "play rest",     "exchange"};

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

void RemoveMatching(const std::string& folder, const char* pattern)
{
    for (const std::string& name : FilesMatching(folder, pattern))
        DeleteFileA((folder + name).c_str());
}

bool WriteText(const std::string& path, const std::string& text)
{
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        return false;
    const bool ok = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    return std::fclose(out) == 0 && ok;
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
        const bool keyWritten = WriteText(dir + "transport.key", std::string(hex) + "\n");
        std::memset(hex, 0, sizeof(hex));
        unsigned char hallKey[16];
        if (!keyWritten || !WriteRandomKey(dir + "hall.key", hallKey))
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

// The client's phase pictures as PNG files beside this program; their names.
std::vector<std::string> SavePhasePictures(const ClientFolder& folder, const std::string& prefix)
{
    RemoveMatching(ProgramDir(), (prefix + "phase-*.png").c_str());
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

// A picture "phase-NN-<phase>.bmp".
bool HasPicture(const std::vector<std::string>& pictures, const std::string& phase)
{
    const std::string end = "-" + phase + ".bmp";
    for (const std::string& name : pictures)
        if (name.size() > end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0)
            return true;
    return false;
}

bool Sent(const std::vector<testserver::ServerRequest>& requests, int client, int32_t code)
{
    for (const testserver::ServerRequest& request : requests)
        if (request.client == client && request.code == code)
            return true;
    return false;
}

// The cards of a client's play requests, in the order they came.
std::vector<std::vector<int>> Plays(const std::vector<testserver::ServerRequest>& requests, int client)
{
    std::vector<std::vector<int>> plays;
    for (const testserver::ServerRequest& request : requests) {
        PlayCardsRequest play;
        if (request.client != client || request.code != kRequestPlayCards ||
            !ReadPlayCardsRequest(request.data.data(), request.data.size(), &play) || play.count <= 0)
            continue;
        std::vector<int> cards;
        for (int i = 0; i < play.count && i < kPlayListSize; ++i)
            cards.push_back(play.cards[i]);
        std::sort(cards.begin(), cards.end());
        plays.push_back(cards);
    }
    return plays;
}

class ClickedHand : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(WriteRandomKey(ProgramDir() + "e2eclick-server.key", m_key));
        DeleteFileA((ProgramDir() + "e2eclick-server.key").c_str());
        m_deal = ProgramDir() + "e2eclick-deal.ini";
        ASSERT_TRUE(WriteText(m_deal, clickdeck::TestDealText()));
        SetTestDealPathForTest(m_deal.c_str());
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
        SetTestDealPathForTest(nullptr);
    }

    void StartServer()
    {
        // Short clocks in the records the server sends: bury, exchange and plays.
        m_settings = ProgramDir() + "e2eclick-WjKbsvr.ini";
        DeleteFileA(m_settings.c_str());
        const std::string seconds = std::to_string(kClockSeconds);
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
        options.players = 4;
        options.hands = kHands;
        // The server acts for a client only when the client's own time-out did not.
        options.turnMs = (kClockSeconds + 30) * 1000;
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

    // The result's OK pressed after 3 s, so that the next hand does not wait for the dialog's 30 s.
    static std::vector<std::string> HookEnv(const ClientFolder& folder)
    {
        return {"HZQ_CAPTURE_DIR=" + folder.captures, "HZQ_TEST_AUTOSTART=1",
                "HZQ_CLOSE_AFTER_HANDS=" + std::to_string(kHands), "HZQ_TEST_RESULT_OK_MS=3000"};
    }

    // What every client left behind: its hall's log, its daily log and its pictures.
    std::vector<std::string> CheckClient(const ClientFolder& folder, int client, const std::string& prefix)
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
        EXPECT_TRUE(Contains(log, "Test hook: closing the main window after " + std::to_string(kHands) + " hands"));
        EXPECT_EQ(int(Matching(log, " hand-end").size()), kHands);
        EXPECT_TRUE(Matching(log, " refused").empty()) << Matching(log, " refused").front();
        EXPECT_TRUE(Matching(log, "(not saved)").empty());

        const std::vector<testserver::ServerRequest> requests = m_server->Requests();
        EXPECT_TRUE(Sent(requests, client, kRequestStart));
        EXPECT_TRUE(Sent(requests, client, kRequestPlayCards)) << "the client played its own turns";
        return SavePhasePictures(folder, prefix);
    }

    unsigned char m_key[16] = {};
    std::string m_deal;
    std::string m_settings;
    std::unique_ptr<testserver::CTestGameServer> m_server;
    std::unique_ptr<testserver::CTableOutlet> m_outlet;
    std::unique_ptr<testserver::CTestTable> m_table;
};

}  // namespace

TEST_F(ClickedHand, OneClientPlaysItsStepsByClicksBesideThreeClientsOnTheirTimeOuts)
{
    StartServer();
    ClientFolder folders[4];
    Hall halls[4];
    std::string script = "# test_e2eclick's steps for the client at chair 0\n";
    for (const char* step : kScript)
        script += std::string(step) + "\n";
    for (int chair = 0; chair < 4; ++chair) {
        ASSERT_TRUE(folders[chair].Prepare("e2eclick-chair" + std::to_string(chair), m_key));
        std::vector<std::string> env = HookEnv(folders[chair]);
        if (chair == kDriven) {
            const std::string path = folders[chair].dir + "script.txt";
            ASSERT_TRUE(WriteText(path, script));
            env.push_back("HZQ_TEST_SCRIPT=" + path);
        }
        halls[chair] = StartHall(folders[chair], HallOptions(chair), env);
        ASSERT_TRUE(halls[chair].process);
        // The hall writes the system's channel file that the client reads: one at a time.
        ASSERT_TRUE(WaitForLine(folders[chair].HallLog(), "announce frame=", 120000)) << chair;
    }
    const DWORD deadline = GetTickCount() + kHallDeadlineMs;
    for (Hall& hall : halls) {
        WaitForHall(hall, deadline);
        EXPECT_EQ(hall.status, 0);
    }

    // The server numbers its clients in the order they came: chair c came (c + 1)th.
    const int driven = kDriven + 1;
    const std::vector<testserver::ServerRequest> requests = m_server->Requests();
    if (std::FILE* out = std::fopen((ProgramDir() + "e2eclick-server-requests.log").c_str(), "wb")) {
        for (const testserver::ServerRequest& request : requests)
            std::fprintf(out, "client %d: request %d, %u bytes%s\n", request.client, int(request.code),
                         unsigned(request.data.size()), request.needReply ? ", waits" : "");
        for (const std::string& refusal : m_table->Refusals())
            std::fprintf(out, "%s\n", refusal.c_str());
        std::fclose(out);
    }
    EXPECT_TRUE(m_server->Failures().empty()) << m_server->Failures().front();
    // Every request was judged. Every client, the driven one too, reports the
    // others' time-outs and asks for their automatic plays by its own clock, which
    // the server refuses while its longer clock runs; nothing else is refused, and
    // nothing the driven client asked for its own chair.
    const std::string drivenChair = "chair " + std::to_string(kDriven);
    for (const std::string& refusal : m_table->Refusals()) {
        EXPECT_TRUE(refusal.find("still has time") != std::string::npos ||
                    refusal.find("automatic play for chair") != std::string::npos)
            << refusal;
        if (refusal.rfind("client " + std::to_string(driven) + ":", 0) == 0) {
            EXPECT_EQ(refusal.find(drivenChair + " still has time"), std::string::npos) << refusal;
            EXPECT_NE(refusal.compare(refusal.size() - drivenChair.size(), drivenChair.size(), drivenChair), 0)
                << refusal;
        }
    }
    const std::vector<RoundResultRecord> results = m_table->Results();
    ASSERT_EQ(results.size(), size_t(kHands));
    for (const RoundResultRecord& result : results)
        EXPECT_EQ(TrickAndBottomPoints(result), 200) << "every point lies in a trick or in the bottom";
    EXPECT_EQ(results[0].table.banker, kDriven) << "the trump call made the driven client the banker";
    EXPECT_NE(results[1].table.banker, kDriven) << "the second hand's exchange round is the driven client's";
    EXPECT_TRUE(Sent(requests, driven, kRequestCallTrump));
    EXPECT_TRUE(Sent(requests, driven, kRequestBury));
    EXPECT_TRUE(Sent(requests, driven, kRequestExchange));

    // The throw of the king and jack of hearts, and the jack alone that the server forced.
    const int king = clickdeck::Code(clickdeck::kHearts, 12);
    const int jack = clickdeck::Code(clickdeck::kHearts, 10);
    const std::vector<std::vector<int>> plays = Plays(requests, driven);
    const auto thrown = std::find(plays.begin(), plays.end(), std::vector<int>{jack, king});
    ASSERT_NE(thrown, plays.end()) << "the throw was sent";
    ASSERT_NE(thrown + 1, plays.end());
    EXPECT_EQ(*(thrown + 1), std::vector<int>{jack}) << "the forced card played next";

    // The driver's evidence: every step done, none skipped.
    const std::vector<std::string> log = folders[kDriven].ClientLog();
    for (size_t i = 0; i < std::size(kScript); ++i)
        EXPECT_TRUE(Contains(log, "Test driver: step " + std::to_string(i + 1) + " " + kScript[i] + " done"))
            << kScript[i];
    EXPECT_TRUE(Matching(log, "Test driver:").size() > std::size(kScript));
    EXPECT_TRUE(Matching(log, " skipped").empty()) << Matching(log, " skipped").front();
    EXPECT_TRUE(Matching(log, "given up").empty()) << Matching(log, "given up").front();
    EXPECT_TRUE(Contains(log, "the server forced the throw down to 1 card(s)"));
    EXPECT_TRUE(Contains(log, "Test driver: own turn played by clicks"));

    std::vector<std::string> pictures;
    for (int chair = 0; chair < 4; ++chair) {
        const std::vector<std::string> saved =
            CheckClient(folders[chair], chair + 1, "e2eclick_chair" + std::to_string(chair) + "_");
        if (chair == kDriven)
            pictures = saved;
    }
    for (const char* phase : {"calling", "bury", "bury-raised", "exchange", "exchange-raised", "throw-raised", "trick",
                              "tractor", "hand-end"})
        EXPECT_TRUE(HasPicture(pictures, phase)) << phase;
}
