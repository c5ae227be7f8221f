/*
 * Checks the operations on the card records, which give each card code an owner and a state, and
 * on the count tables that hold how many cards of each kind a chair has. Every test starts from
 * the same ordered deal, so the owner of a code follows from its remainder by four. Moving or
 * playing a card has to change records and counts together, and the tests read both sides
 * afterwards. Codes, chairs and indexes out of range are tried throughout and must be refused
 * without a change.
 */
#include <algorithm>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "rules/CardLists.h"
#include "tests/deal/DealTestSupport.h"

namespace dealtest {
namespace {

using rulestest::Idx;

// Codes 0..107 in order dealt from chair 0: chair 0 holds 0, 4, 8 ... 96,
// chair 3 holds 1, 5, ..., chair 2 holds 2, 6, ..., chair 1 holds 3, 7, ...;
// the bottom is 100..107.
class RecordOps : public DealTest {
protected:
    // The result 8 is the size of the bottom. A failed assertion here keeps the test body from
    // running on a wrong deal.
    void SetUp() override { ASSERT_EQ(DealDeck(r, OrderedDeck(), 0), 8); }

    static int ChairOf(int code) { return ChairOfRecord(code, 0); }

    // Pads with -1, the mark for an empty place, up to the 64 entries that the functions without a
    // length argument read. More than 64 codes would overrun the list.
    static std::vector<int> List64(std::initializer_list<int> codes)
    {
        std::vector<int> list(64, -1);
        std::copy(codes.begin(), codes.end(), list.begin());
        return list;
    }
};

TEST_F(RecordOps, RecordIndexAndCodeRoundTrip)
{
    // The ordered deck makes record i hold code i, which lets later tests use a code as a record
    // number.
    for (int i = 0; i < 108; ++i) {
        EXPECT_EQ(r.CodeOfRecord(i), i);
        EXPECT_EQ(r.RecordIndexOf(i), i);
    }
    for (int code : {-1, 108, 251, 100000, -999999}) EXPECT_EQ(r.RecordIndexOf(code), -1) << code;
    for (int index : {-1, 108, 1 << 30}) EXPECT_EQ(r.CodeOfRecord(index), -1) << index;
}

TEST_F(RecordOps, CountsAndMembershipOfHands)
{
    for (int chair : {-1, 4, 7, 8, 100}) {
        EXPECT_EQ(r.HandCount(chair), 0) << chair;
        EXPECT_EQ(r.IsInHand(chair, 0), 0) << chair;
        // No card is -1 rather than 0, because 0 is a real code.
        EXPECT_EQ(r.FirstHandCard(chair), -1) << chair;
    }
    EXPECT_EQ(r.IsInHand(0, 8), 1);
    EXPECT_EQ(r.IsInHand(0, 9), 0);      // chair 3's card
    EXPECT_EQ(r.IsInHand(0, 100), 0);    // in the bottom, no one's hand
    EXPECT_EQ(r.IsInHand(0, 251), 0);
    EXPECT_EQ(r.IsInHand(0, -1), 0);
    EXPECT_EQ(r.FirstHandCard(0), 0);
    EXPECT_EQ(r.FirstHandCard(1), 3);
}

TEST_F(RecordOps, HasCardsNeedsOwnDistinctCards)
{
    struct Case {
        const char* what;
        int chair;
        std::vector<int> list;
        int expected;
    };
    // A list passes only if it names at least one card, each in the chair's own hand and none
    // twice. Entries of -1 are skipped wherever they stand, so gaps do no harm, but a list of
    // nothing else fails.
    const Case cases[] = {
        {"one own card", 0, {4}, 1},
        {"own cards with gaps", 0, {-1, 4, -1, 96, 0}, 1},
        {"empty list", 0, {-1, -1}, 0},
        {"a code twice", 0, {4, 8, 4}, 0},
        {"a card of another chair", 0, {4, 5}, 0},
        {"a bottom card", 0, {4, 100}, 0},
        {"the marker 251", 0, {4, 251}, 0},
        {"past the deck", 0, {4, 1000}, 0},
        {"no chair of the table", 4, {4}, 0},
        {"no chair at all", -1, {4}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(r.HasCardsN(c.chair, c.list.data(), static_cast<int>(c.list.size())), c.expected) << c.what;

    const int four = 4;
    EXPECT_EQ(r.HasCardsN(0, &four, 0), 0);
    EXPECT_EQ(r.HasCardsN(0, nullptr, 1), 0);
    // The one named card belongs to chair 0, so the length of 65 alone causes the refusal.
    std::vector<int> longList(65, -1);
    longList[0] = 4;
    EXPECT_EQ(r.HasCardsN(0, longList.data(), 65), 0) << "longer than any play";

    EXPECT_EQ(r.HasCards(0, List64({0, 4, 8}).data()), 1);
    EXPECT_EQ(r.HasCards(0, List64({}).data()), 0);
    EXPECT_EQ(r.HasCards(0, List64({0, 1}).data()), 0);
}

TEST_F(RecordOps, GetHandCardsKeepsToTheCallersLength)
{
    // The buffer is longer than any length passed, and the value 777 shows whether a call wrote
    // past that length.
    int out[40];
    std::fill(std::begin(out), std::end(out), 777);
    EXPECT_EQ(r.GetHandCards(2, out, 33), 25);
    // Chair 2 holds 2, 6, 10 and so on up to 98, which are 25 cards; the rest of the stated length
    // is filled with -1.
    for (int i = 0; i < 25; ++i) EXPECT_EQ(out[i], 4 * i + 2);
    for (int i = 25; i < 33; ++i) EXPECT_EQ(out[i], -1);
    for (int i = 33; i < 40; ++i) EXPECT_EQ(out[i], 777);

    std::fill(std::begin(out), std::end(out), 777);
    // With room for only 10 the hand is cut short, and the result is the number written, not the
    // size of the hand.
    EXPECT_EQ(r.GetHandCards(2, out, 10), 10);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(out[i], 4 * i + 2);
    EXPECT_EQ(out[10], 777);

    std::fill(std::begin(out), std::end(out), 777);
    EXPECT_EQ(r.GetHandCards(5, out, 33), 0);
    // Even for a chair that does not exist the list is cleared, so the caller finds no old codes
    // in it.
    EXPECT_EQ(out[0], -1);
    EXPECT_EQ(out[33], 777);
    EXPECT_EQ(r.GetHandCards(2, out, 0), 0);
    EXPECT_EQ(r.GetHandCards(2, nullptr, 33), 0);
}

TEST_F(RecordOps, OwnerAndStateOfCodesWithoutRecords)
{
    EXPECT_EQ(r.OwnerOf(5), 3);
    EXPECT_EQ(r.StateOf(5), kCardInHand);
    // A bottom card has a record but no owner. The result -1 therefore does not tell it apart from
    // a code without a record; the state does.
    EXPECT_EQ(r.OwnerOf(103), -1);
    EXPECT_EQ(r.StateOf(103), kCardInDeck);
    for (int code : {-1, 108, 251}) {
        EXPECT_EQ(r.OwnerOf(code), -1) << code;
        EXPECT_EQ(r.StateOf(code), -999999) << code;
    }
    // Without records even a valid code such as 5 is answered like an unknown one.
    r.m_records.RemoveAll();
    EXPECT_EQ(r.OwnerOf(5), -1);
    EXPECT_EQ(r.StateOf(5), -999999);
}

TEST_F(RecordOps, SettersReturnTheOldValueAndRefuseNonsense)
{
    EXPECT_EQ(r.SetStateOf(100, kCardInBottom), kCardInDeck);
    EXPECT_EQ(r.StateOf(100), kCardInBottom);
    EXPECT_EQ(r.SetOwnerOf(100, 2), -1);
    EXPECT_EQ(r.OwnerOf(100), 2);
    EXPECT_EQ(r.SetOwnerOf(100, -1), 2);
    EXPECT_EQ(r.OwnerOf(100), -1);

    // A refused state returns the value still stored, so the return alone does not show the
    // refusal and the state is read again below.
    for (int state : {3, -3, 251})
        EXPECT_EQ(r.SetStateOf(100, state), kCardInBottom) << state;
    EXPECT_EQ(r.StateOf(100), kCardInBottom);
    // The same holds for owners: 0 is the unchanged owner of card 0, not an error code.
    for (int owner : {4, 8, -2, 1000}) EXPECT_EQ(r.SetOwnerOf(0, owner), 0) << owner;
    EXPECT_EQ(r.OwnerOf(0), 0);

    // A code without a record returns the same values as the getters, -999999 for the state and -1
    // for the owner.
    EXPECT_EQ(r.SetStateOf(251, kCardInHand), -999999);
    EXPECT_EQ(r.SetOwnerOf(251, 1), -1);
}

TEST_F(RecordOps, MoveToChairCarriesTheCounts)
{
    const int index = r.CardIndexOf(4);
    ASSERT_EQ(r.MoveToChair(4, 1), 1);
    EXPECT_EQ(r.OwnerOf(4), 1);
    EXPECT_EQ(r.HandCount(0), 24);
    EXPECT_EQ(r.HandCount(1), 26);
    // Chair 0 had one copy of this kind, so its count drops to 0 while chair 1 gains one.
    EXPECT_EQ(r.m_handCounts[0][index], 0);
    EXPECT_EQ(r.m_handCounts[1][index], 1);
    EXPECT_EQ(r.IsInHand(1, 4), 1);

    EXPECT_EQ(r.MoveToChair(4, 1), 0) << "already there";
    EXPECT_EQ(r.MoveToChair(100, 1), 0) << "a bottom card is in no hand";
    EXPECT_EQ(r.MoveToChair(8, 4), 0) << "no chair";
    EXPECT_EQ(r.MoveToChair(8, -1), 0) << "no chair";
    EXPECT_EQ(r.MoveToChair(251, 1), 0);
    // The refused moves above must leave both hands as the one successful move left them.
    EXPECT_EQ(r.HandCount(0), 24);
    EXPECT_EQ(r.HandCount(1), 26);
}

TEST_F(RecordOps, RemovePlayedTakesOnlyTheChairsOwnCards)
{
    // The list mixes own cards with a repeated 4, a card of chair 3, a bottom card and the marker
    // 251. Only 0, 4 and 8 may go, and the second 4 must not lower the count again.
    const std::vector<int> play = List64({0, 4, 4, 5, 100, 251, 8});
    // Cleared first so that the check after the call shows the time was set.
    r.m_lastPlayTime = 0;
    EXPECT_EQ(r.RemovePlayed(0, play.data()), 3);   // 0, 4 and 8
    EXPECT_NE(r.m_lastPlayTime, 0u);
    for (int code : {0, 4, 8}) {
        EXPECT_EQ(r.StateOf(code), kCardPlayed) << code;
        // A played card keeps its owner. Only the state takes it out of the hand, so code looking
        // for held cards has to check both.
        EXPECT_EQ(r.OwnerOf(code), 0) << code;
        EXPECT_EQ(r.IsInHand(0, code), 0) << code;
    }
    EXPECT_EQ(r.StateOf(5), kCardInHand);
    EXPECT_EQ(r.StateOf(100), kCardInDeck);
    EXPECT_EQ(r.HandCount(0), 22);
    EXPECT_EQ(r.HandCount(3), 25);
    // The search skips the played 0, 4 and 8 and arrives at 12.
    EXPECT_EQ(r.FirstHandCard(0), 12);
    int hand[33];
    // The hand list is built from the records, and it must agree with the hand count of 22.
    EXPECT_EQ(r.GetHandCards(0, hand, 33), 22);

    EXPECT_EQ(r.RemovePlayed(0, play.data()), 0) << "played already";
    EXPECT_EQ(r.RemovePlayed(4, play.data()), 0);
    EXPECT_EQ(r.RemovePlayed(0, nullptr), 0);
}

TEST_F(RecordOps, CountStepsStayWithinZeroAndThePacks)
{
    const int index = r.CardIndexOf(0);   // chair 0 holds 0; 13 (its twin) is chair 3's
    EXPECT_EQ(r.DecrementCard(0, 1), 0) << "a kind the chair does not hold";
    EXPECT_EQ(r.HandCount(0), 25);
    // Code 13 belongs to chair 3, but it shares its index with code 0, so it lowers the count of
    // chair 0. These steps change counts only and do not ask who owns the code.
    EXPECT_EQ(r.DecrementCard(0, 13), 1) << "the kind, not the code, counts";
    EXPECT_EQ(r.m_handCounts[0][index], 0);
    EXPECT_EQ(r.DecrementCard(0, 0), 0);
    EXPECT_EQ(r.m_handCounts[0][index], 0);
    EXPECT_EQ(r.IncrementCard(0, 0), 1);
    EXPECT_EQ(r.IncrementCard(0, 13), 1);
    // A third copy is refused, which keeps a count between 0 and the number of packs.
    EXPECT_EQ(r.IncrementCard(0, 0), 0) << "two packs hold two copies";
    EXPECT_EQ(r.m_handCounts[0][index], 2);

    for (int code : {-1, 108, 251}) {
        EXPECT_EQ(r.IncrementCard(0, code), 0) << code;
        EXPECT_EQ(r.DecrementCard(0, code), 0) << code;
    }
    for (int chair : {-1, 4, 8}) {
        EXPECT_EQ(r.IncrementCard(chair, 5), 0) << chair;
        EXPECT_EQ(r.DecrementCard(chair, 5), 0) << chair;
    }

    // By record: record 7 holds code 7, a card of chair 1.
    EXPECT_EQ(r.DecrementRecord(1, 7), 1);
    // The hand count follows the count table, so it changes although no card was moved or played.
    EXPECT_EQ(r.HandCount(1), 24);
    EXPECT_EQ(r.IncrementRecord(1, 7), 1);
    EXPECT_EQ(r.HandCount(1), 25);
    for (int record : {-1, 108, 100000}) {
        EXPECT_EQ(r.DecrementRecord(1, record), 0) << record;
        EXPECT_EQ(r.IncrementRecord(1, record), 0) << record;
    }
}

TEST_F(RecordOps, CardsFromCountsTakesTheChairsOwnCopies)
{
    // The eights of hearts are 58 (chair 2) and 71 (chair 1); give chair 2 both.
    ASSERT_EQ(r.MoveToChair(71, 2), 1);
    // The array is indexed by kind, like the count tables, and each entry says how many copies are
    // wanted.
    int counts[64] = {};
    counts[Idx(2, 7)] = 2;
    int out[64];
    EXPECT_EQ(r.CardsFromCounts(counts, out, 2), 2);
    EXPECT_EQ(out[0], 58);
    EXPECT_EQ(out[1], 71);
    // A -1 follows the last chosen code, so the list can be read without the returned number.
    EXPECT_EQ(out[2], -1);
    // The real records are untouched by the choice.
    EXPECT_EQ(r.StateOf(58), kCardInHand);
    EXPECT_EQ(r.StateOf(71), kCardInHand);

    // More copies than the chair holds: only those it holds.
    counts[Idx(2, 7)] = 5;
    // Five are wanted but chair 2 holds two, so two are returned without an error. Chair 1 gave
    // its only copy away above and yields none.
    EXPECT_EQ(r.CardsFromCounts(counts, out, 2), 2);
    EXPECT_EQ(r.CardsFromCounts(counts, out, 1), 0);

    // Several kinds come in index order: chair 0 holds 0 (two of diamonds) and 52 (two of hearts).
    int two[64] = {};
    // Hearts are entered before diamonds on purpose; the result still has the diamond first,
    // because the order comes from the index.
    two[Idx(2, 1)] = 1;
    two[Idx(0, 1)] = 1;
    EXPECT_EQ(r.CardsFromCounts(two, out, 0), 2);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 52);

    // Absurd counts against a chair said to hold the whole deck never write
    // past the 64-entry list.
    int all[64];
    std::fill(std::begin(all), std::end(all), 1 << 30);
    // The 25 dealt cards and the 71 moved earlier make 26, so huge requests yield the whole hand
    // and nothing more.
    EXPECT_EQ(r.CardsFromCounts(all, out, 2), 26);
    // Giving all 108 records to chair 2 makes more cards available than the list can hold.
    for (CardOwnerEntry& e : r.m_records) {
        e.state = kCardInHand;
        e.owner = 2;
    }
    int guarded[65];
    // The entry after the 64 real ones is a guard that has to keep its value.
    guarded[64] = 777;
    EXPECT_EQ(r.CardsFromCounts(all, guarded, 2), 64);
    EXPECT_EQ(guarded[64], 777);
    EXPECT_EQ(r.CardsFromCounts(all, guarded, 4), 0);
    // An invalid chair yields no cards, but the list is still cleared.
    EXPECT_EQ(guarded[0], -1);
    EXPECT_EQ(r.CardsFromCounts(nullptr, out, 0), 0);
    EXPECT_EQ(r.CardsFromCounts(counts, nullptr, 0), 0);
}

TEST_F(RecordOps, TakeCardOfIndexMarksTheScratchOnly)
{
    ASSERT_EQ(r.MoveToChair(71, 2), 1);
    CardRecordArray scratch;
    // The marking happens on this copy. It keeps one copy of a card from being chosen twice while
    // the real records stay as they are.
    CopyCardRecords(scratch, r.m_records);
    EXPECT_EQ(r.TakeCardOfIndex(scratch, 2, Idx(2, 7)), 58);
    EXPECT_EQ(scratch.GetAt(58)->state, kCardPicked);
    // With 58 marked as picked the same request finds the other copy, 71, and the third request
    // finds none.
    EXPECT_EQ(r.TakeCardOfIndex(scratch, 2, Idx(2, 7)), 71);
    EXPECT_EQ(r.TakeCardOfIndex(scratch, 2, Idx(2, 7)), -1);
    EXPECT_EQ(r.StateOf(58), kCardInHand);
    for (int index : {0, -1, 64, 1000}) EXPECT_EQ(r.TakeCardOfIndex(scratch, 2, index), -1) << index;
    EXPECT_EQ(r.TakeCardOfIndex(scratch, 4, Idx(0, 1)), -1);
}

TEST_F(RecordOps, CodeOfIndexIsTheFirstRecordsCode)
{
    EXPECT_EQ(r.CodeOfIndex(Idx(2, 7)), 58);
    // Code 105 lies in the bottom, so the lookup goes by kind and ignores owner and state.
    EXPECT_EQ(r.CodeOfIndex(rulestest::Idx(4, 2)), 105);
    for (int index : {0, 14, -1, 64, 1000}) EXPECT_EQ(r.CodeOfIndex(index), -1) << index;
}

TEST_F(RecordOps, TurnedCardKind)
{
    EXPECT_EQ(r.IsTurnedCardKind(5), 0) << "no turned card yet";
    // Both fields are set from the deal here, as the kind test relies on a turned card having been
    // stored.
    r.m_turnedCardIndex = r.TurnedCardIndex();
    r.m_turnedCardCode = r.TurnedCardCode();
    ASSERT_EQ(r.m_turnedCardCode, 54);
    EXPECT_EQ(r.IsTurnedCardKind(54), 1);
    // Codes 54 and 67 are the two copies of one kind, so the comparison is by kind and not by
    // code.
    EXPECT_EQ(r.IsTurnedCardKind(67), 1);   // the other copy
    EXPECT_EQ(r.IsTurnedCardKind(55), 0);
    EXPECT_EQ(r.IsTurnedCardKind(251), 0);
    EXPECT_EQ(r.IsTurnedCardKind(-1), 0);
}

TEST_F(RecordOps, NextChairWithCardsSkipsEmptyHands)
{
    EXPECT_EQ(r.NextChairWithCards(0), 3);
    int hand[33];
    r.GetHandCards(3, hand, 33);
    // RemovePlayed reads a list of 64 entries, so the 25 cards are copied into a padded list
    // first.
    std::vector<int> list(64, -1);
    std::copy(hand, hand + 25, list.begin());
    ASSERT_EQ(r.RemovePlayed(3, list.data()), 25);
    // The turn runs 0, 3, 2, 1, and chair 3 is now empty, so chair 2 is next.
    EXPECT_EQ(r.NextChairWithCards(0), 2);
    EXPECT_EQ(r.NextChairWithCards(4), -1);
    EXPECT_EQ(r.NextChairWithCards(-1), -1);
    r.m_records.RemoveAll();
    // The counts are stored apart from the records, so both are emptied to leave no chair with
    // cards.
    std::memset(r.m_handCounts, 0, sizeof r.m_handCounts);
    EXPECT_EQ(r.NextChairWithCards(0), -1);
}

TEST_F(RecordOps, NoTrickInProgressAndMasks)
{
    r.m_status = 0x100;
    // The bit 0x200 alone changes the answer: 0x100 gives 1, and 0x300, which adds that bit, gives
    // 0.
    EXPECT_EQ(r.NoTrickInProgress(), 1);
    r.m_status = 0x300;
    EXPECT_EQ(r.NoTrickInProgress(), 0);

    struct Case {
        int a, b, mask, expected;
    };
    // Bits set in the mask are left out of the comparison. 0x200 and 0x300 differ only in 0x100,
    // so the mask 0x100 makes them equal and the mask 0x200 does not. A mask of -1 ignores every
    // bit.
    const Case cases[] = {
        {0x10, 0x10, 0, 1}, {0x10, 0x11, 0, 0}, {0x10, 0x11, 0x1, 1},
        {-1, 0, -1, 1},     {0x200, 0x300, 0x100, 1}, {0x200, 0x300, 0x200, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(r.SameExceptMask(c.a, c.b, c.mask), c.expected) << c.a << " " << c.b;
}

}  // namespace
}  // namespace dealtest
