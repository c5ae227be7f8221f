// Whole hands under Wine: the client programs, each started by the test hall
// from a folder of its own (its own log, settings and keys), against the test
// server's table, whose other chairs play automatically. The clients play on
// their own time-outs with short clocks and close after their last hand (test
// hooks in the client). The evidence is the server's judged requests and
// results, the halls' logs and the clients' daily logs; each client's phases
// and dialogs are saved as pictures it captured from its own windows. The
// four clients also show the record list and the table's two-dimensional code,
// and one of them asks the others to let it leave; a client's settings
// survive a restart of the program.

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/GameOptions.h"
#include "rules/GameNotifyRecords.h"
#include "rules/GameRequests.h"
#include "rules/ServerSettings.h"
#include "tests/controls/PngWriter.h"
#include "tests/e2e/EndToEndSupport.h"
#include "tests/e2egame/GameEndToEndSupport.h"
#include "tests/testtable/ResultPoints.h"
#include "tools/testserver/TestGameServer.h"
#include "tools/testserver/TestTable.h"
#include "transport/GameRequestRecords.h"
#include "transport/Log.h"

using namespace e2e;

namespace {

// Each turn waits for its clock to run out: four clients take about 2.5 min a hand with 1 s.
constexpr DWORD kHallDeadlineMs = 900000;
constexpr int kSoloClockSeconds = 3;
constexpr int kFourClockSeconds = 1;
constexpr DWORD kSettingsRunMs = 120000;
constexpr DWORD kDecodeMs = 30000;

// The in-process server's daily log beside this program, apart from the other programs' logs.
constexpr char kServerLogName[] = "e2egame-server";
// What the table sends as its two-dimensional code.
constexpr char kCodeText[] = "http://127.0.0.1/e2egame/table?room=7&table=1";
// What chair 0 gives as its reasons to leave, and how the others answer them.
constexpr char kQuitReasons[2][32] = {"家里有事，先走一步", "the match runs late"};
constexpr char kQuitAnswers[4][16] = {"", "agree,refuse", "refuse,refuse", "agree,agree"};

// A protocol failure as the programs log it: a record, reply or notification
// refused for its size or content ("... of N bytes refused: ...", "hall: record
// of kind ... refused", "table info of N bytes refused"), a packet or frame that
// did not decode ("packet decompose error", "packet length error", "malformed
// frame"), a notification dropped for inconsistent data, a status record of a
// wrong size, a hello that was not one, and the test server's failures.
constexpr const char* kProtocolFailures[] = {" refused",          "decompose error", "length error",
                                             "malformed",         "inconsistent data", "wrong size",
                                             "not the hello",     "test server: failure"};

bool IsProtocolFailure(const std::string& line)
{
    for (const char* text : kProtocolFailures)
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

// The server's refusals that judge a client's clock, not its records: every
// client reports the others' time-outs by its own clock, which the server's
// longer clock refuses.
bool IsTimeOutJudgement(const std::string& refusal)
{
    return refusal.find("still has time") != std::string::npos ||
           refusal.find("automatic play for chair") != std::string::npos;
}

// Each matching line's text after the marker.
std::vector<std::string> After(const std::vector<std::string>& lines, const std::string& marker)
{
    std::vector<std::string> found;
    for (const std::string& line : lines) {
        const size_t at = line.find(marker);
        if (at != std::string::npos)
            found.push_back(line.substr(at + marker.size()));
    }
    return found;
}

std::vector<std::string> SplitAt(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t end; (end = text.find(separator, start)) != std::string::npos; start = end + 1)
        parts.push_back(text.substr(start, end - start));
    parts.push_back(text.substr(start));
    return parts;
}

size_t Count(const std::vector<std::string>& lines, std::initializer_list<const char*> texts)
{
    size_t n = 0;
    for (const std::string& line : lines) {
        bool all = true;
        for (const char* text : texts)
            all = all && line.find(text) != std::string::npos;
        n += all ? 1 : 0;
    }
    return n;
}

// The Linux path of a file of this Wine prefix's drives.
std::string UnixPath(const std::string& path)
{
    using ToUnix = char*(CDECL*)(const WCHAR*);
    const auto toUnix = reinterpret_cast<ToUnix>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    WCHAR wide[MAX_PATH] = {};
    if (!toUnix || !MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide, MAX_PATH))
        return std::string();
    char* unix = toUnix(wide);
    const std::string result = unix ? unix : "";
    if (unix)
        HeapFree(GetProcessHeap(), 0, unix);
    return result;
}

// What Debian's QR decoder (zbarimg of zbar-tools, a Linux program that Wine
// starts through the shell) reads from a picture file; empty when it reads
// nothing. Wine gives no handle of a Linux process to wait on: the shell writes
// a last line "end:STATUS" after the decoder's, which is waited for (bounded).
std::string DecodeQrCode(const std::string& picture, std::string& problem)
{
    const std::string program = "/usr/bin/zbarimg";
    if (GetFileAttributesA(("Z:" + program).c_str()) == INVALID_FILE_ATTRIBUTES) {
        problem = program + " is missing: scripts/install-packages installs zbar-tools";
        return std::string();
    }
    const std::string unixPath = UnixPath(picture);
    const std::string outPath = picture + ".decoded.txt";
    DeleteFileA(outPath.c_str());
    SECURITY_ATTRIBUTES inherit = {sizeof(inherit), nullptr, TRUE};
    HANDLE out = CreateFileA(outPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                             CREATE_ALWAYS, 0, nullptr);
    if (out == INVALID_HANDLE_VALUE || unixPath.empty() || unixPath.find('\'') != std::string::npos) {
        problem = "no output file or no Linux path for " + picture;
        if (out != INVALID_HANDLE_VALUE)
            CloseHandle(out);
        return std::string();
    }
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = out;
    startup.hStdError = out;
    const std::string command =
        "/bin/sh -c \"" + program + " --quiet --raw --nodbus '" + unixPath + "'; echo end:$?\"";
    std::vector<char> line(command.begin(), command.end());
    line.push_back(0);
    PROCESS_INFORMATION info = {};
    const BOOL started = CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &info);
    CloseHandle(out);
    if (info.hThread)
        CloseHandle(info.hThread);
    if (info.hProcess)
        CloseHandle(info.hProcess);
    if (!started) {
        problem = "the decoder did not start: " + command;
        return std::string();
    }
    const DWORD start = GetTickCount();
    for (;;) {
        const std::vector<std::string> lines = ReadLines(outPath);
        if (!lines.empty() && lines.back().size() > 4 && lines.back().rfind("end:", 0) == 0) {
            std::string text;
            for (size_t i = 0; i + 1 < lines.size(); ++i)
                text += lines[i];
            if (lines.back() != "end:0")
                problem = "the decoder ended with " + lines.back() + ": " + text;
            return lines.back() == "end:0" ? text : std::string();
        }
        if (GetTickCount() - start > kDecodeMs) {
            problem = "the decoder did not end in time";
            return std::string();
        }
        Sleep(100);
    }
}

class GameEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(WriteRandomKey(ProgramDir() + "e2egame-server.key", m_key));
        DeleteFileA((ProgramDir() + "e2egame-server.key").c_str());
        // The server's log lines of this run alone.
        LogInit(kServerLogName, 0);
        RemoveMatching(ProgramDir(), (std::string(kServerLogName) + "*.log").c_str());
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

    void StartServer(int players, int hands, int clockSeconds, testserver::TableOptions options = {})
    {
        // Short clocks in the records the server sends: bury, exchange and plays.
        m_settings = ProgramDir() + "e2egame-WjKbsvr.ini";
        WriteShortClocks(m_settings, clockSeconds);
        SetServerSettingsPathForTest(m_settings.c_str());
        uint8_t key[kTransportKeyBytes];
        std::memcpy(key, m_key, sizeof(key));
        m_server = std::make_unique<testserver::CTestGameServer>(key);
        std::memset(key, 0, sizeof(key));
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

    // What every client left behind: its hall's log, its daily log and its pictures,
    // whose names it answers.
    std::vector<std::string> CheckClient(const ClientFolder& folder, int client, int hands, const std::string& prefix,
                                         const std::vector<std::string>& dialogs = {})
    {
        SCOPED_TRACE(folder.dir);
        KeepLogs(folder, prefix);
        const std::vector<testserver::ServerRequest> requests = m_server->Requests();
        CheckHandsPlayed(folder, requests, client, hands);
        const std::vector<std::string> hall = ReadLines(folder.HallLog());
        const std::vector<std::string> log = folder.ClientLog();
        EXPECT_TRUE(Contains(hall, "status kind")) << "the client tells the hall it ended";
        EXPECT_TRUE(Contains(log, "Frame: closing"));
        EXPECT_EQ(Matching(log, "Capture: phase").size() > 0, true);
        CheckNoProtocolFailure(folder.DailyLogs());

        EXPECT_TRUE(Sent(requests, client, kRequestEnterGame));
        EXPECT_TRUE(Sent(requests, client, kRequestLeaveGame) || Sent(requests, client, kRequestStandUp));

        const std::vector<std::string> pictures = SavePhasePictures(folder, prefix);
        EXPECT_GE(pictures.size(), 3u);
        std::vector<std::string> expected = {"-calling.bmp", "-trick.bmp", "-hand-end.bmp", "-result-dialog.bmp"};
        for (const std::string& dialog : dialogs)
            expected.push_back("-" + dialog + ".bmp");
        for (const std::string& phase : expected)
            EXPECT_FALSE(Picture(pictures, phase).empty()) << phase;
        return pictures;
    }

    static void CheckNoProtocolFailure(const std::vector<std::string>& paths)
    {
        for (const std::string& path : paths)
            for (const std::string& line : ReadLines(path))
                EXPECT_FALSE(IsProtocolFailure(line)) << path << ": " << line;
    }

    void CheckServer(size_t hands)
    {
        EXPECT_TRUE(m_server->Failures().empty()) << m_server->Failures().front();
        for (const std::string& refusal : m_table->Refusals())
            EXPECT_TRUE(IsTimeOutJudgement(refusal)) << refusal;
        // The server's daily log: the same refusals and no failure.
        for (const std::string& name : FilesMatching(ProgramDir(), (std::string(kServerLogName) + "*.log").c_str()))
            for (const std::string& line : ReadLines(ProgramDir() + name))
                EXPECT_TRUE(!IsProtocolFailure(line) || (line.find("test table: ") != std::string::npos &&
                                                         IsTimeOutJudgement(line)))
                    << name << ": " << line;
        const std::vector<RoundResultRecord> results = m_table->Results();
        ASSERT_EQ(results.size(), hands);
        for (const RoundResultRecord& result : results)
            EXPECT_EQ(tabletest::TrickAndBottomPoints(result), 200) << "every point lies in a trick or in the bottom";
        // Every request the clients sent was judged: their logs carry none refused.
        if (std::FILE* out = std::fopen((ProgramDir() + "e2egame-server-requests.log").c_str(), "wb")) {
            for (const testserver::ServerRequest& request : m_server->Requests())
                std::fprintf(out, "client %d: request %d, %u bytes%s\n", request.client, int(request.code),
                             unsigned(request.data.size()), request.needReply ? ", waits" : "");
            std::fclose(out);
        }
    }

    template <typename Record>
    std::vector<Record> RecordsSent(int client, int32_t code) const
    {
        std::vector<Record> records;
        for (const testserver::ServerRequest& request : m_server->Requests())
            if (request.client == client && request.code == code && request.data.size() == sizeof(Record)) {
                Record record;
                std::memcpy(&record, request.data.data(), sizeof(record));
                records.push_back(record);
            }
        return records;
    }

    size_t CountSent(int client, int32_t code) const
    {
        size_t n = 0;
        for (const testserver::ServerRequest& request : m_server->Requests())
            n += request.client == client && request.code == code ? 1 : 0;
        return n;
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

// Two hands, the second started by the first's result. Each client presses the
// result's OK, shows the record list with each hand's column and the table's
// two-dimensional code; in the second hand chair 0 asks twice to leave and the
// others answer each request in its popup.
TEST_F(GameEndToEnd, FourClientsEachFromItsOwnFolderPlayTwoHands)
{
    testserver::TableOptions table;
    table.startsByItself = true;
    table.codeText = kCodeText;
    StartServer(4, 2, kFourClockSeconds, table);
    ClientFolder folders[4];
    Hall halls[4];
    for (int chair = 0; chair < 4; ++chair) {
        ASSERT_TRUE(folders[chair].Prepare("e2egame-chair" + std::to_string(chair), m_key));
        std::vector<std::string> env = {"HZQ_CAPTURE_DIR=" + folders[chair].captures, "HZQ_TEST_AUTOSTART=first",
                                        "HZQ_CLOSE_AFTER_HANDS=2", "HZQ_TEST_RESULT_OK_MS=3000",
                                        "HZQ_TEST_RECORD_PANE=1", "HZQ_TEST_2DCODE=1"};
        if (chair == 0)
            env.push_back(std::string("HZQ_TEST_QUIT=2:") + kQuitReasons[0] + "|" + kQuitReasons[1]);
        else
            env.push_back(std::string("HZQ_TEST_QUIT_ANSWERS=") + kQuitAnswers[chair]);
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
    CheckServer(2);
    const std::vector<RoundResultRecord> results = m_table->Results();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].table.continuation & 0x1, 0x1) << "the first result starts the next hand";
    EXPECT_EQ(results[1].table.continuation & 0x1, 0) << "the last result does not";

    // The server numbers its clients in the order they came: chair c came (c + 1)th.
    for (int chair = 0; chair < 4; ++chair) {
        SCOPED_TRACE("chair " + std::to_string(chair));
        const int client = chair + 1;
        const std::string prefix = "e2egame_chair" + std::to_string(chair) + "_";
        std::vector<std::string> dialogs = {"record-pane", "2dcode-dialog"};
        if (chair == 0) {
            dialogs.push_back("quit-dialog-1");
            dialogs.push_back("quit-dialog-2");
        } else {
            dialogs.push_back("quit-popup-1");
            dialogs.push_back("quit-popup-2");
        }
        const std::vector<std::string> pictures = CheckClient(folders[chair], client, 2, prefix, dialogs);
        const std::vector<std::string> log = folders[chair].ClientLog();

        // The second hand started by itself: the start was pressed once, before the
        // first result; the result's OK was pressed once, the client sent two starts.
        EXPECT_EQ(Matching(log, "Test hook: pressing the start button").size(), 1u);
        EXPECT_EQ(Matching(log, "Test hook: pressing OK on the result of hand 1").size(), 1u);
        EXPECT_TRUE(Matching(log, "Test hook: pressing OK on the result of hand 2").empty());
        EXPECT_EQ(CountSent(client, kRequestStart), 2u);

        // The record list after each hand: a column per hand, the latest first, and
        // a row per chair with its total and each hand's change, as the server settled them.
        const std::vector<std::string> columns = After(log, "Test hook: record list columns ");
        ASSERT_EQ(columns.size(), 2u);
        EXPECT_EQ(columns[0], "用户名|总积分|第1局");
        EXPECT_EQ(columns[1], "用户名|总积分|第2局|第1局");
        const std::vector<std::string> rows = After(log, "Test hook: record list row ");
        ASSERT_EQ(rows.size(), 8u);
        for (int hand = 1; hand <= 2; ++hand)
            for (int row = 0; row < 4; ++row) {
                const std::string& line = rows[size_t(4 * (hand - 1) + row)];
                SCOPED_TRACE(line);
                ASSERT_EQ(line.substr(0, 2), std::to_string(row) + " ");
                const std::vector<std::string> cells = SplitAt(line.substr(2), '|');
                ASSERT_EQ(cells.size(), size_t(2 + hand));
                int total = 0;
                for (int h = 0; h < hand; ++h)
                    total += results[size_t(h)].table.scoreChange[row];
                EXPECT_EQ(cells[1], std::to_string(total));
                for (int h = hand; h >= 1; --h)
                    EXPECT_EQ(cells[size_t(2 + hand - h)], std::to_string(results[size_t(h - 1)].table.scoreChange[row]));
            }
        EXPECT_EQ(Matching(log, "Test hook: record tab chosen, the list shown").size(), 2u);

        // The two-dimensional code came, was shown and reads back as the server's text.
        EXPECT_TRUE(Contains(log, std::string("Test hook: two-dimensional code text ") + kCodeText));
        EXPECT_TRUE(Contains(log, "Test hook: pressing the code button"));
        const std::string code = Picture(pictures, "-2dcode-dialog.bmp");
        if (!code.empty()) {
            std::string problem;
            const std::string png = ProgramDir() + prefix + code.substr(0, code.size() - 4) + ".png";
            EXPECT_EQ(DecodeQrCode(png, problem), kCodeText) << png << " " << problem;
        }
    }

    // Chair 0 pressed 退出 twice in the second hand, each time asked the others
    // with its reason and stayed; its dialog counted the requests left down.
    const std::vector<std::string> asker = folders[0].ClientLog();
    EXPECT_TRUE(Contains(asker, "Test hook: quit dialog 1 shows [请求退出(2)] enabled, force quit shown"));
    EXPECT_TRUE(Contains(asker, "Test hook: quit dialog 2 shows [请求退出(1)] enabled, force quit shown"));
    EXPECT_EQ(Matching(asker, "Frame: stays; the game runs").size(), 2u);
    const std::vector<QuitRequest> asked = RecordsSent<QuitRequest>(1, kRequestQuit);
    ASSERT_EQ(asked.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(asked[i].header.userId, 1001);
        EXPECT_STREQ(asked[i].reason, kQuitReasons[i]);
    }
    // Each of the others saw both requests in its popup and answered as told: its
    // 400007 reached the server, and the chat lines of the request and answers show.
    int agreed = 0;
    for (int chair = 1; chair < 4; ++chair) {
        SCOPED_TRACE("chair " + std::to_string(chair));
        const std::vector<std::string> log = folders[chair].ClientLog();
        const std::vector<std::string> answers = SplitAt(kQuitAnswers[chair], ',');
        const std::vector<QuitReply> replies = RecordsSent<QuitReply>(chair + 1, kRequestQuitReply);
        ASSERT_EQ(replies.size(), 2u);
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_TRUE(Contains(log, "Test hook: quit popup " + std::to_string(i + 1) + " from [") &&
                        Contains(log, std::string("with [") + kQuitReasons[i] + "]: " + answers[i]))
                << kQuitReasons[i];
            EXPECT_EQ(replies[i].header.chair, chair);
            EXPECT_EQ(replies[i].requesterUserId, 1001);
            EXPECT_EQ(replies[i].agree, answers[i] == "agree" ? 1 : 0);
            agreed += answers[i] == "agree" ? 1 : 0;
        }
    }
    // Every chat pane shows both requests (the asker's own lines, the others' on the
    // requests' arrival) and each of the six answers once (the answerer's own line,
    // the others' when the server passes the answer on).
    for (int chair = 0; chair < 4; ++chair) {
        SCOPED_TRACE("chair " + std::to_string(chair));
        const std::vector<std::string> chat = Matching(folders[chair].ClientLog(), "Test hook: chat pane ");
        EXPECT_EQ(Count(chat, {"请求退出"}), 2u);
        EXPECT_EQ(Count(chat, {"答应", "的退出请求"}), size_t(agreed));
        EXPECT_EQ(Count(chat, {"拒绝", "的退出请求"}), size_t(6 - agreed));
    }
}

// The four options chosen in the settings dialog, as a user would, are kept in
// the game's settings file when the program ends; the program started again
// loads them, applies them to its table and shows them in the dialog.
TEST_F(GameEndToEnd, SettingsChosenInTheDialogSurviveARestartOfTheProgram)
{
    StartServer(1, 1, kSoloClockSeconds);
    ClientFolder folder;
    ASSERT_TRUE(folder.Prepare("e2egame-settings", m_key));
    const GameOptions defaults;
    const GameOptions chosen{1, int32_t(RGB(0x1E, 0x90, 0xFF)), 1, 0};
    const auto options = [](const GameOptions& o) {
        return "Silence=" + std::to_string(o.silence) + " BankerColor=" + std::to_string(o.bankerColor) +
               " RejectKanPaiAsk=" + std::to_string(o.rejectWatch) + " SupportSlide=" + std::to_string(o.supportSlide);
    };
    const char* runs[2][2] = {{"change:1E90FF", "e2egame_settings_run1_"}, {"show", "e2egame_settings_run2_"}};
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(runs[run][0]);
        RemoveMatching(folder.captures + "\\", "*.bmp");
        RemoveMatching(folder.dir, "Game*.log");
        Hall hall = StartHall(folder, HallOptions(0),
                              {"HZQ_CAPTURE_DIR=" + folder.captures, std::string("HZQ_TEST_SETTINGS=") + runs[run][0]});
        ASSERT_TRUE(hall.process);
        WaitForHall(hall, GetTickCount() + kSettingsRunMs);
        EXPECT_EQ(hall.status, 0);
        const std::vector<std::string> log = folder.ClientLog();
        const std::vector<std::string> hallLog = ReadLines(folder.HallLog());
        KeepLogs(folder, runs[run][1]);
        const GameOptions& before = run == 0 ? defaults : chosen;
        // What the program loaded and applied to the table as it started.
        EXPECT_TRUE(Contains(log, "Test hook: game options loaded: " + options(before) + ", drag selection " +
                                      (before.supportSlide ? "on" : "off")));
        EXPECT_TRUE(Contains(log, "Test hook: seat board banker colour " + std::to_string(before.bankerColor)));
        // What the dialog showed when it opened, and after the user's changes.
        EXPECT_TRUE(Contains(log, "Test hook: settings dialog opened: " + options(before)));
        if (run == 0) {
            EXPECT_TRUE(Contains(log, "Test hook: colour chooser given red 30, green 144, blue 255"));
            EXPECT_TRUE(Contains(log, "Test hook: settings dialog changed: " + options(chosen)));
            // The table takes the new colour at once.
            EXPECT_TRUE(Contains(log, "Test hook: seat board banker colour " + std::to_string(chosen.bankerColor)));
        }
        EXPECT_TRUE(Contains(log, "Test hook: closing the main window after the settings"));
        EXPECT_TRUE(Contains(hallLog, "status kind")) << "the client tells the hall it ended";
        CheckNoProtocolFailure(folder.DailyLogs());
        // The settings file holds the chosen options after either run.
        EXPECT_EQ(LoadGameOptions(folder.GameIni()), chosen);
        const std::vector<std::string> pictures = SavePhasePictures(folder, runs[run][1]);
        EXPECT_FALSE(Picture(pictures, "-settings-dialog.bmp").empty());
    }
    EXPECT_TRUE(m_server->Failures().empty()) << m_server->Failures().front();
    EXPECT_TRUE(m_table->Refusals().empty());
}
