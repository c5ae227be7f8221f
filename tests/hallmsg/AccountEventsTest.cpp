/*
 * Checks how notices about silver, score, clothing and membership change a player's record, and
 * which texts and page addresses go with account events. A notice is a flat block of bytes with
 * 32-bit words at fixed offsets. Notice builds one, and an apply function checks its length, user
 * and chair against a HallPlayerTable before it writes. SeatedTable supplies that table by passing
 * encoded enter data through StoreEnterData. The prompt, text and address tests work on plain
 * values and need no table.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "framework/AccountEvents.h"
#include "framework/HallPlayerTable.h"
#include "tests/hallrecords/HallRecordsTestSupport.h"

using hallrecordstest::EnterDataBuilder;
using hallrecordstest::MakeRecord;

namespace {

constexpr int32_t kGame = 31;

// Two seated players and a looker-on: user 100 at chair 0 with silver 1000 and score 50, user 101
// at chair 1, and user 200 watching chair 1. The tests below measure their changes from these
// values.
HallPlayerTable SeatedTable()
{
    HallPlayerTable players;
    players.SetLaunchSeat(100, 5, 0, 0);
    EnterDataBuilder builder;
    PlayerRecord self = MakeRecord(100, 0, "self");
    self.silver = 1000;
    self.score = 50;
    self.clothing = 3;
    builder.chairs.push_back(self);
    PlayerRecord member = MakeRecord(101, 1, "member");
    // Bit 0 is the membership. The 4 is there to show that a membership change leaves the other
    // bits alone.
    member.flags = 1 | 4;
    builder.chairs.push_back(member);
    builder.others.push_back(MakeRecord(200, 1, "watcher", 1));
    const std::vector<uint8_t> data = builder.Build();
    // An ASSERT cannot be used here because it returns without a value, and this function has to
    // return the table.
    EXPECT_EQ(players.StoreEnterData(data.data(), data.size()), EnterDataCheck::kAccepted);
    return players;
}

// A notification of size bytes with the given words.
std::vector<uint8_t> Notice(size_t size, std::initializer_list<std::pair<size_t, int32_t>> words)
{
    std::vector<uint8_t> data(size, 0);
    // A word that does not fit whole is dropped, which lets a test cut a notice short: with 15
    // bytes the word at offset 12 is missing altogether.
    for (const auto& [offset, value] : words)
        if (offset + 4 <= size)
            std::memcpy(data.data() + offset, &value, 4);
    return data;
}

std::vector<uint8_t> AmountNotice(size_t chairOffset, int32_t user, int32_t kind, int32_t changed, int32_t game,
                                  int32_t value, int32_t chair, size_t size = 0)
{
    // Size 0 stands for the shortest whole notice, which ends right after the chair word.
    return Notice(size ? size : chairOffset + 4,
                  {{0, user}, {4, kind}, {8, changed}, {12, game}, {24, value}, {chairOffset, chair}});
}

}  // namespace

TEST(AccountAmounts, NewValueReplacesSilverOrScoreOnlyForAWholeMatchingRecord)
{
    struct Case {
        const char* what;
        size_t chairOffset;
        int32_t user, kind, changed, game, value, chair;
        size_t size;
        bool applied;
        int32_t silver, score;
    };
    // Kind 2 with changed 0 replaces the silver and with changed 1 the score. The refused rows
    // depart from the accepted ones in one respect, so each shows one check. The last row is long
    // enough for kAmountChairOffset but ends before the chair word at kAmountChairOffsetAlt.
    const Case cases[] = {
        {"silver", kAmountChairOffset, 100, 2, 0, kGame, 777, 0, 0, true, 777, 50},
        {"score", kAmountChairOffset, 100, 2, 1, kGame, -9, 0, 0, true, 1000, -9},
        {"silver, chair at the other offset", kAmountChairOffsetAlt, 100, 2, 0, kGame, 888, 0, 0, true, 888, 50},
        {"kind of account 1", kAmountChairOffset, 100, 1, 0, kGame, 777, 0, 0, false, 1000, 50},
        {"changed field 2", kAmountChairOffset, 100, 2, 2, kGame, 777, 0, 0, false, 1000, 50},
        {"another game", kAmountChairOffset, 100, 2, 0, kGame + 1, 777, 0, 0, false, 1000, 50},
        {"another user at the chair", kAmountChairOffset, 101, 2, 0, kGame, 777, 0, 0, false, 1000, 50},
        {"chair 8", kAmountChairOffset, 100, 2, 0, kGame, 777, 8, 0, false, 1000, 50},
        {"chair -1", kAmountChairOffset, 100, 2, 0, kGame, 777, -1, 0, false, 1000, 50},
        {"record without its chair", kAmountChairOffset, 100, 2, 0, kGame, 777, 0, kAmountChairOffset + 3, false,
         1000, 50},
        {"short record of the other offset", kAmountChairOffsetAlt, 100, 2, 0, kGame, 777, 0,
         kAmountChairOffset + 4, false, 1000, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new table for each case keeps an applied amount from showing up in the next one.
        HallPlayerTable players = SeatedTable();
        const std::vector<uint8_t> data =
            AmountNotice(c.chairOffset, c.user, c.kind, c.changed, c.game, c.value, c.chair, c.size);
        EXPECT_EQ(ApplyAmountNotice(players, data.data(), data.size(), c.chairOffset, kGame), c.applied);
        EXPECT_EQ(players.ChairRecord(0)->silver, c.silver);
        EXPECT_EQ(players.ChairRecord(0)->score, c.score);
        // The neighbour's record must stay as it was, whatever the outcome.
        EXPECT_EQ(players.ChairRecord(1)->silver, 0);
    }
    HallPlayerTable players = SeatedTable();
    // The stated length of 200 does not help: a null pointer has to be refused before anything is
    // read.
    EXPECT_FALSE(ApplyAmountNotice(players, nullptr, 200, kAmountChairOffset, kGame));
}

TEST(AccountAmounts, ScoreChangeIsAddedForTheChairsPlayerAndHeldToItsRange)
{
    HallPlayerTable players = SeatedTable();
    // The user is at 0, the chair at 8 and the change at 12. The word at 4 stays zero.
    auto apply = [&](int32_t user, int32_t chair, int32_t change, size_t size = 16) {
        const std::vector<uint8_t> data = Notice(size, {{0, user}, {8, chair}, {12, change}});
        return ApplyScoreChange(players, data.data(), data.size());
    };
    // The change is added and does not replace the score: 50 - 20 = 30.
    EXPECT_TRUE(apply(100, 0, -20));
    EXPECT_EQ(players.ChairRecord(0)->score, 30);
    EXPECT_FALSE(apply(100, 8, 5)) << "chair 8";
    EXPECT_FALSE(apply(101, 0, 5)) << "another user";
    EXPECT_FALSE(apply(100, 0, 5, 15)) << "short";
    EXPECT_EQ(players.ChairRecord(0)->score, 30);
    // 30 + INT32_MAX does not fit in 32 bits, so the score stops at INT32_MAX. The second call
    // still counts as applied although the score can no longer grow.
    EXPECT_TRUE(apply(100, 0, INT32_MAX));
    EXPECT_TRUE(apply(100, 0, INT32_MAX));
    EXPECT_EQ(players.ChairRecord(0)->score, INT32_MAX);
}

TEST(AccountWear, ClothingAndMembershipChangeOnlyTheSeatedRecordAndTellWhetherTheyDid)
{
    HallPlayerTable players = SeatedTable();
    // Both wear notices hold the user at 0, the chair at 4 and the new value at 8, 12 bytes in
    // all.
    auto clothing = [&](int32_t user, int32_t chair, int32_t value, size_t size = 12) {
        const std::vector<uint8_t> data = Notice(size, {{0, user}, {4, chair}, {8, value}});
        return ApplyClothingNotice(players, data.data(), data.size());
    };
    auto member = [&](int32_t user, int32_t chair, int32_t value) {
        const std::vector<uint8_t> data = Notice(12, {{0, user}, {4, chair}, {8, value}});
        return ApplyMembershipNotice(players, data.data(), data.size());
    };
    EXPECT_TRUE(clothing(100, 0, 9));
    EXPECT_EQ(players.ChairRecord(0)->clothing, 9);
    // True means that the record now differs, so a notice repeating the present value returns
    // false just like a refused one.
    EXPECT_FALSE(clothing(100, 0, 9)) << "unchanged";
    EXPECT_FALSE(clothing(100, 1, 4)) << "not at that chair";
    EXPECT_FALSE(clothing(100, 0, -1)) << "negative clothing";
    EXPECT_FALSE(clothing(100, 8, 4)) << "chair 8";
    EXPECT_FALSE(clothing(100, 0, 4, 11)) << "short";
    EXPECT_FALSE(clothing(555, 0, 4)) << "unknown user";
    EXPECT_EQ(players.ChairRecord(0)->clothing, 9);
    EXPECT_TRUE(clothing(200, 1, 2)) << "a looker-on watching chair 1 sits at it";
    // Chair 1 belongs to user 101, so the looker-on's record is reached by user id and not through
    // ChairRecord.
    EXPECT_EQ(players.FindPlayer(200)->clothing, 2);

    // User 101 starts with flags 1 | 4 = 5, so bit 0 is already set.
    EXPECT_FALSE(member(101, 1, 1)) << "already a member";
    EXPECT_TRUE(member(101, 1, 0));
    EXPECT_EQ(players.ChairRecord(1)->flags, 4) << "only bit 0 cleared";
    EXPECT_FALSE(member(101, 1, 0));
    EXPECT_TRUE(member(100, 0, 7));
    // The value 7 sets bit 0 as well, and no more than that bit is looked at here.
    EXPECT_EQ(players.ChairRecord(0)->flags & 1, 1);
    EXPECT_FALSE(member(100, 1, 0)) << "not at that chair";
}

TEST(AccountSafeBox, OnlyAPlayerInARoomWithBothBits)
{
    const int32_t option = kRoomOptionSafeBox, type = kRoomTypeSafeBox;
    EXPECT_TRUE(CanUseSafeBox(0, option, type));
    // Further bits in either word do not matter, so the two values have to be tested by mask and
    // not for equality.
    EXPECT_TRUE(CanUseSafeBox(0, option | 1, type | 8));
    EXPECT_FALSE(CanUseSafeBox(1, option, type));
    EXPECT_FALSE(CanUseSafeBox(0, 0, type));
    EXPECT_FALSE(CanUseSafeBox(0, option, 0));
}

TEST(AccountSilverPrompts, TextsAndBoxesOfBothLimits)
{
    SilverLimitRecord record{};
    record.carried = 300;
    record.limit = 1000;
    // Without the safe box the prompt is a short text in a box that is not modal and carries 10
    // seconds. With true it names the amounts and offers a transfer.
    SilverPrompt prompt = SilverBelowMinimumPrompt(record, false);
    EXPECT_EQ(prompt.text, "客官您的银子不够啦，取点银子再来吧！");
    EXPECT_FALSE(prompt.modal);
    EXPECT_EQ(prompt.type, 65);
    EXPECT_EQ(prompt.seconds, 10);
    prompt = SilverBelowMinimumPrompt(record, true);
    // The shortfall is 1000 - 300 = 700, while transferAmount holds the limit itself, 1000.
    EXPECT_EQ(prompt.text, "本房间最少需携带银子1000两\r\n您只携带了300两\r\n仍少了700两,是否从保险箱划银？");
    EXPECT_TRUE(prompt.modal);
    EXPECT_EQ(prompt.type, 33);
    EXPECT_EQ(prompt.transferAmount, 1000);

    record.carried = 5000;
    prompt = SilverAboveMaximumPrompt(record, false);
    EXPECT_EQ(prompt.text, "客官，您的银子也太多了，快去存起来吧！");
    EXPECT_FALSE(prompt.modal);
    prompt = SilverAboveMaximumPrompt(record, true);
    // The other direction subtracts the other way round: 5000 - 1000 = 4000 too much.
    EXPECT_EQ(prompt.text, "本房间最多可携带银子1000两\r\n您携带了5000两\r\n仍超了4000两,是否将银子存入保险箱？");
    EXPECT_EQ(prompt.transferAmount, 1000);

    record.carried = INT32_MIN;
    record.limit = INT32_MAX;
    prompt = SilverBelowMinimumPrompt(record, true);
    // INT32_MAX - INT32_MIN is 4294967295, which would become -1 in 32 bits. The difference has to
    // be formed in a wider type and then limited to 2147483647.
    EXPECT_NE(prompt.text.find("仍少了2147483647两"), std::string::npos) << "held, not wrapped";
}

TEST(AccountAllowance, FailureLinesFallBackOnTheirOwnTexts)
{
    // An empty message is replaced by the given fallback text. Prefix and line break are added in
    // both cases.
    EXPECT_EQ(AllowanceFailureLine("", kTextClaimSilverFailed), " <z=qv系统通知> <c=255>领取银子失败!\r\n");
    EXPECT_EQ(AllowanceFailureLine("", kTextAllowanceConfigFailed),
              " <z=qv系统通知> <c=255>获取低保活动配置失败!\r\n");
    EXPECT_EQ(AllowanceFailureLine("今日已领取", kTextClaimSilverFailed), " <z=qv系统通知> <c=255>今日已领取\r\n");
    // The 600 characters are cut so that prefix, text and line break together stay below 256
    // bytes. Cutting the finished line instead would lose the break.
    const std::string longLine = AllowanceFailureLine(std::string(600, 'w'), kTextClaimSilverFailed);
    EXPECT_LT(longLine.size(), 256u);
    EXPECT_EQ(longLine.substr(longLine.size() - 2), "\r\n") << "the line break stays";
    EXPECT_EQ(ClaimSilverText(2000), "已赠送银子2000两到游戏中!");
}

TEST(AccountPages, WaitingTextShowsTheFirst32Characters)
{
    const std::string url40 = "http://pages.example/abcdefghijklmnopq"; // 38
    const std::string forty = url40 + "xy";
    ASSERT_EQ(forty.size(), 40u);
    // The host part takes 21 of the 32 characters, so the shown address ends after the k.
    EXPECT_EQ(OpeningPageText(forty), "正在打开" + forty.substr(0, 32) + "...");
    // The dots are added even when the address is short enough to be shown whole.
    EXPECT_EQ(OpeningPageText("http://a.example/"), "正在打开http://a.example/...");
}

TEST(AccountPages, AdvertAndSkinAddresses)
{
    // Surrounding blanks are trimmed and a given address wins over the root. One made of blanks
    // alone counts as missing, and a page under the root with the game number in its path is used.
    EXPECT_EQ(BannerAdvertUrl("  http://ads.example/b.htm ", "http://root.example", kGame), "http://ads.example/b.htm");
    EXPECT_EQ(BannerAdvertUrl("   ", "http://root.example", kGame), "http://root.example/advert/banner/31/kw.htm");
    EXPECT_EQ(WindowAdvertUrl("", "http://root.example", kGame), "http://root.example/advert/window/31/kw.htm");
    EXPECT_EQ(WindowAdvertUrl("", "", kGame), "") << "no root, no page";
    // The root already ends in a slash here, and the result must not contain a second one.
    EXPECT_EQ(SkinDownloadUrl("http://skins.example/", "levelup"), "http://skins.example/skin/levelup/");
    EXPECT_EQ(SkinDownloadUrl("", "levelup"), "");
}
