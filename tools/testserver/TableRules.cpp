#include "tools/testserver/TableRules.h"

#include <cstring>

#include "rules/CardCodes.h"
#include "rules/RuleFlags.h"

namespace testserver {

// Tractors of pairs from two pairs on, as the client checks them.
const int CTableRules::kTractorMinLengths[16] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// Four chairs of two packs, eight in the bottom; the clocks the records carry
// come from the rules' server settings file.
CTableRules::CTableRules(int roomId, int tableNumber)
    : CLevelUpRules(roomId, tableNumber, 1, 4, RuleFlags::kGame, 0, 3, 108, 2, 33, 8, 80, 59, 14, 17,
                    kTractorMinLengths, 30, 4, 2, 400, 0, 100, 5, 50, 40, 1, 13)
{
}

CTableRules::~CTableRules() = default;

int CTableRules::Shuffle()
{
    int codes[kCardCodeCount];
    const int n = ReadTestDeal(codes, kCardCodeCount);
    if (n != m_cards)
        return CLevelUpRules::Shuffle();
    m_records.RemoveAll();
    std::memset(m_handCounts, 0, sizeof m_handCounts);
    return BuildCardRecords(codes, n) == n ? 1 : 0;
}

int CTableRules::ChooseFirstChair()
{
    return ReadTestValue(kTestDealMadeKey, 0) != 0 ? 0 : CLevelUpRules::ChooseFirstChair();
}

int CTableRules::FirstChairForNewHand()
{
    return ReadTestValue(kTestDealMadeKey, 0) != 0 ? 0 : CLevelUpRules::FirstChairForNewHand();
}

}  // namespace testserver
