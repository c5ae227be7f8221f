#include <gtest/gtest.h>

#include "game/TableViewAnimation.h"
#include "rules/TrumpGameLogic.h"

namespace {

int Code(int suit, int rank, int copy = 0) { return suit * 26 + copy * 13 + rank - 1; }

TEST(TableViewAnimation, EntryForPlay)
{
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
    EXPECT_EQ(ClassifyPlayedCards(tractor, 4, 3, 1), CardType::kPairTractor);
    EXPECT_EQ(ClassifyPlayedCards(tractor, 1, 3, 1), CardType::kSingle);
    const int bad[] = {Code(2, 4), 500};
    EXPECT_EQ(ClassifyPlayedCards(bad, 2, 3, 1), 0);
    EXPECT_EQ(ClassifyPlayedCards(tractor, 0, 3, 1), 0);
    EXPECT_EQ(ClassifyPlayedCards(tractor, -3, 3, 1), 0);
    EXPECT_EQ(ClassifyPlayedCards(nullptr, 4, 3, 1), 0);
}

TEST(TableViewAnimation, FrameFiles)
{
    EXPECT_EQ(AnimationFrameFile("C:\\skin", 0, 1), "C:\\skin\\tlj\\tlj0001.png");
    EXPECT_EQ(AnimationFrameFile("C:\\skin", 1, 51), "C:\\skin\\tlj\\tlj0051.png");
    EXPECT_EQ(AnimationFrameFile("C:\\skin", 2, 1), "C:\\skin\\sp\\shuai0001.png");
    EXPECT_EQ(AnimationFrameFile("C:\\skin", 3, 34), "C:\\skin\\sp\\shuai0034.png");
    for (auto [set, frame] : {std::pair{0, 0}, {0, 52}, {2, 35}, {4, 1}, {-1, 1}, {9, 1}})
        EXPECT_EQ(AnimationFrameFile("C:\\skin", set, frame), "") << set << "/" << frame;
    EXPECT_TRUE(IsMirroredSet(1));
    EXPECT_TRUE(IsMirroredSet(3));
    EXPECT_FALSE(IsMirroredSet(0));
    EXPECT_EQ(AnimationFrameCount(4), 0);
}

TEST(TableViewAnimation, RectFromClientAndFrame)
{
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
    for (int i = 0; i < AnimationQueue::kSlots - 1; ++i) ASSERT_TRUE(q.Push({2, i % 4})) << i;
    EXPECT_EQ(q.Waiting(), AnimationQueue::kSlots - 1);
    // A tenth entry would make the ring look empty and lose the nine.
    EXPECT_FALSE(q.Push({52, 1}));
    EXPECT_EQ(q.Waiting(), AnimationQueue::kSlots - 1);
    ASSERT_TRUE(q.StartIfIdle());
    EXPECT_EQ(q.Set(), 0);
    EXPECT_TRUE(q.Push({52, 1}));  // room again after one started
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
    EXPECT_FALSE(q.Push({5, 7}));
    EXPECT_FALSE(q.StartIfIdle());
}

}  // namespace
