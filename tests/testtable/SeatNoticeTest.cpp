// The test server's table tells the clients seated at it who takes a chair and
// who leaves one: each client's view of the chairs, built from its enter reply
// and the notices as the client applies them, ends with the real players.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/HallRecords.h"
#include "framework/NotifyRecords.h"
#include "tests/testtable/TableTestSupport.h"
#include "tools/testserver/TestTable.h"
#include "transport/Utilities.h"

namespace {

using testserver::Bytes;
using testserver::CTestTable;
using testserver::ServerAnswer;
using testserver::ServerRequest;
using testserver::TableOptions;
using tabletest::Notice;
using tabletest::Request;

constexpr int kChairs = 4;
// Lies outside the player clients 1 to 4 of ClientOf, as user 77 lies outside kUsers, so the
// looker-on is not mistaken for a player.
constexpr int kLookerClient = 9;
constexpr int32_t kLookerUser = 77;

class FakeOutlet : public tabletest::NoticeOutlet {
public:
    // The chair notices one client got, from the index on.
    std::vector<Notice> Of(int client, std::size_t from = 0) const
    {
        // The start index counts the notices to all clients, not this client's own, so a mark
        // taken with Count() before a request selects what that request caused.
        const std::vector<Notice> all = Notices();
        std::vector<Notice> found;
        for (std::size_t i = from; i < all.size(); ++i)
            if (all[i].client == client && (all[i].code == kNotifyPlayerEntered || all[i].code == kNotifyPlayerLeft))
                found.push_back(all[i]);
        return found;
    }
};

template <typename Record>
Record Read(const Bytes& data)
{
    Record record{};
    // A wrong size is reported as a failure, yet the test goes on: the copy is bounded by the
    // smaller size and the rest of the record stays as initialised.
    EXPECT_EQ(data.size(), sizeof(Record));
    std::memcpy(static_cast<void*>(&record), data.data(), std::min(data.size(), sizeof(Record)));
    return record;
}

// What a client knows of the chairs: the chair records and the player list's
// rows, changed the way its notification handlers change them.
struct ClientView {
    // Has to be set before the enter reply is read, which leaves out the chair record of this
    // user. The looker-on's user sits at no chair, so its view keeps all four.
    int32_t own = 0;
    PlayerBrief chairs[kChairs] = {};
    std::map<int32_t, std::string> rows;   // user id -> name

    void TakeEnterReply(const ServerAnswer& answer)
    {
        ASSERT_EQ(answer.code, kReplyEnterWithPlayers);
        ASSERT_GE(answer.data.size(), sizeof(EnterGameReplyHead));
        EnterGameReplyHead head{};
        std::memcpy(&head, answer.data.data(), sizeof(head));
        ASSERT_EQ(head.count, kChairs);
        // The entries follow the head without a gap; the size is checked for all four before the
        // loop copies them.
        ASSERT_GE(answer.data.size(), sizeof(head) + kChairs * sizeof(PlayerBriefEntry));
        for (int i = 0; i < kChairs; ++i) {
            PlayerBriefEntry entry{};
            std::memcpy(static_cast<void*>(&entry), answer.data.data() + sizeof(head) + i * sizeof(entry),
                        sizeof(entry));
            // The own chair record is skipped, but the own name still goes into the rows.
            if (entry.brief.userId != own)
                chairs[i] = entry.brief;
            rows[entry.brief.userId] = entry.brief.name;
        }
    }
    void Take(const Notice& notice)
    {
        if (notice.code == kNotifyPlayerEntered) {
            const PlayerBriefEntry entry = Read<PlayerBriefEntry>(notice.data);
            ASSERT_GE(entry.brief.chair, 0);
            ASSERT_LT(entry.brief.chair, kChairs);
            ASSERT_NE(std::memchr(entry.brief.name, 0, sizeof(entry.brief.name)), nullptr);
            chairs[entry.brief.chair] = entry.brief;
            rows[entry.brief.userId] = entry.brief.name;
            return;
        }
        // Whatever is no entry is read as a leaving: the callers pass notices from FakeOutlet::Of,
        // which lets just these two kinds through.
        const PlayerLeftRecord left = Read<PlayerLeftRecord>(notice.data);
        for (PlayerBrief& record : chairs) {
            // User, chair and table must all match, which makes the order of notices matter. If
            // 3103 were entered at chair 2 before the automatic player there left, the record
            // would hold 3103, the leaving would match nothing, and the automatic player's row
            // would stay.
            if (record.userId != left.userId || record.chair != left.chair || record.tableNumber != left.tableNumber)
                continue;
            // The row goes first, for its key is read from the record that the next line clears.
            rows.erase(record.userId);
            record = PlayerBrief{};
        }
    }
};

class SeatNotices : public ::testing::Test {
protected:
    static constexpr int32_t kUsers[kChairs] = {3101, 3102, 3103, 3104};

    // The test of leaving calls this again for a fresh table and fresh views. The outlet keeps its
    // old notices, so the checks there count from a mark.
    void SetUp() override
    {
        options.players = kChairs;
        options.tableNumber = 5;
        options.playerNamePrefix = "seat-";
        table = std::make_unique<CTestTable>(options, outlet);
        for (ClientView& view : views)
            view = ClientView{};
        looker = ClientView{};
    }

    static int ClientOf(int chair) { return chair + 1; }
    static std::string NameOf(int chair) { return "seat-" + std::to_string(kUsers[chair]); }

    EnterGameInfo Info(int chair, int32_t user, bool looker = false) const
    {
        EnterGameInfo info{};
        info.userId = user;
        info.roomId = options.roomId;
        info.tableNumber = options.tableNumber;
        info.chair = chair;
        info.lookerOn = looker ? 1 : 0;
        return info;
    }
    ServerAnswer Send(const ServerRequest& request)
    {
        ServerAnswer answer;
        EXPECT_TRUE(table->OnRequest(request, answer)) << request.code;
        return answer;
    }
    ServerAnswer Enter(int chair) { return Send(Request(ClientOf(chair), kRequestEnterGame, Info(chair, kUsers[chair]))); }

    // Each client in chair order, its view kept up to date; a looker-on of chair 0 came first.
    void EnterAll()
    {
        looker.own = kLookerUser;
        ASSERT_NO_FATAL_FAILURE(looker.TakeEnterReply(
            Send(Request(kLookerClient, kRequestEnterGame, Info(0, kLookerUser, true)))));
        for (int chair = 0; chair < kChairs; ++chair) {
            const std::size_t before = outlet.Count();
            views[chair].own = kUsers[chair];
            ASSERT_NO_FATAL_FAILURE(views[chair].TakeEnterReply(Enter(chair)));
            EXPECT_TRUE(outlet.Of(ClientOf(chair), before).empty()) << "the entrant is not told of itself";
            // Clients of later chairs are not seated yet; they learn of this player from their own
            // enter reply.
            for (int seen = 0; seen < chair; ++seen)
                for (const Notice& n : outlet.Of(ClientOf(seen), before))
                    ASSERT_NO_FATAL_FAILURE(views[seen].Take(n));
            for (const Notice& n : outlet.Of(kLookerClient, before))
                ASSERT_NO_FATAL_FAILURE(looker.Take(n));
        }
    }
    void ExpectRealPlayers(const ClientView& view) const
    {
        for (int chair = 0; chair < kChairs; ++chair) {
            SCOPED_TRACE(chair);
            if (view.own == kUsers[chair])
                continue;   // the own record comes from the hall
            EXPECT_EQ(view.chairs[chair].userId, kUsers[chair]);
            EXPECT_EQ(view.chairs[chair].chair, chair);
            EXPECT_EQ(view.chairs[chair].tableNumber, options.tableNumber);
            EXPECT_EQ(std::string(view.chairs[chair].name), NameOf(chair));
        }
        // Comparing the whole map catches a row too many as well as one missing or misnamed.
        std::map<int32_t, std::string> expected;
        for (int chair = 0; chair < kChairs; ++chair)
            expected[kUsers[chair]] = NameOf(chair);
        EXPECT_EQ(view.rows, expected) << "no automatic player stays in the list";
    }

    TableOptions options;
    // Declared before the table that reports to it: members are destroyed in reverse order, so the
    // outlet outlives the table.
    FakeOutlet outlet;
    std::unique_ptr<CTestTable> table;
    ClientView views[kChairs];
    ClientView looker;
};

TEST_F(SeatNotices, FourClientsEnteringOneAfterAnotherEachSeeTheOthersByNameAndUserId)
{
    ASSERT_NO_FATAL_FAILURE(EnterAll());
    for (int chair = 0; chair < kChairs; ++chair) {
        SCOPED_TRACE("client at chair " + std::to_string(chair));
        ExpectRealPlayers(views[chair]);
        // The automatic player gives up the chair before the entrant is announced.
        const std::vector<Notice> got = outlet.Of(ClientOf(chair));
        // Two notices for every player who came later: chair 0 has 2 * 3 = 6, chair 3 has none.
        ASSERT_EQ(got.size(), std::size_t(2 * (kChairs - 1 - chair)));
        for (std::size_t i = 0; i < got.size(); i += 2) {
            // Later players come in chair order, two notices apiece: for chair 1, i = 2 gives 1 +
            // 1 + 1, chair 3.
            const int taken = chair + 1 + int(i / 2);
            EXPECT_EQ(got[i].code, kNotifyPlayerLeft);
            // An automatic player's user id is the base plus its chair number.
            EXPECT_EQ(Read<PlayerLeftRecord>(got[i].data).userId, CTestTable::kAutomaticUserBase + taken);
            EXPECT_EQ(got[i + 1].code, kNotifyPlayerEntered);
            EXPECT_EQ(Read<PlayerBriefEntry>(got[i + 1].data).brief.userId, kUsers[taken]);
        }
    }
    SCOPED_TRACE("the looker-on");
    ExpectRealPlayers(looker);
    EXPECT_TRUE(table->Refusals().empty());
}

TEST_F(SeatNotices, AClientLeavingIsAnnouncedToTheRest)
{
    enum How { kStandUp, kLeave, kGone };
    struct Case {
        const char* what;
        How how;
        bool handStarted;   // the rules know the players: the chair keeps its user, played automatically
    };
    const Case cases[] = {
        {"stand-up before the hand", kStandUp, false}, {"leave before the hand", kLeave, false},
        {"connection lost before the hand", kGone, false}, {"stand-up in the hand", kStandUp, true},
        {"connection lost in the hand", kGone, true},
    };
    for (const Case& c : cases) {
        // Chair 0 is the one the looker-on watches, chair 2 is not; the notices expected are the
        // same.
        for (int leaver : {0, 2}) {
            SCOPED_TRACE(std::string(c.what) + ", chair " + std::to_string(leaver));
            SetUp();
            ASSERT_NO_FATAL_FAILURE(EnterAll());
            if (c.handStarted) {
                // The four players start, and the hand must be running before the leaver goes;
                // otherwise the case would repeat the one before the hand.
                for (int chair = 0; chair < kChairs; ++chair) {
                    TableRequestRecord start{};
                    start.header = {kUsers[chair], options.roomId, options.tableNumber, chair};
                    Send(Request(ClientOf(chair), kRequestStart, start, false));
                }
                ASSERT_TRUE(table->Running());
            }
            // Marked after the entering and the start, so the counts below cover the leaving
            // alone.
            const std::size_t before = outlet.Count();
            if (c.how == kGone) {
                // A lost connection is no request and brings no answer to check.
                table->OnClientGone(ClientOf(leaver));
            } else {
                SeatChangeRecord change{};
                change.userId = kUsers[leaver];
                change.roomId = options.roomId;
                change.tableNumber = options.tableNumber;
                change.chair = leaver;
                const bool waits = c.how == kLeave;
                const ServerAnswer answer =
                    Send(Request(ClientOf(leaver), c.how == kLeave ? kRequestLeaveGame : kRequestStandUp, change, waits));
                EXPECT_EQ(answer.code, kReplyAccepted);
            }
            // The client loses its chair even in a running hand, where the table plays on under
            // the same user.
            EXPECT_EQ(table->ChairOf(ClientOf(leaver)), -1);
            EXPECT_TRUE(outlet.Of(ClientOf(leaver), before).empty()) << "the leaver is not told";
            for (int chair = 0; chair < kChairs; ++chair) {
                if (chair == leaver)
                    continue;
                SCOPED_TRACE("client at chair " + std::to_string(chair));
                const std::vector<Notice> got = outlet.Of(ClientOf(chair), before);
                // Before the hand, one notice tells of the leaving and a second of the automatic
                // player taking over. In the hand the chair keeps its user, so the leaving is told
                // alone.
                ASSERT_EQ(got.size(), c.handStarted ? 1u : 2u);
                ASSERT_EQ(got[0].code, kNotifyPlayerLeft);
                const PlayerLeftRecord left = Read<PlayerLeftRecord>(got[0].data);
                EXPECT_EQ(left.userId, kUsers[leaver]);
                EXPECT_EQ(left.chair, leaver);
                EXPECT_EQ(left.tableNumber, options.tableNumber);
                // Applied in the order sent: the leaving clears record and row, then the entry, if
                // there is one, writes the automatic player into the empty chair.
                for (const Notice& n : got)
                    ASSERT_NO_FATAL_FAILURE(views[chair].Take(n));
                EXPECT_EQ(views[chair].rows.count(kUsers[leaver]), 0u);
                if (!c.handStarted) {
                    // An automatic player takes the chair, as it held the free chairs.
                    EXPECT_EQ(views[chair].chairs[leaver].userId, CTestTable::kAutomaticUserBase + leaver);
                    EXPECT_EQ(std::string(views[chair].chairs[leaver].name), "auto " + std::to_string(leaver));
                }
            }
            // The looker-on gets as many notices as a seated client, also when the chair it
            // watches is the one left.
            EXPECT_EQ(outlet.Of(kLookerClient, before).size(), c.handStarted ? 1u : 2u);
            EXPECT_TRUE(table->Refusals().empty());
        }
    }
}

TEST_F(SeatNotices, AnEnterWithItsOwnBriefIsAnnouncedWithItAndABriefOfAnotherUserIsRefused)
{
    // Chair 0 is taken first so that there is a client to be told about chair 1.
    ASSERT_EQ(Enter(0).code, kReplyEnterWithPlayers);
    struct Case {
        const char* what;
        int32_t briefUser;
        bool nameEnds;
        bool taken;
    };
    // The accepted case comes last: the refused ones leave client 2 without a chair, so the same
    // user can ask for chair 1 again.
    const Case cases[] = {
        {"another user's brief", kUsers[0], true, false},
        {"a name without its end", kUsers[1], false, false},
        {"the own brief", kUsers[1], true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EnterGameRequest request{};
        request.info = Info(1, kUsers[1]);
        request.extra.brief.userId = c.briefUser;
        request.extra.brief.chair = 3;   // the table seats it where it asked
        CopyStringBounded(request.extra.brief.name, "own name");
        CopyStringBounded(request.extra.brief.secondName, "second");
        // Overwrites the copied name to its last byte, so no zero ends it inside the array.
        if (!c.nameEnds)
            std::memset(request.extra.brief.name, 'x', sizeof(request.extra.brief.name));
        const std::size_t before = outlet.Count();
        const ServerAnswer answer = Send(Request(ClientOf(1), kRequestEnterGame, request));
        const std::vector<Notice> got = outlet.Of(ClientOf(0), before);
        // A refused enter must leave no trace: no notice to chair 0 and no chair for the client.
        if (!c.taken) {
            EXPECT_EQ(answer.code, CTestTable::kRefused);
            EXPECT_TRUE(got.empty());
            EXPECT_EQ(table->ChairOf(ClientOf(1)), -1);
            continue;
        }
        EXPECT_EQ(answer.code, kReplyEnterWithPlayers);
        ASSERT_EQ(got.size(), 2u);
        // The first notice is the automatic player leaving chair 1; the entrant's is the second.
        const PlayerBrief brief = Read<PlayerBriefEntry>(got[1].data).brief;
        EXPECT_EQ(brief.userId, kUsers[1]);
        // Chair and table come from the request's info, not from the brief, which said chair 3 and
        // was given no table number.
        EXPECT_EQ(brief.chair, 1);
        EXPECT_EQ(brief.tableNumber, options.tableNumber);
        EXPECT_EQ(std::string(brief.name), "own name");
        EXPECT_EQ(std::string(brief.secondName), "second");
    }
    // One refusal for each of the two briefs turned down, none for the accepted enter.
    EXPECT_EQ(table->Refusals().size(), 2u);
}

}  // namespace
