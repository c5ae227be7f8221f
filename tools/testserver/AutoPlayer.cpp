#include "tools/testserver/AutoPlayer.h"

#include <algorithm>
#include <vector>

#include "rules/CardLists.h"
#include "rules/CardRecords.h"
#include "rules/RuleFlags.h"

namespace testserver {

namespace {

// Of 25 cards a chair holds six of a suit on the average; one more is a suit held well.
constexpr int kLongSuit = 7;
constexpr int kPlainSuits = 4;

std::vector<int> HandOf(CTableRules& rules, int chair)
{
    int hand[kHandListSize];
    const int held = rules.GetHandCards(chair, hand, kHandListSize);
    return std::vector<int>(hand, hand + std::clamp(held, 0, kHandListSize));
}

// What the server's judging asks beyond the rules' offer of a call: nothing
// after a standing call where the rules close the calling on it, never over a
// first call made with a pair, and an equal count only where the rules let a
// higher suit overturn.
bool OverturnsStandingCall(CTableRules& rules, int count)
{
    const int standing = rules.CallingChair();
    if (!rules.IsValidChair(standing))
        return true;
    if (rules.Flags() & RuleFlags::kNoCallAfterStanding)
        return false;
    const int standingCount = rules.CallOf(standing).count;
    int made = 0;
    for (int c = 0; c < CTableRules::kRulesChairs; ++c)
        made += rules.CallOf(c).count;
    if (made == standingCount && standingCount == 2)
        return false;
    return count != standingCount || (rules.Flags() & RuleFlags::kOverturnLowerSuit) != 0;
}

}  // namespace

CallTrumpRequest AutoCallPass(int chair)
{
    CallTrumpRequest r{};
    r.header.chair = chair;
    r.rank = kRankTwo;
    r.twin = kNoCard;
    return r;
}

CallTrumpRequest AutoCall(CTableRules& rules, int chair)
{
    const CallTrumpRequest pass = AutoCallPass(chair);
    if (!rules.IsValidChair(chair) || !(rules.Status() & TableStatus::kCalling))
        return pass;
    // A chair keeps its own call and leaves its partner's standing.
    const int standing = rules.CallingChair();
    const bool stands = rules.IsValidChair(standing) != 0;
    if (stands && rules.IsSameTeam(chair, standing))
        return pass;
    const TrumpCallEntry standingCall = stands ? rules.CallOf(standing) : TrumpCallEntry{};

    const int level = rules.HandLevel();
    int length[kPlainSuits] = {};
    int levelCards[kPlainSuits][2];
    int held[kPlainSuits] = {};
    for (int code : HandOf(rules, chair)) {
        const int suit = rules.GetCardSuit(code);
        if (suit < 0 || suit >= kPlainSuits)
            continue;
        ++length[suit];
        if (rules.GetCardRank(code) == level && held[suit] < 2)
            levelCards[suit][held[suit]++] = code;
    }
    int best = -1;
    int bestCount = 0;
    for (int suit = 0; suit < kPlainSuits; ++suit) {
        if (held[suit] == 0 || length[suit] < kLongSuit)
            continue;
        const int count = held[suit];
        if (!rules.CanCallTrump(levelCards[suit][0], count, chair, stands ? standingCall.code : kNoCard,
                                stands ? standingCall.count : 0, stands ? standing : -1, rules.Trump(), level) ||
            !OverturnsStandingCall(rules, count))
            continue;
        // The longer suit, then the pair, then the suit the rules rank higher.
        const bool better = best < 0 || length[suit] > length[best] ||
                            (length[suit] == length[best] &&
                             (count > bestCount || (count == bestCount && rules.CompareCallKinds(suit, best) > 0)));
        if (better) {
            best = suit;
            bestCount = count;
        }
    }
    if (best < 0)
        return pass;
    CallTrumpRequest call = pass;
    call.code = levelCards[best][0];
    call.suit = rules.GetCardSuit(call.code);
    call.rank = rules.GetCardRank(call.code);
    call.count = bestCount;
    call.twin = bestCount == 2 ? levelCards[best][1] : kNoCard;
    return call;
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

ExchangeRequest AutoExchange(CTableRules& rules, int chair)
{
    const ExchangeRequest pass = AutoExchangePass(chair);
    if (!rules.IsValidChair(chair) || !(rules.Status() & TableStatus::kExchange) || chair != rules.Current() ||
        chair == rules.Banker())
        return pass;
    const int trump = rules.Trump();
    const int level = rules.HandLevel();
    const std::vector<int> hand = HandOf(rules, chair);
    const auto copiesHeld = [&](int code) {
        return std::count_if(hand.begin(), hand.end(),
                             [&](int h) { return rules.CardIndexOf(h) == rules.CardIndexOf(code); });
    };
    // A pair of jokers is the best pair there is: only single jokers go, the small one first.
    std::vector<int> jokers;
    for (int code : hand)
        if (rules.GetCardSuit(code) == kSuitJokers && copiesHeld(code) == 1)
            jokers.push_back(code);
    std::sort(jokers.begin(), jokers.end(),
              [&](int a, int b) { return rules.CardIndexOf(a) < rules.CardIndexOf(b); });

    ExchangeRequest exchange = pass;
    int n = 0;
    const int* bottom = rules.BottomCards();
    for (int i = 0; i < kBottomListSize && bottom[i] >= 0 && n < int(jokers.size()) && n < kExchangeListSize; ++i) {
        const int card = bottom[i];
        if (rules.StateOf(card) != kCardInBottom || rules.SuitOrTrump(card, trump, level) != trump ||
            copiesHeld(card) != 1 || !rules.IsExchangePairAllowed(jokers[std::size_t(n)], card, trump, level))
            continue;
        exchange.given[n] = jokers[std::size_t(n)];
        exchange.taken[n] = card;
        ++n;
    }
    exchange.givenCount = n;
    if (n == 0 || !rules.CheckExchangeSets(exchange.given, exchange.taken, kExchangeListSize, trump, level))
        return pass;
    return exchange;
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
