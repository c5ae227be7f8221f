/*
 * Checks when a throw, several components led at once, holds against the cards of the table, and
 * which cards a failed throw is forced down to. Both questions go to CheckThrow, whose fourth
 * argument selects them: 0 asks whether the throw holds, 1 asks for the forced cards in the output
 * list. The two tables pair hands with rule flags, and the flags are applied before the check
 * because they change the answer. Each case is run from card counts and again from a card list,
 * and the two must agree.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "tests/follow/FollowTestSupport.h"

using namespace followtest;

namespace {

// Short names for the set and clear columns of the tables below. Card-by-card checking and forcing
// the lowest group are on unless a case clears them.
constexpr int kCardByCard = RuleFlags::kThrowCardByCard;
constexpr int kOwnCardsOut = RuleFlags::kThrowIgnoresOwnCards;
constexpr int kLowestGroup = RuleFlags::kForceLowestGroup;
constexpr int kFirstBeaten = RuleFlags::kForceFirstBeaten;
constexpr int kMostCopies = RuleFlags::kForceMostCopies;
constexpr int kLowestBeaten = RuleFlags::kForceLowestBeaten;

struct ThrowCase {
    const char* what;
    std::vector<std::string> hands;   // chairs 0..3; chair 0 throws and still holds the throw
    const char* thrown;
    int trumpSuit;
    char level;
    int expected;                     // check mode
    int set = 0;
    int clear = 0;
};

// GoogleTest finds this operator through the argument's namespace and prints the case by its text;
// without it a failure would show the bytes of the struct.
std::ostream& operator<<(std::ostream& os, const ThrowCase& c)
{
    return os << c.what;
}

class ThrowChecks : public FollowTest, public ::testing::WithParamInterface<ThrowCase> {};

// CK CK CA holds although chair 1 has a CA, while CQ CQ CA falls to a lone CK; with kCardByCard
// cleared only CK CK beats the queens. CA C3 fails with CK kept in the thrower's own hand, though
// no other chair has a club, until kOwnCardsOut is set. C3 C5 holds over C4 because no club is
// kept back; a CQ elsewhere ends that, unless the level is queen and CQ is a trump.
const ThrowCase kThrowCases[] = {
    {"king, king, ace holds at once", {"CK CK CA S3", "CA C5", "D2", "D3"}, "CK CK CA", H, '7', 1},
    {"king, ace, ace holds at once", {"CK CA CA S3", "CK CQ", "D2", "D3"}, "CK CA CA", H, '7', 1},
    {"ace and three fail against a club between", {"CA C3 C2 S9", "D4", "C5", "D3"}, "CA C3", H, '7', 0},
    {"ace and three fail when the king is kept", {"CA C3 CK", "D5", "D2", "D3"}, "CA C3", H, '7', 0},
    {"the thrower's own cards left out", {"CA C3 CK", "C2", "D2", "D3"}, "CA C3", H, '7', 1, kOwnCardsOut},
    {"ace and three hold over lower clubs", {"CA C3 S9", "C2 C2", "D2", "D3"}, "CA C3", H, '7', 1},
    {"the level card of the suit is no club", {"CA C3 C2 S9", "C7", "D2", "D3"}, "CA C3", H, '7', 1},
    {"the whole suit of the hand holds", {"C3 C5 S9", "C4", "D2", "D3"}, "C3 C5", H, '7', 1},
    {"...unless a court card is out", {"C3 C5 S9", "C4 CQ", "D2", "D3"}, "C3 C5", H, '7', 0},
    {"...when the court card is a level card", {"C3 C5 S9", "C4 CQ", "D2", "D3"}, "C3 C5", H, 'Q', 1},
    {"...a court card out, the card-by-card check decides", {"CA CK CQ S9", "CQ C2", "D2", "D3"}, "CA CK CQ", H, '7', 1},
    {"a throw of trumps fails", {"HA HK S3", "D4", "D2", "D3"}, "HA HK", H, '7', 0},
    {"a throw of two classes fails", {"CA S9 S3", "D4", "D2", "D3"}, "CA S9", H, '7', 0},
    // Component by component.
    {"groups: a pair only against pairs", {"CQ CQ CA", "CK", "D2", "D3"}, "CQ CQ CA", H, '7', 1, 0, kCardByCard},
    {"card by card the king beats it", {"CQ CQ CA", "CK", "D2", "D3"}, "CQ CQ CA", H, '7', 0},
    {"groups: a higher pair out", {"CQ CQ CA", "CK CK", "D2", "D3"}, "CQ CQ CA", H, '7', 0, 0, kCardByCard},
    {"tractors: a higher tractor out", {"C5 C5 C6 C6 CA C2", "C8 C8 C9 C9", "D2", "D3"}, "C5 C5 C6 C6 CA", H, '7', 0,
     0, kCardByCard},
    {"tractors: pairs out are no tractor", {"C5 C5 C6 C6 CA C2", "C8 C8 CT CT", "D2", "D3"}, "C5 C5 C6 C6 CA", H,
     '7', 1, 0, kCardByCard},
};

TEST_P(ThrowChecks, AgainstEveryChairsCards)
{
    const ThrowCase& c = GetParam();
    SetFlags(c.set, c.clear);
    AllCounts all = CountsOfHands(c.hands);
    // The copy is taken before the first call, so a check that takes the thrown cards off the
    // hands and fails to put them back shows up in the comparison.
    AllCounts before = all;
    auto thrown = Counts(c.thrown);
    std::vector<int> out(kPlayListSize, 77);
    EXPECT_EQ(rules.CheckThrow(thrown.data(), 0, all.counts, 0, out.data(), c.trumpSuit, RankOfFace(c.level)),
              c.expected);
    // The check reads the counts and leaves them as they were.
    EXPECT_EQ(std::memcmp(&all, &before, sizeof all), 0);
    std::vector<int> list = List(c.thrown);
    EXPECT_EQ(rules.CheckThrowList(list.data(), 0, all.counts, 0, out.data(), c.trumpSuit, RankOfFace(c.level)),
              c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ThrowChecks, ::testing::ValuesIn(kThrowCases));

struct ForcedCase {
    const char* what;
    std::vector<std::string> hands;
    const char* thrown;
    const char* forced;   // the cards the failed throw is forced down to
    int set = 0;
    int clear = 0;
};

std::ostream& operator<<(std::ostream& os, const ForcedCase& c)
{
    return os << c.what;
}

class ForcedCards : public FollowTest, public ::testing::WithParamInterface<ForcedCase> {};

// Take DK DQ DQ D3 against DA D5, where all three kinds are beaten. kFirstBeaten alone gives DK,
// with kLowestBeaten D3, and with kMostCopies one DQ, since queens come twice. With none of these
// flags the last beaten component goes whole, so D3 D3 stays a pair. The lowest group need not be
// beaten: D5 D5 D6 D6 is forced though the only diamond elsewhere, D7, is a trump at level seven.
// D6 D6 D8 D8 does not join across that level, so just D6 D6 is forced.
const ForcedCase kForcedCases[] = {
    // The game: the group or tractor that holds the lowest thrown card.
    {"ace, ace, three: the single three", {"DA DA D3 S9", "D5", "C2", "C3"}, "DA DA D3", "D3"},
    {"a tractor holding the lowest card", {"D5 D5 D6 D6 DK", "D7", "C2", "C3"}, "D5 D5 D6 D6 DK", "D5 D5 D6 D6"},
    {"a pair holding the lowest card", {"D5 D5 D8 D8 DK", "D7", "C2", "C3"}, "D5 D5 D8 D8 DK", "D5 D5"},
    {"the lowest card past the level gap", {"D6 D6 D8 D8 DK", "D9", "C2", "C3"}, "D6 D6 D8 D8 DK", "D6 D6"},
    // One card of a beaten kind.
    {"the last beaten kind", {"DK DQ DQ D3", "DA D5", "C2", "C3"}, "DK DQ DQ D3", "DK", kFirstBeaten, kLowestGroup},
    {"the lowest beaten kind", {"DK DQ DQ D3", "DA D5", "C2", "C3"}, "DK DQ DQ D3", "D3",
     kFirstBeaten | kLowestBeaten, kLowestGroup},
    {"the beaten kind with most copies", {"DK DQ DQ D3", "DA D5", "C2", "C3"}, "DK DQ DQ D3", "DQ",
     kFirstBeaten | kMostCopies, kLowestGroup},
    {"on equal copies the higher", {"DK DQ D3", "DA D5", "C2", "C3"}, "DK DQ D3", "DK", kFirstBeaten | kMostCopies,
     kLowestGroup},
    {"only beaten kinds count", {"DK DQ D3", "D5", "C2", "C3"}, "DK DQ D3", "D3", kFirstBeaten, kLowestGroup},
    // The last component beaten.
    {"the last beaten single", {"DK DQ DQ D3", "DA D5", "C2", "C3"}, "DK DQ DQ D3", "D3", 0, kLowestGroup},
    {"the last beaten pair", {"DQ DQ D3 D3", "DK DK", "C2", "C3"}, "DQ DQ D3 D3", "D3 D3", 0, kLowestGroup},
    {"the thrower's kept cards count", {"DQ DQ D3 D3 DK DK", "C4", "C2", "C3"}, "DQ DQ D3 D3", "D3 D3", 0,
     kLowestGroup},
    {"nothing beaten: all of the lowest kind", {"DA DA D3 D3", "D2", "C2", "C3"}, "DA DA D3 D3", "D3 D3", 0,
     kLowestGroup},
};

TEST_P(ForcedCards, ComeFromTheThrowersRecords)
{
    const ForcedCase& c = GetParam();
    SetFlags(c.set, c.clear);
    SetHands(rules, c.hands);
    int before[CTableLogic::kMaxChairs][kCountArraySize];
    std::memcpy(before, rules.m_handCounts, sizeof before);
    auto thrown = Counts(c.thrown);
    std::vector<int> out(kPlayListSize, 77);
    // Forced mode returns 1 when it has filled the list, also for a throw that nothing beats, such
    // as DA DA D3 D3 against D2. It does not mean that the throw holds.
    EXPECT_EQ(rules.CheckThrow(thrown.data(), 0, rules.m_handCounts, 1, out.data(), S, RankOfFace('7')), 1);
    EXPECT_EQ(ListTokens(out), c.forced);
    // Counts cannot tell two copies of a card apart, but codes can, so each forced code must be
    // one that chair 0 really has.
    for (int code : out) {
        if (code < 0) continue;
        EXPECT_EQ(rules.IsInHand(0, code), 1) << code;
    }
    EXPECT_EQ(std::memcmp(before, rules.m_handCounts, sizeof before), 0);
    // The throw list gives the same.
    std::vector<int> list = List(c.thrown);
    std::vector<int> fromList(kPlayListSize, 77);
    EXPECT_EQ(rules.CheckThrowList(list.data(), 0, rules.m_handCounts, 1, fromList.data(), S, RankOfFace('7')), 1);
    // The lists are compared code by code, so the same copy has to be picked both times and not
    // merely the same face.
    EXPECT_EQ(fromList, out);
}

INSTANTIATE_TEST_SUITE_P(Cases, ForcedCards, ::testing::ValuesIn(kForcedCases));

TEST_F(FollowTest, ThrowCheckRefusesWhatItCannotRead)
{
    AllCounts all = CountsOfHands({"CA C3", "D2", "D3", "D4"});
    auto thrown = Counts("CA C3");
    std::vector<int> out(kPlayListSize, 77);
    EXPECT_EQ(rules.CheckThrow(thrown.data(), 7, all.counts, 0, out.data(), H, 6), 0);   // no such chair
    EXPECT_EQ(rules.CheckThrow(thrown.data(), -1, all.counts, 1, out.data(), H, 6), 0);
    EXPECT_EQ(rules.CheckThrow(thrown.data(), 0, nullptr, 0, out.data(), H, 6), 0);
    EXPECT_EQ(rules.CheckThrow(thrown.data(), 0, all.counts, 1, nullptr, H, 6), 0);
    thrown[0] = 1;   // index 0 is no card
    EXPECT_EQ(rules.CheckThrow(thrown.data(), 0, all.counts, 0, out.data(), H, 6), 0);
    std::vector<int> list = List("CA C3");
    // One code that is no card voids the whole list here, while RecordPlay skips such a code and
    // keeps the rest.
    list[9] = kAutoChoiceMarker;
    EXPECT_EQ(rules.CheckThrowList(list.data(), 0, all.counts, 0, out.data(), H, 6), 0);
    EXPECT_EQ(rules.CheckThrowList(list.data(), 0, all.counts, 1, out.data(), H, 6), 0);
    // out started with 77 in each place, so the empty text shows that no card is left in it after
    // the refusals.
    EXPECT_EQ(ListTokens(out), "");
}

}  // namespace
