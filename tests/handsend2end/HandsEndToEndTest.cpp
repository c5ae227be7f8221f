// Whole hands end to end: the test server's table and headless clients made of
// the client's core (the game's connection, the table state, the notification
// handler with stand-ins for its panes, and the card checks through the client's
// rules). The test's thread plays each client in turn as its user would; every
// notification a connection posts goes through that client's handler. The
// records are checked at each phase against what the client was told.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "game/CClientRules.h"
#include "game/CGameState.h"
#include "game/CLevelUpConnection.h"
#include "game/CLevelUpNotifyHandler.h"
#include "rules/CardLists.h"
#include "tests/connection/ConnectionTestSupport.h"
#include "tests/levelupnotify/LevelUpNotifyTestSupport.h"
#include "tools/testserver/TestTable.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWaitMs = 20000;   // the longest anything that must come may take
// The server's table options and the clients' hosts and start requests take room and table from
// these two constants, so both sides name the same table.
constexpr int kRoom = 7;
constexpr int kTable = 1;

// Codes run in blocks of 13 ranks, so code % 13 + 1 gives a rank counted from one. Empty entries
// (negative) and jokers score 0, which lets a caller pass a padded list slot by slot without
// filtering it first.
int PointsOf(int code)
{
    if (code < 0 || code >= kFirstJokerCode)
        return 0;
    const int rank = code % 13 + 1;
    return rank == kRankFive ? 5 : (rank == kRankTen || rank == kRankKing) ? 10 : 0;
}

// n counts the slots to look at, not the cards: a gap anywhere among them is skipped and the order
// of the rest is kept.
std::vector<int> Listed(const int32_t* list, int n)
{
    std::vector<int> cards;
    for (int i = 0; i < n; ++i)
        if (list[i] >= 0)
            cards.push_back(list[i]);
    return cards;
}

// Takes a copy, so the caller's list keeps its order. That matters for a client's hand, whose
// first card is the one it leads. Sorting both sides compares two hands as sets of cards, whatever
// order each is kept in.
std::vector<int> Sorted(std::vector<int> cards)
{
    std::sort(cards.begin(), cards.end());
    return cards;
}

// Only the start of an entry has to match, so whatever is logged after the method's name plays no
// part. The log is not cleared between hands, which is why callers compare the count with the
// round number.
int CountCalls(const notifytest::Calls& calls, const std::string& prefix)
{
    return int(std::count_if(calls.begin(), calls.end(),
                             [&](const std::string& c) { return c.compare(0, prefix.size(), prefix) == 0; }));
}

// The application of one client: the framework's test host, the chairs' users and the table state.
struct ClientHost : conntest::FakeHost {
    // Not owned. Client's constructor points it at the client's own state, and that has to happen
    // before GetTableStateData is called.
    CGameState* state = nullptr;
    // The same numbering as in Client's constructor: chair 2 belongs to user 103. A chair outside
    // 0 to 3 has user 0.
    int32_t GetChairUserId(int32_t chair) const override { return chair >= 0 && chair < 4 ? 101 + chair : 0; }
    // Hands out the bytes of the state's own record, not of a copy, so what is written through the
    // pointer is at once what CGameState reports.
    uint8_t* GetTableStateData(size_t& size) override
    {
        size = sizeof(TableInfoRecord);
        return reinterpret_cast<uint8_t*>(&state->Record());
    }
};

// One headless client at a chair.
struct Client {
    // The host is filled in completely before the connection gets it. User, chair, room and table
    // must agree with the table options in StartServer and with GetChairUserId.
    explicit Client(int seat) : chair(seat)
    {
        host.state = &state;
        host.userId = 101 + seat;
        host.chairNo = seat;
        host.ownBrief.userId = host.userId;
        host.ownBrief.chair = seat;
        host.ownBrief.tableNumber = kTable;
        host.roomId = kRoom;
        host.tableNo = kTable;
        host.chairs.clear();
        host.names.clear();
        connection.SetApp(&host);
        connection.SetNotifyPoster(&queue);
        connection.SetNotifyThread(77);
    }
    // Closes the connection while the queue, the host and the state it was wired to still exist;
    // the members are destroyed only after this body has run.
    ~Client() { connection.Close(); }

    // Hands every notification that came to the handler; true once the condition holds.
    template <typename Condition>
    bool PumpUntil(Condition done, int timeoutMs = kWaitMs)
    {
        // The deadline is fixed once, so a steady stream of notifications that don't fulfil the
        // condition can't stretch the wait.
        const Clock::time_point end = Clock::now() + std::chrono::milliseconds(timeoutMs);
        // The condition is tested before the queue is touched. A wait that is already fulfilled
        // consumes nothing, and entries behind the one that fulfilled it stay queued for the next
        // pump or for Drain.
        while (!done()) {
            const int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count());
            // The rest of the time is cut to whole milliseconds, so less than one millisecond left
            // counts as run out.
            if (left <= 0)
                return false;
            testpeers::PostedNotify entry;
            if (!queue.WaitNext(entry, left))
                return false;
            Dispatch(entry);
        }
        return true;
    }
    // What already came, without waiting.
    void Drain()
    {
        testpeers::PostedNotify entry;
        while (queue.WaitNext(entry, 0))
            Dispatch(entry);
    }
    void Dispatch(const testpeers::PostedNotify& entry)
    {
        // An entry without a record is dropped here: it neither reaches the handler nor shows in
        // codes.
        if (!entry.record)
            return;
        codes.push_back(entry.record->code);
        handler.Dispatch(entry.record->code, entry.record->data, size_t(entry.record->dataLength));
        // Runs after the handler, so the state record is read as this notification left it. The
        // banker's hand grows from 25 to 33 cards here; Calling checks that size and Burying takes
        // the eight cards out again.
        if (entry.record->code == kNotifyBottomToBanker && state.GetBankerChair() == chair) {
            for (int i = 0; i < 8; ++i)
                if (state.Record().bottom[i] >= 0)
                    hand.push_back(state.Record().bottom[i]);
        }
        // The hand is replaced, not added to, so nothing kept from an earlier hand can slip into
        // the new one.
        if (entry.record->code == kNotifyNewHand)
            hand = Listed(state.Record().hand, kRecordHandEntries);
    }
    // Counts since the client was made, over both hands. A wait for a new notification therefore
    // has to compare with an earlier count, as the fixture does with buried, finished and tricks.
    int Seen(int32_t code) const { return int(std::count(codes.begin(), codes.end(), code)); }
    const CardsPlayedRecord& LastPlay() const { return game.frame.table.lastPlay; }

    const int chair;
    // The order of these members matters. The handler is built from references to app, game and
    // state, and app and game from calls, so those stand above it. Destruction runs the other way:
    // the connection goes before the queue, the state and the host it points to.
    ClientHost host;
    CGameState state;
    testpeers::CNotifyQueue queue;
    CLevelUpConnection connection{nullptr, 0, 0, 0};
    notifytest::Calls calls;
    notifytest::FakeApp app{calls};
    levelupnotifytest::FakeGameApp game{calls, state};
    CLevelUpNotifyHandler handler{app, app, game, state};
    std::vector<int> hand;      // what the user holds, as the client keeps it
    std::vector<int32_t> codes; // every notification, in order
};

class HandsEndToEnd : public ::testing::Test {
protected:
    // Players is the number of chairs that clients will take with Seat; the remaining chairs are
    // played by the server's table. The options ask for two hands, as many as TwoHands plays.
    void StartServer(int players)
    {
        conntest::GenerateKey(m_key);
        // The server gets the key itself, the clients read the same key from this file. It is held
        // in a member because Seat needs its path after this method has returned.
        m_keyFile = std::make_unique<conntest::TempFile>(conntest::KeyFileText(m_key), ".key");
        server = std::make_unique<testserver::CTestGameServer>(m_key);
        testserver::TableOptions options;
        options.roomId = kRoom;
        options.tableNumber = kTable;
        options.players = players;
        options.hands = 2;
        outlet = std::make_unique<testserver::CTableOutlet>(*server);
        table = std::make_unique<testserver::CTestTable>(options, *outlet);
        // The table is attached before the server starts, so no client can connect to a server
        // that has no table yet.
        testserver::AttachTable(*server, *table);
        ASSERT_TRUE(server->Start());
    }

    // Clients close first, then the server stops, and only then are its lists read. What the
    // server and the table noted during the run turns into test failures here, even if the test's
    // own checks passed. The null checks cover a test that broke off inside StartServer.
    void TearDown() override
    {
        clients.clear();
        if (server)
            server->Stop();
        if (server)
            for (const std::string& failure : server->Failures())
                ADD_FAILURE() << "test server: " << failure;
        if (table)
            for (const std::string& refusal : table->Refusals())
                ADD_FAILURE() << "refused: " << refusal;
    }

    void Seat(const std::vector<int>& chairs)
    {
        for (int chair : chairs) {
            clients.push_back(std::make_unique<Client>(chair));
            Client& c = *clients.back();
            ASSERT_TRUE(c.connection.UseTransportKey(m_keyFile->Path()));
            int proxyFailed = 0;
            ASSERT_TRUE(c.connection.Connect("", "127.0.0.1", server->Port(), &proxyFailed));
            // Clients come in one at a time: the server must count this one before it enters and
            // before the next one connects.
            ASSERT_TRUE(server->WaitForClients(int(clients.size()), kWaitMs));
            std::string text;
            ASSERT_TRUE(c.connection.EnterGame(text)) << text;
            // A first enter: the seated players and no table behind them.
            ASSERT_EQ(c.host.enterReplies.size(), 1u);
            // The size is exact. Four entries come back to the first client to enter as well as to
            // the last, and also to a lone client among automatic chairs.
            EXPECT_EQ(c.host.enterReplies[0].size(), sizeof(EnterGameReplyHead) + 4 * sizeof(PlayerBriefEntry));
        }
    }

    // Null means that the chair is automatic, and Burying and Tricks choose their path by it. The
    // client stays owned by the fixture.
    Client* ClientAt(int chair)
    {
        for (auto& c : clients)
            if (c->chair == chair)
                return c.get();
        return nullptr;
    }

    // Every client presses start and sees the hand begin.
    void StartHand(int round)
    {
        // All requests go out before anyone waits. A client pumped inside this loop would be
        // waiting for a hand that the later clients have not asked for yet.
        for (auto& c : clients) {
            TableRequestRecord block{};
            block.header = {c->host.userId, kRoom, kTable, c->chair};
            std::string text;
            ASSERT_TRUE(c->connection.RequestStart(text, block));
        }
        for (auto& c : clients) {
            // The round is part of the condition, so that a calling state is accepted only when it
            // belongs to this hand.
            ASSERT_TRUE(c->PumpUntil([&] { return c->state.GetRound() == round && c->state.IsCalling(); }))
                << "chair " << c->chair << " running " << table->Running() << " codes " << c->codes.size()
                << " refusals " << table->Refusals().size() << " failures " << server->Failures().size() << " seats " << table->ChairOf(1) << table->ChairOf(2) << table->ChairOf(3) << table->ChairOf(4);
            EXPECT_EQ(c->hand.size(), 25u);
            EXPECT_EQ(CountCalls(c->calls, "tableview.OnNewHand"), round);
            // The table read back holds what the start told.
            const std::vector<int> told = c->hand;
            ASSERT_TRUE(c->connection.RequestTableInfo());
            EXPECT_EQ(Sorted(Listed(c->state.Record().hand, kRecordHandEntries)), Sorted(told));
            EXPECT_EQ(c->state.GetRound(), round);
        }
    }

    // A level card calls where a client holds one; every client passes; calling ends.
    void Calling()
    {
        // At most one call is made, by the first client in seating order that holds a level card.
        // With one client it can happen that none is made, and the hand must go on from there too.
        bool called = false;
        for (auto& c : clients) {
            if (called)
                break;
            for (int code : c->hand) {
                // Jokers are ruled out before the rank is looked at, since they never call.
                if (code < kFirstJokerCode && CardRankOf(code) == c->state.GetLevel()) {
                    ASSERT_TRUE(c->connection.CallTrump(code, 1));
                    // 225100 to every client, the caller included.
                    for (auto& other : clients)
                        ASSERT_TRUE(other->PumpUntil([&] { return other->state.GetCallerChair() == c->chair; }));
                    EXPECT_EQ(c->state.GetCallCard(), code);
                    called = true;
                    break;
                }
            }
        }
        // A count of 0 is the pass. The first card is sent along only to fill the argument; every
        // client still holds its 25 cards here.
        for (auto& c : clients)
            ASSERT_TRUE(c->connection.CallTrump(c->hand[0], 0));
        // The passes may have ended the calling already, so the explicit finish is sent only while
        // the server's status still says calling.
        if (table->TableInfo(0).status & TableStatus::kCalling) {
            ASSERT_TRUE(clients[0]->connection.FinishTrumpCalling());
        }
        // A snapshot of the table's own record, against which the clients' views are checked.
        // Inside this method the name hides the fixture's server.
        const TableInfoRecord server = table->TableInfo(0);
        for (auto& c : clients) {
            ASSERT_TRUE(c->PumpUntil([&] { return c->state.IsBurying(); })) << "chair " << c->chair;
            EXPECT_EQ(c->state.GetBankerChair(), server.banker);
            EXPECT_EQ(c->state.GetTrumpSuit(), server.trumpSuit);
            // 33 is the 25 dealt cards and the 8 of the bottom, so the banker must have handled
            // the bottom's notification before its state says burying.
            EXPECT_EQ(c->hand.size(), c->chair == server.banker ? 33u : 25u);
        }
    }

    // The banker buries through the rules' own check; the others see the bury.
    void Burying()
    {
        const int banker = table->TableInfo(0).banker;
        Client* b = ClientAt(banker);
        if (b) {
            CClientRules rules;
            const int trump = b->state.GetTrumpSuit();
            const int level = b->state.GetLevel();
            int bottom[8];
            for (int i = 0; i < 8; ++i)
                bottom[i] = b->state.Record().bottom[i];
            int bury[8];
            // Without a plain trump card in the bottom the banker may not change it, so the same
            // eight cards go back in the same order.
            if (!rules.HasPlainCardOfSuit(bottom, 8, trump, level)) {
                std::copy(bottom, bottom + 8, bury);
            } else {
                // Otherwise the first eight cards that are jokers or not of the level's rank are
                // buried. Two decks hold 8 cards of one rank, so at least 25 of the 33 cards
                // qualify and n reaches 8.
                int n = 0;
                for (int code : b->hand)
                    if (n < 8 && (CardSuitOf(code) == kSuitJokers || CardRankOf(code) != level))
                        bury[n++] = code;
                ASSERT_EQ(n, 8);
            }
            ASSERT_EQ(rules.IsValidBottom(bury, bottom, 8, trump, level), 1);
            std::string text;
            ASSERT_TRUE(b->connection.Bury(text, bury)) << text;
            // Each copy of a card has its own code, so erasing by value removes exactly the buried
            // one. It is found in either case, because Dispatch put the dealt bottom into the
            // hand.
            for (int code : bury)
                b->hand.erase(std::find(b->hand.begin(), b->hand.end(), code));
        }
        // 225005 to every client, the banker included.
        for (auto& c : clients) {
            // Strictly more than the hands finished so far: 1 > 0 in the first hand, 2 > 1 in the
            // second. A test for any such notification would be met at once by the first hand's.
            ASSERT_TRUE(c->PumpUntil([&] { return c->Seen(kNotifyBottomBuried) > buried; })) << c->chair;
            EXPECT_FALSE(c->state.IsBurying());
        }
        ++buried;
    }

    // Each chair in turn passes the exchange round.
    void ExchangeRound()
    {
        // Status and chair are read afresh from the server's table on each pass, so the loop
        // follows the turn and ends when the exchange flag is gone. If there is no exchange round,
        // the body never runs.
        while (table->TableInfo(0).status & TableStatus::kExchange) {
            const int chair = table->TableInfo(0).currentChair;
            Client* c = ClientAt(chair);
            ASSERT_NE(c, nullptr) << "automatic chairs act at once";
            // Four empty entries on both sides exchange nothing, which is how a chair passes.
            const int none[4] = {-1, -1, -1, -1};
            // Counts per client, in the order of clients, taken before the request so that the
            // wait below can tell a further result from those already handled.
            std::vector<int> before;
            for (auto& other : clients)
                before.push_back(other->Seen(kNotifyExchangeResult));
            ASSERT_TRUE(c->connection.ExchangeWithBottom(none, none, chair));
            // 401000 to every client, the actor included.
            for (size_t i = 0; i < clients.size(); ++i) {
                ASSERT_TRUE(clients[i]->PumpUntil([&] { return clients[i]->Seen(kNotifyExchangeResult) > before[i]; }));
            }
        }
        for (auto& c : clients) {
            ASSERT_TRUE(c->PumpUntil([&] { return c->Seen(kNotifyExchangeFinished) > finished; }));
            // Nothing between the bury and the round's end but the round's steps: with
            // no exchange round 225110 follows 225005 at once.
            const auto at = std::find(c->codes.rbegin(), c->codes.rend(), kNotifyBottomBuried);
            // The search runs backwards to find this hand's bury, not the first hand's. at.base()
            // then points just behind it: in 225005, 401000, 225110 the check starts at 401000 and
            // stops at 225110.
            ASSERT_NE(at, c->codes.rend());
            for (auto it = at.base(); it != c->codes.end() && *it != kNotifyExchangeFinished; ++it)
                EXPECT_EQ(*it, kNotifyExchangeResult);
        }
        ++finished;
    }

    // The clients play their turns, each play checked by the client's rules
    // first; the automatic chairs play at once on the server.
    void Tricks(int round)
    {
        // The banker leads the first trick. From then on next follows what the server says, and
        // lead holds the cards that opened the current trick; while it is empty, the next chair to
        // play is leading.
        int next = table->TableInfo(0).banker;
        std::vector<int> lead;
        int plays = 0;
        const auto over = [&](Client& c) { return CountCalls(c.calls, "playerview.UpdateFromResult") == round; };
        while (!over(*clients[0])) {
            // Four chairs with 25 cards play at least one card a turn, so a hand has at most 100
            // plays. The limit only keeps a turn that never moves on from looping forever.
            ASSERT_LT(plays, 200) << "a hand has 100 plays";
            Client* c = ClientAt(next);
            // With no card left there is nothing to choose; only the hand's result can still come.
            if (c && c->hand.empty()) {
                ASSERT_TRUE(c->PumpUntil([&] { return over(*c); }));
                break;
            }
            if (!c) {
                // An automatic chair: what it played reaches every client, then the result.
                Client* any = clients[0].get();
                const int before = CountCalls(any->calls, "tableview.OnCardsPlayed");
                ASSERT_TRUE(any->PumpUntil(
                    [&] { return CountCalls(any->calls, "tableview.OnCardsPlayed") > before || over(*any); }));
                // The wait ended without a further play, so it was the result that came and the
                // hand is over.
                if (CountCalls(any->calls, "tableview.OnCardsPlayed") == before)
                    break;
                const CardsPlayedRecord& played = any->LastPlay();
                ASSERT_EQ(played.chair, next);
                // Only the first play of a trick sets what the others must follow; later plays
                // leave lead alone.
                if (played.placeInTrick == 1)
                    lead = Listed(played.cards, played.count);
                if (played.leadsNewTrick) {
                    lead.clear();
                    ++tricks;
                }
                next = played.nextChair;
                ++plays;
                continue;
            }
            // Whatever is still queued behind the last awaited notification goes through the
            // handler before the state is read for this play.
            c->Drain();
            CClientRules rules;
            const int trump = c->state.GetTrumpSuit();
            const int level = c->state.GetLevel();
            int hand[kPlayListSize];
            std::fill(std::begin(hand), std::end(hand), kNoCard);
            std::copy(c->hand.begin(), c->hand.end(), hand);
            int chosen[kPlayListSize];
            std::fill(std::begin(chosen), std::end(chosen), kNoCard);
            const bool leading = lead.empty();
            if (leading) {
                chosen[0] = c->hand[0];
                // A pair where the hand holds one.
                for (size_t i = 1; i < c->hand.size(); ++i)
                    if (c->hand[i] < kFirstJokerCode && c->hand[0] < kFirstJokerCode && c->hand[i] != c->hand[0] &&
                        c->hand[i] % 13 == c->hand[0] % 13 && c->hand[i] / 26 == c->hand[0] / 26) {
                        // The other copy of the same card: the codes differ, but code % 13 (rank)
                        // and code / 26 (suit) agree. 3 and 16 both give 3 and 0, a pair; 3 and 29
                        // share the rank, but 29 / 26 is 1, another suit.
                        chosen[1] = c->hand[i];
                        break;
                    }
                ASSERT_NE(rules.CheckLeadPlay(hand, chosen, kHandListSize, trump, level), 0);
            } else {
                int leadList[kPlayListSize];
                std::fill(std::begin(leadList), std::end(leadList), kNoCard);
                std::copy(lead.begin(), lead.end(), leadList);
                // The first card speaks for the whole lead. Trump and level go in because they
                // decide whether a card counts with its suit or as trump.
                const int leadClass = rules.SuitOrTrump(lead[0], trump, level);
                const int leadType = rules.ClassifyCards(leadList, kPlayListSize, trump, level);
                // The rules choose the cards and then have to accept their own choice, so a
                // mismatch between picking and checking shows up here, before the server is asked.
                rules.PickFollowCards(hand, kPlayListSize, chosen, leadClass, int(lead.size()), leadList, trump, level);
                ASSERT_EQ(rules.CheckFollowPlay(hand, kPlayListSize, chosen, kPlayListSize, leadClass,
                                                int(lead.size()), leadList, trump, level),
                          1)
                    << "lead type " << leadType;
            }
            int cards[kHandListSize];
            std::fill(std::begin(cards), std::end(cards), kNoCard);
            const std::vector<int> played = Listed(chosen, kPlayListSize);
            std::copy(played.begin(), played.end(), cards);
            int corrected[kHandListSize];
            int nextChair = -1;
            bool leads = false;
            // The player gets no notification of its own play, so the next chair and whether a new
            // trick begins come from the reply.
            ASSERT_TRUE(c->connection.PlayCards(cards, corrected, nextChair, leads)) << "chair " << next;
            // The cards leave the hand as chosen, not as corrected: a single card or one pair is
            // never a throw that could be cut down.
            for (int code : played)
                c->hand.erase(std::find(c->hand.begin(), c->hand.end(), code));
            if (leading)
                lead = played;
            // 221170 to every other client, not to the player.
            for (auto& other : clients) {
                if (other.get() == c)
                    continue;
                // A card is played once in a hand, so chair and cards together single out this
                // play. The count keeps a record that no play has filled yet from being compared
                // as one.
                ASSERT_TRUE(other->PumpUntil([&] {
                    return other->LastPlay().chair == next && Listed(other->LastPlay().cards, other->LastPlay().count) ==
                                                                 played &&
                           CountCalls(other->calls, "tableview.OnCardsPlayed") > 0;
                }));
            }
            // A trick is counted once, by whichever branch handled the play that closed it: here
            // for a client, above for an automatic chair.
            if (leads) {
                lead.clear();
                ++tricks;
            }
            next = nextChair;
            ++plays;
            // A trick over: the table read back holds each client's hand as it keeps it.
            if (leads && c->hand.size() % 5 == 0 && !c->hand.empty()) {
                ASSERT_TRUE(c->connection.RequestTableInfo());
                EXPECT_EQ(Sorted(Listed(c->state.Record().hand, kRecordHandEntries)), Sorted(c->hand));
            }
        }
        ASSERT_EQ(table->Results().size(), size_t(round));
        const RoundResultRecord result = table->Results()[size_t(round - 1)];
        // Two decks hold 200 points: in each, four fives make 20, four tens 40 and four kings 40.
        // The points taken in tricks leave out the buried cards, so those are added from the
        // bottom.
        int points = 0;
        for (int chair = 0; chair < 4; ++chair)
            points += result.table.trickPoints[chair];
        for (int i = 0; i < kBuryCards; ++i)
            points += PointsOf(result.level.bottom[i]);
        EXPECT_EQ(points, 200);
        for (auto& c : clients) {
            ASSERT_TRUE(c->PumpUntil([&] { return CountCalls(c->calls, "playerview.UpdateFromResult") == round; }));
            EXPECT_TRUE(c->hand.empty());
            // The total over both hands, since Seen doesn't start again with a new hand.
            EXPECT_EQ(c->Seen(kNotifyTrickOver), tricks);
        }
    }

    // The order is that of the table's phases, each step starting from the state the one before it
    // waited for. A failed ASSERT returns only from its own method, so the wrapper is what stops
    // the hand here.
    void PlayHand(int round)
    {
        ASSERT_NO_FATAL_FAILURE(StartHand(round));
        ASSERT_NO_FATAL_FAILURE(Calling());
        ASSERT_NO_FATAL_FAILURE(Burying());
        ASSERT_NO_FATAL_FAILURE(ExchangeRound());
        ASSERT_NO_FATAL_FAILURE(Tricks(round));
    }

    // The second hand is written out instead of using PlayHand, so that banker and levels can be
    // checked after the start and before any call can change them.
    void TwoHands()
    {
        ASSERT_NO_FATAL_FAILURE(PlayHand(1));
        // A copy, because the table adds the second hand's result while this one is still needed.
        const RoundResultRecord first = table->Results()[0];
        ASSERT_NO_FATAL_FAILURE(StartHand(2));
        // The second hand from the first one's levels and banker.
        for (auto& c : clients) {
            EXPECT_EQ(c->state.GetBankerChair(), first.level.nextBanker);
            for (int chair = 0; chair < 4; ++chair)
                EXPECT_EQ(c->state.GetChairLevel(chair), first.level.levels[chair]) << chair;
            EXPECT_EQ(c->state.GetLevel(), first.level.levels[first.level.nextBanker]);
        }
        ASSERT_NO_FATAL_FAILURE(Calling());
        ASSERT_NO_FATAL_FAILURE(Burying());
        ASSERT_NO_FATAL_FAILURE(ExchangeRound());
        ASSERT_NO_FATAL_FAILURE(Tricks(2));
        EXPECT_EQ(table->Results().size(), 2u);
    }

    // Each of these is built on the one above it, so destruction in reverse order takes the table
    // before its outlet and the outlet before the server.
    std::unique_ptr<testserver::CTestGameServer> server;
    std::unique_ptr<testserver::CTableOutlet> outlet;
    std::unique_ptr<testserver::CTestTable> table;
    std::vector<std::unique_ptr<Client>> clients;
    // Hands whose bury and exchange round the clients have seen to the end, raised only after all
    // clients have caught up.
    int buried = 0;
    int finished = 0;
    int tricks = 0;   // over in all hands so far

private:
    uint8_t m_key[kTransportKeyBytes] = {};
    std::unique_ptr<conntest::TempFile> m_keyFile;
};

TEST_F(HandsEndToEnd, FourClientsPlayTwoHands)
{
    ASSERT_NO_FATAL_FAILURE(StartServer(4));
    ASSERT_NO_FATAL_FAILURE(Seat({0, 1, 2, 3}));
    ASSERT_NO_FATAL_FAILURE(TwoHands());
}

// The lone client sits at chair 2, so plays of automatic chairs can come before and after its own
// in a trick. This is the test that takes the paths where ClientAt returns null.
TEST_F(HandsEndToEnd, OneClientAndThreeAutomaticChairsPlayTwoHands)
{
    ASSERT_NO_FATAL_FAILURE(StartServer(1));
    ASSERT_NO_FATAL_FAILURE(Seat({2}));
    ASSERT_NO_FATAL_FAILURE(TwoHands());
}

}  // namespace
