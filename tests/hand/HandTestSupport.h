#pragma once
#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "rules/CardLists.h"
#include "rules/GameRequests.h"
#include "rules/HandRecords.h"
#include "tests/calls/CallsTestSupport.h"
#include "tests/records/RecordsTestSupport.h"
#include "tests/table/TableTestSupport.h"

namespace handtest {

using recordstest::RecordBytes;

// A card written as a token: suit letter and face ("H7", "SA", "DT"), the
// suit letter in lower case for the second copy ("h7" is 13 above "H7");
// "LJ"/"lj" the small jokers 104/106, "BJ"/"bj" the big jokers 105/107.
inline int Card(const std::string& token)
{
    if (token == "LJ") return 104;
    if (token == "lj") return 106;
    if (token == "BJ") return 105;
    if (token == "bj") return 107;
    const std::string suits = "DCHS";
    const std::string faces = "23456789TJQKA";
    if (token.size() != 2) {
        ADD_FAILURE() << "bad token " << token;
        return -1;
    }
    const auto suit = suits.find(static_cast<char>(std::toupper(static_cast<unsigned char>(token[0]))));
    const auto face = faces.find(token[1]);
    if (suit == std::string::npos || face == std::string::npos) {
        ADD_FAILURE() << "bad token " << token;
        return -1;
    }
    const int code = static_cast<int>(suit) * 26 + static_cast<int>(face);
    return std::islower(static_cast<unsigned char>(token[0])) ? code + 13 : code;
}

inline std::vector<int> Cards(const std::string& tokens)
{
    std::vector<int> codes;
    std::istringstream in(tokens);
    std::string token;
    while (in >> token) codes.push_back(Card(token));
    return codes;
}

// n places: the cards, then -1.
inline std::vector<int> ListOf(std::vector<int> codes, size_t n)
{
    codes.resize(n, -1);
    return codes;
}

inline std::vector<int> ListOf(const std::string& tokens, size_t n = kPlayListSize)
{
    return ListOf(Cards(tokens), n);
}

inline int PointsOf(const std::vector<int>& codes)
{
    int points = 0;
    for (int code : codes) {
        if (code < 0 || code >= 104) continue;
        const int rank = code % 13 + 1;
        points += rank == 4 ? 5 : (rank == 9 || rank == 12) ? 10 : 0;
    }
    return points;
}

// The turn order: the chair after c is c - 1.
constexpr int After(int chair)
{
    return (chair + 3) % 4;
}

// One trick as planned: who leads, what each chair plays (by chair), who wins
// and the points it carries. A lead that is first tried as a throw that fails
// names the throw; the forced cards are then the lead's plays entry.
struct TrickPlan {
    int leader;
    std::array<const char*, 4> plays;
    int winner;
    int points;
    const char* failedThrow = nullptr;
};

// A hand as the server's driver sees it: the fixed deal (the dealt hands in
// deal order and the bottom), then the tricks.
struct HandPlan {
    std::array<const char*, 4> dealt;
    const char* bottom;
    std::vector<TrickPlan> tricks;

    // The deck in the order the records hold it: round by round one card
    // per chair from chair 0, then the bottom.
    std::vector<int> RecordOrder() const
    {
        std::vector<int> order;
        std::array<std::vector<int>, 4> hands;
        for (int k = 0; k < 4; ++k) hands[k] = Cards(dealt[k]);
        for (int d = 0; d < 25; ++d)
            for (int k = 0; k < 4; ++k) order.push_back(hands[k][d]);
        for (int code : Cards(bottom)) order.push_back(code);
        return order;
    }
    // The given cards in the order the records hold them.
    std::vector<int> InRecordOrder(const std::vector<int>& codes) const
    {
        std::vector<int> out;
        for (int code : RecordOrder())
            if (std::find(codes.begin(), codes.end(), code) != codes.end()) out.push_back(code);
        return out;
    }
};

// The rules object of one table as the server keeps it, its state open.
class HandProbe : public callstest::CallsProbe {
public:
    // Room 7, table 3, the game's other arguments.
    HandProbe()
        : callstest::CallsProbe(7, 3, 1, 4, RuleFlags::kGame, 0, 3, 108, 2, 33, 8, 80, 59, 14, 17,
                                rulestest::kClientTractorMinLengths, 30, 4, 2, 400, 0, 100, 5, 50, 40, 1, 13)
    {
        SetRandomSource(&random);
        SetClockSource(&clock);
    }
    ~HandProbe() override
    {
        SetRandomSource(nullptr);
        SetClockSource(nullptr);
    }

    using CTableLogic::m_chairFlags;
    using CTableLogic::m_matchCounter;
    using CTableLogic::m_silverMode;
    using CTableLogic::m_statusTime;

    tabletest::ScriptedRandom random;
    tabletest::ManualClock clock;
};

// The server settings of the room: every value the records pass on differs from its default.
inline std::string RoomSettings()
{
    return "[Bottom_Wait]\r\nBottomTime=40\r\n"
           "[Exchange_Wait]\r\nExchangeTime=15\r\n"
           "[FirstThrowTime]\r\n7=25\r\n"
           "[OtherThrowTime]\r\n7=18\r\n";
}

constexpr int kRunning = TableStatus::kGameRunning;
constexpr int kCalling = kRunning | TableStatus::kCalling;
constexpr int kBurying = kRunning | TableStatus::kBurying;
constexpr int kExchanging = kRunning | TableStatus::kExchange;
constexpr int kPlaying = kRunning | TableStatus::kPlaying;
constexpr int kTrickOpen = kPlaying | TableStatus::kTrickOpen;

constexpr int kScoreBase = 2;
constexpr int kSilver = 10000;
constexpr int kScore = 100;

// A table driven as the game server drives it, through the rules alone.
// Settings reads go to the room's settings file of the test's own.
class HandTest : public ::testing::Test {
protected:
    HandTest() { r.random.values = {2, 3, 4, 5, 2}; }   // the dice, then banker 2

    // The server's settlement parameters: score base 2, silver base seed 1.
    static TableStartParams Params()
    {
        TableStartParams p = tabletest::OpenParams();
        p.scoreBase = kScoreBase;
        return p;
    }

    void SeatAll()
    {
        for (int c = 0; c < 4; ++c) {
            // Chair 2's player takes the forced quit from the others' quit dialogs.
            const int flags = c == 2 ? 0x4006 : 0x6;
            ASSERT_EQ(r.SeatPlayer(tabletest::MakeUser(1001 + c, kScore, kSilver, flags), c), 1);
        }
    }

    // The start checks, then the deal replaced by the plan's fixed deck.
    void StartHand(const HandPlan& plan)
    {
        int chair = -1;
        ASSERT_EQ(r.CheckStart(&chair, Params()), 1);
        ASSERT_EQ(r.m_records.GetSize(), 108);   // the start dealt a shuffled deck
        int hands[4][39];
        for (int k = 0; k < 4; ++k) {
            std::vector<int> hand = ListOf(plan.dealt[k], 39);
            ASSERT_EQ(CountNonNegative(hand.data(), 39), 25) << k;
            std::copy(hand.begin(), hand.end(), hands[k]);
        }
        std::vector<int> bottom = Cards(plan.bottom);
        ASSERT_EQ(bottom.size(), 8u);
        ASSERT_EQ(r.BuildCardOwnerList(hands, bottom.data()), 1);
        ASSERT_EQ(r.CheckDeck(), 1);
    }

    int CallOf(int chair, const std::string& tokens)
    {
        std::vector<int> codes = Cards(tokens);
        CallTrumpRequest request = callstest::Call(chair, codes[0], static_cast<int>(codes.size()));
        if (codes.size() == 2) request.twin = codes[1];
        return r.CheckTrumpCall(&request);
    }
    int PassOf(int chair)
    {
        CallTrumpRequest request = callstest::Pass(chair);
        return r.CheckTrumpCall(&request);
    }
    int EndCalling(int chair)
    {
        CallTrumpRequest request = callstest::EndOfCalling(chair);
        return r.CheckTrumpCall(&request);
    }
    int BuryOf(int chair, const std::string& tokens)
    {
        BuryRequest request = callstest::Bury(chair, Cards(tokens));
        return r.BuryBottom(&request);
    }
    int ExchangeOf(int chair, const std::string& given, const std::string& taken)
    {
        std::vector<int> g = ListOf(given, kExchangeListSize);
        std::vector<int> t = ListOf(taken, kExchangeListSize);
        return r.CanExchange(chair, CountNonNegative(g.data(), kExchangeListSize), g.data(), t.data());
    }
    // One exchange turn over: the phase after it, then the chair whose turn it is.
    void EndExchangeTurn(int expectedStatus, int expectedChair)
    {
        EXPECT_EQ(r.ExchangePhaseAfterStep(), expectedStatus);
        EXPECT_EQ(r.NextExchangeTurn(), expectedChair);
        EXPECT_EQ(r.m_status, expectedStatus);
        EXPECT_EQ(r.GetCurrentChair(), expectedChair);
    }

    // What a play request of the chair leads to on the server: the
    // validation's answer, and for an accepted play the cards recorded.
    struct PlayOutcome {
        int validation = 0;
        std::vector<int> recorded;
        int points = -1;       // CollectTrickPoints
        int next = -1;         // AdvanceTurn
        int endFlags = -1;     // TrickOverFlags
    };
    PlayOutcome Play(int chair, const std::string& tokens)
    {
        PlayOutcome outcome;
        std::vector<int> play = ListOf(tokens);
        std::vector<int> out(kPlayListSize, 77);
        outcome.validation = r.ValidatePlay(chair, play.data(), kPlayListSize, out.data());
        if (outcome.validation == 0) return outcome;
        outcome.recorded = out;
        // The client's own reading of its cards travels with the request.
        const int type = r.ClassifyCards(out.data(), kPlayListSize, r.m_trumpSuit, r.m_level);
        EXPECT_EQ(r.RecordPlay(chair, out.data(), type), 1);
        EXPECT_EQ(r.RemovePlayed(chair, out.data()), CountNonNegative(out.data(), kPlayListSize));
        outcome.points = r.CollectTrickPoints(out.data(), 0, 0);
        r.AfterPlayStatus();
        outcome.next = r.AdvanceTurn();
        outcome.endFlags = r.TrickOverFlags(chair);
        return outcome;
    }

    // The client's checks of the same play on the chair's own hand: the lead
    // check or the follow check.
    int ClientCheck(int chair, const std::string& tokens)
    {
        std::vector<int> hand(kPlayListSize, -1);
        r.GetHandCards(chair, hand.data(), kHandListSize);
        std::vector<int> play = ListOf(tokens);
        if (r.m_playsInTrick == 0)
            return r.CheckLeadPlay(hand.data(), play.data(), kHandListSize, r.m_trumpSuit, r.m_level);
        std::vector<int> lead(r.m_plays[0], r.m_plays[0] + kPlayListSize);
        return r.CheckFollowPlay(hand.data(), kPlayListSize, play.data(), kPlayListSize, r.m_leadClass,
                                 r.m_leadCount, lead.data(), r.m_trumpSuit, r.m_level);
    }

    // Plays trick t of the plan through the server's operations and checks
    // each step: the turn, the validation, the winner so far, the status,
    // the points and the next chair.
    void PlayTrick(const HandPlan& plan, size_t t)
    {
        const TrickPlan& trick = plan.tricks[t];
        SCOPED_TRACE("trick " + std::to_string(t + 1));
        ASSERT_EQ(r.GetCurrentChair(), trick.leader);
        ASSERT_EQ(r.m_playsInTrick, 0);
        int chair = trick.leader;
        for (int k = 0; k < 4; ++k, chair = After(chair)) {
            SCOPED_TRACE("chair " + std::to_string(chair));
            ASSERT_EQ(r.GetCurrentChair(), chair);
            const std::string cards = k == 0 && trick.failedThrow ? trick.failedThrow : trick.plays[chair];
            EXPECT_NE(ClientCheck(chair, cards), 0);
            PlayOutcome outcome = Play(chair, cards);
            if (k == 0 && trick.failedThrow) {
                ASSERT_EQ(outcome.validation, -1);
                EXPECT_EQ(outcome.recorded, ListOf(trick.plays[chair]));
            } else {
                ASSERT_EQ(outcome.validation, 1);
            }
            const bool last = k == 3;
            EXPECT_EQ(r.m_status, last ? kPlaying : kTrickOpen);
            EXPECT_EQ(outcome.points, last ? trick.points : 0);
            EXPECT_EQ(outcome.next, last ? trick.winner : After(chair));
            const bool handOver = last && t + 1 == plan.tricks.size();
            EXPECT_EQ(outcome.endFlags & 0x1, handOver ? 1 : 0);
        }
        EXPECT_EQ(r.m_playsInTrick, 0);
        EXPECT_EQ(r.GetCurrentChair(), trick.winner);
    }

    // The chairs' trick points once the first tricks of the plan are played.
    static std::array<int, 4> TrickPointsAfter(const HandPlan& plan, size_t tricks)
    {
        std::array<int, 4> points{};
        for (size_t t = 0; t < tricks; ++t) points[plan.tricks[t].winner] += plan.tricks[t].points;
        return points;
    }

    // The point cards the defenders captured in the first tricks, chair by
    // chair, each trick's plays in play order.
    static std::vector<int> DefendersCapturedAfter(const HandPlan& plan, size_t tricks, int banker)
    {
        std::map<int, std::vector<int>> byChair;
        for (size_t t = 0; t < tricks; ++t) {
            const TrickPlan& trick = plan.tricks[t];
            int chair = trick.leader;
            for (int k = 0; k < 4; ++k, chair = After(chair))
                for (int code : Cards(trick.plays[chair]))
                    if (PointsOf({code}) > 0) byChair[trick.winner].push_back(code);
        }
        std::vector<int> captured;
        for (int c = 0; c < 4; ++c)
            if (c != banker && c != (banker + 2) % 4) captured.insert(captured.end(), byChair[c].begin(), byChair[c].end());
        return captured;
    }

    RecordBytes StartInfo(int chair, int omitHand = 0)
    {
        RecordBytes bytes(static_cast<size_t>(r.GetStartInfoSize()));
        EXPECT_EQ(r.FillStartInfo(bytes.Data(), bytes.Size(), chair, omitHand), 1);
        return bytes;
    }
    RecordBytes TableInfo(int chair, int omitHand = 0)
    {
        RecordBytes bytes(static_cast<size_t>(r.GetTableInfoSize()));
        EXPECT_EQ(r.FillTableInfo(bytes.Data(), bytes.Size(), chair, omitHand), 1);
        return bytes;
    }
    // The server settles the hand: the result record, then the players' new values.
    RecordBytes Settle()
    {
        RecordBytes bytes(static_cast<size_t>(r.GetResultSize()), 0);
        EXPECT_EQ(r.SettleHand(static_cast<RoundResultRecord*>(bytes.Data()), 0, 0, 0, nullptr), 1);
        return bytes;
    }

    rulestest::TempFile settings{"hand", RoomSettings()};
    rulestest::ScopedServerSettings scope{settings.Path()};
    HandProbe r;
};

// Expected words of a record field, in order.
inline std::vector<int32_t> Ints(std::initializer_list<int32_t> values)
{
    return std::vector<int32_t>(values);
}

}  // namespace handtest
