#pragma once
// The rules object of the test server's table: the game's rules with the
// server's arguments, their state open to the table's driver.

#include "rules/LevelUpRules.h"
#include "rules/RuleFlags.h"

namespace testserver {

class CTableRules : public CLevelUpRules {
public:
    static const int kTractorMinLengths[16];

    CTableRules(int roomId, int tableNumber);
    ~CTableRules() override;

    // A test deal (the rules' test-deal file, SetTestDealPathForTest) is the
    // deck of every hand, dealt from chair 0: card i of the file goes to the
    // chair (4 - i % 4) % 4 for i below 100, the last eight are the bottom.
    // Without one the deck is shuffled and the first chair drawn.
    int Shuffle() override;
    int ChooseFirstChair() override;
    int FirstChairForNewHand() override;

    int Status() const { return m_status; }
    int Banker() const { return m_banker; }
    int Current() const { return m_currentChair; }
    int Round() const { return m_roundNumber; }
    int PlaysInTrick() const { return m_playsInTrick; }
    int Trump() const { return m_trumpSuit; }
    int HandLevel() const { return m_level; }
    int CallingChair() const { return m_callingChair; }
    int StandingCallCount() const { return m_callCount; }
    const TrumpCallEntry& CallOf(int chair) const { return m_calls[chair]; }
    int TrickPointsOf(int chair) const { return m_trickPoints[chair]; }
    // The bottom's codes, -1 after them.
    const int* BottomCards() const { return m_bottom; }
    bool CallingDone(int chair) const { return (m_chairState[chair] & ChairState::kCallingDone) != 0; }
    int LeadClass() const { return m_leadClass; }
    int Flags() const { return m_ruleFlags; }
};

}  // namespace testserver
