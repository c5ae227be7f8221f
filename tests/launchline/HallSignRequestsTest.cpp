/*
 * Checks the list of pending signature requests: Add gives out a token, Answer stores text under
 * it, and Wait returns that text and removes the request. An answer may come before the wait or
 * from another thread. A different user, an expired wait or an unknown token yields empty text.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "framework/HallSignRequests.h"

TEST(HallSignRequests, TokensAreDistinctAndNeverZero)
{
    CHallSignRequests requests;
    const uint32_t a = requests.Add(5);
    const uint32_t b = requests.Add(5);
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, 0u);
    EXPECT_NE(a, b);
    EXPECT_EQ(requests.Pending(), 2u);
}

TEST(HallSignRequests, AnswerOfTheSameUserIsKeptAndEndsTheWait)
{
    CHallSignRequests requests;
    const uint32_t token = requests.Add(42);
    // 260 is the size of the field, not of the text; reading ends at the terminator after 6
    // characters.
    EXPECT_TRUE(requests.Answer(token, 42, "abc123", 260));
    EXPECT_EQ(requests.Wait(token, 6000), "abc123");
    EXPECT_EQ(requests.Pending(), 0u) << "an answered request leaves the list";
}

TEST(HallSignRequests, AnswerOfAnotherUserEndsTheWaitEmpty)
{
    CHallSignRequests requests;
    const uint32_t token = requests.Add(42);
    // The token is known, so Answer returns true and ends the wait, but the text is dropped.
    EXPECT_TRUE(requests.Answer(token, 43, "stolen", 260));
    EXPECT_EQ(requests.Wait(token, 6000), "");
}

TEST(HallSignRequests, AnswerFromAnotherThreadWakesTheWaiter)
{
    CHallSignRequests requests;
    const uint32_t token = requests.Add(7);
    // Either side may come first, since an early answer is kept. The thread uses requests by
    // reference, so it must be joined before requests goes.
    std::thread answerer([&] { requests.Answer(token, 7, "late but in time", 260); });
    EXPECT_EQ(requests.Wait(token, 60000), "late but in time");
    answerer.join();
}

TEST(HallSignRequests, ExpiredRequestIsDroppedAndItsLateAnswerIgnored)
{
    CHallSignRequests requests;
    const uint32_t token = requests.Add(7);
    EXPECT_EQ(requests.Wait(token, 0), "");
    EXPECT_EQ(requests.Pending(), 0u);
    EXPECT_FALSE(requests.Answer(token, 7, "too late", 260));
    EXPECT_FALSE(requests.Answer(0x12345678u, 7, "never asked", 260));
    EXPECT_EQ(requests.Wait(token, 1000), "") << "an unknown token does not wait";
}

TEST(HallSignRequests, ListIsBoundedByDroppingTheOldest)
{
    CHallSignRequests requests;
    const uint32_t first = requests.Add(1);
    uint32_t last = 0;
    // Together with first this adds kMaxPending + 1 requests, so one has to go.
    for (size_t i = 0; i < CHallSignRequests::kMaxPending; ++i)
        last = requests.Add(1);
    EXPECT_EQ(requests.Pending(), CHallSignRequests::kMaxPending);
    EXPECT_FALSE(requests.Answer(first, 1, "x", 1));
    EXPECT_TRUE(requests.Answer(last, 1, "y", 1));
}

TEST(HallSignRequests, TextIsBoundedByItsFieldAndTheLimit)
{
    struct Case {
        std::string text;
        size_t length;
        std::string kept;
    };
    const std::string longText(300, 's');
    // In the last case the explicit 5 keeps the zero byte and "cd" in the string, so the
    // terminator lies inside the field.
    const Case cases[] = {
        {longText, longText.size(), std::string(kHallSignMaxText, 's')},
        {"abcdef", 3, "abc"},   // no terminator within the field
        {std::string("ab\0cd", 5), 5, "ab"},
    };
    CHallSignRequests requests;
    for (const Case& c : cases) {
        const uint32_t token = requests.Add(9);
        ASSERT_TRUE(requests.Answer(token, 9, c.text.data(), c.length));
        EXPECT_EQ(requests.Wait(token, 1000), c.kept);
    }
}
