#include "game/CClientRules.h"

#include "rules/RuleFlags.h"

const int CClientRules::kTractorMinLengths[16] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// No room or table; four chairs of 33 cards from two packs of 108, eight in the
// bottom; the server's clocks and bids, which no client check reads.
CClientRules::CClientRules(int roomOptions)
    : CLevelUpRules(-1, -1, 1, 4, RuleFlags::kGame, 0, 3, 108, 2, 33, 8, 80, 59, 14, 17, kTractorMinLengths, 30, 4, 2,
                    400, 0, 100, 5, 50, 40, 1, 13)
{
    m_chairFlags[0] = roomOptions;
}

CClientRules::~CClientRules() = default;
