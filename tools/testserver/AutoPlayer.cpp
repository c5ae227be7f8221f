#include "tools/testserver/AutoPlayer.h"

#include <algorithm>

#include "rules/CardLists.h"

namespace testserver {

CallTrumpRequest AutoCallPass(int chair)
{
    CallTrumpRequest r{};
    r.header.chair = chair;
    r.rank = kRankTwo;
    r.twin = kNoCard;
    return r;
}

BuryRequest AutoBury(int chair)
{
    BuryRequest r{};
    r.header.chair = chair;
    for (int i = 0; i < kBuryCards; ++i)
        r.codes[i] = kNoCard;
    r.marker = kAutoChoiceMarker;
    return r;
}

ExchangeRequest AutoExchangePass(int chair)
{
    ExchangeRequest r{};
    r.header.chair = chair;
    std::fill(std::begin(r.given), std::end(r.given), kNoCard);
    std::fill(std::begin(r.taken), std::end(r.taken), kNoCard);
    return r;
}

namespace {

// Every card of the hand of the suit of its first plain card; none when the
// chair holds a single card of it or no plain card at all.
int ThrowOf(CTableRules& rules, int chair, PlayCardsRequest& out)
{
    int hand[kPlayListSize];
    const int held = rules.GetHandCards(chair, hand, kPlayListSize);
    int suit = -1;
    for (int i = 0; i < held && suit < 0; ++i)
        if (rules.SuitOrTrump(hand[i], rules.Trump(), rules.HandLevel()) != rules.Trump() &&
            CardSuitOf(hand[i]) != kSuitJokers)
            suit = CardSuitOf(hand[i]);
    if (suit < 0)
        return 0;
    int n = 0;
    std::fill(std::begin(out.cards), std::end(out.cards), kNoCard);
    for (int i = 0; i < held; ++i)
        if (rules.SuitOrTrump(hand[i], rules.Trump(), rules.HandLevel()) == suit)
            out.cards[n++] = hand[i];
    if (n < 2)
        return 0;
    out.count = n;
    out.cardType = rules.ClassifyCards(out.cards, kPlayListSize, rules.Trump(), rules.HandLevel());
    return n;
}

}  // namespace

bool AutoPlay(CTableRules& rules, int chair, bool throwFirst, PlayCardsRequest& out)
{
    out = PlayCardsRequest();
    out.header.chair = chair;
    out.senderChair = chair;
    if (throwFirst && rules.PlaysInTrick() == 0 && ThrowOf(rules, chair, out) > 0)
        return true;
    out = PlayCardsRequest();
    out.header.chair = chair;
    out.senderChair = chair;
    if (rules.FillAutoPlay(&out) != 1 || out.count <= 0 || out.count > kPlayRequestMaxCards)
        return false;
    std::fill(std::begin(out.cards) + out.count, std::end(out.cards), kNoCard);
    return true;
}

}  // namespace testserver
