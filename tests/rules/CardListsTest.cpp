/*
 * Checks the helpers that work on plain int arrays: card lists in which -1 marks an empty slot,
 * count arrays whose entry 0 is not used, and status words with one entry per chair. The last test
 * covers copying an array of card records. The helpers take the length as an argument, so several
 * checks pass a shorter one to show where a scan stops. Some tests reuse an array that an earlier
 * call has changed, so the order of their calls matters.
 */
#include <gtest/gtest.h>

#include "rules/CardLists.h"
#include "rules/CardRecords.h"

TEST(CardLists, FillCountAndFindInLists)
{
    int list[6] = {5, 5, 5, 5, 5, 5};
    // The return value is -1 whether or not there was an array to fill, so it does not report
    // success.
    EXPECT_EQ(FillMinusOne(list, 6), -1);
    for (int v : list) EXPECT_EQ(v, -1);
    EXPECT_EQ(FillMinusOne(nullptr, 6), -1);
    EXPECT_EQ(CountNonNegative(list, 6), 0);
    EXPECT_EQ(FirstValid(list, 6), -1);

    list[3] = 0;   // code 0 is a card
    list[5] = 107;
    EXPECT_EQ(CountNonNegative(list, 6), 2);
    EXPECT_EQ(FirstValid(list, 6), 0);
    EXPECT_EQ(FirstValid(list, 3), -1);
    EXPECT_EQ(CountNonNegative(list, -4), 0);
    EXPECT_EQ(FirstValid(nullptr, 6), -1);
}

TEST(CardLists, FirstNonZeroIndexAndSum)
{
    int values[5] = {0, 0, 0, 0, 0};
    // A result of 0 is ambiguous: it stands for no match as well as for a match at index 0. A
    // caller that needs the difference must look at the first entry.
    EXPECT_EQ(FirstNonZeroIndex(values, 5), 0);   // none: 0
    values[4] = -3;
    EXPECT_EQ(FirstNonZeroIndex(values, 5), 4);
    EXPECT_EQ(FirstNonZeroIndex(values, 4), 0);
    values[0] = 7;
    EXPECT_EQ(FirstNonZeroIndex(values, 5), 0);
    EXPECT_EQ(SumInts(values, 5), 4);
    EXPECT_EQ(SumInts(values, 0), 0);
    int big[2] = {2147483647, 1};
    EXPECT_EQ(SumInts(big, 2), -2147483647 - 1);   // wraps like a 32-bit sum
}

TEST(CardLists, ValueSets)
{
    const int a[6] = {3, -1, 17, 104, -1, 3};
    const int b[4] = {104, -1, 3, -1};
    const int c[4] = {104, 5, -1, -1};
    // The 3 at index 0 comes back at index 5, so the same array passes once the length is cut to
    // 5.
    EXPECT_FALSE(NoDuplicates(a, 6));
    EXPECT_TRUE(NoDuplicates(a, 5));
    EXPECT_TRUE(NoDuplicates(b, 4));   // fillers may repeat
    EXPECT_TRUE(ContainsValue(a, 6, 17));
    EXPECT_FALSE(ContainsValue(a, 6, -1));   // the filler is never a member
    EXPECT_FALSE(ContainsValue(a, 2, 17));
    EXPECT_TRUE(ContainsAll(a, 6, b, 4));
    // The 5 in c is missing from a. In the next check the 17 in a is missing from b.
    EXPECT_FALSE(ContainsAll(a, 6, c, 4));
    EXPECT_FALSE(ContainsAll(b, 4, a, 6));

    const int d[4] = {-1, 3, 104, -1};
    EXPECT_TRUE(SameValueSet(b, 4, d, 4));
    EXPECT_FALSE(SameValueSet(b, 4, a, 6));   // lengths differ
    EXPECT_FALSE(SameValueSet(b, 4, c, 4));
    const int e[4] = {3, 3, 104, -1};
    EXPECT_TRUE(SameValueSet(b, 4, e, 4));    // a set test, not a count test
}

TEST(CardLists, CountArithmeticSkipsIndexZero)
{
    int a[8] = {9, 2, 0, 1, 0, 0, 0, 1};
    const int b[8] = {99, 1, 0, 1, 0, 0, 0, 0};
    EXPECT_TRUE(ContainsCounts(a, b, 8));   // b[0] is never read
    const int tooMany[8] = {0, 0, 0, 2, 0, 0, 0, 0};
    EXPECT_FALSE(ContainsCounts(a, tooMany, 8));
    // With a length of 3 the scan ends before index 3, the only entry where tooMany asks for more
    // than a holds.
    EXPECT_TRUE(ContainsCounts(a, tooMany, 3));

    EXPECT_TRUE(SubtractCounts(a, b, 8));
    const int afterSubtract[8] = {9, 1, 0, 0, 0, 0, 0, 1};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(a[i], afterSubtract[i]) << i;

    AddCounts(a, b, 8);
    const int afterAdd[8] = {9, 2, 0, 1, 0, 0, 0, 1};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(a[i], afterAdd[i]) << i;
}

TEST(CardLists, FailedSubtractLeavesLowerIndexesReduced)
{
    int a[6] = {0, 2, 2, 0, 1, 0};
    const int b[6] = {0, 1, 1, 1, 1, 0};
    // Subtraction goes upward and stops at the first shortage. Indexes 1 and 2 are already
    // reduced, index 3 has 0 where 1 is needed, and index 4 keeps its 1. A caller that needs the
    // old counts after a failure must save them first.
    EXPECT_FALSE(SubtractCounts(a, b, 6));
    const int expected[6] = {0, 1, 1, 0, 1, 0};   // stopped at index 3
    for (int i = 0; i < 6; ++i) EXPECT_EQ(a[i], expected[i]) << i;
}

TEST(CardLists, MoveCountsTakesTheFirstKinds)
{
    int from[8] = {5, 2, 0, 2, 0, 2, 2, 0};
    int to[8] = {};
    // The third argument limits the number of kinds and the fourth is the copies per kind. Indexes
    // 1 and 3 are the first two pairs; the 5 at index 0 stays where it is.
    EXPECT_EQ(MoveCounts(from, to, 2, 2, 8), 2);
    const int fromAfter[8] = {5, 0, 0, 0, 0, 2, 2, 0};
    const int toAfter[8] = {0, 2, 0, 2, 0, 0, 0, 0};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(from[i], fromAfter[i]) << i;
        EXPECT_EQ(to[i], toAfter[i]) << i;
    }
    EXPECT_EQ(MoveCounts(from, to, 5, 2, 8), 2);   // only two kinds left
    EXPECT_EQ(MoveCounts(from, to, 5, 2, 8), 0);
    EXPECT_EQ(MoveCounts(from, to, 0, 2, 8), 0);
}

TEST(CardLists, FlagTestsOverChairs)
{
    const int words[4] = {0x4006, 0x4002, 0x4006, 0x0006};
    EXPECT_TRUE(AllHaveFlag(words, 4, 0x2));
    // A flag of several bits needs them all in the same word: 0x4002 has 0x2 but lacks 0x4, so 0x6
    // fails.
    EXPECT_FALSE(AllHaveFlag(words, 4, 0x6));
    EXPECT_TRUE(AnyHasFlag(words, 4, 0x4006));
    EXPECT_FALSE(AnyHasFlag(words, 4, 0x8));
    EXPECT_TRUE(AllHaveBit2(words, 4));
    EXPECT_FALSE(AllHaveBit4(words, 4));
    EXPECT_TRUE(AllHaveBit4(words, 1));
    EXPECT_FALSE(AllHaveBit4000(words, 4));
    EXPECT_TRUE(AllHaveBit4000(words, 3));
    // No chairs: every one has it, none has it.
    EXPECT_TRUE(AllHaveFlag(words, 0, 0x8));
    EXPECT_FALSE(AnyHasFlag(words, 0, 0x2));
}

TEST(CardLists, CopyCardRecordsReplacesTheTarget)
{
    CardRecordArray source;
    for (int code = 0; code < 5; ++code) {
        CardOwnerEntry entry;
        entry.code = code;
        entry.state = kCardInHand;
        entry.owner = code % 4;
        source.Add(entry);
    }
    CardRecordArray target;
    CardOwnerEntry stale;
    stale.code = 99;
    target.Add(stale);
    EXPECT_EQ(CopyCardRecords(target, source), 5);
    // A shorter target would make GetAt return null in the loop below, so the test stops here on a
    // wrong size.
    ASSERT_EQ(target.GetSize(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(target.GetAt(i)->code, i);
        EXPECT_EQ(target.GetAt(i)->owner, i % 4);
    }
    EXPECT_EQ(target.GetAt(5), nullptr);
    EXPECT_EQ(target.GetAt(-1), nullptr);
    CardRecordArray empty;
    EXPECT_EQ(CopyCardRecords(target, empty), 0);
    EXPECT_TRUE(target.IsEmpty());
    EXPECT_EQ(CopyCardRecords(source, source), 5);   // copying onto itself keeps it
}
