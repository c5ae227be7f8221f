// The test server's table: whole hands of automatic chairs, real clients'
// requests judged by the rules with forged ones refused, the echo rules of the
// notifications, the enter reply and the clock that plays for a silent client.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

#include "framework/NotifyRecords.h"
#include "rules/GameNotifyRecords.h"
#include "tests/testtable/ResultPoints.h"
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
using tabletest::TrickAndBottomPoints;

// The longest the clocked test waits for a hand to finish. The test asserts what the wait returns,
// so a table that stalls fails it after a minute at most.
constexpr int kWaitMs = 60000;

class FakeOutlet : public tabletest::NoticeOutlet {
public:
    // The codes one client got, in order.
    std::vector<int32_t> CodesOf(int client) const
    {
        std::vector<int32_t> codes;
        // Notices hands back a copy made under the outlet's lock, and the loop keeps that
        // temporary alive. The table may therefore go on sending from another thread while the
        // codes are picked out.
        for (const Notice& n : Notices())
            if (n.client == client)
                codes.push_back(n.code);
        return codes;
    }
};

// Turns a notice's or reply's bytes back into a record. Data that is too short fails the test but
// does not stop it: the smaller of the two sizes is copied, and the rest of the record keeps its
// initial values. Data longer than the record passes, and its tail is ignored.
template <typename Record>
Record Read(const Bytes& data)
{
    Record record{};
    EXPECT_GE(data.size(), sizeof(Record));
    // The cast to void* tells the compiler that the raw copy over a record with initial values of
    // its own is meant.
    std::memcpy(static_cast<void*>(&record), data.data(), std::min(data.size(), sizeof(Record)));
    return record;
}

// --- automatic chairs ---------------------------------------------------------------

TEST(AutomaticTable, TwoHandsReachTheirResultsAndTheSecondStartsFromTheFirst)
{
    struct Case {
        const char* what;
        int throwingChair;
    };
    // A throwingChair of -1 names no chair, so the first case runs without throws. The other two
    // try the first and the last chair.
    const Case cases[] = {{"plain automatic play", -1}, {"chair 0 leads throws", 0}, {"chair 3 leads throws", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeOutlet outlet;
        TableOptions options;
        options.hands = 2;
        options.throwingChair = c.throwingChair;
        CTestTable table(options, outlet);
        // No client enters and no clock is started, so Begin itself has to play both hands: their
        // results are read on the very next line, without a wait.
        table.Begin();
        const std::vector<RoundResultRecord> results = table.Results();
        const std::vector<StartInfoRecord> starts = table.Starts();
        ASSERT_EQ(results.size(), 2u);
        ASSERT_EQ(starts.size(), 2u);
        EXPECT_FALSE(table.Running());
        for (const RoundResultRecord& result : results) {
            // Only the lowest bit is looked at; the other flags may differ from hand to hand.
            EXPECT_EQ(result.table.endFlags & 0x1, 0x1);
            // By PointsOf a suit holds 5 + 10 + 10 = 25 points, so a deck holds 100 and the two
            // decks in play 200. A card lost or counted twice on the way to the result shows up
            // here if it carries points.
            EXPECT_EQ(TrickAndBottomPoints(result), 200);
            for (int chair = 0; chair < 4; ++chair)
                for (int i = 0; i < kRecordHandUsed; ++i)
                    EXPECT_EQ(result.game.hands[chair][i], kNoCard) << "every card is played";
        }
        EXPECT_EQ(starts[0].roundNumber, 1);
        EXPECT_EQ(starts[1].roundNumber, 2);
        // The second hand: the first result's banker at the first result's levels.
        const ResultLevelPart& first = results[0].level;
        EXPECT_EQ(starts[1].banker, first.nextBanker);
        for (int chair = 0; chair < 4; ++chair)
            EXPECT_EQ(starts[1].levels[chair], first.levels[chair]) << chair;
        // The level played is the banker's own, not a common one: with nextBanker 2, the second
        // hand must be played at levels[2] of the first result.
        EXPECT_EQ(starts[1].level, first.levels[first.nextBanker]);
        EXPECT_TRUE(table.Refusals().empty());
        EXPECT_EQ(outlet.Count(), 0u) << "no client, no notification";
    }
}

// --- four real clients --------------------------------------------------------------

class ClientTable : public ::testing::Test {
protected:
    // Indexed by chair. Chair 0 is user 101 on client 1, chair 3 is user 104 on client 4. Chair,
    // client and user never share a value for the same player, so a table that mixes them up
    // fails.
    static constexpr int kUsers[4] = {101, 102, 103, 104};

    void SetUp() override
    {
        options.players = 4;
        table = std::make_unique<CTestTable>(options, outlet);
    }

    // The new-hand test undoes this with client - 1, so the two must change together.
    static int ClientOf(int chair) { return chair + 1; }

    // OnRequest has to return true for a refused request too. Whether the table agreed is told by
    // the answer's code alone, which the caller checks.
    ServerAnswer Send(const ServerRequest& request)
    {
        ServerAnswer answer;
        EXPECT_TRUE(table->OnRequest(request, answer)) << request.code;
        return answer;
    }

    // A client or user of 0 stands for the chair's own. Giving a user also keeps kUsers from being
    // read, which is what allows a test to ask for chair 4, one past the end of that array.
    ServerAnswer Enter(int chair, bool looker = false, int client = 0, int32_t user = 0)
    {
        EnterGameInfo info{};
        info.userId = user ? user : kUsers[chair];
        info.roomId = options.roomId;
        info.tableNumber = options.tableNumber;
        info.chair = chair;
        info.lookerOn = looker ? 1 : 0;
        return Send(Request(client ? client : ClientOf(chair), kRequestEnterGame, info));
    }

    // The values are matched to the header's fields by position: user, room, table, chair.
    // Reordering the record's fields would silently swap them here.
    TableRequestHeader Header(int chair) const
    {
        return {kUsers[chair], options.roomId, options.tableNumber, chair};
    }

    // Seats all four clients before the first start is sent, so that each of them hears about all
    // the starts. The fatal assertions only leave this function, which is why callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    void SeatAndStart()
    {
        for (int chair = 0; chair < 4; ++chair) {
            const ServerAnswer answer = Enter(chair);
            ASSERT_EQ(answer.code, kReplyEnterWithPlayers);
            // A first enter: the head and the four players, no table behind them.
            EXPECT_EQ(answer.data.size(), sizeof(EnterGameReplyHead) + 4 * sizeof(PlayerBriefEntry));
        }
        for (int chair = 0; chair < 4; ++chair) {
            TableRequestRecord start{};
            start.header = Header(chair);
            EXPECT_EQ(Send(Request(ClientOf(chair), kRequestStart, start, false)).code, kReplyAccepted);
            // The first three starts must leave the table waiting; the one from chair 3, the last
            // to come, sets the hand going.
            EXPECT_EQ(table->Running(), chair == 3);
        }
    }

    // A call that names no card: its count stays 0. Tests build real and forged calls from it by
    // filling in code, suit, rank and count, so the header is right unless they replace it.
    CallTrumpRequest Pass(int chair) const
    {
        CallTrumpRequest call{};
        call.header = Header(chair);
        call.rank = kRankTwo;
        call.twin = kNoCard;
        return call;
    }

    // Every chair passes: the calling ends and the bottom goes to the banker.
    int PassAll()
    {
        for (int chair = 0; chair < 4; ++chair)
            EXPECT_EQ(Send(Request(ClientOf(chair), kRequestCallTrump, Pass(chair))).code, kReplyAccepted);
        // Read only after the fourth pass, since the calling is still open before that. The checks
        // here do not abort, because a function that returns a value cannot use the fatal
        // assertions.
        const TableInfoRecord info = table->TableInfo(0);
        EXPECT_NE(info.status & 0x8, 0) << "burying";
        return info.banker;
    }

    // Asks for the table as this chair sees it and drops the negative codes of empty places. The
    // order of the cards is kept, so a result can be compared directly with the hand in a notice.
    std::vector<int> Hand(int chair) const
    {
        const TableInfoRecord info = table->TableInfo(chair);
        std::vector<int> hand;
        for (int code : info.hand)
            if (code >= 0)
                hand.push_back(code);
        return hand;
    }

    // The lowest card code missing from the chair's hand, or -1 if the hand had every code. It
    // gives the tests a real card whose only fault is that the chair does not hold it.
    int NotHeld(int chair) const
    {
        const std::vector<int> hand = Hand(chair);
        for (int code = 0; code < kCardCodeCount; ++code)
            if (std::find(hand.begin(), hand.end(), code) == hand.end())
                return code;
        return -1;
    }

    // Client and chair are separate so that a test can send a play in another chair's name. An
    // empty list makes a play of count 0, which the tests use as the automatic play. The cards
    // must fit the record's array, as the copy does not check.
    ServerRequest PlayOf(int client, int chair, const std::vector<int>& cards) const
    {
        PlayCardsRequest play;
        play.header = Header(chair);
        play.senderChair = chair;
        play.count = int32_t(cards.size());
        std::copy(cards.begin(), cards.end(), play.cards);
        ServerRequest request;
        request.client = client;
        request.code = kRequestPlayCards;
        request.needReply = true;
        const auto* p = reinterpret_cast<const uint8_t*>(&play);
        // Only the bytes that count calls for are sent, not the whole record, so the length of the
        // request agrees with the count inside it.
        request.data.assign(p, p + PlayCardsRequestLength(play.count));
        return request;
    }

    // A refused request: the failure reply, a refusal logged, nothing sent, the table as it was.
    void ExpectRefused(const char* what, const ServerRequest& request)
    {
        SCOPED_TRACE(what);
        const std::size_t notices = outlet.Count();
        const std::size_t refusals = table->Refusals().size();
        // The state is taken through chair 0's eyes both times, so a change that chair 0 cannot
        // see would not be noticed here.
        const TableInfoRecord before = table->TableInfo(0);
        const ServerAnswer answer = Send(request);
        EXPECT_EQ(answer.code, CTestTable::kRefused);
        EXPECT_EQ(table->Refusals().size(), refusals + 1);
        EXPECT_EQ(outlet.Count(), notices);
        const TableInfoRecord after = table->TableInfo(0);
        // The comparison stops in front of turnSeconds: that field, and whatever is laid out
        // behind it, may change without failing the test.
        EXPECT_EQ(std::memcmp(&before, &after, offsetof(TableInfoRecord, turnSeconds)), 0);
    }

    // The table is declared last and so destroyed first, while the options and the outlet it was
    // built with still exist.
    TableOptions options;
    FakeOutlet outlet;
    std::unique_ptr<CTestTable> table;
};

TEST_F(ClientTable, TheHandStartsWhenEveryChairIsReady)
{
    ASSERT_NO_FATAL_FAILURE(SeatAndStart());
    for (int chair = 0; chair < 4; ++chair) {
        const std::vector<int32_t> codes = outlet.CodesOf(ClientOf(chair));
        ASSERT_FALSE(codes.empty());
        // The new hand has to be the last notice: the ready notices of the fourth start come
        // before it.
        EXPECT_EQ(codes.back(), kNotifyNewHand);
        // Every client was seated before the first start: each sees all four.
        EXPECT_EQ(std::count(codes.begin(), codes.end(), kNotifyPlayerReady), 4);
        EXPECT_EQ(std::count(codes.begin(), codes.end(), kNotifyReadyFlags), 4);
    }
    // Each chair's own hand in its start.
    for (const Notice& n : outlet.Notices()) {
        if (n.code != kNotifyNewHand)
            continue;
        const StartInfoRecord start = Read<StartInfoRecord>(n.data);
        std::vector<int> hand;
        for (int code : start.hand)
            if (code >= 0)
                hand.push_back(code);
        EXPECT_EQ(hand, Hand(n.client - 1));
        EXPECT_EQ(hand.size(), 25u);
    }
    // A chair that is taken, a chair that is none.
    EXPECT_EQ(Enter(2, false, 9, 555).code, CTestTable::kRefused);
    // Chairs run from 0 to 3, so 4 is the first number that names none. Client 9 and user 555 are
    // new to the table, which leaves the chair as the reason for the refusal.
    EXPECT_EQ(Enter(4, false, 9, 555).code, CTestTable::kRefused);
}

TEST_F(ClientTable, AUserSitsAtOneChairOnly)
{
    ASSERT_EQ(Enter(0).code, kReplyEnterWithPlayers);
    // Client 2 asks for the free chair 1, but as user 101, who already sits at chair 0.
    EXPECT_EQ(Enter(1, false, 2, kUsers[0]).code, CTestTable::kRefused);
    EXPECT_EQ(table->ChairOf(2), -1);
    // The refused attempt must not have taken the chair: its proper user can still sit down there.
    EXPECT_EQ(Enter(1).code, kReplyEnterWithPlayers);
}

TEST_F(ClientTable, AReEnterDuringTheHandGetsTheTable)
{
    ASSERT_NO_FATAL_FAILURE(SeatAndStart());
    const ServerAnswer answer = Enter(1);
    ASSERT_EQ(answer.code, kReplyEnterWithPlayers);
    // The reply is the head, four player entries and then, only while a hand runs, the table
    // record. The first enter in SeatAndStart stops after the entries.
    const std::size_t head = sizeof(EnterGameReplyHead) + 4 * sizeof(PlayerBriefEntry);
    ASSERT_EQ(answer.data.size(), head + sizeof(TableInfoRecord));
    TableInfoRecord tail{};
    std::memcpy(&tail, answer.data.data() + head, sizeof(tail));
    EXPECT_EQ(tail.roundNumber, 1);
    // Hand leaves out empty places while this takes the first 25 as they are, so the two match
    // only if the cards lie at the front without gaps.
    EXPECT_EQ(std::vector<int>(tail.hand, tail.hand + 25), Hand(1));
}

TEST_F(ClientTable, ForgedCallsAndOutOfPhaseRequestsAreRefused)
{
    ASSERT_NO_FATAL_FAILURE(SeatAndStart());
    const int card = Hand(0)[0];
    // Sent by client 1, who sits at chair 0, while the header is that of chair 1 and its user.
    CallTrumpRequest otherChair = Pass(1);
    CallTrumpRequest forgedCount = Pass(0);
    forgedCount.code = card;
    forgedCount.suit = CardSuitOf(card);
    forgedCount.rank = CardRankOf(card);
    forgedCount.count = 2;
    forgedCount.twin = card;   // the same card counted twice
    CallTrumpRequest threeCards = forgedCount;
    threeCards.count = 3;
    CallTrumpRequest notHeld = Pass(0);
    notHeld.code = NotHeld(0);
    // Suit and rank are worked out from the code, so the call agrees with itself and can be
    // refused only for a card that is not in the hand.
    notHeld.suit = CardSuitOf(notHeld.code);
    notHeld.rank = CardRankOf(notHeld.code);
    notHeld.count = 1;
    BuryRequest bury{};
    bury.header = Header(0);
    ServerRequest shortCall = Request(1, kRequestCallTrump, Pass(0));
    shortCall.data.pop_back();

    // A refusal leaves the table as it was, so one deal serves the whole list: each request still
    // meets the calling of trump.
    ExpectRefused("a call for another chair", Request(1, kRequestCallTrump, otherChair));
    ExpectRefused("a call with a forged count", Request(1, kRequestCallTrump, forgedCount));
    ExpectRefused("a call of three cards", Request(1, kRequestCallTrump, threeCards));
    ExpectRefused("a call of a card not held", Request(1, kRequestCallTrump, notHeld));
    ExpectRefused("a call one byte short", shortCall);
    ExpectRefused("a bury while trump is called", Request(1, kRequestBury, bury));
    // Chair 0 does hold this card; it is the phase that makes the play wrong.
    ExpectRefused("a play while trump is called", PlayOf(1, 0, {card}));
    ExpectRefused("a call from a stranger", Request(9, kRequestCallTrump, Pass(0)));
}

TEST_F(ClientTable, TheBuryOnlyFromTheBankerAndItsEchoes)
{
    ASSERT_NO_FATAL_FAILURE(SeatAndStart());
    const int banker = PassAll();
    ASSERT_GE(banker, 0);
    ASSERT_LT(banker, 4);
    const int other = (banker + 1) % 4;

    // Right header and cards the chair really holds: the one fault is that the chair is not the
    // banker.
    BuryRequest wrongChair{};
    wrongChair.header = Header(other);
    const std::vector<int> otherHand = Hand(other);
    std::copy(otherHand.begin(), otherHand.begin() + 8, wrongChair.codes);
    BuryRequest forgedChair = wrongChair;   // another client names the banker's chair
    forgedChair.header = Header(banker);
    BuryRequest notHeld{};
    notHeld.header = Header(banker);
    const std::vector<int> bankerHand = Hand(banker);
    std::copy(bankerHand.begin(), bankerHand.begin() + 7, notHeld.codes);
    // Seven cards of the banker's hand and, in the eighth place, one that is not in it. A check
    // that looked at the first cards only would let this through.
    notHeld.codes[7] = NotHeld(banker);
    // The automatic bury names no cards and carries the marker instead. The same record is refused
    // from another client while the banker has time left, and accepted below from the banker's own
    // client.
    BuryRequest earlyAutomatic{};
    earlyAutomatic.header = Header(banker);
    for (int i = 0; i < kBuryCards; ++i)
        earlyAutomatic.codes[i] = kNoCard;
    earlyAutomatic.marker = kAutoChoiceMarker;

    ExpectRefused("a bury from the wrong chair", Request(ClientOf(other), kRequestBury, wrongChair));
    ExpectRefused("a bury for the banker from another client", Request(ClientOf(other), kRequestBury, forgedChair));
    ExpectRefused("an automatic bury before the banker's time ran out",
                  Request(ClientOf(other), kRequestBury, earlyAutomatic));
    ExpectRefused("a bury of a card the banker does not hold", Request(ClientOf(banker), kRequestBury, notHeld));

    // Marks where the notices of the accepted bury begin. Those of the seating and the calling lie
    // before it and must not be counted.
    const std::size_t before = outlet.Count();
    EXPECT_EQ(Send(Request(ClientOf(banker), kRequestBury, earlyAutomatic)).code, kReplyAccepted);
    const TableInfoRecord info = table->TableInfo(banker);
    const bool exchange = (info.status & 0x2000) != 0;
    // 225005 to every client, the banker included; with no exchange round 225110 at once behind it.
    const std::vector<Notice> all = outlet.Notices();
    for (int chair = 0; chair < 4; ++chair) {
        std::vector<Notice> mine;
        for (std::size_t i = before; i < all.size(); ++i)
            if (all[i].client == ClientOf(chair))
                mine.push_back(all[i]);
        ASSERT_GE(mine.size(), exchange ? 1u : 2u) << chair;
        EXPECT_EQ(mine[0].code, kNotifyBottomBuried) << chair;
        const BottomBuriedRecord buried = Read<BottomBuriedRecord>(mine[0].data);
        EXPECT_EQ(buried.header.chair, banker);
        // With banker 1 and no exchange round, client 2 reads card codes here and clients 1, 3 and
        // 4 read negative ones. With an exchange round all four read the codes.
        EXPECT_EQ(buried.bottom[0] >= 0, chair == banker || exchange)
            << "the banker sees the buried cards, and every chair for the exchange round";
        if (!exchange) {
            EXPECT_EQ(mine[1].code, kNotifyExchangeFinished) << chair;
        }
    }
}

TEST_F(ClientTable, PlaysOutOfTurnOrOfCardsNotHeldAreRefusedAndAPlayIsEchoedToTheOthers)
{
    ASSERT_NO_FATAL_FAILURE(SeatAndStart());
    const int banker = PassAll();
    BuryRequest automatic{};
    automatic.header = Header(banker);
    for (int i = 0; i < kBuryCards; ++i)
        automatic.codes[i] = kNoCard;
    automatic.marker = kAutoChoiceMarker;
    ASSERT_EQ(Send(Request(ClientOf(banker), kRequestBury, automatic)).code, kReplyAccepted);
    // The exchange round: each chair in turn passes.
    for (int turns = 0; turns < 4 && (table->TableInfo(0).status & 0x2000); ++turns) {
        // Read again on each pass, because an accepted exchange moves the turn. The loop ends when
        // the status bit clears, or after four turns at most, and does not run at all if the deal
        // has no exchange round.
        const int chair = table->TableInfo(0).currentChair;
        ExchangeRequest pass{};
        pass.header = Header(chair);
        std::fill(std::begin(pass.given), std::end(pass.given), kNoCard);
        std::fill(std::begin(pass.taken), std::end(pass.taken), kNoCard);
        ASSERT_EQ(Send(Request(ClientOf(chair), kRequestExchange, pass)).code, kReplyAccepted);
    }
    TableInfoRecord info = table->TableInfo(0);
    ASSERT_NE(info.status & 0x100, 0) << "playing";
    const int leader = info.currentChair;
    // The turn runs downwards: with leader 1 the next chair is (1 + 3) % 4 = 0, while this picks
    // chair 2. The chosen chair is neither the one to play nor the one after it.
    const int other = (leader + 1) % 4;

    ExpectRefused("a play out of turn", PlayOf(ClientOf(other), other, {Hand(other)[0]}));
    ExpectRefused("a play of a card not held", PlayOf(ClientOf(leader), leader, {NotHeld(leader)}));
    ExpectRefused("a play for the leader from another client", PlayOf(ClientOf(other), leader, {Hand(leader)[0]}));
    // An empty play from another client asks the table to play for the leader, which is refused as
    // long as the leader's time has not run out.
    ExpectRefused("an automatic play for a chair with time left", PlayOf(ClientOf(other), leader, {}));

    const int card = Hand(leader)[0];
    const std::size_t before = outlet.Count();
    const ServerAnswer answer = Send(PlayOf(ClientOf(leader), leader, {card}));
    ASSERT_EQ(answer.code, kReplyAccepted);
    const PlayCardsReply reply = Read<PlayCardsReply>(answer.data);
    EXPECT_EQ(reply.nextChair, (leader + 3) % 4) << "the turn goes to the chair before";
    EXPECT_EQ(reply.leads, 0);
    // 221170 to the three others, not to the player whose reply told it.
    const std::vector<Notice> all = outlet.Notices();
    std::vector<int> told;
    for (std::size_t i = before; i < all.size(); ++i) {
        ASSERT_EQ(all[i].code, kNotifyCardsPlayed);
        told.push_back(all[i].client);
        const CardsPlayedRecord played = Read<CardsPlayedRecord>(all[i].data);
        EXPECT_EQ(played.chair, leader);
        EXPECT_EQ(played.nextChair, reply.nextChair);
        EXPECT_EQ(played.placeInTrick, 1);
        EXPECT_EQ(played.count, 1);
        EXPECT_EQ(played.cards[0], card);
        EXPECT_EQ(played.cards[1], kNoCard);
        // One card of 25 has been played.
        EXPECT_EQ(played.cardsLeft, 24);
    }
    // The order in which the others are told does not matter. Comparing the sorted lists whole
    // still catches a client left out, told twice or told by mistake.
    std::sort(told.begin(), told.end());
    std::vector<int> others;
    for (int chair = 0; chair < 4; ++chair)
        if (chair != leader)
            others.push_back(ClientOf(chair));
    EXPECT_EQ(told, others);
    // This card is taken from the hand as it is after the play, so the chair holds it and only the
    // turn is wrong.
    ExpectRefused("the same chair again", PlayOf(ClientOf(leader), leader, {Hand(leader)[0]}));

    // The clients leave: their chairs are played to the result.
    for (int chair = 0; chair < 4; ++chair)
        table->OnClientGone(ClientOf(chair));
    // No clock runs in this test, so the hand must have been played out within the OnClientGone
    // calls.
    ASSERT_EQ(table->Results().size(), 1u);
    EXPECT_EQ(TrickAndBottomPoints(table->Results()[0]), 200);
}

TEST_F(ClientTable, CallsAreEchoedToEveryClientTheCallerIncluded)
{
    ASSERT_NO_FATAL_FAILURE(SeatAndStart());
    const TableInfoRecord info = table->TableInfo(0);
    // A single level card of any chair calls.
    for (int chair = 0; chair < 4; ++chair) {
        for (int code : Hand(chair)) {
            // Jokers are passed over by their code before the rank is compared, as a level card is
            // one of a suit.
            if (code >= kFirstJokerCode || CardRankOf(code) != info.level)
                continue;
            CallTrumpRequest call = Pass(chair);
            call.code = code;
            call.suit = CardSuitOf(code);
            call.rank = CardRankOf(code);
            call.count = 1;
            const std::size_t before = outlet.Count();
            ASSERT_EQ(Send(Request(ClientOf(chair), kRequestCallTrump, call)).code, kReplyAccepted);
            const std::vector<Notice> all = outlet.Notices();
            // Exactly four new notices: one for each client, and nothing else set off by the call.
            ASSERT_EQ(all.size(), before + 4);
            for (std::size_t i = before; i < all.size(); ++i) {
                EXPECT_EQ(all[i].code, kNotifyTrumpCalled);
                const TrumpCalledRecord called = Read<TrumpCalledRecord>(all[i].data);
                EXPECT_EQ(called.caller, chair);
                EXPECT_EQ(called.card, code);
                EXPECT_EQ(called.count, 1);
            }
            return;
        }
    }
    // The deal is random. Two decks have eight level cards, so this happens only when all of them
    // lie in the eight cards of the bottom.
    GTEST_SKIP() << "no chair holds a level card in this deal";
}

// --- the clock ----------------------------------------------------------------------

TEST(ClockedTable, AClientThatNeverActsIsPlayedForWhenItsTimeRunsOut)
{
    FakeOutlet outlet;
    TableOptions options;
    // One client is expected, so its start alone sets the hand going and the other three chairs
    // play by themselves.
    options.players = 1;
    options.turnMs = 5;   // the server's setting, short for the test
    options.hands = 1;
    CTestTable table(options, outlet);
    EnterGameInfo info{};
    info.userId = 4242;
    info.chair = 2;
    ServerAnswer answer;
    ASSERT_TRUE(table.OnRequest(Request(7, kRequestEnterGame, info), answer));
    TableRequestRecord start{};
    start.header.userId = 4242;
    start.header.chair = 2;
    ASSERT_TRUE(table.OnRequest(Request(7, kRequestStart, start, false), answer));
    ASSERT_TRUE(table.Running());
    // The client sends nothing after its start, so from here on only the clock can move its chair
    // forward.
    table.StartClock();
    ASSERT_TRUE(table.WaitForResults(1, kWaitMs));
    // Stopped before the notices are read, so that the clock adds nothing while the last one is
    // examined.
    table.StopClock();
    EXPECT_EQ(TrickAndBottomPoints(table.Results()[0]), 200);
    const std::vector<int32_t> codes = outlet.CodesOf(7);
    EXPECT_EQ(codes.back(), kNotifyRoundResult);
    EXPECT_NE(std::find(codes.begin(), codes.end(), kNotifyBottomToBanker), codes.end());
    EXPECT_NE(std::find(codes.begin(), codes.end(), kNotifyTrickOver), codes.end());
}

}  // namespace

// --- scenario switches --------------------------------------------------------------

class OneClientTable : public ::testing::Test {
protected:
    // Builds the table here and not in SetUp, because each test chooses its switches first; until
    // this has run, table is null. The number of players is forced to 1, whatever was given, and
    // client 1 sits down at chair 0 as user 501.
    void Open(const TableOptions& given)
    {
        options = given;
        options.players = 1;
        table = std::make_unique<CTestTable>(options, outlet);
        ASSERT_EQ(Enter(1, 501, 0, false).code, kReplyEnterWithPlayers);
    }
    ServerAnswer Enter(int client, int32_t user, int chair, bool looker)
    {
        EnterGameInfo info{};
        info.userId = user;
        info.chair = chair;
        info.lookerOn = looker ? 1 : 0;
        ServerAnswer answer;
        EXPECT_TRUE(table->OnRequest(Request(client, kRequestEnterGame, info), answer));
        return answer;
    }
    template <typename Record>
    ServerAnswer Send(int client, int32_t code, const Record& record, bool waits = false)
    {
        ServerAnswer answer;
        EXPECT_TRUE(table->OnRequest(Request(client, code, record, waits), answer));
        return answer;
    }
    // One start is enough with a single client. The header's chair stays 0, which is where Open
    // seated it.
    void StartHand()
    {
        TableRequestRecord start{};
        start.header.userId = 501;
        Send(1, kRequestStart, start);
        ASSERT_TRUE(table->Running());
    }
    // Picks one client's notices of one code, in the order they were sent. Tests call it again
    // after each step to see whether the number has grown.
    std::vector<Notice> Of(int client, int32_t code) const
    {
        std::vector<Notice> found;
        for (const Notice& n : outlet.Notices())
            if (n.client == client && n.code == code)
                found.push_back(n);
        return found;
    }

    TableOptions options;
    FakeOutlet outlet;
    std::unique_ptr<CTestTable> table;
};

TEST_F(OneClientTable, AnAutomaticChairAsksToQuitAndTheOthersAnswerAQuitRequest)
{
    TableOptions given;
    given.quitChair = 3;
    given.agreeToQuit = true;
    ASSERT_NO_FATAL_FAILURE(Open(given));
    ASSERT_NO_FATAL_FAILURE(StartHand());
    const std::vector<Notice> asked = Of(1, kNotifyQuitRequest);
    ASSERT_EQ(asked.size(), 1u);
    // An automatic chair's user id is the base plus its chair number, so chair 3 is known by base
    // + 3.
    EXPECT_EQ(Read<QuitRequestRecord>(asked[0].data).userId, CTestTable::kAutomaticUserBase + 3);

    QuitRequest quit{};
    quit.header.userId = 501;
    CopyStringBounded(quit.reason, "late");
    Send(1, kRequestQuit, quit);
    // The asker is not told its own request; each automatic chair answers it.
    EXPECT_EQ(Of(1, kNotifyQuitRequest).size(), 1u);
    const std::vector<Notice> answers = Of(1, kNotifyQuitReply);
    // Four chairs less the one that asked. Chair 3 answers too, although it has a request of its
    // own open.
    ASSERT_EQ(answers.size(), 3u);
    for (const Notice& n : answers) {
        const QuitReplyRecord reply = Read<QuitReplyRecord>(n.data);
        EXPECT_EQ(reply.requesterUserId, 501);
        EXPECT_EQ(reply.agreed, 1);
    }
    // The client answers the automatic chair's request: it shows its answer itself.
    QuitReply answer{};
    answer.header.userId = 501;
    answer.requesterUserId = CTestTable::kAutomaticUserBase + 3;
    answer.agree = 0;
    Send(1, kRequestQuitReply, answer);
    EXPECT_EQ(Of(1, kNotifyQuitReply).size(), 3u) << "the answerer is not told its own answer";
    EXPECT_TRUE(table->Refusals().empty());
}

TEST_F(OneClientTable, APlayerHearsTheGameRunsOnlyWhileAHandIsPlayed)
{
    TableOptions given;
    given.hands = 1;
    ASSERT_NO_FATAL_FAILURE(Open(given));
    TableRequestRecord ask{};
    ask.header.userId = 501;
    // The same question gets two answers: a plain acceptance while no hand runs, and the
    // game-running code once one does.
    EXPECT_EQ(Send(1, kRequestIsGameRunning, ask, true).code, kReplyAccepted) << "before the hand";
    ASSERT_NO_FATAL_FAILURE(StartHand());
    EXPECT_EQ(Send(1, kRequestIsGameRunning, ask, true).code, kReplyGameRunning);
    // With its only client gone, the table plays chair 0 as well, so the hand reaches its result
    // although the test starts no clock.
    table->OnClientGone(1);
    ASSERT_TRUE(table->WaitForResults(1, 20000));
    EXPECT_FALSE(table->Running());
    EXPECT_TRUE(table->Refusals().empty());
}

TEST_F(OneClientTable, ResultsAskForTheNextHandUntilTheLastAndTheCodeTextComesWithTheFirstHand)
{
    TableOptions given;
    given.hands = 2;
    given.turnMs = 1;
    given.startsByItself = true;
    given.codeText = "http://127.0.0.1/table?room=7&table=1";
    ASSERT_NO_FATAL_FAILURE(Open(given));
    ASSERT_NO_FATAL_FAILURE(StartHand());
    const std::vector<Notice> codes = Of(1, kNotify2DCodeText);
    ASSERT_EQ(codes.size(), 1u);
    // The text lies behind a fixed offset and ends with a zero byte, which accounts for the extra
    // 1.
    ASSERT_EQ(codes[0].data.size(), kNotifyTextOffset + given.codeText.size() + 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(codes[0].data.data()) + kNotifyTextOffset),
              given.codeText);
    // The server plays the client's turns as soon as they come; the client starts the second hand.
    table->StartClock();
    // The second start may only be sent once the first hand has its result, so the test waits here
    // before sending it.
    ASSERT_TRUE(table->WaitForResults(1, 20000));
    TableRequestRecord start{};
    start.header.userId = 501;
    Send(1, kRequestStart, start);
    ASSERT_TRUE(table->WaitForResults(2, 20000));
    table->StopClock();
    const std::vector<RoundResultRecord> results = table->Results();
    EXPECT_EQ(results[0].table.continuation & 0x1, 0x1) << "another hand follows";
    EXPECT_EQ(results[1].table.continuation & 0x1, 0) << "the last hand";
    EXPECT_EQ(Of(1, kNotify2DCodeText).size(), 1u) << "the second hand sends no code";
}

TEST_F(OneClientTable, ALookerOnSeesNoHandUntilThePlayerLetsIt)
{
    ASSERT_NO_FATAL_FAILURE(Open(TableOptions()));
    ASSERT_EQ(Enter(5, 777, 0, true).code, kReplyEnterWithPlayers);
    // A looker-on is let in at chair 0 beside its player but does not occupy it, so no chair is
    // reported for client 5.
    EXPECT_EQ(table->ChairOf(5), -1);
    ASSERT_NO_FATAL_FAILURE(StartHand());
    const std::vector<Notice> starts = Of(5, kNotifyNewHand);
    ASSERT_EQ(starts.size(), 1u);
    for (int code : Read<StartInfoRecord>(starts[0].data).hand)
        EXPECT_EQ(code, kNoCard);

    TableRequestRecord ask{};
    ask.header.userId = 777;
    // The wish to see the cards goes to the player being watched, as a notice to client 1. Nothing
    // is shown until that player answers.
    Send(5, kRequestWatchCards, ask);
    const std::vector<Notice> asks = Of(1, kNotifyWatchRequest);
    ASSERT_EQ(asks.size(), 1u);
    EXPECT_EQ(Read<WatchRequestRecord>(asks[0].data).userId, 777);

    WatchPermissionRequest allow{};
    allow.header.userId = 501;
    allow.watcherUserId = 777;
    allow.allow = 1;
    // One permission brings the looker-on two notices: the answer itself and then the hand, all 25
    // cards, as no card has been played yet.
    Send(1, kRequestWatchPermission, allow);
    ASSERT_EQ(Of(5, kNotifyWatchPermission).size(), 1u);
    const std::vector<Notice> hands = Of(5, kNotifyLookerHand);
    ASSERT_EQ(hands.size(), 1u);
    const LookerHandRecord hand = Read<LookerHandRecord>(hands[0].data);
    EXPECT_EQ(hand.chair, 0);
    EXPECT_EQ(hand.count, 25);
    // A looker-on plays nothing.
    PlayCardsRequest play;
    play.count = 1;
    // A card the watched chair really holds, taken from the hand just shown, so the card itself is
    // no ground for the refusal.
    play.cards[0] = hand.cards[0];
    ServerRequest request;
    request.client = 5;
    request.code = kRequestPlayCards;
    request.needReply = true;
    const auto* p = reinterpret_cast<const uint8_t*>(&play);
    // Built by hand because the Request helper takes the whole record, while a play is sent only
    // as long as its count needs.
    request.data.assign(p, p + PlayCardsRequestLength(1));
    ServerAnswer answer;
    ASSERT_TRUE(table->OnRequest(request, answer));
    EXPECT_EQ(answer.code, CTestTable::kRefused);
}
