// The automatic chairs' calls and exchanges over fixed deals: what they choose
// and that the rules take every choice; the table's automatic chairs answer the
// players' calls, and whole hands of them lose no request and no point.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "rules/GameNotifyRecords.h"
#include "tests/calls/CallsTestSupport.h"
#include "tests/testtable/TableTestSupport.h"
#include "tools/testserver/AutoPlayer.h"
#include "tools/testserver/TestTable.h"
#include "transport/GameRequestRecords.h"

namespace {

using namespace callstest;
using testserver::AutoCall;
using testserver::AutoExchange;

// A chair's hand: the cards named, then the highest free cards of each suit
// that are no level cards until the suit holds its length.
struct Shape {
    int chair;
    // Named cards go into the hand as they stand. A code already claimed by the bottom or by
    // another shape makes the whole deal fail.
    std::vector<int> cards;
    // Jokers count in no suit, so the lengths plus the named jokers must come to 25: one joker
    // goes with four suits of 6, two jokers with 6 + 6 + 6 + 5.
    int lengths[4];   // diamonds, clubs, hearts, spades, the named cards counted
};

// A deal of shaped chairs and named bottom cards. The level cards left over go
// to the bottom while it has room; the rest of the deck to the chairs without a
// shape, in code order, then to the bottom.
bool BuildShapedDeal(CLevelUpRules& rules, int level, const std::vector<Shape>& shapes, std::vector<int> bottom)
{
    bool used[kCardCodeCount] = {};
    std::vector<int> hands[4];
    bool shaped[4] = {};
    // Claims a code for one place in the deal. A false answer ends the build for a named card; in
    // the fills below it just means trying the next code.
    const auto take = [&used](int code) {
        if (code < 0 || code >= kCardCodeCount || used[code])
            return false;
        used[code] = true;
        return true;
    };
    // The named cards of the bottom and of every shape are claimed before a suit is filled;
    // otherwise the fill of one chair could take a card named for another.
    for (int code : bottom)
        if (!take(code))
            return false;
    for (const Shape& s : shapes) {
        if (s.chair < 0 || s.chair > 3 || shaped[s.chair])
            return false;
        shaped[s.chair] = true;
        for (int code : s.cards)
            if (!take(code))
                return false;
        hands[s.chair] = s.cards;
    }
    for (const Shape& s : shapes) {
        std::vector<int>& hand = hands[s.chair];
        for (int suit = 0; suit < 4; ++suit) {
            int held = int(std::count_if(hand.begin(), hand.end(), [suit](int c) { return CardSuitOf(c) == suit; }));
            // Walks the suit's 26 codes from the top down, for hearts 77 to 52, and stops at the
            // length: one named heart and a length of 7 bring six more. Shapes earlier in the list
            // fill first and get the higher codes.
            for (int code = suit * 26 + 25; code >= suit * 26 && held < s.lengths[suit]; --code)
                if (CardRankOf(code) != level && take(code)) {
                    hand.push_back(code);
                    ++held;
                }
            // Also fails when the named cards alone exceed the length, for then the fill adds
            // nothing and held stays too high.
            if (held != s.lengths[suit])
                return false;
        }
        if (hand.size() != 25)
            return false;
    }
    // Keeps stray level cards out of the unshaped hands while there is room. With one five named
    // and no bottom given, the other seven go down and one place is left; with eight bottom cards
    // given, the loop does nothing.
    for (int code = 0; code < kFirstJokerCode && bottom.size() < 8; ++code)
        if (CardRankOf(code) == level && take(code))
            bottom.push_back(code);
    int next = 0;
    for (int code = 0; code < kCardCodeCount; ++code) {
        if (used[code])
            continue;
        bool placed = false;
        // The loop's step also runs after a card is placed, so next already points past the chair
        // that took it and the following card starts at the next chair. Four tries look at each
        // chair once; shaped and full chairs are passed over.
        for (int k = 0; k < 4 && !placed; ++k, next = (next + 1) % 4)
            if (!shaped[next] && hands[next].size() < 25) {
                hands[next].push_back(code);
                placed = true;
            }
        if (!placed && bottom.size() < 8) {
            bottom.push_back(code);
            placed = true;
        }
        // Hands and bottom hold 4 * 25 + 8 = 108 cards; a card without a place means that the
        // shapes and the bottom do not add up.
        if (!placed)
            return false;
    }
    // The rules get a list of 39 places for a chair: its 25 cards in front, the rest filled with
    // kNoCard.
    int lists[4][39];
    for (int k = 0; k < 4; ++k) {
        if (hands[k].size() != 25)
            return false;
        for (int i = 0; i < 39; ++i)
            lists[k][i] = i < 25 ? hands[k][size_t(i)] : kNoCard;
    }
    // The size is tested first, since BuildCardOwnerList gets a bare pointer and cannot see how
    // many cards lie behind it.
    return bottom.size() == 8 && rules.BuildCardOwnerList(lists, bottom.data()) == 1;
}

// The table's rules with a fixed deal: calling open at the level, the banker current.
class AutoRules : public testserver::CTableRules {
public:
    AutoRules() : CTableRules(7, 1) {}

    // Puts the rules straight into the calling phase by setting their state by hand. The deal
    // comes first: if it cannot be built, the answer is false and the members set below keep their
    // values.
    bool Open(int level, int banker, const std::vector<Shape>& shapes, const std::vector<int>& bottom = {})
    {
        if (!BuildShapedDeal(*this, level, shapes, bottom))
            return false;
        m_level = level;
        m_banker = banker;
        m_roundNumber = 1;
        m_trumpSuit = 3;
        m_status = TableStatus::kGameRunning | TableStatus::kCalling;
        SetCurrentChair(banker);
        return AssignTeams() == 2;
    }

    std::vector<int> Hand(int chair)
    {
        int hand[kHandListSize];
        const int n = GetHandCards(chair, hand, kHandListSize);
        return std::vector<int>(hand, hand + n);
    }
};

constexpr int k5D = Code(D, kFive), k5C = Code(C, kFive), k5H = Code(H, kFive), k5S = Code(S, kFive);

// The rules read their settings from a file that no test writes.
using AutoPlayerTest = rulestest::RulesTest;

// Chair 1 sits between chairs 0 and 2, its partner is chair 3; the banker is chair 0.
TEST_F(AutoPlayerTest, AChairCallsTheLevelCardsOfASuitItHoldsWellAndOutbidsOnlyAsTheRulesAllow)
{
    struct Earlier {
        int chair, code, count;
    };
    struct Case {
        const char* name;
        std::vector<Shape> others;
        std::vector<Earlier> calls;
        Shape chair1;
        int code, count;   // the call expected, count 0 a pass
    };
    const Shape single5C{0, {k5C}, {6, 7, 6, 6}};
    const Shape pair5C{0, {k5C, Second(k5C)}, {6, 7, 6, 6}};
    const Shape pair5D{2, {k5D, Second(k5D)}, {7, 6, 6, 6}};
    // When more than one suit could be called, length decides first, then a pair before a single,
    // then the suit. Against the diamond pair that overturned clubs, a heart pair is expected to
    // be called but a spade pair is not, so outbidding does not follow the suit numbers 0 to 3.
    const Case cases[] = {
        {"a five and seven hearts call", {}, {}, {1, {k5H}, {6, 6, 7, 6}}, k5H, 1},
        {"both fives of hearts call as a pair", {}, {}, {1, {k5H, Second(k5H)}, {6, 6, 7, 6}}, k5H, 2},
        {"no five passes however long a suit", {}, {}, {1, {}, {4, 4, 13, 4}}, 0, 0},
        {"a five of a short suit passes", {}, {}, {1, {k5H}, {8, 7, 4, 6}}, 0, 0},
        {"the longer of two suits with fives", {}, {}, {1, {k5H, k5S}, {5, 5, 7, 8}}, k5S, 1},
        {"equal lengths: the pair before the single", {}, {}, {1, {k5H, k5S, Second(k5S)}, {5, 6, 7, 7}}, k5S, 2},
        {"equal lengths and counts: the higher suit", {}, {}, {1, {k5D, k5H}, {7, 4, 7, 7}}, k5H, 1},
        {"an opponent's single falls to a pair", {single5C}, {{0, k5C, 1}},
         {1, {k5H, Second(k5H)}, {6, 6, 7, 6}}, k5H, 2},
        {"an opponent's single stands against a single", {single5C}, {{0, k5C, 1}}, {1, {k5H}, {6, 6, 7, 6}}, 0, 0},
        {"an opponent's first pair stands for good", {pair5C}, {{0, k5C, 2}},
         {1, {k5H, Second(k5H)}, {6, 6, 7, 6}}, 0, 0},
        {"a pair that overturned falls to a higher pair", {single5C, pair5D}, {{0, k5C, 1}, {2, k5D, 2}},
         {1, {k5H, Second(k5H)}, {6, 6, 7, 6}}, k5H, 2},
        {"a pair that overturned stands against a lower pair", {single5C, pair5D}, {{0, k5C, 1}, {2, k5D, 2}},
         {1, {k5S, Second(k5S)}, {6, 6, 6, 7}}, 0, 0},
        {"the partner's call stands", {{3, {k5C}, {6, 7, 6, 6}}}, {{3, k5C, 1}},
         {1, {k5H, Second(k5H)}, {6, 6, 7, 6}}, 0, 0},
        {"the own call stands", {}, {{1, k5S, 1}}, {1, {k5S, k5H, Second(k5H)}, {5, 5, 7, 8}}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AutoRules r;
        std::vector<Shape> shapes = c.others;
        shapes.push_back(c.chair1);
        ASSERT_TRUE(r.Open(kFive, 0, shapes));
        for (const Earlier& e : c.calls) {
            const CallTrumpRequest earlier = Call(e.chair, e.code, e.count);
            // An earlier call that the rules turned down would leave nothing to outbid, and the
            // case would test another situation.
            ASSERT_EQ(r.CheckTrumpCall(&earlier), 1);
        }
        const int standing = r.CallingChair();
        const CallTrumpRequest call = AutoCall(r, 1);
        EXPECT_EQ(call.header.chair, 1);
        EXPECT_EQ(call.count, c.count);
        EXPECT_EQ(r.CheckTrumpCall(&call), 1) << "the rules take it";
        // A pass has no card to compare, and the code 0 in the table is a mere filler. What counts
        // is that the chair is done and the standing call is unchanged.
        if (c.count == 0) {
            EXPECT_EQ(r.CallingChair(), standing);
            EXPECT_TRUE(r.CallingDone(1));
            continue;
        }
        EXPECT_EQ(call.code, c.code);
        EXPECT_EQ(call.twin, c.count == 2 ? Second(c.code) : kNoCard);
        EXPECT_EQ(r.CallingChair(), 1);
        EXPECT_EQ(r.CallOf(1).count, c.count);
        // The chair is asked again after its call. Its own call now stands, so the second answer
        // has to be a pass, which is what marks a chair as done.
        EXPECT_FALSE(r.CallingDone(1)) << "a call is no pass";
        EXPECT_EQ(AutoCall(r, 1).count, 0) << "then it passes";
    }
}

// Chair 0 calls hearts with a five and buries the dealt bottom as it is; chair 3
// has the first exchange turn, then chairs 2 and 1 as the bottom allows.
TEST_F(AutoPlayerTest, AChairGivesSingleJokersForTrumpsThatPairItsOwnAndEveryExchangeIsTaken)
{
    struct Case {
        const char* name;
        std::vector<int> chair3;   // named cards of chair 3
        int lengths[4];
        std::vector<int> low;      // the bottom's cards besides those nobody takes
        std::vector<int> given, taken;
    };
    const int k7H = Code(H, Seven), k3H = Code(H, Three), k7C = Code(C, Seven), k10H = Code(H, Ten);
    // In the first case hearts are trump, chair 3 holds one seven of hearts and the bottom the
    // other, so a small joker buys a pair. The last four cases give nothing: the joker has its own
    // twin, the seven is a club, the card is a ten, or there is no joker.
    const Case cases[] = {
        {"a single small joker for the twin of a trump seven", {kSmallJoker, k7H}, {6, 6, 6, 6}, {Second(k7H)},
         {kSmallJoker}, {Second(k7H)}},
        {"two single jokers for two trumps, the small joker first", {kBigJoker, kSmallJoker, k7H, k3H}, {6, 6, 6, 5},
         {Second(k3H), Second(k7H)}, {kSmallJoker, kBigJoker}, {Second(k3H), Second(k7H)}},
        {"a pair of jokers is kept", {kSmallJoker, kSmallJoker2, k7H}, {6, 6, 6, 5}, {Second(k7H)}, {}, {}},
        {"a pair of a plain suit is not worth a joker", {kSmallJoker, k7C}, {6, 6, 6, 6}, {Second(k7C)}, {}, {}},
        {"a trump ten carries points", {kSmallJoker, k10H}, {6, 6, 6, 6}, {Second(k10H)}, {}, {}},
        {"no joker, nothing to give", {k7H}, {6, 6, 7, 6}, {Second(k7H)}, {}, {}},
    };
    // High cards that no exchange takes, a plain heart among them, and a two
    // that keeps the exchange round open.
    const std::vector<int> pad = {Code(C, Two), Code(H, Ace), Code(C, Ace), Second(Code(C, Ace)), Code(D, Ace),
                                  Second(Code(D, Ace)), Code(C, Queen), Code(D, Queen)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AutoRules r;
        std::vector<int> bottom = c.low;
        // One low card is followed by seven pad cards, two by six. The bottom is full before the
        // deal is built, so the fives not named go to chairs 1 and 2.
        for (size_t i = 0; bottom.size() < 8; ++i)
            bottom.push_back(pad[i]);
        const Shape banker{0, {k5H}, {6, 6, 7, 6}};
        const Shape chair3{3, c.chair3, {c.lengths[0], c.lengths[1], c.lengths[2], c.lengths[3]}};
        ASSERT_TRUE(r.Open(kFive, 0, {banker, chair3}, bottom));
        // The steps follow the order of a hand: the call, the end of chair 0's calling,
        // EndTrumpCalling, then the burial. Each is asserted, since the exchange turn checked
        // below rests on them.
        const CallTrumpRequest call = Call(0, k5H, 1);
        ASSERT_EQ(r.CheckTrumpCall(&call), 1);
        const CallTrumpRequest end = EndOfCalling(0);
        ASSERT_EQ(r.CheckTrumpCall(&end), 1);
        ASSERT_EQ(r.EndTrumpCalling(), 1);
        ASSERT_EQ(r.Banker(), 0);
        ASSERT_EQ(r.Trump(), H);
        // Burying the same eight cards leaves the banker's hand as shaped and the low cards in the
        // bottom, where chair 3 can take them.
        BuryRequest bury = Bury(0, bottom);
        ASSERT_EQ(r.BuryBottom(&bury), 1);
        ASSERT_NE(r.Status() & TableStatus::kExchange, 0);
        ASSERT_EQ(r.Current(), 3);

        const ExchangeRequest exchange = AutoExchange(r, 3);
        EXPECT_EQ(exchange.header.chair, 3);
        ASSERT_EQ(exchange.givenCount, int(c.given.size()));
        // The request has four places for each side; those beyond the count must hold kNoCard.
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(exchange.given[i], i < c.given.size() ? c.given[i] : kNoCard) << i;
            EXPECT_EQ(exchange.taken[i], i < c.taken.size() ? c.taken[i] : kNoCard) << i;
        }
        // CanExchange carries the exchange out as well as judging it: the hand read after it holds
        // the taken cards. A request that gives nothing is accepted too.
        ASSERT_EQ(r.CanExchange(3, exchange.givenCount, exchange.given, exchange.taken), 1);
        const std::vector<int> hand = r.Hand(3);
        for (int code : c.taken) {
            EXPECT_NE(std::find(hand.begin(), hand.end(), code), hand.end()) << code;
            // The taken card alone would not show the gain; its twin must lie in the hand with it.
            EXPECT_NE(std::find(hand.begin(), hand.end(), TwinOf(code)), hand.end()) << "a pair: " << code;
        }
        // The turns after it: whatever the others choose, the rules take.
        for (int turns = 0; r.Status() & TableStatus::kExchange; ++turns) {
            // Stops the test if the round does not end: chairs 2 and 1 use turns 0 and 1, and turn
            // 2 is left for finding the round closed.
            ASSERT_LT(turns, 3);
            // The finished step is handled before the turn moves on. The round may end here, so
            // the status is read again before Current is asked for an exchange.
            r.ExchangePhaseAfterStep();
            r.NextExchangeTurn();
            if (!(r.Status() & TableStatus::kExchange))
                break;
            const int chair = r.Current();
            const ExchangeRequest next = AutoExchange(r, chair);
            EXPECT_EQ(r.CanExchange(chair, next.givenCount, next.given, next.taken), 1) << "chair " << chair;
        }
        EXPECT_NE(r.Status() & TableStatus::kPlaying, 0);
        EXPECT_EQ(AutoExchange(r, r.Current()).givenCount, 0) << "no exchange outside the round";
    }
}

// --- the table --------------------------------------------------------------------

class Outlet : public tabletest::NoticeOutlet {
public:
    // The trump calls a client was told of.
    std::vector<TrumpCalledRecord> CallsTo(int client) const
    {
        std::vector<TrumpCalledRecord> calls;
        for (const tabletest::Notice& n : Notices())
            if (n.client == client && n.code == kNotifyTrumpCalled && n.data.size() == sizeof(TrumpCalledRecord)) {
                // The size test above lets the copy fill the whole record, and copying bytes asks
                // nothing of the buffer's alignment.
                TrumpCalledRecord record;
                std::memcpy(&record, n.data.data(), sizeof(record));
                calls.push_back(record);
            }
        return calls;
    }
};

using tabletest::Request;

// Hand after hand the player at chair 0 enters, starts and passes, then leaves
// its chair to the table for the rest of the hand.
TEST(AutomaticChairs, CallOnlyOnceThePlayerIsDoneCalling)
{
    constexpr int kUser = 501;
    constexpr int kHands = 12;
    testserver::TableOptions options;
    options.players = 1;
    Outlet outlet;
    testserver::CTestTable table(options, outlet);
    for (int hand = 1; hand <= kHands; ++hand) {
        SCOPED_TRACE("hand " + std::to_string(hand));
        // The user stays the same over the hands but the client number changes, so CallsTo(client)
        // finds this hand's calls and no older ones.
        const int client = hand;
        testserver::ServerAnswer answer;
        EnterGameInfo info{};
        info.userId = kUser;
        info.roomId = options.roomId;
        info.tableNumber = options.tableNumber;
        info.chair = 0;
        ASSERT_TRUE(table.OnRequest(Request(client, kRequestEnterGame, info), answer));
        TableRequestRecord start{};
        start.header = {kUser, options.roomId, options.tableNumber, 0};
        ASSERT_TRUE(table.OnRequest(Request(client, kRequestStart, start), answer));
        ASSERT_TRUE(table.Running());

        const TableInfoRecord calling = table.TableInfo(0);
        EXPECT_NE(calling.status & TableStatus::kCalling, 0);
        EXPECT_EQ(calling.callingChair, -1) << "no automatic call before the player's word";
        EXPECT_TRUE(outlet.CallsTo(client).empty());

        CallTrumpRequest pass = Pass(0);
        pass.header = start.header;
        ASSERT_TRUE(table.OnRequest(Request(client, kRequestCallTrump, pass), answer));
        EXPECT_EQ(answer.code, kReplyAccepted);
        // The automatic chairs answered at once: the calling is over.
        EXPECT_EQ(table.TableInfo(0).status & TableStatus::kCalling, 0);
        const std::vector<TrumpCalledRecord> calls = outlet.CallsTo(client);
        // The list may be empty, when no automatic chair found a call; the loop then checks
        // nothing.
        for (const TrumpCalledRecord& called : calls) {
            EXPECT_NE(called.caller, 0);
            EXPECT_EQ(CardRankOf(called.card), calling.level);
        }
        // The table plays the hand to its end inside this call, which is why the result can be
        // counted right after it.
        table.OnClientGone(client);
        ASSERT_EQ(table.Results().size(), size_t(hand));
    }
    EXPECT_TRUE(table.Refusals().empty());
}

TEST(AutomaticChairs, WholeHandsOfFourCallExchangeAndPlayWithoutARefusal)
{
    testserver::TableOptions options;
    options.hands = 8;
    Outlet outlet;
    testserver::CTestTable table(options, outlet);
    table.Begin();
    const std::vector<RoundResultRecord> results = table.Results();
    ASSERT_EQ(results.size(), 8u);
    for (const RoundResultRecord& result : results) {
        int points = 0;
        for (int chair = 0; chair < 4; ++chair)
            points += result.table.trickPoints[chair];
        for (int i = 0; i < kBuryCards; ++i) {
            const int code = result.level.bottom[i];
            const int rank = CardRankOf(code);
            // Two decks hold eight cards of a rank: fives give 8 * 5 = 40, tens and kings 80 each,
            // together the 200 expected below. Jokers are sorted out by code before the rank is
            // used.
            points += code >= kFirstJokerCode ? 0 : rank == kRankFive ? 5 : rank == kRankTen || rank == kRankKing ? 10 : 0;
        }
        EXPECT_EQ(points, 200);
        // The points alone would not show a worthless card left in a hand, so the hand lists are
        // checked as well.
        for (int chair = 0; chair < 4; ++chair)
            for (int i = 0; i < kRecordHandUsed; ++i)
                EXPECT_EQ(result.game.hands[chair][i], kNoCard) << "every card is played";
    }
    for (const std::string& refusal : table.Refusals())
        ADD_FAILURE() << refusal;
}

}  // namespace
