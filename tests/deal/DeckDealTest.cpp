/*
 * Checks how a 108-card deck is shuffled, dealt, validated, read from a test file and saved, on a
 * rules object that each test gets fresh from its fixture. Records come first, through Shuffle or
 * BuildCardRecords; with m_firstChair set, Deal then turns them into hands, counts and the bottom,
 * and ExpectSoundDeal compares these views with each other. The later tests go other ways:
 * BuildCardOwnerList makes records from given hands, and CatchTableCardInfo flattens records into
 * m_savedDeal.
 */
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "rules/CardLists.h"
#include "tests/deal/DealTestSupport.h"

namespace dealtest {
namespace {

using rulestest::ScopedServerSettings;
using rulestest::TempFile;

// Every check that a dealt table must pass: the records are a permutation
// of the deck, each chair holds 25 cards dealt in turn order from the first
// chair, the bottom is the next 8 records, and counts and records agree.
void ExpectSoundDeal(DealProbe& r, int firstChair, int start = 0)
{
    // Fatal, because the loops below index all 108 records. It leaves only this function: the
    // calling test carries on after it.
    ASSERT_EQ(r.m_records.GetSize(), 108);
    std::vector<int> codes;
    for (const CardOwnerEntry& e : r.m_records) codes.push_back(e.code);
    std::vector<int> sorted = codes;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, OrderedDeck());
    EXPECT_EQ(r.CheckDeck(), 1);

    for (int i = 0; i < 108; ++i) {
        // i counts in dealing order, not record order. With start 5, i = 100 is record 105 and i =
        // 103 wraps to record 0.
        const CardOwnerEntry* e = r.m_records.GetAt((start + i) % 108);
        EXPECT_EQ(e->suit, CardSuitOf(e->code));
        EXPECT_EQ(e->rank, CardRankOf(e->code));
        if (i < 100) {
            EXPECT_EQ(e->state, kCardInHand) << i;
            EXPECT_EQ(e->owner, ChairOfRecord(i, firstChair)) << i;
        } else {
            EXPECT_EQ(e->state, kCardInDeck) << i;
            EXPECT_EQ(e->owner, -1) << i;
            EXPECT_EQ(r.m_bottom[i - 100], e->code) << i;
        }
    }
    for (int i = 8; i < 32; ++i) EXPECT_EQ(r.m_bottom[i], -1);

    for (int chair = 0; chair < 4; ++chair) {
        // The list is longer than a hand. CountCards below is given all 33 places, so the counts
        // agree only if it passes over the unused ones.
        int hand[33];
        EXPECT_EQ(r.GetHandCards(chair, hand, 33), 25);
        EXPECT_EQ(r.HandCount(chair), 25);
        int counts[64] = {};
        r.CountCards(hand, 33, counts);
        for (int index = 0; index < 64; ++index) EXPECT_EQ(r.m_handCounts[chair][index], counts[index]) << index;
        for (int i = 0; i < 25; ++i) EXPECT_EQ(r.OwnerOf(hand[i]), chair);
    }
    // The count table has rows beyond the four chairs that are dealt to; a card counted there
    // would otherwise go unnoticed.
    for (int chair = 4; chair < 8; ++chair) EXPECT_EQ(SumInts(r.m_handCounts[chair], 64), 0);
}

TEST_F(DealTest, HandSizeAndTurnedCardOfTheDeck)
{
    EXPECT_EQ(r.HandSize(), 25);
    EXPECT_EQ(r.DealStartIndex(), 0);
    // Record 54 is the third card of round 13 (13 * 4 = 52, counting rounds from 0), so a deal
    // from chair 0 gives it to chair 2.
    EXPECT_EQ(r.TurnedCardIndex(), 54);
    EXPECT_EQ(r.TurnedCardCode(), -1);   // no records yet
}

TEST_F(DealTest, ShuffledDealsArePermutationsDealtInTurnOrder)
{
    // Equal orders collapse into one entry, so a size above 1 proves that the twelve shuffles are
    // not all the same. Single repeats are allowed.
    std::set<std::vector<int>> seen;
    for (int seat = 0; seat < 12; ++seat) {
        SCOPED_TRACE(seat);
        // Different players on chair 0 salt the shuffle differently.
        r.SeatChairZero(1000 + seat, seat % 3);
        ASSERT_EQ(r.Shuffle(), 1);
        int first = seat % 4;
        r.m_firstChair = first;
        // 8 is what remains for the bottom: 108 - 4 * 25.
        ASSERT_EQ(r.Deal(), 8);
        ExpectSoundDeal(r, first);
        std::vector<int> order;
        for (const CardOwnerEntry& e : r.m_records) order.push_back(e.code);
        seen.insert(order);
    }
    EXPECT_GT(seen.size(), 1u);
}

TEST_F(DealTest, ShuffleWithoutAPlayerStillGivesADeck)
{
    ASSERT_EQ(r.Shuffle(), 1);
    EXPECT_EQ(r.CheckDeck(), 1);
    for (const CardOwnerEntry& e : r.m_records) {
        EXPECT_EQ(e.state, kCardInDeck);
        EXPECT_EQ(e.owner, -1);
    }
    // A second shuffle replaces the deck rather than adding to it.
    ASSERT_EQ(r.Shuffle(), 1);
    EXPECT_EQ(r.m_records.GetSize(), 108);
    EXPECT_EQ(r.CheckDeck(), 1);
}

TEST_F(DealTest, StartHandDealsAndTakesTheThrowTimesOfTheRoom)
{
    // Two different values, so that a mix-up of the sections would show. They must be in place
    // before StartHand takes them over.
    m_settings.Write("[FirstThrowTime]\n-1=35\n[OtherThrowTime]\n-1=17\n");
    r.m_restartFlag = 1;
    ASSERT_EQ(r.StartHand(), 1);
    EXPECT_EQ(r.m_restartFlag, 0);
    // StartHand picks the chair itself, so only its range is known. The range is settled first
    // because ExpectSoundDeal derives every expected owner from this chair.
    ASSERT_GE(r.m_firstChair, 0);
    ASSERT_LT(r.m_firstChair, 4);
    ExpectSoundDeal(r, r.m_firstChair);
    EXPECT_EQ(r.m_dealStartIndex, 0);
    EXPECT_EQ(r.m_turnedCardIndex, 54);
    EXPECT_EQ(r.m_turnedCardCode, r.m_records.GetAt(54)->code);
    EXPECT_EQ(r.TurnedCardCode(), r.m_turnedCardCode);
    EXPECT_EQ(r.m_dealBanker, r.m_banker);
    EXPECT_EQ(r.m_thinkSeconds, 35);
    EXPECT_EQ(r.m_secondThrowTime, 17);
}

TEST_F(DealTest, StartHandWithoutSettingsThinksTwentySeconds)
{
    ASSERT_EQ(r.StartHand(), 1);
    EXPECT_EQ(r.m_thinkSeconds, 20);
    EXPECT_EQ(r.m_secondThrowTime, 20);
}

TEST_F(DealTest, BaseStartHandDealsToo)
{
    // The qualified name runs the base class's own StartHand even where a derived class overrides
    // it.
    ASSERT_EQ(r.CCardGameLogic::StartHand(), 1);
    ExpectSoundDeal(r, r.m_firstChair);
    EXPECT_EQ(r.m_dealBanker, r.m_banker);
    EXPECT_EQ(r.m_turnedCardCode, r.m_records.GetAt(54)->code);
}

TEST_F(DealTest, NewHandChoosesAFirstChairAndKeepsTheOldBankerForTheDeal)
{
    // A known banker has to be in place first, because m_dealBanker is expected to take the value
    // that m_banker has on entry.
    r.m_banker = 2;
    r.CCardGameLogic::NewHand(nullptr, 0);
    EXPECT_GE(r.m_firstChair, 0);
    EXPECT_LT(r.m_firstChair, 4);
    EXPECT_EQ(r.m_dealBanker, 2);
}

TEST_F(DealTest, AnOrderedDeckIsDealtRoundByRound)
{
    // In an ordered deck a code equals its record index, so each hand follows by arithmetic: chair
    // 3 gets 1, 5, ... 97 and chair 1 gets 3, 7, ... 99.
    ASSERT_EQ(DealDeck(r, OrderedDeck(), 0), 8);
    ExpectSoundDeal(r, 0);
    // Chair 0 first, then 3, 2 and 1: chair 0 holds 0, 4, 8, ... 96.
    int hand[33];
    r.GetHandCards(0, hand, 33);
    for (int i = 0; i < 25; ++i) EXPECT_EQ(hand[i], 4 * i);
    r.GetHandCards(3, hand, 33);
    for (int i = 0; i < 25; ++i) EXPECT_EQ(hand[i], 4 * i + 1);
    r.GetHandCards(1, hand, 33);
    for (int i = 0; i < 25; ++i) EXPECT_EQ(hand[i], 4 * i + 3);
    EXPECT_EQ(hand[25], -1);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(r.m_bottom[i], 100 + i);
}

TEST_F(DealTest, DealingFromAnotherStartWrapsRoundTheDeck)
{
    ASSERT_EQ(r.BuildCardRecords(OrderedDeck().data(), 108), 108);
    r.m_firstChair = 2;
    // The hundred hand cards are now records 5 to 104. Turn order from chair 2 gives record 5 to
    // chair 2, 6 to chair 1, 7 to chair 0 and 8 to chair 3.
    r.m_dealStartIndex = 5;
    ASSERT_EQ(r.Deal(), 8);
    ExpectSoundDeal(r, 2, 5);
    EXPECT_EQ(r.m_records.GetAt(5)->owner, 2);
    // Records 105..107 and 0..4 are the bottom.
    const int bottom[8] = {105, 106, 107, 0, 1, 2, 3, 4};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(r.m_bottom[i], bottom[i]);
}

TEST_F(DealTest, DealingAgainGivesTheSameHands)
{
    ASSERT_EQ(DealDeck(r, OrderedDeck(), 1), 8);
    // The records are not rebuilt, so this deal meets cards already marked as in hand. Counts must
    // be replaced: added up, they would come to 50 a chair.
    ASSERT_EQ(r.Deal(), 8);
    ExpectSoundDeal(r, 1);
}

TEST_F(DealTest, DealRefusesWhatIsNoWholeDeckOrHasNoFirstChair)
{
    r.m_firstChair = 0;
    EXPECT_EQ(r.Deal(), -1);   // no records

    std::vector<int> short_deck = OrderedDeck();
    short_deck.pop_back();
    // With 107 records the refusal must come before any card is given out, as the unchanged states
    // and the empty hand show.
    EXPECT_EQ(DealDeck(r, short_deck, 0), -1);
    for (const CardOwnerEntry& e : r.m_records) EXPECT_EQ(e.state, kCardInDeck);
    EXPECT_EQ(r.HandCount(0), 0);

    for (int chair : {-1, 4, 8}) {
        EXPECT_EQ(DealDeck(r, OrderedDeck(), chair), -1) << chair;
        EXPECT_EQ(r.HandCount(0), 0);
    }
}

TEST_F(DealTest, CheckDeckFindsMissingExtraAndForeignCards)
{
    EXPECT_EQ(r.CheckDeck(), 0);   // empty
    ASSERT_EQ(r.BuildCardRecords(OrderedDeck().data(), 108), 108);
    EXPECT_EQ(r.CheckDeck(), 1);

    // Added straight to the list, since BuildCardRecords refuses a code that is already in the
    // records.
    CardOwnerEntry extra;
    extra.code = 7;
    r.m_records.Add(extra);   // a third copy of one card
    EXPECT_EQ(r.CheckDeck(), 0);

    r.m_records.RemoveAll();
    std::vector<int> deck = OrderedDeck();
    deck.pop_back();
    r.BuildCardRecords(deck.data(), 107);
    EXPECT_EQ(r.CheckDeck(), 0);
    // The marker brings the list back to 108 entries, so the size is right and only a look at the
    // codes can fail it.
    CardOwnerEntry marker;
    marker.code = kAutoChoiceMarker;   // 251 is never a card
    r.m_records.Add(marker);
    EXPECT_EQ(r.CheckDeck(), 0);
}

TEST_F(DealTest, BuildCardRecordsTakesCardsOnly)
{
    struct Case {
        const char* what;
        std::vector<int> codes;
    };
    // One bad code refuses the whole list. In {3, 251, 4} the 3 is valid and comes first, yet no
    // record of it may remain.
    const Case refused[] = {
        {"the marker 251", {3, 251, 4}},
        {"no card", {3, -1}},
        {"past the deck", {108}},
        {"far past the deck", {100000}},
        {"a code twice", {9, 10, 9}},
    };
    for (const Case& c : refused) {
        EXPECT_EQ(r.BuildCardRecords(c.codes.data(), static_cast<int>(c.codes.size())), 0) << c.what;
        EXPECT_TRUE(r.m_records.IsEmpty()) << c.what;
    }
    EXPECT_EQ(r.BuildCardRecords(nullptr, 3), 0);
    int one = 5;
    EXPECT_EQ(r.BuildCardRecords(&one, 0), 0);
    EXPECT_EQ(r.BuildCardRecords(&one, -4), 0);

    ASSERT_EQ(r.BuildCardRecords(&one, 1), 1);
    const CardOwnerEntry* e = r.m_records.GetAt(0);
    EXPECT_EQ(e->code, 5);
    EXPECT_EQ(e->suit, 0);
    EXPECT_EQ(e->rank, 6);
    EXPECT_EQ(e->state, kCardInDeck);
    EXPECT_EQ(e->owner, -1);
    EXPECT_EQ(r.BuildCardRecords(&one, 1), 0) << "already in the records";
    // No more records than the deck holds.
    std::vector<int> deck = OrderedDeck();
    // Codes 6 to 107 join the 5 already there: 1 + 102 = 103. Six more would make 109.
    EXPECT_EQ(r.BuildCardRecords(deck.data() + 6, 102), 102);
    EXPECT_EQ(r.m_records.GetSize(), 103);
    EXPECT_EQ(r.BuildCardRecords(deck.data(), 6), 0);
}

// The test-deal file.

class TestDealFile : public DealTest {
protected:
    TempFile m_file{"testdeal"};
    void SetUp() override { SetTestDealPathForTest(m_file.Path().c_str()); }
    // Runs before the fixture's members are destroyed, so the path is given up while m_file still
    // exists.
    void TearDown() override { SetTestDealPathForTest(nullptr); }

    // Puts a bar after every code, the last one too: {3, 4} gives "3|4|".
    static std::string CodeText(const std::vector<int>& codes)
    {
        std::string text;
        for (int c : codes) text += std::to_string(c) + "|";
        return text;
    }
};

// A fixed order: the deck reversed, then every eighth pair swapped.
std::vector<int> PresetDeck()
{
    // The neighbours at places 0 and 1, 8 and 9, up to 104 and 105 are swapped, so the deck starts
    // 106, 107, 105, 104 and ends 2, 3, 1, 0. Neither a sorted nor a plainly reversed deck can
    // pass for it.
    std::vector<int> deck = OrderedDeck();
    std::reverse(deck.begin(), deck.end());
    for (size_t i = 0; i + 1 < deck.size(); i += 8) std::swap(deck[i], deck[i + 1]);
    return deck;
}

TEST_F(TestDealFile, APresetDeckIsDealtExactlyAsGiven)
{
    const std::vector<int> preset = PresetDeck();
    m_file.Write("[Card]\r\nMade=1\r\nTotal=" + CodeText(preset) + "\r\n");
    int codes[108];
    ASSERT_EQ(r.ReadTestDeal(codes, 108), 108);
    EXPECT_EQ(std::vector<int>(codes, codes + 108), preset);

    ASSERT_EQ(r.BuildCardRecords(codes, 108), 108);
    r.m_firstChair = 3;
    ASSERT_EQ(r.Deal(), 8);
    ExpectSoundDeal(r, 3);
    for (int i = 0; i < 108; ++i) EXPECT_EQ(r.CodeOfRecord(i), preset[i]);
    // Round d gives chair 3 the card 4d, chair 2 the card 4d + 1, and so on.
    const int chairs[4] = {3, 2, 1, 0};
    for (int k = 0; k < 4; ++k) {
        int hand[33];
        r.GetHandCards(chairs[k], hand, 33);
        for (int d = 0; d < 25; ++d) EXPECT_EQ(hand[d], preset[4 * d + k]);
    }
    for (int i = 0; i < 8; ++i) EXPECT_EQ(r.m_bottom[i], preset[100 + i]);
}

TEST_F(TestDealFile, ValuesComeFromTheCardSection)
{
    // The section and key differ in case from what is asked for and have blanks around them, yet 3
    // is found. The 5 belongs to another section.
    m_file.Write("[Other]\nMade=5\n[card]\n made = 3 \n");
    EXPECT_EQ(r.ReadTestValue("Made", 0), 3);
    EXPECT_EQ(r.ReadTestValue("Absent", -7), -7);
    EXPECT_EQ(r.ReadTestValue(nullptr, 9), 9);
}

TEST_F(TestDealFile, ALastBarIsOptional)
{
    std::string text = CodeText(PresetDeck());
    text.pop_back();
    m_file.Write("[Card]\nMade=1\nTotal=" + text + "\n");
    int codes[108];
    EXPECT_EQ(r.ReadTestDeal(codes, 108), 108);
}

TEST_F(TestDealFile, AnythingButAWholeDeckIsRefused)
{
    std::vector<int> deck = PresetDeck();
    // Copies the good deck on each call and changes one place, so the list keeps 108 entries and
    // only that code is wrong.
    auto with = [&](size_t place, int code) {
        std::vector<int> d = deck;
        d[place] = code;
        return CodeText(d);
    };
    std::vector<int> shorter(deck.begin(), deck.end() - 1);
    std::vector<int> longer = deck;
    longer.push_back(3);
    std::string many;
    for (int i = 0; i < 5000; ++i) many += "1|";
    struct Case {
        const char* what;
        std::string file;
    };
    // The cases try to keep everything but the named defect in order: "x|" stands before 107 codes
    // to keep 108 fields, with(10, deck[11]) doubles one code and so loses another, and the
    // oversized file holds a good deck followed by 70000 blanks.
    const Case cases[] = {
        {"no file section", "[Other]\nMade=1\nTotal=" + CodeText(deck) + "\n"},
        {"not made", "[Card]\nMade=0\nTotal=" + CodeText(deck) + "\n"},
        {"no card list", "[Card]\nMade=1\n"},
        {"an empty card list", "[Card]\nMade=1\nTotal=\n"},
        {"one card short", "[Card]\nMade=1\nTotal=" + CodeText(shorter) + "\n"},
        {"one card more", "[Card]\nMade=1\nTotal=" + CodeText(longer) + "\n"},
        {"a card twice", "[Card]\nMade=1\nTotal=" + with(10, deck[11]) + "\n"},
        {"the marker 251", "[Card]\nMade=1\nTotal=" + with(0, 251) + "\n"},
        {"no card", "[Card]\nMade=1\nTotal=" + with(50, -1) + "\n"},
        {"past the deck", "[Card]\nMade=1\nTotal=" + with(107, 108) + "\n"},
        {"a huge number", "[Card]\nMade=1\nTotal=" + with(3, 2147483647) + "\n"},
        {"a word", "[Card]\nMade=1\nTotal=x|" + CodeText(shorter) + "\n"},
        {"an empty field", "[Card]\nMade=1\nTotal=1||" + CodeText(deck) + "\n"},
        {"thousands of codes", "[Card]\nMade=1\nTotal=" + many + "\n"},
        {"a long number", "[Card]\nMade=1\nTotal=" + std::string(5000, '1') + "|\n"},
        {"a file too large", "[Card]\nMade=1\nTotal=" + CodeText(deck) + "\n" + std::string(70000, ' ')},
    };
    for (const Case& c : cases) {
        m_file.Write(c.file);
        int codes[108];
        // -5 is no code, so a changed first entry would show that a refused list was copied out.
        std::fill(std::begin(codes), std::end(codes), -5);
        EXPECT_EQ(r.ReadTestDeal(codes, 108), 0) << c.what;
        EXPECT_EQ(codes[0], -5) << c.what << ": written although refused";
    }
    // No room for the deck in the caller's list.
    m_file.Write("[Card]\nMade=1\nTotal=" + CodeText(deck) + "\n");
    // The file is a good one now, so only the short list, or the null pointer below, can cause the
    // refusal.
    int small[50];
    EXPECT_EQ(r.ReadTestDeal(small, 50), 0);
    EXPECT_EQ(r.ReadTestDeal(nullptr, 108), 0);
}

TEST_F(TestDealFile, NoFileNoTestDeal)
{
    int codes[108];
    EXPECT_EQ(r.ReadTestDeal(codes, 108), 0);
    EXPECT_EQ(r.ReadTestValue("Made", 4), 4);
}

// Preset hands and the saved deal.

struct PresetHands {
    // A row has room for 39 codes though a hand fills only 25; HandsOf leaves -1 in the rest.
    int hands[4][39];
    int bottom[8];
};

PresetHands HandsOf(const std::vector<int>& deck)
{
    PresetHands p;
    for (auto& hand : p.hands) std::fill(std::begin(hand), std::end(hand), -1);
    // Chairs take cards in rising order here, not in the turn order that Deal uses: place 1 of the
    // deck goes to chair 1, while a deal from chair 0 gives it to chair 3.
    for (int d = 0; d < 25; ++d)
        for (int k = 0; k < 4; ++k) p.hands[k][d] = deck[4 * d + k];
    for (int i = 0; i < 8; ++i) p.bottom[i] = deck[100 + i];
    return p;
}

TEST_F(DealTest, OwnerListFromGivenHandsHoldsExactlyThoseHands)
{
    PresetHands p = HandsOf(PresetDeck());
    ASSERT_EQ(r.BuildCardOwnerList(p.hands, p.bottom), 1);
    EXPECT_EQ(r.CheckDeck(), 1);
    for (int chair = 0; chair < 4; ++chair) {
        int hand[33];
        ASSERT_EQ(r.GetHandCards(chair, hand, 33), 25);
        for (int d = 0; d < 25; ++d) EXPECT_EQ(hand[d], p.hands[chair][d]);
        EXPECT_EQ(r.HandCount(chair), 25);
    }
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(r.m_bottom[i], p.bottom[i]);
        EXPECT_EQ(r.StateOf(p.bottom[i]), kCardInDeck);
        // The bottom cards take the last eight records, 100 to 107, after the hands and in their
        // given order.
        EXPECT_EQ(r.CodeOfRecord(100 + i), p.bottom[i]);
    }
    EXPECT_EQ(r.m_bottom[8], -1);
}

TEST_F(DealTest, OwnerListRefusesHandsThatAreNoDeck)
{
    ASSERT_EQ(DealDeck(r, OrderedDeck(), 0), 8);
    struct Case {
        const char* what;
        int chair, place, code;
    };
    // Each case spoils one place of a good set. Code 0 is the last card of PresetDeck, bottom[7],
    // so in chair 2's hand it appears twice. Place 24 is the last of the 25, so -1 there leaves
    // that hand one card short.
    const Case cases[] = {
        {"a card twice", 2, 3, 0},
        {"an empty place", 1, 24, -1},
        {"the marker 251", 3, 0, 251},
        {"past the deck", 0, 10, 500},
    };
    for (const Case& c : cases) {
        PresetHands p = HandsOf(PresetDeck());
        p.hands[c.chair][c.place] = c.code;
        EXPECT_EQ(r.BuildCardOwnerList(p.hands, p.bottom), 0) << c.what;
    }
    PresetHands p = HandsOf(PresetDeck());
    p.bottom[7] = p.bottom[0];
    EXPECT_EQ(r.BuildCardOwnerList(p.hands, p.bottom), 0) << "bottom card twice";
    EXPECT_EQ(r.BuildCardOwnerList(nullptr, p.bottom), 0);
    EXPECT_EQ(r.BuildCardOwnerList(p.hands, nullptr), 0);
}

TEST_F(DealTest, CatchTableCardInfoSavesTheHandsFromTheBanker)
{
    const std::vector<int> deck = PresetDeck();
    PresetHands p = HandsOf(deck);
    ASSERT_EQ(r.BuildCardOwnerList(p.hands, p.bottom), 1);
    // As after the bury: the bottom lies in the bottom, with the banker as owner.
    r.m_banker = 1;
    r.m_level = 6;
    // BuildCardOwnerList leaves the bottom cards as kCardInDeck without a bury, so their state and
    // owner are set by hand before the save.
    for (int i = 0; i < 8; ++i) {
        r.SetStateOf(p.bottom[i], kCardInBottom);
        r.SetOwnerOf(p.bottom[i], 1);
    }
    ASSERT_EQ(r.CatchTableCardInfo(), 1);
    EXPECT_EQ(r.m_savedDeal[0], 6);
    EXPECT_EQ(r.m_savedDeal[1], 1);
    EXPECT_EQ(r.m_savedDeal[2], 1);
    // The hands lie interleaved from place 3, with chairs rising from the banker: 1, 2, 3, 0.
    // Place 3 + 4 * 2 + 3 = 14 is thus the third card of chair 0. The bottom follows at 3 + 100 =
    // 103.
    for (int d = 0; d < 25; ++d)
        for (int k = 0; k < 4; ++k) EXPECT_EQ(r.m_savedDeal[3 + 4 * d + k], p.hands[(1 + k) % 4][d]) << d << k;
    for (int i = 0; i < 8; ++i) EXPECT_EQ(r.m_savedDeal[103 + i], p.bottom[i]);
}

TEST_F(DealTest, CatchTableCardInfoKeepsWithinItsLists)
{
    ASSERT_EQ(DealDeck(r, OrderedDeck(), 0), 8);
    // Every card claims chair 2 or lies in the bottom: more than any list holds.
    int i = 0;
    // This puts 36 records in the bottom and 58 in chair 2's hand, where a real deal has 8 and 25.
    // The other 14 are hand cards of chair 7.
    for (CardOwnerEntry& e : r.m_records) {
        e.state = i % 3 == 0 ? kCardInBottom : kCardInHand;
        e.owner = i % 5 == 0 ? 7 : 2;   // 7 is no chair of the table
        ++i;
    }
    r.m_banker = 0;
    EXPECT_EQ(r.CatchTableCardInfo(), 1);
    r.m_banker = 4;
    EXPECT_EQ(r.CatchTableCardInfo(), 0);
    r.m_banker = -1;
    EXPECT_EQ(r.CatchTableCardInfo(), 0);
}

}  // namespace
}  // namespace dealtest
