/*
 * Checks the display texts that MakePlayerDetailsTexts builds from a PlayerRecord, and the helpers
 * for the watched name and the portrait path. The record tests start from a zeroed record, set the
 * fields they care about and compare the resulting strings, so an untouched field counts as 0 or
 * as an empty name. The watched name is reached by a byte offset among the reserved words, through
 * SetWatchedName and WatchedName.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "framework/FrameworkText.h"
#include "game/PlayerDetails.h"

namespace {

PlayerRecord EmptyRecord()
{
    PlayerRecord record;
    std::memset(&record, 0, sizeof(record));
    return record;
}

}  // namespace

TEST(PlayerDetails, NameFieldsWithoutTerminatorAreReadToTheirEnd)
{
    PlayerRecord record = EmptyRecord();
    // Every byte of the record set: no field has a zero to stop at.
    std::memset(&record, 'x', sizeof(record));
    // A letter of its own for these fields: a read that ran on into a neighbour would bring in a
    // foreign letter or a longer string.
    std::memset(record.name, 'N', sizeof(record.name));
    std::memset(record.secondName, 'S', sizeof(record.secondName));
    std::memset(record.levelTitle, 'L', sizeof(record.levelTitle));
    const PlayerDetailsTexts texts = MakePlayerDetailsTexts(record);
    EXPECT_EQ(texts.name, std::string(32, 'N'));
    EXPECT_EQ(texts.secondName, std::string(16, 'S'));
    EXPECT_EQ(texts.levelTitle, std::string(16, 'L'));
    EXPECT_EQ(texts.watching, std::string(kWatchedNameSize, 'x'));
}

TEST(PlayerDetails, TextsOfTheRecord)
{
    PlayerRecord record = EmptyRecord();
    std::strcpy(record.name, "张三");
    std::strcpy(record.secondName, "小三");
    std::strcpy(record.levelTitle, "高手");
    record.silver = 12345;
    record.score = -7;
    record.minutes = 90;
    // This word comes out as the speed text, and word 0 of recordWords120 as the wins.
    record.recordWord116 = 33;
    record.friendFlag = 1;
    record.recordWords120[0] = 4;
    const PlayerDetailsTexts texts = MakePlayerDetailsTexts(record);
    EXPECT_EQ(texts.name, "张三");
    EXPECT_EQ(texts.secondName, "小三");
    EXPECT_EQ(texts.levelTitle, "高手");
    EXPECT_EQ(texts.wealthTitle, GetWealthTitle(12345));
    EXPECT_EQ(texts.silver, "12345");
    EXPECT_EQ(texts.score, "-7");
    EXPECT_EQ(texts.experience, "90");
    EXPECT_EQ(texts.speed, "33");
    EXPECT_EQ(texts.wins, "4");
    EXPECT_EQ(texts.isFriend, "是");
    // The flag was left at 0, which gives an empty text and not a word for no.
    EXPECT_EQ(texts.isUnwelcome, "");
    EXPECT_EQ(texts.watching, "");
}

TEST(PlayerDetails, RatesOverTheGamesPlayed)
{
    struct Case {
        int wins, losses, draws, disconnections;
        const char* disconnectRate;
        const char* winRate;
    };
    // The games are wins, losses and draws; disconnections are not added. For {3, 1, 0, 1} that is
    // 4 games, so 1/4 gives 25.00% and 3/4 gives 75.00%. Without games the win rate is a plain
    // "100%" with no decimals.
    const Case cases[] = {
        {0, 0, 0, 0, "0.00%", "100%"},
        {0, 0, 0, 5, "0.00%", "100%"},
        {3, 1, 0, 1, "25.00%", "75.00%"},
        {1, 1, 1, 0, "0.00%", "33.33%"},
        {0, 2, 0, 2, "100.00%", "0.00%"},
        // Counts whose sum passes an int are added without wrapping.
        {INT_MAX, INT_MAX, 0, INT_MAX, "50.00%", "50.00%"},
        // A sum that is not positive is no games at all.
        {-3, 1, 0, 1, "0.00%", "100%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.wins << " " << c.losses << " " << c.draws);
        PlayerRecord record = EmptyRecord();
        record.recordWords120[0] = c.wins;
        record.recordWords120[1] = c.losses;
        record.recordWords120[2] = c.draws;
        record.recordWord112 = c.disconnections;
        const PlayerDetailsTexts texts = MakePlayerDetailsTexts(record);
        EXPECT_EQ(texts.disconnectRate, c.disconnectRate);
        EXPECT_EQ(texts.winRate, c.winRate);
    }
}

TEST(PlayerDetails, WatchedNameAtItsPlaceInTheRecord)
{
    PlayerRecord record = EmptyRecord();
    SetWatchedName(record, "李四");
    EXPECT_EQ(WatchedName(record), "李四");
    EXPECT_EQ(std::memcmp(reinterpret_cast<const char*>(&record) + 192, "李四", std::strlen("李四")), 0);
    EXPECT_EQ(MakePlayerDetailsTexts(record).watching, "李四");

    // A long name is cut to the field, never inside a double-byte character.
    const std::string wide(40, '\xB0');  // twenty double-byte characters
    // At most 31 bytes of text are kept. The 31st byte here would be the first half of a
    // character, so 30 remain.
    SetWatchedName(record, wide);
    EXPECT_EQ(WatchedName(record), std::string(30, '\xB0'));
    // The single-byte letter shifts the pairs: 1 + 30 bytes fill the 31 exactly.
    SetWatchedName(record, "a" + wide);
    EXPECT_EQ(WatchedName(record), "a" + std::string(30, '\xB0'));
    // Nothing beyond the field was touched.
    EXPECT_EQ(record.reserved[(kWatchedNameOffset + kWatchedNameSize - offsetof(PlayerRecord, reserved)) / 4], 0);
}

TEST(PlayerDetails, PortraitFile)
{
    EXPECT_EQ(PortraitFilePath("C:\\hall\\face\\", 12), "C:\\hall\\face\\12_0.bmp");
    // Without a folder, or with a negative portrait number, the path is empty.
    EXPECT_EQ(PortraitFilePath("", 12), "");
    EXPECT_EQ(PortraitFilePath("C:\\hall\\face\\", -1), "");
}
