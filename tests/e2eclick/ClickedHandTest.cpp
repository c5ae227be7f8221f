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
#include "tests/e2egame/GameEndToEndSupport.h"
#include "tests/e2eclick/ClickedHandDeck.h"
#include "tests/testtable/ResultPoints.h"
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
        WriteShortClocks(m_settings, kClockSeconds);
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
        KeepLogs(folder, prefix);
        CheckHandsPlayed(folder, m_server->Requests(), client, kHands);
        const std::vector<std::string> log = folder.ClientLog();
        EXPECT_TRUE(Matching(log, " refused").empty()) << Matching(log, " refused").front();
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
        EXPECT_EQ(tabletest::TrickAndBottomPoints(result), 200) << "every point lies in a trick or in the bottom";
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
        EXPECT_FALSE(Picture(pictures, "-" + std::string(phase) + ".bmp").empty()) << phase;
}
