#pragma once
// What an automatic chair of the test server's table does, and what the server
// does for a client whose time ran out: the requests a client would send,
// chosen through the rules. Automatic chairs never call trump and pass the
// exchange round; they bury and play as the rules' automatic choices do.

#include "rules/GameRequests.h"
#include "tools/testserver/TableRules.h"

namespace testserver {

CallTrumpRequest AutoCallPass(int chair);
BuryRequest AutoBury(int chair);
ExchangeRequest AutoExchangePass(int chair);
// The rules' automatic play of the chair. With throwFirst a lead is, where the
// chair can, every card it holds of the suit of its first plain card: a throw
// the rules may force down. False when the chair has nothing to play.
bool AutoPlay(CTableRules& rules, int chair, bool throwFirst, PlayCardsRequest& out);

}  // namespace testserver
