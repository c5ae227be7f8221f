#pragma once
#include <algorithm>
#include <initializer_list>
#include <vector>

#include <gtest/gtest.h>

#include "rules/CardLists.h"
#include "rules/HandRecords.h"
#include "tests/records/RecordsTestSupport.h"
#include "tests/table/TableTestSupport.h"

namespace levelstest {

// Code of the first copy of a suit card; the second copy is 13 above it.
constexpr int Code(int suit, int rank)
{
    return suit * 26 + rank - 1;
}
constexpr int kSmallJoker = 104;
constexpr int kBigJoker = 105;
constexpr int kSmallJoker2 = 106;
constexpr int kBigJoker2 = 107;

constexpr int D = kSuitDiamonds, C = kSuitClubs, H = kSuitHearts, S = kSuitSpades;
// Ranks by name: 1 is the two, 13 the ace.
constexpr int Two = 1, Three = 2, Four = 3, Five = 4, Six = 5, Seven = 6, Eight = 7, Nine = 8, Ten = 9, Jack = 10,
              Queen = 11, King = 12, Ace = 13;

// A bottom of eight cards without jokers or points, then the given cards in its first places.
inline std::vector<int> Bottom(std::initializer_list<int> first = {})
{
    std::vector<int> bottom = {Code(D, Two), Code(D, Three), Code(D, Four), Code(D, Six),
                               Code(C, Two), Code(C, Three), Code(C, Four), Code(C, Six)};
    std::copy(first.begin(), first.end(), bottom.begin());
    return bottom;
}

// The rules of a table of this game, on a scripted random source and a manual clock.
class LevelsProbe : public recordstest::RecordsProbe {
public:
    LevelsProbe()
    {
        SetRandomSource(&random);
        SetClockSource(&clock);
    }
    ~LevelsProbe() override
    {
        SetRandomSource(nullptr);
        SetClockSource(nullptr);
    }

    // A hand in progress at that level: chair banker and its partner against
    // the other two, every chair at the level.
    void Hand(int banker, int level, int round = 3)
    {
        m_roundNumber = round;
        m_banker = banker;
        AssignTeams();
        m_level = level;
        for (int c = 0; c < 4; ++c) m_chairLevels[c] = level;
    }
    void Levels(std::initializer_list<int> levels) { std::copy(levels.begin(), levels.end(), m_chairLevels); }

    // The last trick closed with chair winning it by a play of that type.
    void LastTrickWonBy(int chair, int type, std::initializer_list<int> cards)
    {
        for (int k = 0; k < 4; ++k) {
            m_playChairs[k] = (chair + k) % 4;
            m_playTypes[k] = CardType::kSingle;
            FillMinusOne(m_plays[k], kPlayListSize);
            m_plays[k][0] = Code(D, Two);
        }
        m_playTypes[0] = type;
        FillMinusOne(m_plays[0], kPlayListSize);
        std::copy(cards.begin(), cards.end(), m_plays[0]);
        SetCurrentChair(chair);
    }

    void SeatAll(int flags = 0x6)
    {
        for (int c = 0; c < 4; ++c) ASSERT_EQ(SeatPlayer(tabletest::MakeUser(1001 + c, 100, 10000, flags), c), 1);
    }

    tabletest::ScriptedRandom random;
    tabletest::ManualClock clock;
};

// A result as the end of a hand fills it before the level rules run.
inline RoundResultRecord ResultOf(int points, const std::vector<int>& bottom = Bottom(), int tookLast = 0)
{
    RoundResultRecord result{};
    result.level.defendersPoints = points;
    result.level.defendersTookLastTrick = tookLast;
    FillMinusOne(result.level.bottom, kResultBottomEntries);
    std::copy(bottom.begin(), bottom.end(), result.level.bottom);
    return result;
}

// Settings reads go to a file of the test's own.
class LevelsTest : public rulestest::RulesTest {
protected:
    LevelsProbe r;
};

}  // namespace levelstest
