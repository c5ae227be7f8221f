// The game's requests against the test server: each record byte for byte as
// the application's state makes it, whether it waits, and what each reply
// does, refusals and short replies included.

#include <chrono>
#include <climits>
#include <condition_variable>
#include <mutex>
#include <cstring>
#include <span>
#include <string>

#include "game/CClientRules.h"
#include "game/CGameState.h"
#include "game/CLevelUpConnection.h"
#include "rules/GameRequests.h"
#include "tests/connection/ConnectionTestSupport.h"

namespace {

using conntest::Bytes;
using conntest::RecordBytes;
using conntest::ServerAnswer;
using testserver::Int32Data;

// The application: the framework's test host, the chairs' users and the table state.
struct GameHost : conntest::FakeHost {
    // User ids by chair. They differ from each other, so a record made for another chair shows
    // whose id went into its header.
    int32_t chairUsers[4] = {1001, 555, 1234567, 1003};
    CGameState state;
    // When false, the host offers no place for the table state, which RequestTableInfo must treat
    // as a failure.
    bool keepsState = true;

    int32_t GetChairUserId(int32_t chair) const override
    {
        return chair >= 0 && chair < 4 ? chairUsers[chair] : 0;
    }
    uint8_t* GetTableStateData(size_t& size) override
    {
        size = keepsState ? sizeof(TableInfoRecord) : 0;
        // Hands out the live record itself, so whatever the connection writes there is at once
        // what state reports.
        return keepsState ? reinterpret_cast<uint8_t*>(&state.Record()) : nullptr;
    }
};

// Each test gets its own server, transport key and connected client. Requests are checked from the
// server's log, replies are set beforehand with Answer, and TearDown turns everything the server
// objected to into a test failure.
class GameRequestsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        conntest::GenerateKey(m_key);
        // The client reads from this file the same key the server is given directly, so the two
        // ends can talk.
        m_keyFile = std::make_unique<conntest::TempFile>(conntest::KeyFileText(m_key), ".key");
        server = std::make_unique<testserver::CTestGameServer>(m_key);
        ASSERT_TRUE(server->Start());
        // The host, the notification queue and the key are all set before Connect.
        connection.SetApp(&host);
        connection.SetNotifyPoster(&notifications);
        connection.SetNotifyThread(77);
        ASSERT_TRUE(connection.UseTransportKey(m_keyFile->Path()));
        int proxyFailed = 0;
        ASSERT_TRUE(connection.Connect("", "127.0.0.1", server->Port(), &proxyFailed));
        // The test body starts only once the server counts this client, so requests and answers do
        // not race with the connection being taken.
        ASSERT_TRUE(server->WaitForClients(1, conntest::kWaitMs));
    }

    void TearDown() override
    {
        connection.Close();
        server->Stop();
        if (!expectServerFailures)
            for (const std::string& failure : server->Failures())
                ADD_FAILURE() << "test server: " << failure;
        // Checked after the connection is closed, so a request that failed or timed out must have
        // ended its wait cursor as well.
        EXPECT_EQ(host.waitDepth, 0) << "every wait cursor ends";
    }

    // The count-th request the server received.
    testserver::ServerRequest Received(size_t count)
    {
        // Requests reach the server on its own time, so this waits until enough have arrived. The
        // count starts at 1, and a time-out gives an empty request instead of reading past the
        // log.
        EXPECT_TRUE(server->WaitForRequests(count, conntest::kWaitMs));
        const auto requests = server->Requests();
        return requests.size() >= count ? requests[count - 1] : testserver::ServerRequest();
    }

    // An answer stays in force for its code until it is replaced or reset, so one call can serve
    // several requests.
    void Answer(int32_t code, ServerAnswer answer) { server->Answers().Set(code, std::move(answer)); }

    // An expected record of the given size, beginning with the user, room, table and chair as four
    // 32-bit words. The fields of each request therefore start at offset 16.
    RecordBytes Header(size_t size) const
    {
        RecordBytes record(size);
        record.Header(host.userId, host.roomId, host.tableNo, host.chairNo);
        return record;
    }

    // A request the test server logged: its code, bytes and wait flag.
    void ExpectRequest(size_t count, int32_t code, const Bytes& bytes, bool waited)
    {
        const testserver::ServerRequest request = Received(count);
        EXPECT_EQ(request.code, code);
        EXPECT_EQ(request.data, bytes) << "request " << code;
        EXPECT_EQ(request.needReply, waited) << "request " << code;
    }

    // Set by a test that provokes server complaints on purpose, so that TearDown does not report
    // them as failures.
    bool expectServerFailures = false;
    GameHost host;
    testpeers::CNotifyQueue notifications;
    CLevelUpConnection connection{nullptr, 0, 0, 0};
    std::unique_ptr<testserver::CTestGameServer> server;

private:
    uint8_t m_key[kTransportKeyBytes] = {};
    std::unique_ptr<conntest::TempFile> m_keyFile;
};

// Gives 0 when the four bytes do not fit. A missing word could thus pass for a real 0, so the
// callers check the record's size first.
int32_t ReadInt(const Bytes& data, size_t offset)
{
    int32_t value = 0;
    if (offset + 4 <= data.size())
        std::memcpy(&value, data.data() + offset, 4);
    return value;
}

// --- the records -----------------------------------------------------------------------

TEST_F(GameRequestsTest, StartSendsTheCallersBlockWithoutWaiting)
{
    TableRequestRecord block{};
    block.header = {host.userId, host.roomId, host.tableNo, host.chairNo};
    // The reserved words follow the 16-byte header, so index 3 lies at 16 + 3 * 4 = 28, the offset
    // expected below.
    block.reserved[3] = 0x11223344;
    // Starts filled so that the test sees a successful request clear it.
    std::string text = "old";
    EXPECT_TRUE(connection.RequestStart(text, block));
    EXPECT_TRUE(text.empty());
    ExpectRequest(1, 201160, Header(32).Int(28, 0x11223344).bytes, false);
}

TEST_F(GameRequestsTest, TrumpCallsWithTheirTwins)
{
    struct Case {
        int card, count, suit, rank, twin;
    };
    // Each suit takes 26 codes here, two copies of 13. For 103, 103 / 26 gives suit 3 and 103 % 13
    // + 1 gives rank 13, and the other copy is 103 - 13 = 90. The twin is -1 for a single card, a
    // joker or a pass.
    const Case cases[] = {
        {13, 2, 0, 1, 0},     // the second two of diamonds
        {0, 2, 0, 1, 13},
        {0, 1, 0, 1, -1},
        {103, 2, 3, 13, 90},  // the second ace of spades: code + 13 leaves the deck
        {90, 2, 3, 13, 103},
        {105, 2, 4, 2, -1},   // a joker has no twin
        {40, 0, 1, 2, -1},    // a pass
    };
    // Runs on through the whole test, because the server's log keeps every request of the
    // connection.
    size_t count = 0;
    for (const Case& c : cases) {
        EXPECT_TRUE(connection.CallTrump(c.card, c.count)) << c.card;
        RecordBytes record = Header(48);
        record.Int(16, c.card).Int(20, c.suit).Int(24, c.rank).Int(28, c.count).Int(32, c.twin).Int(36, 0);
        ExpectRequest(++count, 225000, record.bytes, true);
    }
    // Finishing uses the same code as a call. It differs from a pass in the words at 32 and 36,
    // which hold 251 here and -1 and 0 there.
    EXPECT_TRUE(connection.FinishTrumpCalling());
    ExpectRequest(++count, 225000, Header(48).Int(16, 0).Int(20, 0).Int(24, 1).Int(28, 0).Int(32, 251).Int(36, 251).bytes,
                  true);
    // A card or count the client never shows is not sent.
    EXPECT_FALSE(connection.CallTrump(108, 1));
    EXPECT_FALSE(connection.CallTrump(-1, 1));
    EXPECT_FALSE(connection.CallTrump(5, 3));
    EXPECT_FALSE(connection.CallTrump(5, -1));
    // A request that is certain to be sent follows the four rejected calls. If it is the very next
    // one in the log, none of them left the client.
    EXPECT_TRUE(connection.AnswerPresenceCheck());
    EXPECT_EQ(Received(count + 1).code, 401036) << "nothing came between";
}

TEST_F(GameRequestsTest, BuryAndTheAutomaticBury)
{
    const int cards[8] = {3, 17, 29, 44, 58, 71, 99, 104};
    std::string text;
    // The eight cards fill offsets 16 to 44, and the rest of the 160 bytes stays as the header
    // record made it.
    EXPECT_TRUE(connection.Bury(text, cards));
    RecordBytes bury = Header(160);
    for (int i = 0; i < 8; ++i)
        bury.Int(16 + 4 * size_t(i), cards[i]);
    ExpectRequest(1, 225005, bury.bytes, true);

    // The chair in the header is the one passed in, not the client's own. All eight cards are -1,
    // and the word at 144 is set.
    EXPECT_TRUE(connection.BuryAuto(text, 0));
    RecordBytes automatic(160);
    automatic.Header(host.userId, host.roomId, host.tableNo, 0);
    for (int i = 0; i < 8; ++i)
        automatic.Int(16 + 4 * size_t(i), -1);
    automatic.Int(144, 251);
    ExpectRequest(2, 225005, automatic.bytes, true);
    // Only chairs 0 to 3 are accepted, so the first value on either side is refused.
    EXPECT_FALSE(connection.BuryAuto(text, 4));
    EXPECT_FALSE(connection.BuryAuto(text, -1));
}

TEST_F(GameRequestsTest, PlaysOfOneAndTwentyFiveCards)
{
    host.state.SetTrumpSuit(2);
    host.state.SetLevel(5);
    // An accepted play answers with two words, the next chair and whether it leads. Here that is
    // chair 1, not leading, so both outputs change from their starting values.
    Answer(221080, ServerAnswer::Reply(10, Int32Data({1, 0})));
    int single[kHandListSize];
    std::fill(std::begin(single), std::end(single), -1);
    // The list is sparse, with -1 for an empty place. The card stands at index 4 to show that the
    // record packs it to the front, at offset 104.
    single[4] = 30;
    int corrected[kHandListSize];
    // 77 marks entries nobody wrote, which tells an untouched list from one that was cleared to
    // -1.
    std::fill(std::begin(corrected), std::end(corrected), 77);
    int next = -1;
    bool leads = true;
    EXPECT_TRUE(connection.PlayCards(single, corrected, next, leads));
    EXPECT_EQ(next, 1);
    EXPECT_FALSE(leads);
    EXPECT_EQ(corrected[0], 77) << "untouched when accepted";
    RecordBytes one = Header(108);
    // A play is 104 bytes plus 4 for each card: 108 for one card, 112 for two and 204 for
    // twenty-five. The type stands at 80, the count at 100 and the cards from 104.
    one.Int(20, host.tableNo).Int(24, host.chairNo).Int(28, host.userId).Text(32, host.machineId);
    one.Int(80, 1).Int(100, 1).Int(104, 30);
    ExpectRequest(1, 221080, one.bytes, true);

    int many[kHandListSize];
    std::fill(std::begin(many), std::end(many), -1);
    for (int i = 0; i < 25; ++i)
        many[i] = i;  // diamonds and clubs, no type of one play
    Answer(221080, ServerAnswer::Reply(10, Int32Data({3, 1})));
    EXPECT_TRUE(connection.PlayCards(many, corrected, next, leads));
    EXPECT_EQ(next, 3);
    EXPECT_TRUE(leads);
    const testserver::ServerRequest request = Received(2);
    // Stops the test if the length is wrong, because ReadInt would give 0 for words that are not
    // there.
    ASSERT_EQ(request.data.size(), 204u);
    for (int i = 0; i < 25; ++i)
        EXPECT_EQ(ReadInt(request.data, 104 + 4 * size_t(i)), i);
    EXPECT_EQ(ReadInt(request.data, 100), 25);
    {
        // Compares with the rules' own result for the same cards, trump suit 2 and level 5, so the
        // expected type is not fixed here as a number.
        CClientRules rules;
        EXPECT_EQ(ReadInt(request.data, 80), rules.ClassifyCards(many, kHandListSize, 2, 5))
            << "typed with the table's trump suit and level";
    }

    // Both copies of the seven of clubs: a pair.
    int pair[kHandListSize];
    std::fill(std::begin(pair), std::end(pair), -1);
    // The two codes differ by 13, which makes them copies of one card. They stand apart in the
    // list and must still arrive side by side and in order.
    pair[10] = 31;
    pair[20] = 44;
    // Still served by the answer set for the twenty-five cards, since nothing replaced it.
    EXPECT_TRUE(connection.PlayCards(pair, corrected, next, leads));
    const testserver::ServerRequest pairRequest = Received(3);
    ASSERT_EQ(pairRequest.data.size(), 112u);
    EXPECT_EQ(ReadInt(pairRequest.data, 80), 2);
    EXPECT_EQ(ReadInt(pairRequest.data, 100), 2);
    EXPECT_EQ(ReadInt(pairRequest.data, 104), 31);
    EXPECT_EQ(ReadInt(pairRequest.data, 108), 44);
}

TEST_F(GameRequestsTest, AutomaticPlayForAnotherChair)
{
    // The header names the chair being played for and its user, 1003, while the words from 20 on
    // name the client that asks. With no cards the record ends at 104, and unlike a normal play of
    // the same code it does not wait.
    EXPECT_TRUE(connection.RequestAutoPlay(3));
    RecordBytes record(104);
    record.Header(1003, host.roomId, host.tableNo, 3);
    record.Int(20, host.tableNo).Int(24, host.chairNo).Int(28, host.userId).Text(32, host.machineId);
    ExpectRequest(1, 221080, record.bytes, false);
    EXPECT_FALSE(connection.RequestAutoPlay(4));
    EXPECT_FALSE(connection.RequestAutoPlay(-1));
}

TEST_F(GameRequestsTest, WatchingAndQuitting)
{
    EXPECT_TRUE(connection.AskToWatchCards());
    ExpectRequest(1, 221050, Header(32).bytes, false);
    // The user concerned goes at 16 and the permission at 20 as 1 or 0. Answers to quit requests
    // are laid out the same way.
    EXPECT_TRUE(connection.SetWatchPermission(424242, true));
    ExpectRequest(2, 221052, Header(40).Int(16, 424242).Int(20, 1).bytes, false);
    EXPECT_TRUE(connection.SetWatchPermission(424242, false));
    ExpectRequest(3, 221052, Header(40).Int(16, 424242).Int(20, 0).bytes, false);
    EXPECT_TRUE(connection.AnswerQuitRequest(555, true));
    ExpectRequest(4, 400007, Header(40).Int(16, 555).Int(20, 1).bytes, false);
    EXPECT_TRUE(connection.AnswerQuitRequest(555, false));
    ExpectRequest(5, 400007, Header(40).Int(16, 555).Int(20, 0).bytes, false);
    // The reported chair goes at 16, while the header keeps the client's own chair.
    EXPECT_TRUE(connection.ReportTimeout(1));
    ExpectRequest(6, 401034, Header(20).Int(16, 1).bytes, false);
    EXPECT_TRUE(connection.AnswerPresenceCheck());
    ExpectRequest(7, 401036, Header(20).Int(16, host.chairNo).bytes, false);
    // Chair 4 is past the last one, so nothing is sent.
    EXPECT_FALSE(connection.ReportTimeout(4));
}

TEST_F(GameRequestsTest, QuitReasonsAreCutOnACharacterBoundary)
{
    struct Case {
        std::string reason;
        std::string sent;
    };
    const std::string seventy(70, 'x');
    std::string wide;  // 31 double-byte characters and one more after 62 bytes of them
    for (int i = 0; i < 32; ++i)
        wide += "走";
    // The text field runs from 16 to the record's end at 80, which leaves 63 bytes and a closing
    // zero. With "a" in front, 31 characters fill 1 + 62 = 63 bytes. With "ab" in front a 31st
    // would need 64, so only 30 are kept and 62 bytes sent.
    const Case cases[] = {
        {seventy, std::string(63, 'x')},
        {"家里有事", "家里有事"},
        {"a" + wide, "a" + wide.substr(0, 62)},   // 63 bytes
        {"ab" + wide, "ab" + wide.substr(0, 60)}, // the 62nd and 63rd bytes would split a character
        {"", ""},
    };
    size_t count = 0;
    for (const Case& c : cases) {
        EXPECT_TRUE(connection.AskToQuit(c.reason.c_str()));
        ExpectRequest(++count, 400006, Header(80).Text(16, c.sent).bytes, false);
    }
    // A null reason gives the same record as an empty one.
    EXPECT_TRUE(connection.AskToQuit(nullptr));
    ExpectRequest(++count, 400006, Header(80).bytes, false);
}

TEST_F(GameRequestsTest, ExchangeAndPass)
{
    // The lists have 33 places but the record has room for four cards each way, so only the first
    // four entries are carried, with -1 for unused ones.
    const int given[33] = {104, 105, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                           -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    const int taken[33] = {2, 15, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                           -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    EXPECT_TRUE(connection.ExchangeWithBottom(given, taken, 1));
    RecordBytes record(52);
    record.Header(host.userId, host.roomId, host.tableNo, 1);
    // The count comes first at 16, then the given cards from 20 and the taken ones from 36.
    record.Int(16, 2).Int(20, 104).Int(24, 105).Int(28, -1).Int(32, -1).Int(36, 2).Int(40, 15).Int(44, -1).Int(48, -1);
    ExpectRequest(1, 401000, record.bytes, true);

    const int none[4] = {-1, -1, -1, -1};
    // Two empty lists make a pass: the count stays 0 and all eight card words are -1.
    EXPECT_TRUE(connection.ExchangeWithBottom(none, none, 2));
    RecordBytes pass(52);
    pass.Header(host.userId, host.roomId, host.tableNo, 2);
    for (size_t offset = 20; offset < 52; offset += 4)
        pass.Int(offset, -1);
    ExpectRequest(2, 401000, pass.bytes, true);

    // More than four cards would claim a count the record cannot carry.
    const int five[5] = {104, 105, 106, 107, 104};
    EXPECT_FALSE(connection.ExchangeWithBottom(five, none, 2));
    EXPECT_FALSE(connection.ExchangeWithBottom(none, none, 5));
    // The lists and the chair are valid this time, so the request does go out, and only the reply
    // makes the call return false.
    Answer(401000, ServerAnswer::Reply(10100));
    EXPECT_FALSE(connection.ExchangeWithBottom(none, none, 2)) << "refused";
    EXPECT_EQ(Received(3).code, 401000);
}

// --- the replies -----------------------------------------------------------------------

TEST_F(GameRequestsTest, RefusedRequestsReturnFalse)
{
    struct Case {
        int32_t code;
        ServerAnswer answer;
    };
    // Code 10 is the accepting reply elsewhere in these tests. Other codes, even 0, and a plain
    // text must all count as a refusal.
    const Case cases[] = {
        {225000, ServerAnswer::Reply(10100)},
        {225005, ServerAnswer::Reply(225006)},
        {225005, ServerAnswer::Text("不能埋这些牌")},
        {401000, ServerAnswer::Reply(0)},
    };
    for (const Case& c : cases) {
        Answer(c.code, c.answer);
        std::string text;
        const int cards[8] = {0, 1, 2, 3, 4, 5, 6, 7};
        const int none[4] = {-1, -1, -1, -1};
        // Starts as true, so a case passes only if its call really returned false.
        bool result = true;
        switch (c.code) {
        case 225000:
            // With || the second call runs only after the first has returned false, so a false
            // result means that both were refused.
            result = connection.CallTrump(3, 1) || connection.FinishTrumpCalling();
            break;
        case 225005:
            result = connection.Bury(text, cards) || connection.BuryAuto(text, 2);
            break;
        default:
            result = connection.ExchangeWithBottom(none, none, 2);
            break;
        }
        EXPECT_FALSE(result) << c.code;
        // Puts the server back to its usual answer, so that one case's refusal does not reach into
        // the next.
        server->Answers().Reset(c.code);
    }
    std::string text;
    const int cards[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    Answer(225005, ServerAnswer::Text("不能埋这些牌"));
    EXPECT_FALSE(connection.Bury(text, cards));
    EXPECT_EQ(text, "不能埋这些牌") << "the server's own text for the caller";
}

TEST_F(GameRequestsTest, ARefusedPlayNamesTheCardsToPlay)
{
    int cards[kHandListSize];
    std::fill(std::begin(cards), std::end(cards), -1);
    cards[0] = 7;
    int corrected[kHandListSize];
    std::fill(std::begin(corrected), std::end(corrected), 77);
    // A correcting reply holds the four header words, then the count of 3, then the three card
    // codes to play instead.
    Answer(221080, ServerAnswer::Reply(221100, Int32Data({host.userId, host.roomId, host.tableNo, host.chairNo, 3, 40,
                                                          41, 66})));
    int next = -1;
    bool leads = false;
    EXPECT_FALSE(connection.PlayCards(cards, corrected, next, leads));
    // The next chair belongs to an accepted play only, so a corrected one leaves it alone.
    EXPECT_EQ(next, -1);
    EXPECT_EQ(corrected[0], 40);
    EXPECT_EQ(corrected[1], 41);
    EXPECT_EQ(corrected[2], 66);
    // The list is replaced as a whole: the places after the three cards become -1 and none keeps
    // its 77.
    for (int i = 3; i < kHandListSize; ++i)
        EXPECT_EQ(corrected[i], -1) << i;
}

TEST_F(GameRequestsTest, MalformedPlayRepliesTouchNothing)
{
    struct Case {
        const char* what;
        int32_t code;
        Bytes data;
    };
    // The largest layout that is allowed: four header words, a count of 33 and the codes 0 to 32.
    std::vector<int32_t> full = {1, 2, 3, 4, 33};
    for (int i = 0; i < 33; ++i)
        full.push_back(i);
    // Carries 40 codes for a count of 34, so it is the limit of 33 that refuses it and not a lack
    // of data.
    std::vector<int32_t> tooMany = {1, 2, 3, 4, 34};
    for (int i = 0; i < 40; ++i)
        tooMany.push_back(i);
    Bytes tooManyBytes = Int32Data(tooMany);
    // Each reply breaks one rule. Two words are 8 bytes, so 7 are too few. Chairs go from 0 to 3
    // and codes up to 107, and a count is checked before it is used to work out a length, which
    // matters for INT_MIN.
    const Case cases[] = {
        {"accepted without data", 10, {}},
        {"accepted with one word", 10, Int32Data({2})},
        {"accepted with seven bytes", 10, Bytes(7, 0)},
        {"accepted naming chair 4", 10, Int32Data({4, 0})},
        {"accepted naming chair -1", 10, Int32Data({-1, 1})},
        {"corrected without its count", 221100, Int32Data({1, 2, 3, 4})},
        {"corrected, fewer codes than counted", 221100, Int32Data({1, 2, 3, 4, 3, 40, 41})},
        {"corrected, a count past 33", 221100, tooManyBytes},
        {"corrected, a negative count", 221100, Int32Data({1, 2, 3, 4, -1})},
        {"corrected, a code past the deck", 221100, Int32Data({1, 2, 3, 4, 2, 40, 108})},
        {"corrected, a count of INT_MIN", 221100, Int32Data({1, 2, 3, 4, INT_MIN})},
        {"another code", 10100, Int32Data({1, 1})},
    };
    int cards[kHandListSize];
    std::fill(std::begin(cards), std::end(cards), -1);
    // The play itself is valid, so the false result comes from the reply and not from the cards.
    cards[0] = 7;
    for (const Case& c : cases) {
        Answer(221080, ServerAnswer::Reply(c.code, c.data));
        int corrected[kHandListSize];
        std::fill(std::begin(corrected), std::end(corrected), 77);
        int next = -1;
        bool leads = false;
        EXPECT_FALSE(connection.PlayCards(cards, corrected, next, leads)) << c.what;
        // All three outputs must keep their starting values, which means a reply is checked to its
        // end before anything is written. In the case with code 108, the valid 40 before it must
        // not appear either.
        EXPECT_EQ(next, -1) << c.what;
        EXPECT_FALSE(leads) << c.what;
        for (int i = 0; i < kHandListSize; ++i)
            ASSERT_EQ(corrected[i], 77) << c.what << " entry " << i;
    }
    // A whole layout of 33 codes, and bytes past the layout, are taken as far as the layout goes.
    Bytes longer = Int32Data(full);
    // Adds 64 bytes after the last counted code. They must be ignored and not cause a refusal.
    longer.resize(longer.size() + 64, 0xAB);
    Answer(221080, ServerAnswer::Reply(221100, longer));
    int corrected[kHandListSize];
    int next = -1;
    bool leads = false;
    // Still false, because a correction is a refused play even when its layout is sound.
    EXPECT_FALSE(connection.PlayCards(cards, corrected, next, leads));
    for (int i = 0; i < kHandListSize; ++i)
        EXPECT_EQ(corrected[i], i);
}

TEST_F(GameRequestsTest, TheTableInfoReplacesTheStateOnlyWhenWhole)
{
    // The stored record begins different from the incoming one, so the comparison at the end
    // cannot pass unless it was replaced.
    host.state.Record().tableClockA = 1;
    // Raises a counter kept outside the record, which shows later that the rest of the state
    // survives the replacement.
    host.state.OnAutoPlayed();
    TableInfoRecord incoming;
    // Clears the whole record, padding included, because it is sent and later compared as raw
    // bytes.
    std::memset(&incoming, 0, sizeof(incoming));
    incoming.roundNumber = 4;
    incoming.level = 9;
    incoming.status = PhaseFlag::kGameRunning | PhaseFlag::kPlaying;
    incoming.callingChair = 2;
    incoming.turnSeconds = 17;
    const Bytes whole = testserver::RecordData(incoming);

    // One byte short of the full record, the smallest shortage there is.
    Answer(201140, ServerAnswer::Reply(10, Bytes(whole.begin(), whole.end() - 1)));
    EXPECT_FALSE(connection.RequestTableInfo());
    EXPECT_EQ(host.state.GetCallerChair(), -1) << "a short reply changes nothing";
    ExpectRequest(1, 201140, Header(32).bytes, true);

    Answer(201140, ServerAnswer::Reply(10));
    EXPECT_FALSE(connection.RequestTableInfo()) << "accepted without data";
    // The data is whole here, but a refusing code must keep it from being used.
    Answer(201140, ServerAnswer::Reply(10100, whole));
    EXPECT_FALSE(connection.RequestTableInfo()) << "refused";
    // The incoming record says round 4, so 0 shows that none of the three failed replies was
    // stored, not even in part.
    EXPECT_EQ(host.state.GetRound(), 0);

    Answer(201140, ServerAnswer::Reply(10, whole));
    EXPECT_TRUE(connection.RequestTableInfo());
    EXPECT_EQ(std::memcmp(&host.state.Record(), &incoming, sizeof(incoming)), 0);
    EXPECT_EQ(host.state.GetAutoPlayCount(), 1) << "only the record is replaced";
    EXPECT_TRUE(host.state.IsPlaying());

    // The good answer is still set, so the failure comes only from the host having no state to
    // fill.
    host.keepsState = false;
    EXPECT_FALSE(connection.RequestTableInfo()) << "nowhere to put it";
}

TEST_F(GameRequestsTest, APlayTimesOutAfterTenSeconds)
{
    EXPECT_EQ(connection.TimeoutSeconds(221080), 10);
    // An unconnected base connection gives the general time-outs, so the test says that only plays
    // differ without repeating the numbers.
    CGameConnection base{nullptr, 0, 0, 0};
    for (const int32_t code : {225000, 225005, 201140, 401000, 200110})
        EXPECT_EQ(connection.TimeoutSeconds(code), base.TimeoutSeconds(code)) << code;
}

TEST_F(GameRequestsTest, ASilentServerOrADownConnectionIsAFailure)
{
    // A short time-out, so that the test does not sit through the normal one while the server
    // keeps silent.
    connection.OverrideRequestTimeout(200);
    Answer(225000, ServerAnswer::Silent());
    EXPECT_FALSE(connection.CallTrump(3, 1));
    connection.OverrideRequestTimeout(0);
    // After this, requests that wait and requests that do not must both fail at once, and the
    // waiting one must give the caller a text.
    connection.Close();
    std::string text;
    const int cards[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    EXPECT_FALSE(connection.Bury(text, cards));
    EXPECT_FALSE(text.empty()) << "the not-connected text";
    EXPECT_FALSE(connection.AskToWatchCards());
}

}  // namespace

namespace {

// Requests of the game's codes in a shape the client never sends: the test server reports each.
class IllShapedRequestsTest : public GameRequestsTest {};

TEST_F(IllShapedRequestsTest, TheTestServerReportsThem)
{
    // The complaints are what this test is after, so TearDown must not count them.
    expectServerFailures = true;
    struct Case {
        const char* what;
        int32_t code;
        Bytes data;
        int wait;
        const char* failure;
    };
    // All 80 bytes are filled, so the reason's field reaches the end of the record without a zero.
    Bytes unterminated(80, 'q');
    Bytes play(104 + 8, 0);
    // The count is at 100 and the cards start at 104. With 8 bytes after that there is room for
    // two cards, one less than counted.
    StoreLeInt32(play.data() + 100, 3);  // counts three cards, carries two
    const Case cases[] = {
        {"a short call", 225000, Bytes(44, 0), 1, "44 bytes, expected 48"},
        {"a call sent without waiting", 225000, Bytes(48, 0), 0, "sent without waiting"},
        {"a waited time-out report", 401034, Bytes(20, 0), 1, "waits for a reply"},
        {"a quit reason without its zero", 400006, unterminated, 0, "a reason without its zero"},
        {"a play missing a counted card", 221080, play, 1, "not a play"},
    };
    std::mutex reportLock;
    std::condition_variable reportChanged;
    size_t reports = 0;
    // The server may call this from a thread of its own, so the counter is changed under the lock
    // and the waiting test is woken.
    server->SetFailureHandler([&](const std::string&) {
        std::lock_guard<std::mutex> guard(reportLock);
        ++reports;
        reportChanged.notify_all();
    });
    size_t failures = 0;
    for (const Case& c : cases) {
        // Each failure drops the client; a new connection for the next.
        connection.Close();
        int proxyFailed = 0;
        const int before = server->Clients();
        ASSERT_TRUE(connection.Connect("", "127.0.0.1", server->Port(), &proxyFailed));
        ASSERT_TRUE(server->WaitForClients(before + 1, conntest::kWaitMs));
        // A waited request gets no useful reply from a server that drops the client, so its wait
        // is cut short.
        connection.OverrideRequestTimeout(c.wait ? 300 : 0);
        std::string text;
        int32_t size = int32_t(c.data.size());
        int32_t replyCode = 0;
        GameReplyData reply;
        // Calls the general request directly, since the game's own methods would never build such
        // a record. The result is ignored because the server's report is what counts.
        connection.Request(text, c.code, size, c.data.data(), replyCode, reply, c.wait);
        ++failures;
        {
            std::unique_lock<std::mutex> lock(reportLock);
            // The condition is tested before sleeping as well, so a report that came in before
            // this point is not missed.
            EXPECT_TRUE(reportChanged.wait_for(lock, std::chrono::milliseconds(conntest::kWaitMs),
                                               [&] { return reports >= failures; }));
        }
        const auto reported = server->Failures();
        // Exactly one new failure for each case, so the last entry is the one this case caused.
        ASSERT_EQ(reported.size(), failures) << c.what;
        EXPECT_NE(reported.back().find(c.failure), std::string::npos) << c.what << ": " << reported.back();
    }
    server->SetFailureHandler(nullptr);  // the handler's state ends with this test
}

}  // namespace
