#pragma once
// What an automatic chair of the test server's table does, and what the server
// does for a client whose time ran out: the requests a client would send,
// chosen through the rules. Automatic chairs call trump with the level cards
// of a suit they hold well and exchange single jokers for trumps that pair
// cards of their hands; they bury and play as the rules' automatic choices do.
// Every choice is deterministic: a hand plays the same way again.

#include "rules/GameRequests.h"
#include "tools/testserver/TableRules.h"

namespace testserver {

// No call: the chair is done calling.
CallTrumpRequest AutoCallPass(int chair);
// The chair's call now: the level cards of its longest suit of at least seven
// cards, both copies where it holds them; against a standing call of the other
// side only an overcall the rules take. A pass where there is none, and for its
// own side's call.
CallTrumpRequest AutoCall(CTableRules& rules, int chair);
BuryRequest AutoBury(int chair);
ExchangeRequest AutoExchangePass(int chair);
// The chair's exchange in its turn: each joker it holds once given for a bottom
// card that makes a pair of trumps with one of its hand, as the rules allow. A
// pass where no bottom card does.
ExchangeRequest AutoExchange(CTableRules& rules, int chair);
// The rules' automatic play of the chair. With throwFirst a lead is, where the
// chair can, every card it holds of the suit of its first plain card: a throw
// the rules may force down. False when the chair has nothing to play.
bool AutoPlay(CTableRules& rules, int chair, bool throwFirst, PlayCardsRequest& out);

}  // namespace testserver
