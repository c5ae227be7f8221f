/*
 * Turns a script's text into numbered steps and picks the cards or the suit for a step from the
 * own hand. Parsing and naming share one table of step names; the choosers keep no state and work
 * from their arguments alone. For leads, burying and exchanging, candidates are put to the
 * client's rule checks and an accepted one is answered. An empty list, false or -1 tells the
 * caller that there is no choice.
 */
#include "game/TableTestScript.h"

#include <algorithm>
#include <sstream>

#include "game/CClientRules.h"
#include "game/TableViewHand.h"
#include "rules/CardCodes.h"
#include "rules/TrumpGameLogic.h"

namespace TableTestScript {

namespace {

struct Name {
    StepKind kind;
    const char* text;
};

// Matched exactly and with case against the output of Words(), so a text here needs single spaces
// and no outer ones, or its step can never be parsed.
constexpr Name kNames[] = {
    {StepKind::Call, "call"},
    {StepKind::Bury, "bury"},
    {StepKind::Exchange, "exchange"},
    {StepKind::ExchangePass, "exchange-pass"},
    {StepKind::LeadSingle, "lead single"},
    {StepKind::LeadPair, "lead pair"},
    {StepKind::LeadTractor, "lead tractor"},
    {StepKind::LeadThrow, "lead throw"},
    {StepKind::PeekPrevious, "peek previous"},
    {StepKind::AutoOn, "auto on"},
    {StepKind::AutoOff, "auto off"},
    {StepKind::PlayRest, "play rest"},
};

// The words of a line, one space between them.
std::string Words(const std::string& line)
{
    // Extraction splits at any white space, so tabs and a carriage return left by getline vanish
    // too: " lead \t pair\r" gives "lead pair".
    std::istringstream in(line);
    std::string word;
    std::string out;
    while (in >> word) out += (out.empty() ? "" : " ") + word;
    return out;
}

// A card list as the rules take it: the cards, then -1 to the list's size.
struct List {
    int cards[kHandListSize];
    explicit List(const std::vector<int>& from)
    {
        std::fill(std::begin(cards), std::end(cards), kNoCard);
        // Cards beyond the list's size are dropped, which keeps the copy inside the array.
        const size_t n = std::min(from.size(), size_t(kHandListSize));
        std::copy(from.begin(), from.begin() + long(n), cards);
    }
};

int LeadType(const std::vector<int>& hand, const std::vector<int>& play, int trumpSuit, int level)
{
    // 0 stands for no valid lead. Both lists are padded to the same length because the check takes
    // one size for the two.
    if (play.empty()) return 0;
    const List held(hand);
    const List raised(play);
    CClientRules rules;
    return rules.CheckLeadPlay(held.cards, raised.cards, kHandListSize, trumpSuit, level);
}

// The hand's pairs in its order, each card in one pair at most.
std::vector<std::vector<int>> Pairs(const std::vector<int>& hand)
{
    std::vector<std::vector<int>> pairs;
    std::vector<bool> used(hand.size(), false);
    for (size_t i = 0; i < hand.size(); ++i) {
        if (used[i]) continue;
        // The search starts behind card i, so a pair stands where its first card stood; single
        // cards between the two do not matter.
        for (size_t j = i + 1; j < hand.size(); ++j)
            if (!used[j] && SameKind(hand[i], hand[j])) {
                used[i] = used[j] = true;
                pairs.push_back({hand[i], hand[j]});
                break;
            }
    }
    return pairs;
}

bool IsJoker(int card) { return card >= kFirstJokerCode && card < kCardCodeCount; }

}  // namespace

const char* StepName(StepKind kind)
{
    for (const Name& name : kNames)
        if (name.kind == kind) return name.text;
    return "?";
}

std::vector<Step> ParseScript(const std::string& text, std::vector<std::string>* unknown)
{
    std::vector<Step> steps;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counted before anything is skipped, so that a step's line number also covers blank and
        // comment lines.
        ++number;
        const size_t hash = line.find('#');
        // Only the tail goes: "call # first" still gives the step "call".
        if (hash != std::string::npos) line.erase(hash);
        const std::string words = Words(line);
        if (words.empty()) continue;
        bool known = false;
        for (const Name& name : kNames)
            if (words == name.text) {
                steps.push_back(Step{name.kind, number});
                known = true;
                break;
            }
        if (!known && unknown) unknown->push_back(words);
    }
    return steps;
}

bool SameKind(int a, int b)
{
    // A code names one physical card, so a code compared with itself is no pair.
    if (a == b || a < 0 || b < 0 || a >= kCardCodeCount || b >= kCardCodeCount) return false;
    if (IsJoker(a) || IsJoker(b)) return IsJoker(a) && IsJoker(b) && a % 2 == b % 2;
    // A suit takes 26 codes, 13 for each pack: 5 and 18 match (0 and 5 both times), 5 and 31 do
    // not, as 31 / 26 is 1.
    return a / 26 == b / 26 && a % 13 == b % 13;
}

std::vector<int> ChooseLead(StepKind kind, const std::vector<int>& hand, int trumpSuit, int level)
{
    switch (kind) {
    case StepKind::LeadSingle:
        for (int card : hand)
            if (LeadType(hand, {card}, trumpSuit, level) == CardType::kSingle) return {card};
        return {};
    case StepKind::LeadPair:
        for (const std::vector<int>& pair : Pairs(hand))
            if (LeadType(hand, pair, trumpSuit, level) == CardType::kPair) return pair;
        return {};
    case StepKind::LeadTractor: {
        const std::vector<std::vector<int>> pairs = Pairs(hand);
        // Neighbours in the list of pairs are joined, whatever single cards lie between them in
        // the hand. Writing i + 1 on the left keeps an empty list from wrapping the unsigned size.
        for (size_t i = 0; i + 1 < pairs.size(); ++i) {
            std::vector<int> run = pairs[i];
            run.insert(run.end(), pairs[i + 1].begin(), pairs[i + 1].end());
            if (LeadType(hand, run, trumpSuit, level) == CardType::kPairTractor) return run;
        }
        return {};
    }
    case StepKind::LeadThrow: {
        CClientRules rules;
        std::vector<int> best;
        std::vector<int> classes;
        for (int card : hand) {
            const int cardClass = rules.SuitOrTrump(card, trumpSuit, level);
            // Skips cards without a class, trumps, and suits already tried, so a suit is examined
            // once, at its first card.
            if (cardClass < 0 || cardClass == trumpSuit || std::count(classes.begin(), classes.end(), cardClass))
                continue;
            classes.push_back(cardClass);
            std::vector<int> cards;
            for (int other : hand)
                if (rules.SuitOrTrump(other, trumpSuit, level) == cardClass) cards.push_back(other);
            // The suit is tested as a whole; when all its cards together are no throw, no smaller
            // part of it is tried.
            if (cards.size() < 2 || LeadType(hand, cards, trumpSuit, level) != CardType::kThrow) continue;
            // The strict comparison keeps the earlier suit on a tie: accepted throws of 5, 3 and 3
            // cards leave the first one with 3.
            if (best.empty() || cards.size() < best.size()) best = cards;
        }
        return best;
    }
    default: return {};
    }
}

std::vector<int> ChooseBury(const std::vector<int>& hand, const int (&dealtBottom)[8], int trumpSuit, int level)
{
    std::vector<int> chosen(std::begin(dealtBottom), std::end(dealtBottom));
    // Each code must occur exactly once in the hand, which also shows that the bottom cards have
    // already been taken up.
    const bool held = std::all_of(chosen.begin(), chosen.end(),
                                  [&](int card) { return std::count(hand.begin(), hand.end(), card) == 1; });
    if (held && IsBuryAllowed(chosen.data(), 8, dealtBottom, trumpSuit, level)) return chosen;
    chosen.clear();
    // Walks from the hand's low end but inserts at the front, so the chosen cards keep the hand's
    // order. With fewer than eight candidates the size test below fails and nothing is buried.
    for (auto it = hand.rbegin(); it != hand.rend() && chosen.size() < 8; ++it)
        if (!IsJoker(*it) && CardRankOf(*it) != level) chosen.insert(chosen.begin(), *it);
    if (chosen.size() == 8 && IsBuryAllowed(chosen.data(), 8, dealtBottom, trumpSuit, level)) return chosen;
    return {};
}

bool ChooseExchange(const std::vector<int>& hand, const std::vector<int>& bottom, int trumpSuit, int level,
                    int& given, int& taken)
{
    for (int joker : hand) {
        if (!IsJoker(joker)) continue;
        // The whole bottom is tried for one joker before the next joker gets a turn. The outputs
        // are written only on success.
        for (int card : bottom)
            if (IsExchangeAllowed(&joker, 1, &card, 1, trumpSuit, level)) {
                given = joker;
                taken = card;
                return true;
            }
    }
    return false;
}

int ChooseCallSuit(const std::vector<int>& hand, int level, const bool (&enabled)[4])
{
    CClientRules rules;
    int best = -1;
    long bestCount = 0;
    for (int suit = kSuitDiamonds; suit <= kSuitSpades; ++suit) {
        // The suit code is the index here, so the suits of this loop must stay within 0 to 3.
        if (!enabled[suit]) continue;
        const long count = std::count_if(hand.begin(), hand.end(), [&](int card) {
            return !IsJoker(card) && card >= 0 && CardSuitOf(card) == suit && CardRankOf(card) == level;
        });
        if (count == 0) continue;
        // With two level cards in each of two suits the counts tie, and the later suit replaces
        // the earlier only if its call kind ranks higher.
        if (best < 0 || count > bestCount || (count == bestCount && rules.CompareCallKinds(suit, best) > 0)) {
            best = suit;
            bestCount = count;
        }
    }
    return best;
}

}  // namespace TableTestScript
