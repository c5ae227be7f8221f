/*
 * Checks how the end of a hand moves the chairs' levels and who deals next. A test starts a hand,
 * sets the last trick and then calls Advance, which builds a result record and runs AdvanceLevels
 * on it; the chair levels, the end flags and the record's levelChange show the outcome. The
 * defenders' points and the bottom decide the ordinary raise, while court cards in the last trick,
 * a defence of 140 points and an arrival at the ace override or extend it. Calls qualified with
 * CTrumpGameLogic run the family's base rule on the same table for comparison.
 */
#include <vector>

#include <gtest/gtest.h>

#include "tests/levels/LevelsTestSupport.h"

namespace levelstest {
namespace {

// Banker chair 1 with chair 3; the defenders are chairs 0 and 2.
class AdvanceLevels : public LevelsTest {
protected:
    // The -1 marks an output that was never written. In up, 0 means the banker side went up and 1
    // the defenders.
    struct Outcome {
        int aces = -1;
        int up = -1;
        int outAces = -1;
        int change = -1;
        int rule = -1;
    };
    // The end of a hand with the defenders' points and the bottom; the last
    // trick won by the chair with the play, when one is given.
    Outcome Advance(int points, const std::vector<int>& bottom = Bottom())
    {
        const int unused[kPlayListSize] = {};
        // Whether the defenders took the last trick is asked of the table at this point, so
        // LastTrickWonBy has to be called before Advance.
        RoundResultRecord result = ResultOf(points, bottom, r.DefendersTookLastTrick(unused));
        Outcome o;
        o.aces = r.AdvanceLevels(&result, 0, &o.up, &o.outAces);
        o.change = result.level.levelChange;
        o.rule = result.level.lastTrickRule;
        // Kept so that a test can pass the record on to NextBanker or StoppedAtAce, as the end of
        // a hand does.
        last = result;
        return o;
    }
    std::vector<int> Levels() const { return std::vector<int>(r.m_chairLevels, r.m_chairLevels + 4); }

    RoundResultRecord last{};
};

// The banker side gains 3 levels at 0 points, 2 at 35 and 1 at 40 or 75, plus 2 for a small and 3
// for a big joker in the bottom. From 80 points on the defenders win, and a big joker then gives
// them 3 less 1.
TEST_F(AdvanceLevels, TheWinningSideGoesUp)
{
    struct Case {
        const char* what;
        int level;
        int points;
        std::vector<int> bottom;
        int up;
        std::vector<int> levels;
        int change;
    };
    // The change is not the distance travelled. With 20 points and both jokers it is 2 + 2 + 3 =
    // 7, though ten stops the climb from four after six steps; at a bare 80 points it is 1 though
    // no level moves.
    const Case cases[] = {
        {"a clean sweep", Five, 0, Bottom(), 0, {Five, Eight, Five, Eight}, 3},
        {"35 points", Five, 35, Bottom(), 0, {Five, Seven, Five, Seven}, 2},
        {"40 points", Five, 40, Bottom(), 0, {Five, Six, Five, Six}, 1},
        {"75 points", Two, 75, Bottom(), 0, {Two, Three, Two, Three}, 1},
        {"80 points: the defenders, by nothing", Five, 80, Bottom(), 1, {Five, Five, Five, Five}, 1},
        {"80 points and a big joker", Five, 80, Bottom({kBigJoker}), 1, {Seven, Five, Seven, Five}, 2},
        {"20 points, small and big joker: 7 levels, stopped at ten", Four, 20, Bottom({kSmallJoker, kBigJoker}), 0,
         {Four, Ten, Four, Ten}, 7},
        {"a clean sweep from eight stops at ten", Eight, 0, Bottom(), 0, {Eight, Ten, Eight, Ten}, 3},
        {"from the ace, the first hand", Ace, 0, Bottom(), 0, {Ace, Four, Ace, Four}, 3},
    };
    for (const Case& c : cases) {
        r.Hand(1, c.level);
        // The banker's partner takes the last trick with an ace, so the court card rule has no
        // part in these results.
        r.LastTrickWonBy(3, CardType::kSingle, {Code(S, Ace)});
        r.m_endFlags = 0;
        const Outcome o = Advance(c.points, c.bottom);
        EXPECT_EQ(o.aces, 0) << c.what;
        EXPECT_EQ(o.outAces, 0) << c.what;
        EXPECT_EQ(o.up, c.up) << c.what;
        EXPECT_EQ(Levels(), c.levels) << c.what;
        EXPECT_EQ(o.change, c.change) << c.what;
        EXPECT_EQ(r.m_endFlags, 0) << c.what;
    }
}

// When the defenders take the last trick with a single or pair of the court card being played, the
// banker side falls back: from jack to ace, queen to six, king to ten. Each court level has its
// own end flag, and the levels lost are added to the change.
TEST_F(AdvanceLevels, TheCourtCardsOfTheLastTrick)
{
    struct Case {
        const char* what;
        int level;
        int winner;
        int type;
        std::vector<int> cards;
        std::vector<int> levelsBefore;
        std::vector<int> levelsAfter;
        int change;
        int flags;
    };
    const int jack = Code(H, Jack), queen = Code(C, Queen), king = Code(S, King);
    // At 40 points the banker side would normally gain one level, so a row where it does not shows
    // the last trick deciding the hand. Both chairs fall by the same number of steps: with the
    // banker at jack and chair 3 at queen, ten steps take them to ace and two.
    const Case cases[] = {
        {"jack: back to the ace", Jack, 0, CardType::kSingle, {jack}, {Jack, Jack, Jack, Jack}, {Jack, Ace, Jack, Ace},
         10, 0x10},
        {"queen: back to six", Queen, 2, CardType::kPair, {queen, queen + 13}, {Queen, Queen, Queen, Queen},
         {Queen, Six, Queen, Six}, 6, 0x20},
        {"king: back to ten", King, 0, CardType::kSingle, {king}, {King, King, King, King}, {King, Ten, King, Ten}, 3,
         0x40},
        {"the partner lower than the banker", Jack, 2, CardType::kSingle, {Code(D, Jack)}, {Four, Jack, Four, Queen},
         {Four, Ace, Four, Two}, 10, 0x10},
        {"a joker lifts the defenders but sends nobody back", Jack, 0, CardType::kSingle, {kSmallJoker},
         {Jack, Jack, Jack, Jack}, {Queen, Jack, Queen, Jack}, 2, 0},
        {"a tractor of level cards lifts but sends nobody back", Jack, 0, CardType::kPairTractor,
         {jack, jack + 13, Code(H, Queen), Code(H, Queen) + 13}, {Jack, Jack, Jack, Jack}, {Jack, Jack, Jack, Jack}, 1,
         0},
        {"the banker side's jack changes nothing", Jack, 3, CardType::kSingle, {jack}, {Jack, Jack, Jack, Jack},
         {Jack, Queen, Jack, Queen}, 1, 0},
        {"a ten at ten is no court card", Ten, 0, CardType::kSingle, {Code(H, Ten)}, {Ten, Ten, Ten, Ten},
         {Ten, Jack, Ten, Jack}, 1, 0},
    };
    for (const Case& c : cases) {
        r.Hand(1, c.level);
        // Hand puts the four chairs at the hand's level, so the row's own levels have to be
        // written after it.
        std::copy(c.levelsBefore.begin(), c.levelsBefore.end(), r.m_chairLevels);
        // The helper takes an initializer_list, which cannot be made from the row's vector. The
        // trick is therefore set up without cards and the cards are copied into the first play
        // afterwards.
        r.LastTrickWonBy(c.winner, c.type, std::initializer_list<int>());
        std::copy(c.cards.begin(), c.cards.end(), r.m_plays[0]);
        // A bit set beforehand shows that the rule adds its flag to the others: after a jack the
        // flags must be 0x11, not 0x10.
        r.m_endFlags = 0x1;
        const Outcome o = Advance(40);
        EXPECT_EQ(Levels(), c.levelsAfter) << c.what;
        EXPECT_EQ(o.change, c.change) << c.what;
        EXPECT_EQ(r.m_endFlags, 0x1 | c.flags) << c.what;
        EXPECT_EQ(o.aces, 0) << c.what;
        if (c.flags) {
            EXPECT_EQ(o.up, 1) << c.what;
            EXPECT_EQ(o.rule, 1) << c.what;
            // The deal passes to the chair after the banker.
            EXPECT_EQ(r.NextBanker(&last, 0, o.up), 0) << c.what;
        }
    }
}

// From 140 points the banker side goes back to the ace, whatever the level, and flag 0x80 is set.
// The change grows by the distance to the ace, which counts as zero: 8 from nine, 3 from four. At
// the ace that distance is nothing, and the change stays at its least value of 1.
TEST_F(AdvanceLevels, ACrushingDefence)
{
    struct Case {
        const char* what;
        int level;
        int points;
        int change;
        int flags;
        std::vector<int> levels;
    };
    const Case cases[] = {
        {"140 at nine", Nine, 140, 8, 0x80, {Nine, Ace, Nine, Ace}},
        {"200 at four", Four, 200, 3, 0x80, {Four, Ace, Four, Ace}},
        {"140 at the ace adds nothing", Ace, 140, 1, 0x80, {Ace, Ace, Ace, Ace}},
        {"135 is not crushing", Nine, 135, 1, 0, {Nine, Nine, Nine, Nine}},
    };
    for (const Case& c : cases) {
        r.Hand(1, c.level);
        r.LastTrickWonBy(3, CardType::kSingle, {Code(S, Ace)});
        r.m_endFlags = 0;
        const Outcome o = Advance(c.points);
        EXPECT_EQ(o.change, c.change) << c.what;
        EXPECT_EQ(r.m_endFlags, c.flags) << c.what;
        EXPECT_EQ(Levels(), c.levels) << c.what;
        EXPECT_EQ(o.up, 1) << c.what;
    }

    // With a king of the defenders at king: both rules, the crushing one last.
    r.Hand(1, King);
    r.LastTrickWonBy(2, CardType::kSingle, {Code(D, King)});
    r.m_endFlags = 0;
    const Outcome o = Advance(150);
    // Both losses are added, and the second is measured from the king of this hand, not from the
    // ten the first rule has just led to: 3 + 12 = 15, where measuring from ten would give 3 + 9 =
    // 12.
    EXPECT_EQ(o.change, 3 + King);
    EXPECT_EQ(r.m_endFlags, 0x40 | 0x80);
    EXPECT_EQ(Levels(), (std::vector<int>{King, Ace, King, Ace}));
}

TEST_F(AdvanceLevels, ReachingTheAceEndsTheCircuitForEveryone)
{
    // The banker side passes the king.
    r.Hand(1, King);
    // Three levels are due to both chairs of the banker side. Chair 1 goes from king to ace and
    // arrives; chair 3 is stopped at king on its way from queen. One arrival is enough to put all
    // four chairs at the ace, the defenders at three included.
    r.Levels({Three, King, Three, Queen});
    r.m_handsSinceAce = 9;
    r.LastTrickWonBy(3, CardType::kSingle, {Code(S, Ace)});
    Outcome o = Advance(0);
    EXPECT_EQ(o.aces, 1);
    EXPECT_EQ(o.outAces, 1);
    EXPECT_EQ(o.up, 0);
    EXPECT_EQ(o.change, 3);
    EXPECT_EQ(Levels(), (std::vector<int>{Ace, Ace, Ace, Ace}));
    EXPECT_EQ(r.m_handsSinceAce, 0);
    EXPECT_EQ(r.StoppedAtAce(&last), 0) << "the record's arrivals are its filler's";
    // StoppedAtAce goes by the arrivals in the record, which AdvanceLevels returns but does not
    // store there. Whoever fills the record has to copy them before asking.
    last.level.aceArrivals = o.aces;
    EXPECT_EQ(r.StoppedAtAce(&last), 2);

    // Both defenders arrive: two arrivals.
    r.Hand(1, Five);
    r.Levels({King, Five, King, Five});
    r.LastTrickWonBy(3, CardType::kSingle, {Code(S, Ace)});
    o = Advance(120, Bottom({kBigJoker}));
    EXPECT_EQ(o.up, 1);
    EXPECT_EQ(o.aces, 2);
    EXPECT_EQ(Levels(), (std::vector<int>{Ace, Ace, Ace, Ace}));

    // Without the stop at the ace the arrival still counts, the levels run on; and the ace for all.
    r.m_ruleFlags &= ~RuleFlags::kStopAtAce;
    r.Hand(1, King);
    r.LastTrickWonBy(3, CardType::kSingle, {Code(S, Ace)});
    o = Advance(0);
    EXPECT_EQ(o.aces, 2);
    EXPECT_EQ(Levels(), (std::vector<int>{Ace, Ace, Ace, Ace}));
    last.level.aceArrivals = 2;
    EXPECT_EQ(r.StoppedAtAce(&last), 0);
    EXPECT_EQ(r.StoppedAtAce(nullptr), 0);
}

TEST_F(AdvanceLevels, NoRecordChangesNothing)
{
    r.Hand(1, Five);
    int up = -1, aces = -1;
    // Without a record the outputs are still set to 0, so a caller may read them after the call.
    // The base form also accepts null for both outputs.
    EXPECT_EQ(r.AdvanceLevels(nullptr, 0, &up, &aces), 0);
    EXPECT_EQ(up, 0);
    EXPECT_EQ(aces, 0);
    EXPECT_EQ(r.CTrumpGameLogic::AdvanceLevels(nullptr, 0, nullptr, nullptr), 0);
    EXPECT_EQ(Levels(), (std::vector<int>{Five, Five, Five, Five}));
}

// The family's form raises the winning side by this game's levels and
// raises, without the court and 140-point rules or the ace for everyone.
TEST_F(AdvanceLevels, TheFamilysBaseFormOnlyRaisesTheWinningSide)
{
    r.Hand(1, Eight);
    RoundResultRecord result = ResultOf(0);
    int up = -1, aces = -1;
    // The qualified name fixes only this call to the base class. Inside it the raise still goes
    // through this game's RaiseLevel, which is why eight plus 3 stops at ten; the base raise alone
    // would reach jack.
    EXPECT_EQ(r.CTrumpGameLogic::AdvanceLevels(&result, 0, &up, &aces), 0);
    EXPECT_EQ(up, 0);
    EXPECT_EQ(Levels(), (std::vector<int>{Eight, Ten, Eight, Ten}));
    EXPECT_EQ(result.level.levelChange, 3);

    r.Hand(1, Nine);
    r.m_endFlags = 0;
    // At 170 points this game would send the banker side to the ace. Here it stays at nine, no
    // flag is set, and the defenders get the big joker's 3 less 1, stopped at ten.
    result = ResultOf(170, Bottom({kBigJoker}));
    EXPECT_EQ(r.CTrumpGameLogic::AdvanceLevels(&result, 0, &up, &aces), 0);
    EXPECT_EQ(up, 1);
    EXPECT_EQ(Levels(), (std::vector<int>{Ten, Nine, Ten, Nine}));
    EXPECT_EQ(result.level.levelChange, 2);
    EXPECT_EQ(r.m_endFlags, 0);

    r.Hand(1, King);
    r.Levels({Five, King, Five, Queen});
    result = ResultOf(0);
    EXPECT_EQ(r.CTrumpGameLogic::AdvanceLevels(&result, 0, &up, &aces), 1);
    EXPECT_EQ(aces, 1);
    EXPECT_EQ(Levels(), (std::vector<int>{Five, Ace, Five, King}));
}

TEST_F(AdvanceLevels, TheNextBanker)
{
    for (int banker = 0; banker < 4; ++banker) {
        r.Hand(banker, Five);
        RoundResultRecord result = ResultOf(40);
        // The banker's partner when the banker side went up, else the chair after the banker.
        EXPECT_EQ(r.NextBanker(&result, 0, 0), (banker + 2) % 4) << banker;
        EXPECT_EQ(r.NextBanker(&result, 0, 1), (banker + 3) % 4) << banker;
        // BankerSideKeeps compares the next banker in the record with the given banker's side. The
        // partner counts as keeping the deal, the next chair does not, and neither does -1 for no
        // banker.
        result.level.nextBanker = (banker + 2) % 4;
        EXPECT_EQ(r.BankerSideKeeps(&result, 0, banker), 1);
        result.level.nextBanker = (banker + 3) % 4;
        EXPECT_EQ(r.BankerSideKeeps(&result, 0, banker), 0);
        result.level.nextBanker = -1;
        EXPECT_EQ(r.BankerSideKeeps(&result, 0, banker), 0);
        // The base form draws one after an arrival at the ace.
        result.level.aceArrivals = 1;
        // The drawn 6 gives chair 2 for each of the four bankers, in line with 6 % 4, so the draw
        // does not depend on who dealt.
        r.random.values = {6};
        EXPECT_EQ(r.CTrumpGameLogic::NextBanker(&result, 0, 0), 2);
        result.level.aceArrivals = 0;
        EXPECT_EQ(r.CTrumpGameLogic::NextBanker(&result, 0, 1), (banker + 3) % 4);
    }
    EXPECT_EQ(r.BankerSideKeeps(nullptr, 0, 0), 0);
    r.m_banker = -1;
    // With no banker there is no chair to count from, and -1 is returned instead of a chair
    // computed from it.
    EXPECT_EQ(r.NextBanker(nullptr, 0, 1), -1);
}

// Units are signed per chair: positive for the winning side and the negative of that for the
// other. The defenders start at 1 unit with 80 points and gain one for each further 40, so 200
// points give 4, even though a bare 80 points moves no level.
TEST_F(AdvanceLevels, LevelUnitsOfTheBaseRule)
{
    struct Case {
        int points;
        int bankerSide;
    };
    const Case cases[] = {{0, 3}, {35, 2}, {40, 1}, {75, 1}, {80, -1}, {119, -1}, {120, -2}, {200, -4}};
    r.Hand(1, Five);
    for (const Case& c : cases) {
        RoundResultRecord result = ResultOf(c.points);
        // The nines fill all eight places, so the check also shows that nothing past the four
        // seated chairs is written.
        int units[8] = {9, 9, 9, 9, 9, 9, 9, 9};
        EXPECT_EQ(r.LevelUnits(&result, 0, units), 1);
        EXPECT_EQ(std::vector<int>(units, units + 8),
                  (std::vector<int>{-c.bankerSide, c.bankerSide, -c.bankerSide, c.bankerSide, 9, 9, 9, 9}))
            << c.points;
    }
    EXPECT_EQ(r.LevelUnits(nullptr, 0, nullptr), 0);
}

}  // namespace
}  // namespace levelstest
