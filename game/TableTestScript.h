#pragma once
// The script of the table view's test driver (HZQ_TEST_SCRIPT, see
// TableTestDriver.h): its steps, one a line, and the cards each step chooses
// from the own hand with the client's rules, as a user would pick them.
// Platform-neutral.

#include <string>
#include <vector>

namespace TableTestScript {

enum class StepKind {
    Call,          // "call": a trump call with a call button
    Bury,          // "bury": eight raised cards buried
    Exchange,      // "exchange": a joker given for a bottom card in the exchange round
    ExchangePass,  // "exchange-pass": the exchange round's pass button
    LeadSingle,    // "lead single", "lead pair", "lead tractor", "lead throw": an own lead
    LeadPair,
    LeadTractor,
    LeadThrow,
    PeekPrevious,  // "peek previous": the previous trick's button
    AutoOn,        // "auto on": the automatic-play button
    AutoOff,       // "auto off": a click on the table, once an own turn was played automatically
    PlayRest,      // "play rest": from then on every other own turn is played at once by clicks
};

struct Step {
    StepKind kind = StepKind::Call;
    int line = 0;   // 1-based line of the script
};

// The script's name of a step ("lead tractor").
const char* StepName(StepKind kind);
// The steps of a script's text, one a line; blank lines and lines from '#' on
// are skipped, spaces around and between the words do not count. A line that
// names no step is listed in unknown (when given) and skipped.
std::vector<Step> ParseScript(const std::string& text, std::vector<std::string>* unknown = nullptr);

// The choosers below take the own hand as card codes in the hand's order
// (highest first, as it is sorted on the table) and answer the cards to raise,
// empty when the hand holds no such choice.

// A lead for one of the lead steps that the client's lead check accepts as
// that kind: the hand's first card; its first pair; its first two pairs in a
// row that make a tractor; every card of a plain suit (no trump) that the
// check takes for a throw, of the suit with the fewest such cards (two at
// least; a tie goes to the suit met first).
std::vector<int> ChooseLead(StepKind kind, const std::vector<int>& hand, int trumpSuit, int level);
// Eight cards to bury: the eight the bottom brought when all are in the hand
// and may be buried, else the hand's last eight that are neither level cards
// nor jokers when they may be.
std::vector<int> ChooseBury(const std::vector<int>& hand, const int (&dealtBottom)[8], int trumpSuit, int level);
// One card given and one taken in the exchange round: the hand's first joker
// and the first bottom card the exchange check takes for it. False when none.
bool ChooseExchange(const std::vector<int>& hand, const std::vector<int>& bottom, int trumpSuit, int level,
                    int& given, int& taken);
// The suit to call of those whose call button is enabled: the one of which the
// hand holds most level cards, a tie to the higher call kind; -1 for none.
int ChooseCallSuit(const std::vector<int>& hand, int level, const bool (&enabled)[4]);

// Two codes are the same card of the two packs (or jokers of one kind).
bool SameKind(int a, int b);

}  // namespace TableTestScript
