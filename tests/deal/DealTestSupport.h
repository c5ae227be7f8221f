#pragma once
#include <memory>
#include <numeric>
#include <vector>

#include "tests/rules/RulesTestSupport.h"

namespace dealtest {

// The rules object with the deal's and the bidding's state open as well.
class DealProbe : public rulestest::ProbeRules {
public:
    using rulestest::ProbeRules::ProbeRules;

    using CCardGameLogic::m_bids;
    using CCardGameLogic::m_lastPlayTime;
    using CCardGameLogic::ShuffleAndDeal;
    using CLevelUpRules::m_savedDeal;
    using CLevelUpRules::m_secondThrowTime;

    // Seats a player on chair 0 whose entry salts the shuffle.
    void SeatChairZero(int userId, int secondWord)
    {
        auto entry = std::make_unique<TableUserEntry>();
        entry->userId = userId;
        entry->followWords[0] = secondWord;
        m_chairPlayer[0] = entry.get();
        m_users[userId] = std::move(entry);
    }
};

// The turn order: the chair after c is c - 1, wrapping to the last chair.
inline int NextInTurn(int chair, int chairs = 4)
{
    return (chair + chairs - 1) % chairs;
}

// The codes 0..107 in order.
inline std::vector<int> OrderedDeck()
{
    std::vector<int> deck(108);
    std::iota(deck.begin(), deck.end(), 0);
    return deck;
}

// The chair that the deal gives record i, dealing from the first chair.
inline int ChairOfRecord(int i, int firstChair)
{
    int chair = firstChair;
    for (int k = 0; k < i % 4; ++k) chair = NextInTurn(chair);
    return chair;
}

// Records in the given order, dealt from the first chair; returns what Deal returns.
inline int DealDeck(DealProbe& r, const std::vector<int>& deck, int firstChair)
{
    r.m_records.RemoveAll();
    r.BuildCardRecords(deck.data(), static_cast<int>(deck.size()));
    r.m_firstChair = firstChair;
    return r.Deal();
}

class DealTest : public rulestest::RulesTest {
protected:
    DealProbe r;
};

}  // namespace dealtest
