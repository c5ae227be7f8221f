#include <gtest/gtest.h>
#include "rules/CardCodes.h"

TEST(CardCodes, SuitAndRankOfEveryCode)
{
    for (int c = 0; c < 104; ++c) {
        EXPECT_EQ(CardSuitOf(c), c / 26);
        EXPECT_EQ(CardRankOf(c), c % 13 + 1);
    }
    EXPECT_EQ(CardSuitOf(-1), -1);
    EXPECT_EQ(CardRankOf(-1), 0);
}

TEST(CardCodes, LiteralsAreCodePage936)
{
    const unsigned char* s = reinterpret_cast<const unsigned char*>("宋体");
    EXPECT_EQ(s[0], 0xCB); EXPECT_EQ(s[1], 0xCE); EXPECT_EQ(s[2], 0xCC); EXPECT_EQ(s[3], 0xE5);
}
