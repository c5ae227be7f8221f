/*
 * Checks the small helpers of the rules and transport code one at a time: random draws, elapsed
 * time, table lookups, the card record array and the lock. Several helpers answer twice, with a 1
 * or 0 return code and through output arguments, so the tests compare both and often preload the
 * outputs with a value that would expose a missing write. The test of repeatability seeds the
 * generator itself, while the other random tests check only ranges and membership, so they do not
 * depend on the order in which they run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <thread>
#include <vector>

#include "rules/CardRecords.h"
#include "transport/HzqCriticalSection.h"
#include "transport/HzqLockGuard.h"
#include "rules/RulesClock.h"
#include "rules/RulesRandom.h"
#include "rules/RulesTables.h"

TEST(RulesRandom, DrawsStayInRange)
{
    for (int n : {1, 2, 4, 7, 108}) {
        for (int i = 0; i < 50; ++i) {
            int r = RandomBelow(n);
            EXPECT_GE(r, 0);
            EXPECT_LT(r, n);
        }
    }
    // A bound of zero or less yields 0 instead of a failure, so the result is a valid index only
    // when the bound was positive.
    EXPECT_EQ(RandomBelow(0), 0);
    EXPECT_EQ(RandomBelow(-3), 0);
    for (int salt = 0; salt < 20; ++salt) {
        int a = 0, b = 0;
        EXPECT_EQ(RollDice(&a, &b, salt), 1);
        EXPECT_GE(a, 1); EXPECT_LE(a, 6);
        EXPECT_GE(b, 1); EXPECT_LE(b, 6);
    }
    EXPECT_EQ(RollDice(nullptr, nullptr, 1), 1);
}

TEST(RulesRandom, SeedingRepeatsTheSequence)
{
    SeedRandom(12345);
    std::vector<int> first;
    for (int i = 0; i < 8; ++i) first.push_back(NextRandom());
    // The same seed puts the generator back at the same point, so the next eight draws must match
    // in order; an extra draw in between would shift them all.
    SeedRandom(12345);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(NextRandom(), first[static_cast<size_t>(i)]);
    for (int v : first) EXPECT_GE(v, 0);
}

TEST(RulesRandom, PermutationAppendsEveryValueOnce)
{
    // The two values already present show that the permutation is appended: the 108 new ones
    // occupy positions 2 to 109, which is why the sort below works on a copy starting at position
    // 2.
    std::vector<int> out = {77, 88};
    EXPECT_EQ(RandomPermutation(out, 108, 3), 1);
    ASSERT_EQ(out.size(), 110u);
    EXPECT_EQ(out[0], 77);
    EXPECT_EQ(out[1], 88);
    std::vector<int> deck(out.begin() + 2, out.end());
    std::sort(deck.begin(), deck.end());
    for (int i = 0; i < 108; ++i) EXPECT_EQ(deck[static_cast<size_t>(i)], i);

    std::vector<int> none;
    EXPECT_EQ(RandomPermutation(none, 0, 0), 1);
    EXPECT_TRUE(none.empty());
    // A count of 0 succeeds with nothing added, while a negative or huge count is refused with 0
    // and leaves the vector as it was.
    EXPECT_EQ(RandomPermutation(none, -1, 0), 0);
    EXPECT_EQ(RandomPermutation(none, INT_MAX, 0), 0);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(RandomPermutation(none, 1, 9), 1);
    EXPECT_EQ(none, std::vector<int>{0});
}

TEST(RulesClock, ElapsedSecondsAndMinutes)
{
    int s = -1, m = -1;
    EXPECT_EQ(ElapsedSecondsAt(0, 50000, &s, &m, 1000), 0);   // not started
    EXPECT_EQ(s, 0);
    EXPECT_EQ(m, 0);
    // 126999 - 1000 is 125999 ms, cut down to 125 whole seconds, and 125 / 60 gives 2 whole
    // minutes.
    EXPECT_EQ(ElapsedSecondsAt(1000, 126999, &s, &m, 1000), 1);
    EXPECT_EQ(s, 125);
    EXPECT_EQ(m, 2);
    EXPECT_EQ(ElapsedSecondsAt(1000, 126999, &s, &m, 125), 1);   // at the limit: kept
    EXPECT_EQ(s, 125);
    // Zero outputs alone do not tell a clock that has not started from one past its limit; only
    // the return code, 0 or 1, separates them.
    EXPECT_EQ(ElapsedSecondsAt(1000, 126999, &s, &m, 124), 1);   // above it: 0
    EXPECT_EQ(s, 0);
    EXPECT_EQ(m, 0);
    // Across the wrap of the 32-bit tick.
    EXPECT_EQ(ElapsedSecondsAt(0xFFFFF000u, 0x00001000u, &s, &m, 1000), 1);
    // In unsigned 32-bit arithmetic 0x1000 - 0xFFFFF000 is 0x2000, or 8192 ms, hence 8 seconds.
    EXPECT_EQ(s, 8);
    EXPECT_EQ(ElapsedSeconds(0, &s, &m, 10), 0);
    EXPECT_EQ(ElapsedSecondsAt(5, 6, nullptr, nullptr, 10), 1);
}

TEST(RulesTables, LevelIndexThresholds)
{
    struct Case { int value, factor, index; };
    // The factor scales the thresholds: index 1 starts at 10 with factor 1 and at 20 with factor
    // 2, so 19 with factor 2 is still 0. Negative values fall to index 0, and 19 is the highest
    // index.
    const Case cases[] = {
        {-5, 1, 0}, {0, 1, 0}, {1, 1, 0}, {9, 1, 0}, {10, 1, 1}, {29, 1, 1}, {30, 1, 2},
        {1239, 1, 8}, {1240, 1, 9}, {86639, 1, 18}, {86640, 1, 19}, {INT_MAX, 1, 19},
        {19, 2, 0}, {20, 2, 1}, {173280, 2, 19},
        {INT_MAX, 100000, 15},   // the products exceed 32 bits without overflowing
    };
    for (const Case& c : cases) EXPECT_EQ(LevelIndexOf(c.value, c.factor), c.index) << c.value << " x" << c.factor;
}

TEST(RulesTables, FindMapTextCopiesAtMostTheBuffer)
{
    IdTextMap titles;
    IdTextRecord record;
    record.id = 3;
    std::strcpy(record.text, "\xB8\xDF\xCA\xD6");   // two GBK characters
    titles[3] = record;
    IdTextRecord full;
    full.id = 4;
    std::memset(full.text, 'x', sizeof full.text);   // no terminating zero in the record
    titles[4] = full;

    char out[16];
    std::strcpy(out, "keep");
    // An unknown id must leave the buffer alone, so text the caller put there beforehand survives.
    EXPECT_EQ(FindMapText(&titles, 9, out, sizeof out), 0);
    EXPECT_STREQ(out, "keep");
    EXPECT_EQ(FindMapText(&titles, 3, out, sizeof out), 1);
    EXPECT_STREQ(out, "\xB8\xDF\xCA\xD6");
    // The 16-byte buffer takes 15 characters and the terminating zero, although the record has no
    // zero of its own.
    EXPECT_EQ(FindMapText(&titles, 4, out, sizeof out), 1);
    EXPECT_EQ(std::strlen(out), 15u);
    char wide[40];
    // Here the record is the limit: the copy stops after its 32 characters instead of reading on
    // in search of a zero.
    EXPECT_EQ(FindMapText(&titles, 4, wide, sizeof wide), 1);
    EXPECT_EQ(std::strlen(wide), 32u);
    EXPECT_EQ(FindMapText(nullptr, 3, out, sizeof out), 0);
    EXPECT_EQ(FindMapText(&titles, 3, out, 0), 0);
}

TEST(CardRecords, GrowableArrayOfRecords)
{
    CardRecordArray records;
    records.SetGrowBy(3);
    for (int i = 0; i < 108; ++i) {
        CardOwnerEntry entry;
        entry.code = i;
        EXPECT_EQ(records.Add(entry), i);
    }
    EXPECT_EQ(records.GetSize(), 108);
    EXPECT_EQ(records.GetAt(107)->code, 107);
    EXPECT_EQ(records.GetAt(108), nullptr);
    const CardRecordArray& view = records;
    // Only the code was set on each entry, so these values come from the entry's own defaults.
    EXPECT_EQ(view.GetAt(0)->state, kCardInDeck);
    EXPECT_EQ(view.GetAt(0)->owner, -1);
    records.RemoveAll();
    EXPECT_TRUE(records.IsEmpty());
}

TEST(HzqLock, GuardsAgainstOtherThreadsAndReenters)
{
    CHzqCriticalSection section;
    {
        CHzqLockGuard outer(section);
        CHzqLockGuard inner(section);   // the owner may enter again
        bool other = true;
        // The probe needs a second thread because the owner's own TryEnter would succeed. Joining
        // before the check makes the write to the flag visible here.
        std::thread probe([&] { other = section.TryEnter(); });
        probe.join();
        EXPECT_FALSE(other);
    }
    bool free = false;
    std::thread probe([&] {
        free = section.TryEnter();
        // The thread that entered has to leave, or the section would stay held and block the
        // workers below.
        if (free) section.Leave();
    });
    probe.join();
    EXPECT_TRUE(free);

    int counter = 0;
    auto work = [&] {
        for (int i = 0; i < 20000; ++i) {
            CHzqLockGuard guard(section);
            // The counter is a plain int, so without the guard two threads could read the same
            // value and lose an increment, ending below 2 x 20000.
            ++counter;
        }
    };
    std::thread a(work), b(work);
    a.join();
    b.join();
    EXPECT_EQ(counter, 40000);
}
