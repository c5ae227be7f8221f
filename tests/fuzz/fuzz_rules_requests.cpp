// The server's judging of the peers' requests over one dealt hand: trump calls,
// the end of calling, the bury, the exchange round and plays, each taken as the
// wire's bytes (or built from the cards a chair holds, so that the fuzzer gets
// past the first checks) and run through the course the server gives it; and the
// card checks the clients run (card type, lead, follow, automatic follow) on
// fuzzed card lists. After every step the card records, the counts and the table
// state must still describe one deck; a refused request must change nothing.
//
// Input: [deal seed, 2 bytes][level][banker and round] then steps [op][fields...]
// (see Step); fields past the input's end read as zeros.
#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>


#include "FuzzSupport.h"
#include "rules/CardLists.h"
#include "rules/GameRequests.h"
#include "rules/LevelUpRules.h"
#include "rules/RuleFlags.h"
#include "rules/ServerSettings.h"

namespace {

const int kTractorMinLengths[16] = {0, 0, 2};
constexpr int kChairs = 4;
constexpr int kDealtHand = 25;
constexpr int kBottom = 8;

// The rules with the client's arguments and their state open.
class FuzzRules : public CLevelUpRules
{
public:
    FuzzRules()
        : CLevelUpRules(-1, -1, 1, kChairs, RuleFlags::kGame, 0, 3, 108, 2, 33, kBottom, 80, 59, 14, 17,
                        kTractorMinLengths, 30, 4, 2, 400, 0, 100, 5, 50, 40, 1, 13)
    {
    }
    using CTableLogic::m_banker;
    using CTableLogic::m_chairState;
    using CTableLogic::m_currentChair;
    using CTableLogic::m_roundNumber;
    using CTableLogic::m_status;
    using CCardGameLogic::m_bottom;
    using CCardGameLogic::m_capturedCount;
    using CCardGameLogic::m_handCounts;
    using CCardGameLogic::m_playsInTrick;
    using CCardGameLogic::m_records;
    using CTrumpGameLogic::m_callingChair;
    using CTrumpGameLogic::m_calls;
    using CTrumpGameLogic::m_finishedCalling;
    using CTrumpGameLogic::m_level;
    using CTrumpGameLogic::m_trumpSuit;
};

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

// The other copy of a card: suit cards differ by 13, jokers by 2.
int TwinOf(int code)
{
    if (code >= kFirstJokerCode)
        return code < kFirstJokerCode + 2 ? code + 2 : code - 2;
    return code % 26 < 13 ? code + 13 : code - 13;
}

// A code as a byte: mostly cards, sometimes the filler or codes that are none.
int CodeOf(uint8_t b)
{
    if (b < 216)
        return b % kCardCodeCount;
    switch (b) {
    case 240: return kAutoChoiceMarker;
    case 241: return kCardCodeCount;
    case 242: return -2;
    case 243: return INT_MIN;
    case 244: return INT_MAX;
    case 245: return 0x10000 + 5;
    default: return b < 240 ? kNoCard : kFirstJokerCode + b % 4;
    }
}

std::vector<int> Hand(FuzzRules& r, int chair)
{
    int hand[kHandListSize];
    const int n = r.GetHandCards(chair, hand, kHandListSize);
    return std::vector<int>(hand, hand + n);
}

// The k-th card of the chair's hand, wrapping; -1 for an empty hand.
int HandCard(FuzzRules& r, int chair, uint8_t k)
{
    const std::vector<int> hand = Hand(r, chair);
    return hand.empty() ? kNoCard : hand[k % hand.size()];
}

int ChairOf(FuzzRules& r, uint8_t b)
{
    // Mostly the chair whose turn it is, sometimes any chair or none.
    if (b < 128)
        return r.GetCurrentChair();
    if (b < 250)
        return b % kChairs;
    return b == 250 ? -1 : b == 251 ? kChairs : INT_MIN;
}

// What a refused request must leave as it was.
struct Snapshot {
    std::vector<CardOwnerEntry> records;
    int handCounts[CTableLogic::kMaxChairs][kCountArraySize];
    int bottom[kBottomListSize];
    int status, currentChair, callingChair, finishedCalling, trumpSuit;
    int chairState[CTableLogic::kMaxChairs];
    TrumpCallEntry calls[CTableLogic::kMaxChairs];

    explicit Snapshot(FuzzRules& r)
        : records(r.m_records.begin(), r.m_records.end()),
          status(r.m_status),
          currentChair(r.m_currentChair),
          callingChair(r.m_callingChair),
          finishedCalling(r.m_finishedCalling),
          trumpSuit(r.m_trumpSuit)
    {
        std::memcpy(handCounts, r.m_handCounts, sizeof handCounts);
        std::memcpy(bottom, r.m_bottom, sizeof bottom);
        std::memcpy(chairState, r.m_chairState, sizeof chairState);
        std::memcpy(calls, r.m_calls, sizeof calls);
    }

    void RequireSame(FuzzRules& r) const
    {
        Require(int(records.size()) == r.m_records.GetSize());
        for (size_t i = 0; i < records.size(); ++i) {
            const CardOwnerEntry* e = r.m_records.GetAt(int(i));
            Require(e->code == records[i].code && e->state == records[i].state && e->owner == records[i].owner);
        }
        Require(std::memcmp(handCounts, r.m_handCounts, sizeof handCounts) == 0);
        Require(std::memcmp(bottom, r.m_bottom, sizeof bottom) == 0);
        Require(std::memcmp(chairState, r.m_chairState, sizeof chairState) == 0);
        Require(std::memcmp(calls, r.m_calls, sizeof calls) == 0);
        Require(status == r.m_status && currentChair == r.m_currentChair && callingChair == r.m_callingChair &&
                finishedCalling == r.m_finishedCalling && trumpSuit == r.m_trumpSuit);
    }
};

// One deck, every card once, in one place; the counts are the hands' cards.
void CheckState(FuzzRules& r)
{
    Require(r.m_records.GetSize() == kCardCodeCount && r.CheckDeck() == 1);
    bool seen[kCardCodeCount] = {};
    int counts[kChairs][kCountArraySize] = {};
    int held[kChairs] = {};
    std::vector<int> inBottom;
    for (const CardOwnerEntry& e : r.m_records) {
        Require(e.code >= 0 && e.code < kCardCodeCount && !seen[e.code]);
        seen[e.code] = true;
        Require(e.state == kCardInDeck || e.state == kCardInHand || e.state == kCardInBottom ||
                e.state == kCardPlayed);
        if (e.state == kCardInHand) {
            Require(e.owner >= 0 && e.owner < kChairs);
            ++counts[e.owner][r.CardIndexOf(e.code)];
            ++held[e.owner];
        }
        if (e.state == kCardInBottom)
            inBottom.push_back(e.code);
    }
    for (int chair = 0; chair < kChairs; ++chair) {
        for (int index = 0; index < kCountArraySize; ++index) {
            Require(r.m_handCounts[chair][index] >= 0 && r.m_handCounts[chair][index] <= 2);
            Require(r.m_handCounts[chair][index] == counts[chair][index]);
        }
        Require(r.HandCount(chair) == held[chair]);
        Require(r.m_capturedCount[chair] >= 0 && r.m_capturedCount[chair] <= kPlayListSize);
    }
    // The bottom list: cards, each once; once cards are buried, exactly those.
    Require(NoDuplicates(r.m_bottom, kBottomListSize));
    std::vector<int> listed;
    for (int code : r.m_bottom) {
        Require(code == kNoCard || (code >= 0 && code < kCardCodeCount));
        if (code >= 0)
            listed.push_back(code);
    }
    if (!inBottom.empty()) {
        Require(inBottom.size() == size_t(kBottom));
        std::sort(listed.begin(), listed.end());
        std::sort(inBottom.begin(), inBottom.end());
        Require(listed == inBottom);
    }
    Require(r.m_playsInTrick >= 0 && r.m_playsInTrick < kChairs);
    Require(r.m_currentChair >= -1 && r.m_currentChair < kChairs);
    Require(r.m_callingChair >= -1 && r.m_callingChair < kChairs);
    Require(r.m_finishedCalling >= 0 && r.m_finishedCalling <= kChairs);
}

// The deal: a permutation of the deck drawn from the seed, dealt round by round.
void Deal(FuzzRules& r, uint32_t seed)
{
    int deck[kCardCodeCount];
    for (int i = 0; i < kCardCodeCount; ++i)
        deck[i] = i;
    uint32_t x = seed * 2654435761u + 0x9E3779B9u;
    for (int i = kCardCodeCount - 1; i > 0; --i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        std::swap(deck[i], deck[x % uint32_t(i + 1)]);
    }
    int hands[kChairs][39];
    for (auto& hand : hands)
        std::fill(std::begin(hand), std::end(hand), kNoCard);
    for (int i = 0; i < kChairs * kDealtHand; ++i)
        hands[i % kChairs][i / kChairs] = deck[i];
    Require(r.BuildCardOwnerList(hands, deck + kChairs * kDealtHand) == 1);
}

// The server's course of a play request received as bytes.
void Play(FuzzRules& r, const std::vector<uint8_t>& wire)
{
    PlayCardsRequest request;
    if (!ReadPlayCardsRequest(wire.empty() ? nullptr : wire.data(), wire.size(), &request))
        return;
    Require(request.count >= 0 && request.count <= kPlayRequestMaxCards);
    for (int i = request.count; i < kPlayRequestMaxCards; ++i)
        Require(request.cards[i] == kNoCard);
    const int chair = request.header.chair;
    const Snapshot before(r);
    int out[kPlayListSize];
    std::fill(std::begin(out), std::end(out), 77);
    const int result = r.ValidatePlay(chair, request.cards, request.count, out);
    before.RequireSame(r);
    Require(result >= -1 && result <= 1);
    if (result == 0) {
        Require(CountNonNegative(out, kPlayListSize) == 0);
        return;
    }
    // Accepted: the chair's own cards, each once.
    Require(CountNonNegative(out, kPlayListSize) > 0 && NoDuplicates(out, kPlayListSize));
    for (int code : out)
        Require(code == kNoCard || r.IsInHand(chair, code));
    if (!(r.m_status & TableStatus::kPlaying) || chair != r.GetCurrentChair())
        return;
    Require(r.RecordPlay(chair, out, request.cardType) == 1);
    Require(r.RemovePlayed(chair, out) == CountNonNegative(out, kPlayListSize));
    r.CollectTrickPoints(out, 0, 0);
    r.AfterPlayStatus();
    r.AdvanceTurn();
    r.TrickOverFlags(chair);
}

std::vector<uint8_t> Wire(const PlayCardsRequest& request, int count)
{
    const int length = PlayCardsRequestLength(count);
    std::vector<uint8_t> bytes(size_t(length > 0 ? length : kPlayRequestHeadBytes));
    std::memcpy(bytes.data(), &request, bytes.size());
    return bytes;
}

void Exchange(FuzzRules& r, const ExchangeRequest& request)
{
    const Snapshot before(r);
    const int sets = r.CheckExchangeSets(request.given, request.taken, kExchangeListSize, r.m_trumpSuit, r.m_level);
    before.RequireSame(r);
    Require(sets == 0 || sets == 1);
    const int result = r.CanExchange(request.header.chair, request.givenCount, request.given, request.taken);
    Require(result == 0 || result == 1);
    if (result == 0) {
        before.RequireSame(r);
        return;
    }
    // A turn given: as many cards went each way.
    int heldBefore[kChairs] = {};
    for (const CardOwnerEntry& e : before.records)
        if (e.state == kCardInHand && e.owner >= 0 && e.owner < kChairs)
            ++heldBefore[e.owner];
    for (int chair = 0; chair < kChairs; ++chair)
        Require(r.HandCount(chair) == heldBefore[chair]);
    r.ExchangePhaseAfterStep();
    r.NextExchangeTurn();
}

void Call(FuzzRules& r, const CallTrumpRequest& request)
{
    const Snapshot before(r);
    const int result = r.CheckTrumpCall(&request);
    Require(result == 0 || result == 1);
    if (result == 0)
        before.RequireSame(r);
}

void Bury(FuzzRules& r, BuryRequest& request)
{
    const Snapshot before(r);
    const int result = r.BuryBottom(&request);
    Require(result == 0 || result == 1);
    if (result == 0)
        before.RequireSame(r);
}

// A record's bytes from the input; what the input lacks stays zero.
template <class Record>
void TakeRecord(FuzzInput& in, Record& record)
{
    const std::vector<uint8_t> bytes = in.Take(sizeof record);
    if (!bytes.empty())
        std::memcpy(static_cast<void*>(&record), bytes.data(), bytes.size());
}

// A list of n places from the input.
std::vector<int> List(FuzzInput& in, int n)
{
    std::vector<int> list(static_cast<size_t>(n));
    for (int& code : list)
        code = CodeOf(in.Byte());
    return list;
}

bool IsCardType(int type)
{
    return type == CardType::kInvalid || type == CardType::kSingle || type == CardType::kPair ||
           type == CardType::kTriple || type == CardType::kPairTractor || type == CardType::kTripleTractor ||
           type == CardType::kThrow;
}

// The clients' checks with a trump suit and level as a table info may carry them.
void ClientChecks(FuzzRules& r, FuzzInput& in)
{
    const uint8_t form = in.Byte();
    int trumpSuit = form % 5;
    int level = 1 + in.Byte() % 13;
    if (form >= 240) {
        trumpSuit = in.Int32();
        level = in.Int32();
    }
    const int n = 1 + in.Byte() % kPlayListSize;
    const std::vector<int> hand = List(in, n);
    const std::vector<int> play = List(in, n);
    const std::vector<int> lead = List(in, n);
    const int leadClass = int(in.Byte() % 6) - 1;
    const int leadCount = in.Byte() % 40;

    Require(IsCardType(r.ClassifyCards(play.data(), n, trumpSuit, level)));
    Require(IsCardType(r.ClassifyPlay(play.data(), n, trumpSuit, level)));
    Require(IsCardType(r.CheckLeadPlay(hand.data(), play.data(), n, trumpSuit, level)));
    const int follow =
        r.CheckFollowPlay(hand.data(), n, play.data(), n, leadClass, leadCount, lead.data(), trumpSuit, level);
    Require(follow == 0 || follow == 1);

    // The automatic follow picks cards of the hand only, each place once.
    std::vector<int> picked(size_t(n), 77);
    r.PickFollowCards(hand.data(), n, picked.data(), leadClass, leadCount, lead.data(), trumpSuit, level);
    std::vector<int> left = hand;
    for (int code : picked) {
        if (code == kNoCard)
            continue;
        Require(code >= 0 && code < kCardCodeCount);
        auto it = std::find(left.begin(), left.end(), code);
        Require(it != left.end());
        left.erase(it);
    }

    int bottom[kBottom];
    for (int& code : bottom)
        code = CodeOf(in.Byte());
    const int valid = r.IsValidBottom(play.data(), bottom, std::min(n, kBottom), trumpSuit, level);
    Require(valid == 0 || valid == 1);
}

void Step(FuzzRules& r, FuzzInput& in)
{
    const uint8_t op = in.Byte() % 11;
    switch (op) {
    case 0: {  // a trump call as received
        CallTrumpRequest request{};
        TakeRecord(in, request);
        Call(r, request);
        break;
    }
    case 1: {  // a trump call of cards the chair holds: [chair][card][count]
        const int chair = ChairOf(r, in.Byte());
        const int code = HandCard(r, chair, in.Byte());
        const int count = in.Byte() % 4;
        CallTrumpRequest request{};
        request.header.chair = chair;
        request.code = code;
        request.suit = CardSuitOf(code);
        request.rank = CardRankOf(code);
        request.count = count;
        request.twin = count == 2 && code >= 0 ? TwinOf(code) : kNoCard;
        Call(r, request);
        break;
    }
    case 2: {  // the end of calling from a chair, and the close: [chair][suit]
        CallTrumpRequest request{};
        request.header.chair = ChairOf(r, in.Byte());
        request.rank = 1;
        request.twin = kAutoChoiceMarker;
        request.endMarker = kAutoChoiceMarker;
        const int suit = in.Byte() % 4;
        Call(r, request);
        if (r.EndTrumpCalling() == 1 && r.m_callingChair < 0)
            r.m_trumpSuit = suit;  // instead of the clock's draw, so that a run repeats
        break;
    }
    case 3: {  // a bury as received
        BuryRequest request{};
        TakeRecord(in, request);
        Bury(r, request);
        break;
    }
    case 4: {  // a bury of cards the chair holds, or the automatic one: [chair][auto][8 cards]
        BuryRequest request{};
        request.header.chair = in.Byte() < 200 ? r.m_banker : ChairOf(r, in.Byte());
        const bool automatic = in.Byte() < 64;
        std::vector<int> hand = Hand(r, request.header.chair);
        for (int i = 0; i < kBottom; ++i) {
            const uint8_t k = in.Byte();
            request.codes[i] = hand.empty() ? kNoCard : hand[k % hand.size()];
        }
        if (automatic) {
            std::fill(request.codes, request.codes + kBottom, kNoCard);
            request.marker = kAutoChoiceMarker;
        }
        Bury(r, request);
        break;
    }
    case 5: {  // an exchange as received
        ExchangeRequest request{};
        TakeRecord(in, request);
        Exchange(r, request);
        break;
    }
    case 6: {  // an exchange of the chair's cards for bottom cards: [chair][k][k cards][k bottom places]
        ExchangeRequest request{};
        request.header.chair = ChairOf(r, in.Byte());
        const int k = in.Byte() % (kExchangeListSize + 1);
        std::fill(std::begin(request.given), std::end(request.given), kNoCard);
        std::fill(std::begin(request.taken), std::end(request.taken), kNoCard);
        for (int i = 0; i < k; ++i)
            request.given[i] = HandCard(r, request.header.chair, in.Byte());
        for (int i = 0; i < k; ++i)
            request.taken[i] = r.m_bottom[in.Byte() % kBottom];
        request.givenCount = k;
        Exchange(r, request);
        break;
    }
    case 7: {  // a play as received: [length, 2 bytes][bytes]
        const size_t length = size_t(in.Byte()) | size_t(in.Byte() & 1) << 8;
        Play(r, in.Take(length));
        break;
    }
    case 8: {  // a play of the chair's cards: [chair][k][k cards]
        PlayCardsRequest request;
        request.header.chair = ChairOf(r, in.Byte());
        const int k = in.Byte() % 12;
        for (int i = 0; i < k; ++i)
            request.cards[i] = HandCard(r, request.header.chair, in.Byte());
        request.count = k;
        request.cardType = r.ClassifyCards(request.cards, k, r.m_trumpSuit, r.m_level);
        Play(r, Wire(request, k));
        break;
    }
    case 9: {  // the automatic play of the chair whose turn it is
        PlayCardsRequest request;
        request.header.chair = r.GetCurrentChair();
        if (r.FillAutoPlay(&request))
            Play(r, Wire(request, request.count));
        break;
    }
    default:
        ClientChecks(r, in);
        break;
    }
    CheckState(r);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QuietLog();
    // A path where no file is: the rules read no server settings of this machine.
    static FuzzMemoryFile nothing("no-settings");
    static const std::string none = nothing.Path() + "/none";
    SetServerSettingsPathForTest(none.c_str());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    FuzzInput in{data, size};
    const uint32_t seed = uint32_t(in.Byte()) | uint32_t(in.Byte()) << 8;
    const int level = 1 + in.Byte() % 13;
    const uint8_t seat = in.Byte();

    FuzzRules r;
    Deal(r, seed);
    r.m_level = level;
    r.m_banker = seat % kChairs;
    r.m_roundNumber = 1 + (seat >> 2) % 3;
    r.m_trumpSuit = kSuitSpades;
    r.m_status = TableStatus::kGameRunning | TableStatus::kCalling;
    r.SetCurrentChair(r.m_banker);
    CheckState(r);
    for (int steps = 0; steps < 400 && !in.Done(); ++steps)
        Step(r, in);
    return 0;
}
