/*
 * Checks how a played set of cards leads to an animation: the rules classify the cards, the type
 * with lead and seat picks a frame count and picture set, and a queue steps through the frames.
 * File names and the drawing rectangle are checked as pure functions. The queue tests drive Tick
 * by hand in place of a timer, so the exact number of steps is part of what they fix.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/CClientRules.h"
#include "game/TableViewAnimation.h"
#include "rules/TrumpGameLogic.h"

namespace {

// Each suit takes 26 codes, two copies of 13 ranks. Rank 1 is the two and rank 13 the ace, so the
// second heart 6 is Code(2, 5, 1) = 52 + 13 + 4 = 69.
int Code(int suit, int rank, int copy = 0) { return suit * 26 + copy * 13 + rank - 1; }

TEST(TableViewAnimation, EntryForPlay)
{
    // A tractor is shown whether or not it leads, a throw only when it leads, and position 2 picks
    // the mirrored set of either. Where shown is false, the last two fields are placeholders that
    // are not compared.
    struct Case {
        int type;
        bool leads;
        int position;
        bool shown;
        int frames;
        int set;
    } cases[] = {
        {CardType::kPairTractor, false, 0, true, 52, AnimationSet::kTractor},
        {CardType::kTripleTractor, true, 3, true, 52, AnimationSet::kTractor},
        {CardType::kPairTractor, true, 2, true, 52, AnimationSet::kTractorMirrored},  // right-hand seat
        {CardType::kThrow, true, 1, true, 35, AnimationSet::kThrow},
        {CardType::kThrow, true, 2, true, 35, AnimationSet::kThrowMirrored},
        {CardType::kThrow, false, 1, false, 0, 0},  // a throw that does not lead
        {CardType::kPair, true, 3, false, 0, 0},
        {CardType::kSingle, true, 2, false, 0, 0},
        {CardType::kInvalid, true, 2, false, 0, 0},
    };
    for (const auto& c : cases) {
        const auto e = AnimationForPlay(c.type, c.leads, c.position);
        // Must be an ASSERT: the lines below read the entry, which an unexpected empty result
        // would not have.
        ASSERT_EQ(e.has_value(), c.shown) << c.type << " at " << c.position;
        if (!e) continue;
        EXPECT_EQ(e->frames, c.frames);
        EXPECT_EQ(e->set, c.set);
    }
}

TEST(TableViewAnimation, PlayedCardsClassifiedByTheRules)
{
    // Trump spades, level "2": hearts 5 5 6 6 is a tractor, hearts 5 a single.
    const int tractor[] = {Code(2, 4), Code(2, 4, 1), Code(2, 5), Code(2, 5, 1)};
    // The codes are 55, 68, 56 and 69. The arguments after the count are the trump suit 3, the
    // level as a rank (1 is the two) and the room's options.
    EXPECT_EQ(ClassifyPlayedCards(tractor, 4, 3, 1, 0), CardType::kPairTractor);
    EXPECT_EQ(ClassifyPlayedCards(tractor, 1, 3, 1, 0), CardType::kSingle);
    // One code outside the deck voids the whole list, although the first card is good. A zero or
    // negative count and a null list give the same 0, so callers have one failure value to test.
    const int bad[] = {Code(2, 4), 500};
    EXPECT_EQ(ClassifyPlayedCards(bad, 2, 3, 1, 0), 0);
    EXPECT_EQ(ClassifyPlayedCards(tractor, 0, 3, 1, 0), 0);
    EXPECT_EQ(ClassifyPlayedCards(tractor, -3, 3, 1, 0), 0);
    EXPECT_EQ(ClassifyPlayedCards(nullptr, 4, 3, 1, 0), 0);
}

// The room's option word rides in the first chair's flag word: the rules' flag
// queries see its bits, and no bit of it changes a play's type, so the frame
// set an animation picks is the same in every room.
TEST(TableViewAnimation, RoomOptionsReachTheRulesButLeaveThePlayTypes)
{
    // The has fields hold 0 or 1 because they are compared directly with the queries' results. The
    // options of -1 set every bit, so each query must answer 1 there.
    struct Flags {
        int options;
        int has400, has80000, has200, has100000;
    } flags[] = {
        {0, 0, 0, 0, 0},
        {0x400, 1, 0, 0, 0},
        {0x80000, 0, 1, 0, 0},
        {0x200, 0, 0, 1, 0},
        {0x100000, 0, 0, 0, 1},
        {0x4 | 0x4000, 0, 0, 0, 0},  // the framework's safe-box and no-leave bits
        {-1, 1, 1, 1, 1},
    };
    for (const auto& f : flags) {
        CClientRules rules(f.options);
        EXPECT_EQ(rules.AnyHasFlag400(), f.has400) << std::hex << f.options;
        EXPECT_EQ(rules.AnyHasFlag80000(), f.has80000) << std::hex << f.options;
        EXPECT_EQ(rules.AnyHasFlag200(), f.has200) << std::hex << f.options;
        EXPECT_EQ(rules.AnyHasFlag100000(), f.has100000) << std::hex << f.options;
    }

    // Levels are ranks here too: level 6 is the 7. Hearts 6 and 8 do not close up into a tractor
    // when the 7 is the level, so that row expects a throw, while spade ace and two at level 5 do
    // make a tractor.
    struct Play {
        const char* what;
        std::vector<int> cards;
        int trumpSuit, level, type;
    } plays[] = {
        {"pairs of hearts 5 and 6", {Code(2, 4), Code(2, 4, 1), Code(2, 5), Code(2, 5, 1)}, 3, 1,
         CardType::kPairTractor},
        {"small and big joker pairs", {104, 106, 105, 107}, 3, 1, CardType::kPairTractor},
        {"pairs of spade ace and two at level 5", {Code(3, 13), Code(3, 13, 1), Code(3, 1), Code(3, 1, 1)}, 2, 4,
         CardType::kPairTractor},
        {"pairs of hearts 6 and 8 at level 7", {Code(2, 5), Code(2, 5, 1), Code(2, 7), Code(2, 7, 1)}, 2, 6,
         CardType::kThrow},
        {"club ace and king", {Code(1, 13), Code(1, 12)}, 3, 1, CardType::kThrow},
        {"a heart and a club", {Code(2, 9), Code(1, 9)}, 3, 1, CardType::kThrow},
        {"a pair of diamond 9s", {Code(0, 8), Code(0, 8, 1)}, 3, 1, CardType::kPair},
        {"one spade", {Code(3, 3)}, 3, 1, CardType::kSingle},
    };
    // Every play is classified under every option word, 8 times 7 or 56 checks, each against the
    // type the play has with no options at all.
    for (const auto& p : plays)
        for (const auto& f : flags)
            EXPECT_EQ(ClassifyPlayedCards(p.cards.data(), static_cast<int>(p.cards.size()), p.trumpSuit, p.level,
                                          f.options),
                      p.type)
                << p.what << ", options " << std::hex << f.options;
}

TEST(TableViewAnimation, FrameFiles)
{
    // Sets 0 and 1 read the same pictures, as do 2 and 3, so mirroring needs no files of its own.
    // The frame number is padded to four digits.
    EXPECT_EQ(AnimationFrameFile("C:\\skin", 0, 1), "C:\\skin\\tlj\\tlj0001.png");
    EXPECT_EQ(AnimationFrameFile("C:\\skin", 1, 51), "C:\\skin\\tlj\\tlj0051.png");
    EXPECT_EQ(AnimationFrameFile("C:\\skin", 2, 1), "C:\\skin\\sp\\shuai0001.png");
    EXPECT_EQ(AnimationFrameFile("C:\\skin", 3, 34), "C:\\skin\\sp\\shuai0034.png");
    // Each pair breaks one bound: frame 0, one frame past the last picture of its kind, or a set
    // outside 0 to 3. The last pictures are 51 and 34, one below the frame counts 52 and 35 that a
    // play's entry carries.
    for (auto [set, frame] : {std::pair{0, 0}, {0, 52}, {2, 35}, {4, 1}, {-1, 1}, {9, 1}})
        EXPECT_EQ(AnimationFrameFile("C:\\skin", set, frame), "") << set << "/" << frame;
    EXPECT_TRUE(IsMirroredSet(1));
    EXPECT_TRUE(IsMirroredSet(3));
    EXPECT_FALSE(IsMirroredSet(0));
    EXPECT_EQ(AnimationFrameCount(4), 0);
}

TEST(TableViewAnimation, RectFromClientAndFrame)
{
    // The corner matches a quarter of the width and a third of the height, rounded down: 1366 / 4
    // is 341 and 768 / 3 is 256. The size is the frame's own.
    const IntRect r = AnimationRect(1366, 768, 300, 200);
    EXPECT_EQ(r.left, 341);
    EXPECT_EQ(r.top, 256);
    EXPECT_EQ(r.Width(), 300);
    EXPECT_EQ(r.Height(), 200);
    EXPECT_EQ(AnimationRect(800, 600, -1, 0).Width(), 0);  // no frame loaded
}

TEST(TableViewAnimation, TractorShowsFramesOneToFiftyOneThenStops)
{
    AnimationQueue q;
    ASSERT_TRUE(q.Push({52, 0}));
    ASSERT_TRUE(q.StartIfIdle());
    EXPECT_FALSE(q.StartIfIdle());  // already running: timer 65 not armed again
    EXPECT_EQ(q.Frame(), 1);
    // Starts at 1 because StartIfIdle already stands on the first frame. The loop then adds the 51
    // ticks that reach frames 2 to 52.
    int frames = 1;
    while (q.Tick() == AnimationQueue::Step::Frame) {
        ++frames;
        EXPECT_LE(q.Frame(), 52);
    }
    EXPECT_EQ(frames, 52);  // 1..51 drawn, 52 shows nothing
    EXPECT_FALSE(q.IsRunning());
    EXPECT_EQ(q.Tick(), AnimationQueue::Step::Stopped);
}

TEST(TableViewAnimation, QueuedEntriesFollowInOrder)
{
    AnimationQueue q;
    ASSERT_TRUE(q.Push({3, 0}));
    ASSERT_TRUE(q.Push({2, 3}));
    ASSERT_TRUE(q.StartIfIdle());
    EXPECT_EQ(q.Set(), 0);
    // The three-frame entry started on frame 1, so two ticks reach frame 3 and the third moves on.
    // The next entry begins at its own frame 1 within that same tick, which leaves no idle step
    // between them.
    EXPECT_EQ(q.Tick(), AnimationQueue::Step::Frame);
    EXPECT_EQ(q.Tick(), AnimationQueue::Step::Frame);
    EXPECT_EQ(q.Tick(), AnimationQueue::Step::NextEntry);
    EXPECT_EQ(q.Set(), 3);
    EXPECT_EQ(q.Frame(), 1);
    EXPECT_EQ(q.Tick(), AnimationQueue::Step::Frame);
    EXPECT_EQ(q.Tick(), AnimationQueue::Step::Stopped);
}

TEST(TableViewAnimation, FullQueueRefusesAndKeepsTheWaiting)
{
    AnimationQueue q;
    // The ring keeps one slot free to tell full from empty, so it holds kSlots - 1 entries. The
    // first one pushed has set 0, which is checked after the refused push to show that nothing was
    // overwritten.
    for (int i = 0; i < AnimationQueue::kSlots - 1; ++i) ASSERT_TRUE(q.Push({2, i % 4})) << i;
    EXPECT_EQ(q.Waiting(), AnimationQueue::kSlots - 1);
    // A tenth entry would make the ring look empty and lose the nine.
    EXPECT_FALSE(q.Push({52, 1}));
    EXPECT_EQ(q.Waiting(), AnimationQueue::kSlots - 1);
    ASSERT_TRUE(q.StartIfIdle());
    EXPECT_EQ(q.Set(), 0);
    EXPECT_TRUE(q.Push({52, 1}));  // room again after one started
    // Counts the entry already running. The eight left waiting and the one pushed late bring it to
    // ten, which is kSlots.
    int started = 1;
    for (;;) {
        const auto step = q.Tick();
        if (step == AnimationQueue::Step::NextEntry) ++started;
        if (step == AnimationQueue::Step::Stopped) break;
    }
    EXPECT_EQ(started, AnimationQueue::kSlots);
}

TEST(TableViewAnimation, EntriesWithoutFramesRefused)
{
    AnimationQueue q;
    EXPECT_FALSE(q.Push({0, 0}));
    EXPECT_FALSE(q.Push({-1, 0}));
    // Five frames are fine, but 7 is not a known set. Since none of the three was queued, starting
    // must fail as well.
    EXPECT_FALSE(q.Push({5, 7}));
    EXPECT_FALSE(q.StartIfIdle());
}

}  // namespace
