// A stay at the table under Wine: the test hall starts the tests' table game
// against the test server and the notice responder; the hall's cues, the
// server's pushed notifications and dropped connection drive the client, and
// the hall's log, the server's requests and the client's log are the evidence.

#include <winsock2.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "framework/CGameFrameWnd.h"
#include "framework/HallRecords.h"
#include "framework/NotifyRecords.h"
#include "tests/controls/PngWriter.h"
#include "tests/e2e/EndToEndSupport.h"
#include "tests/e2e2/StaySupport.h"
#include "tools/testhall/TestHall.h"
#include "tools/testserver/NoticeHttpResponder.h"
#include "tools/testserver/TestGameServer.h"
#include "transport/GameReplyTexts.h"
#include "transport/GameRequestRecords.h"

using namespace e2e;

namespace {

// The default limit for WaitRequests; a wait ends sooner once enough requests are there.
constexpr int kDeadlineMs = 60000;
constexpr int32_t kUser = 1001;
constexpr int32_t kOpponent = 2001;  // the hall seats him at chair 0
constexpr int32_t kChair = 2;
constexpr int32_t kTable = 12;
// The test looks for the plain ASCII tail in the client's log, so the match does not depend on how
// the Chinese text is encoded there.
inline constexpr char kNoticeBody[] = "<notify>今日公告 notice-line-42";

template <typename Record>
testserver::Bytes Bytes(const Record& record)
{
    return testserver::RecordData(record);
}

// memset clears the padding between members too, so the bytes of a pushed record are the same on
// each run. Meant for plain records only, as it writes over the whole object.
template <typename Record>
Record Zeroed()
{
    Record record;
    std::memset(&record, 0, sizeof(record));
    return record;
}

// Sets up both servers a stay needs, the game server and the notice responder, and holds the waits
// the tests share. A test creates a CStay, calls Entered, then drives the client by cues and
// pushed notifications, and reads the logs and requests after End.
class StayAtTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        uint8_t key[kTransportKeyBytes];
        ASSERT_TRUE(WriteFreshKeys(key));
        m_server = std::make_unique<testserver::CTestGameServer>(key);
        // Answers and pages are set before their servers start, so even the first request finds
        // them. Without the seated reply the client would not get as far as the table that each
        // test here begins from.
        m_server->Answers().Set(kRequestEnterGame, testserver::ServerAnswer::Reply(kReplyEnterSeated));
        ASSERT_TRUE(m_server->Start(0));
        m_notices.Serve("/notify/game/7.txt", kNoticeBody);
        ASSERT_TRUE(m_notices.Start(0));
        WriteGameSettings();
    }

    // Also called by hand in the middle of the lost-connection test, so it has to leave things in
    // a state from which SetUp can start again.
    void TearDown() override
    {
        m_notices.Stop();
        if (m_server)
            m_server->Stop();
    }

    // The hall's part of a stay: the enter data with one opponent at chair 0.
    std::string Options(const std::string& more = "") const
    {
        return "--port " + std::to_string(m_server->Port()) + " --enter-data 1 --others 1 --announces 1" +
               " --timeout-ms 150000 " + more;
    }

    // The requests of that code the server has seen, waiting (bounded) for count of them.
    std::vector<testserver::ServerRequest> WaitRequests(int32_t code, size_t count = 1, int timeoutMs = kDeadlineMs)
    {
        // The list is built anew each round, so it may hold more than count requests, and fewer
        // after a time-out; callers check the size. With a limit of 0 and nothing found, the loop
        // still sleeps once and usually looks a second time.
        const DWORD start = GetTickCount();
        for (;;) {
            std::vector<testserver::ServerRequest> found;
            for (const testserver::ServerRequest& request : m_server->Requests())
                if (request.code == code)
                    found.push_back(request);
            if (found.size() >= count || GetTickCount() - start > DWORD(timeoutMs))
                return found;
            Sleep(50);
        }
    }

    // Does not wait. A count is final only when the client can send no more, so the tests use it
    // after End.
    size_t CountRequests(int32_t code) const
    {
        size_t n = 0;
        for (const testserver::ServerRequest& request : m_server->Requests())
            n += request.code == code ? 1 : 0;
        return n;
    }

    // The client is at the table: the hall sent the enter data and the server took the enter request.
    void Entered(CStay& stay)
    {
        // Goes through the stay's opening in order: the frame is announced, the enter data
        // delivered, the request received, the table entered. Exactly one enter request is
        // allowed, so a repeated one fails here.
        ASSERT_TRUE(stay.Started());
        EXPECT_FALSE(stay.WaitHall({"announce frame=", "table=12"}).empty());
        EXPECT_FALSE(stay.WaitHall({"copydata sent kind=1", "delivered"}).empty());
        const std::vector<testserver::ServerRequest> enter = WaitRequests(kRequestEnterGame);
        ASSERT_EQ(enter.size(), 1u);
        EXPECT_TRUE(enter[0].needReply);
        EXPECT_FALSE(stay.WaitClient({"Frame: the table is entered"}).empty());
    }

    // Held by pointer because it is built with the key that SetUp has just written; the responder
    // needs no key and lives as long as the fixture.
    std::unique_ptr<testserver::CTestGameServer> m_server;
    testserver::CNoticeHttpResponder m_notices;
};

// Data too short for the record gives a zeroed one, whose user 0 matches neither the user nor the
// opponent. The bytes are copied out because the buffer need not be aligned for the record.
SeatChangeRecord SeatChangeOf(const testserver::ServerRequest& request)
{
    SeatChangeRecord record = Zeroed<SeatChangeRecord>();
    if (request.data.size() >= sizeof(record))
        std::memcpy(&record, request.data.data(), sizeof(record));
    return record;
}

}  // namespace

TEST_F(StayAtTable, EntersKeepsAliveShowsChatNoticesAndPlayersThenStandsUpAndTellsTheHall)
{
    const std::string capture = ProgramDir() + "e2e2-capture-stay";
    CreateDirectoryA(capture.c_str(), nullptr);
    // An old picture would let the check below pass without a new capture.
    DeleteFileA((capture + "\\frame-notice.bmp").c_str());
    // One-second intervals for the keep-alive and the notice let the test see them repeat without
    // a long wait.
    CStay stay("stay", Options("--notice-host " + m_notices.Host() + " --notice-seconds 1"),
               {"HZQ_KEEPALIVE_SECONDS=1", "HZQ_CAPTURE_DIR=" + capture});
    Entered(stay);
    const std::vector<testserver::ServerRequest> enter = WaitRequests(kRequestEnterGame);
    ASSERT_EQ(enter.size(), 1u);
    EnterGameInfo info = Zeroed<EnterGameInfo>();
    ASSERT_GE(enter[0].data.size(), sizeof(info));
    std::memcpy(&info, enter[0].data.data(), sizeof(info));
    EXPECT_EQ(info.userId, kUser);
    EXPECT_EQ(info.tableNumber, kTable);
    EXPECT_EQ(info.chair, kChair);

    // The keep-alive, every second in this test.
    EXPECT_GE(WaitRequests(kRequestKeepAlive, 2).size(), 2u);
    // Asks for one request but gets all recorded so far, so each keep-alive is checked for not
    // wanting a reply.
    for (const testserver::ServerRequest& request : WaitRequests(kRequestKeepAlive))
        EXPECT_FALSE(request.needReply);

    // The notice, fetched for real and shown in the chat pane.
    EXPECT_FALSE(stay.WaitClient({"Chat pane (notice): ", "notice-line-42"}).empty());
    ASSERT_FALSE(m_notices.Requests().empty());
    EXPECT_EQ(m_notices.Requests()[0], "GET /notify/game/7.txt HTTP/1.1");

    // A chat line of the opponent.
    ChatRecord chat = Zeroed<ChatRecord>();
    chat.header = TableRequestHeader{kOpponent, 3, kTable, 0};
    std::strcpy(chat.text, "hello table");
    // 1 is the number of the server's first client; each test's client is the only one on its
    // server.
    ASSERT_TRUE(m_server->PushNotification(1, kNotifyChat, Bytes(chat)));
    EXPECT_FALSE(stay.WaitClient({"Chat pane (chat): ", "hello table"}).empty());

    // A player comes to chair 1 and goes again.
    EXPECT_FALSE(stay.WaitClient({"Player list (entered): 2 rows"}).empty());
    PlayerBrief brief = Zeroed<PlayerBrief>();
    brief.userId = 2003;
    brief.tableNumber = kTable;
    brief.chair = 1;
    std::strcpy(brief.name, "新来的");
    // The notification has the size of a PlayerBriefEntry. Only the brief at its front is filled
    // in; the rest is padded with zeros.
    testserver::Bytes entered = Bytes(brief);
    entered.resize(sizeof(PlayerBriefEntry), 0);
    ASSERT_TRUE(m_server->PushNotification(1, kNotifyPlayerEntered, entered));
    EXPECT_FALSE(stay.WaitClient({"Player list (added): 3 rows", "新来的"}).empty());
    PlayerLeftRecord left = Zeroed<PlayerLeftRecord>();
    left.userId = 2003;
    left.chair = 1;
    left.tableNumber = kTable;
    ASSERT_TRUE(m_server->PushNotification(1, kNotifyPlayerLeft, Bytes(left)));
    const std::string removed = stay.WaitClient({"Player list (removed): 2 rows"});
    // Needed for the next check: an empty string, which is what a failed wait gives, would not
    // contain the name either.
    EXPECT_FALSE(removed.empty());
    EXPECT_EQ(removed.find("新来的"), std::string::npos);

    // The frame's own picture with its panes.
    EXPECT_FALSE(stay.WaitClient({"Capture: frame-notice"}).empty());
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(ReadBmp(capture + "\\frame-notice.bmp", width, height, pixels));
    EXPECT_GT(width, 300);
    EXPECT_GT(height, 200);
    EXPECT_TRUE(WritePngFile(ProgramDir() + "e2e_frame.png", width, height, pixels.data()));

    // Leaving without a running game: asked, then the stand-up, then the hall is told.
    ASSERT_TRUE(stay.Cue(testhall::kCueCloseFrame));
    // End comes before the counts, so the client has finished sending when they are taken.
    EXPECT_EQ(stay.End(), testhall::kHallDone);
    EXPECT_EQ(CountRequests(kRequestIsGameRunning), 1u);
    const std::vector<testserver::ServerRequest> standUp = WaitRequests(kRequestStandUp);
    ASSERT_EQ(standUp.size(), 1u);
    EXPECT_EQ(SeatChangeOf(standUp[0]).userId, kUser);
    EXPECT_EQ(SeatChangeOf(standUp[0]).chair, kChair);
    // This room was started without --room-type 64, so leaving means a stand-up and no leave
    // request.
    EXPECT_EQ(CountRequests(kRequestLeaveGame), 0u);
    EXPECT_TRUE(Contains(stay.HallLog(), "status kind=2 window="));
    // The space after the 0 keeps a window number that merely begins with 0 from matching.
    EXPECT_FALSE(Contains(stay.HallLog(), "status kind=2 window=0 ")) << "the frame's window is named";
    EXPECT_TRUE(Contains(stay.HallLog(), "client exited"));
}

TEST_F(StayAtTable, QuitNoticeForThisTableStandsTheQuitterUpAndClosesAfterThreeSeconds)
{
    CStay stay("quit", Options());
    Entered(stay);
    // Another table's notice changes nothing.
    ASSERT_TRUE(stay.Cue(testhall::kCueQuitOtherTable, 0, kOpponent));
    // Table 13 is the neighbour of the client's table 12. Waiting for the hall's line makes sure
    // that this cue was carried out before the real notice follows.
    EXPECT_FALSE(stay.WaitHall({"cue: user 2001 of chair 0 at table 13 quits"}).empty());
    ASSERT_TRUE(stay.Cue(testhall::kCueQuitNotice, 0, kOpponent));
    const DWORD cued = GetTickCount();
    EXPECT_FALSE(stay.WaitClient({"Waiting text: 对手2001已经退出,游戏结束。"}).empty());
    EXPECT_EQ(stay.End(), testhall::kHallDone);
    // The clock starts once the cue is given, and 2500 ms leaves some slack below the 3 s.
    EXPECT_GE(GetTickCount() - cued, 2500u) << "the text stays for 3 s before the window closes";
    EXPECT_EQ(Matching(stay.ClientLog(), "quit the hall").size(), 1u) << "only this table's notice counts";
    const std::vector<testserver::ServerRequest> standUp = WaitRequests(kRequestStandUp, 2);
    ASSERT_EQ(standUp.size(), 2u) << "the quitter's, then the user's own on closing";
    // The order is part of the check: chair 0 is freed while the text is up, the user's own chair
    // only on closing.
    EXPECT_EQ(SeatChangeOf(standUp[0]).userId, kOpponent);
    EXPECT_EQ(SeatChangeOf(standUp[0]).chair, 0);
    EXPECT_EQ(SeatChangeOf(standUp[1]).userId, kUser);
    EXPECT_TRUE(Contains(stay.HallLog(), "status kind=2"));
}

TEST_F(StayAtTable, LookerOnsQuitNoticeSendsNoStandUpButStillCloses)
{
    CStay stay("looker-quit", Options("--looker 1"));
    Entered(stay);
    ASSERT_TRUE(stay.Cue(testhall::kCueQuitNotice, 0, kOpponent));
    EXPECT_FALSE(stay.WaitClient({"Waiting text: 对手2001已经退出,游戏结束。"}).empty());
    EXPECT_EQ(stay.End(), testhall::kHallDone);
    // The client has ended, so a limit of 0 is enough. A stand-up for the looker-on himself would
    // be accepted; only one for the opponent fails.
    for (const testserver::ServerRequest& request : WaitRequests(kRequestStandUp, 1, 0))
        EXPECT_NE(SeatChangeOf(request).userId, kOpponent) << "a looker-on stands nobody up";
    EXPECT_EQ(CountRequests(kRequestIsGameRunning), 0u) << "a looker-on is not asked about a running game";
    EXPECT_TRUE(Contains(stay.HallLog(), "status kind=2"));
}

TEST_F(StayAtTable, HallWindowGoingAwayEndsTheClient)
{
    CStay stay("hall-gone", Options());
    Entered(stay);
    // Only the hall's window goes. Its process runs on, which is why it can still log the client's
    // exit.
    ASSERT_TRUE(stay.Cue(testhall::kCueDestroyWindow));
    EXPECT_FALSE(stay.WaitClient({"the hall's window is gone"}).empty());
    EXPECT_EQ(stay.End(), testhall::kHallDone);
    EXPECT_TRUE(Contains(stay.HallLog(), "client exited"));
    EXPECT_FALSE(Contains(stay.HallLog(), "status kind")) << "nobody is left to tell";
}

TEST_F(StayAtTable, DroppedConnectionShowsTheLostConnectionBox)
{
    struct Case {
        const char* name;
        std::vector<std::string> env;
        std::string text;
        const char* status;
    };
    // The two cases differ in the variable set for the client. With it, the loss counts as one
    // during a game: the text asks the player to come back, and the hall gets status kind 5
    // instead of 2.
    const Case cases[] = {
        {"lost", {}, kTextLost, "status kind=2"},
        {"lost-in-game", {"HZQ_TEST_CLOCK=1"}, "断线了！请尽快重入房间续玩。", "status kind=5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case uses the server from the fixture's SetUp. The second needs its own,
        // because DropClient(1) below counts on the client being number 1. GoogleTest's final
        // TearDown then stops the new server.
        if (c.name != std::string("lost")) {
            // A new server: the client numbers start again.
            TearDown();
            SetUp();
        }
        CStay stay(c.name, Options(), c.env);
        Entered(stay);
        ASSERT_TRUE(m_server->DropClient(1));
        EXPECT_FALSE(stay.WaitClient({"Frame: connection lost: " + c.text}).empty());
        // The countdown box is up, as the hall sees it.
        EXPECT_FALSE(stay.WaitHall({"window shown", c.text}).empty());
        // Given only after the hall has seen the box, so the close arrives while the box is up.
        ASSERT_TRUE(stay.Cue(testhall::kCueCloseFrame));
        EXPECT_EQ(stay.End(), testhall::kHallDone);
        EXPECT_TRUE(Contains(stay.HallLog(), c.status));
        EXPECT_EQ(CountRequests(kRequestStandUp), 0u) << "no request on a lost connection";
    }
}

TEST_F(StayAtTable, LeavingDuringAGameAsksAndSendsTheLeaveRequest)
{
    // Set before the client starts, since it asks this question when its window is closed.
    m_server->Answers().Set(kRequestIsGameRunning, testserver::ServerAnswer::Reply(kReplyGameRunning));
    // The hall presses OK in the confirmation box, so no one has to answer it. Room type 64 makes
    // the client leave by the leave request, as the stand-up count of 0 below confirms.
    CStay stay("leave-in-game", Options("--room-type 64 --press ok"));
    Entered(stay);
    ASSERT_TRUE(stay.Cue(testhall::kCueCloseFrame));
    EXPECT_FALSE(stay.WaitHall({"window shown", kTextConfirmQuit}).empty());
    EXPECT_FALSE(stay.WaitHall({"box answered ok"}).empty());
    EXPECT_EQ(stay.End(), testhall::kHallDone);
    const std::vector<testserver::ServerRequest> leave = WaitRequests(kRequestLeaveGame);
    ASSERT_EQ(leave.size(), 1u);
    EXPECT_TRUE(leave[0].needReply);
    EXPECT_EQ(SeatChangeOf(leave[0]).userId, kUser);
    EXPECT_EQ(CountRequests(kRequestStandUp), 0u) << "a room with the leave request sends no stand-up";
    EXPECT_TRUE(Contains(stay.HallLog(), "status kind=2"));
}

TEST_F(StayAtTable, RefusedLeaveKeepsTheWindowEveryTime)
{
    m_server->Answers().Set(kRequestLeaveGame, testserver::ServerAnswer::Reply(kReplyLeaveKeepPlaying));
    CStay stay("leave-refused", Options("--room-type 64"));
    Entered(stay);
    // The text's first line: the logs keep its line break.
    const std::string refusal = std::string(kTextLeaveKeepPlaying).substr(0, std::string(kTextLeaveKeepPlaying).find('\r'));
    // Two rounds show that the first refusal leaves the client able to ask again. The counts add
    // up over the rounds, so the second one waits for 2 requests, 2 log lines and 2 hidden boxes
    // in all.
    for (size_t attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        ASSERT_TRUE(stay.Cue(testhall::kCueCloseFrame));
        EXPECT_EQ(WaitRequests(kRequestLeaveGame, attempt).size(), attempt);
        EXPECT_FALSE(stay.WaitClientCount({"Frame: leave refused: " + refusal}, attempt).empty());
        // The refusal's box counts down its 5 s and goes; the frame stays.
        EXPECT_FALSE(stay.WaitHallCount({"window hidden", refusal}, attempt).empty());
        EXPECT_FALSE(Contains(stay.HallLog(), "status kind")) << "a refused leave tells the hall nothing";
        EXPECT_FALSE(Contains(stay.HallLog(), "client exited"));
    }
    EXPECT_EQ(Matching(stay.ClientLog(), "Frame: leave refused").size(), 2u);
    // Drops the refusal prepared above, so the third close goes through: two refused requests and
    // one accepted make the 3 counted below.
    m_server->Answers().Reset(kRequestLeaveGame);
    ASSERT_TRUE(stay.Cue(testhall::kCueCloseFrame));
    EXPECT_EQ(stay.End(), testhall::kHallDone);
    EXPECT_EQ(CountRequests(kRequestLeaveGame), 3u);
    EXPECT_TRUE(Contains(stay.HallLog(), "status kind=2"));
}
