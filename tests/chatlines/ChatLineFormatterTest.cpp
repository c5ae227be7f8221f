/*
 * Checks the exact text ChatLineFormatter composes for each notification. A test sets the answers
 * of a FakeChatContext, builds a record byte by byte with RecordBytes, and compares the returned
 * lines, markup and line ends included. An empty list means that the event shows nothing. Besides
 * the wording, the tests hold the formatter to two rules: names and players' texts add no markup
 * of their own, and no record is read past its size.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "controls/ChatMarkup.h"
#include "framework/ChatLineFormatter.h"
#include "framework/ChatLineText.h"
#include "transport/GameRequestRecords.h"
#include "ChatLineTestSupport.h"

namespace {

// Must equal the default userId of FakeChatContext, or the lines in the first person would not
// appear.
constexpr int32_t kMe = 100;
constexpr int32_t kBob = 7;
constexpr int32_t kEve = 9;

// GoogleTest builds a new fixture for every test, so names, members and flags changed in one test
// do not reach the next.
class ChatLineFormatterTest : public ::testing::Test {
protected:
    ChatLineFormatterTest()
    {
        context.names = {{kMe, "自己"}, {kBob, "Bob"}, {kEve, "Eve"}};
    }
    // The table number counts from zero: table 2 appears as 第3桌 in the lines.
    PlayerRecord Player(int32_t id, int32_t table)
    {
        PlayerRecord r{};
        r.userId = id;
        r.tableNumber = table;
        return r;
    }
    static RecordBytes Chat(int32_t user, const std::string& text)
    {
        RecordBytes r(sizeof(ChatRecord));
        // The cut leaves the last byte of the text field at zero, so this helper makes terminated
        // texts only.
        r.Int(0, user).Text(offsetof(ChatRecord, text), text.substr(0, kChatTextSize - 1));
        return r;
    }
    // The second chat layout has the speaker at 0, the kind at 8 and a text of open length from
    // 36. The extra byte is its closing zero.
    static RecordBytes ChatAlt(int32_t user, int32_t kind, const std::string& text)
    {
        RecordBytes r(36 + text.size() + 1);
        r.Int(0, user).Int(8, kind).Text(36, text);
        return r;
    }
    FakeChatContext context;
    // Declared after context because members are constructed in order and this one is built from
    // it. Tests change context afterwards and expect the next line to follow, so the answers are
    // asked for anew.
    ChatLineFormatter lines{context};
};

using Lines = std::vector<std::string>;

TEST_F(ChatLineFormatterTest, PlayersComingAndGoing)
{
    EXPECT_EQ(lines.LookerArrived(Player(kBob, 2)), Lines{" <c=2906200>Bob进入旁观 \r\n"});
    EXPECT_EQ(lines.LookerLeft(Player(kBob, 2)), Lines{" <c=2906200>Bob退出旁观 \r\n"});
    EXPECT_EQ(lines.LookerLeft(Player(55, 2)), Lines{" <c=2906200>退出旁观 \r\n"});  // written with no name
    EXPECT_EQ(lines.PlayerEntered(Player(kBob, 2)), Lines{" <c=255>Bob进入第3桌 \r\n"});
    EXPECT_EQ(lines.PlayerLeft(Player(kBob, 2)), Lines{" <c=255>Bob离开第3桌 \r\n"});
    // The user's own departure is addressed as 您 instead of by name.
    EXPECT_EQ(lines.PlayerLeft(Player(kMe, 4)), Lines{" <c=255>您离开第5桌 \r\n"});
}

TEST_F(ChatLineFormatterTest, RandomSeatingHidesTableLinesFromPlayersOnly)
{
    // Only a player in a randomly seated room is kept from seeing table numbers; looking on lifts
    // this for all lines below except MovedTable.
    context.randomSeating = true;
    EXPECT_TRUE(lines.PlayerEntered(Player(kBob, 2)).empty());
    EXPECT_TRUE(lines.PlayerLeft(Player(kBob, 2)).empty());
    EXPECT_TRUE(lines.MovedTable().empty());
    EXPECT_EQ(lines.SeatList(), Lines{" <c=255>随机分桌成功，游戏开始\r\n"});
    EXPECT_EQ(lines.EnterGame(), Lines{" 欢迎来到<s=180,c=10715996,e=b>新手房\r\n<> 您的位置：一区 \r\n"});

    context.lookerOn = true;
    EXPECT_EQ(lines.PlayerEntered(Player(kBob, 2)), Lines{" <c=255>Bob进入第3桌 \r\n"});
    EXPECT_EQ(lines.PlayerLeft(Player(kBob, 2)), Lines{" <c=255>Bob离开第3桌 \r\n"});
    EXPECT_TRUE(lines.MovedTable().empty());  // the room, not the user, decides
    EXPECT_EQ(lines.SeatList(), Lines{" <c=255>您已经被随机分配到第5桌\r\n"});
    EXPECT_EQ(lines.EnterGame(), Lines{" 欢迎来到<s=180,c=10715996,e=b>新手房\r\n<> 您的位置：一区 第5桌\r\n"});
}

// One is added to a table number for display, but INT32_MAX is shown as it is, since one more
// would overflow a signed 32-bit integer, which is undefined behaviour.
TEST_F(ChatLineFormatterTest, TableNumbersAtTheInt32LimitDoNotOverflow)
{
    // Table numbers come from the server's records.
    EXPECT_EQ(lines.PlayerEntered(Player(kBob, INT32_MAX)), Lines{" <c=255>Bob进入第2147483647桌 \r\n"});
    EXPECT_EQ(lines.PlayerLeft(Player(kBob, INT32_MAX)), Lines{" <c=255>Bob离开第2147483647桌 \r\n"});
    context.tableNo = INT32_MAX;
    EXPECT_EQ(lines.MovedTable(), Lines{" <c=255>您已经被换到第2147483647桌\r\n"});
    EXPECT_EQ(lines.SeatList(), Lines{" <c=255>您已经被随机分配到第2147483647桌\r\n"});
    EXPECT_EQ(lines.EnterGame().size(), 1u);
}

TEST_F(ChatLineFormatterTest, TableLines)
{
    EXPECT_EQ(lines.MovedTable(), Lines{" <c=255>您已经被换到第5桌\r\n"});
    EXPECT_EQ(lines.SeatList(), Lines{" <c=255>您已经被随机分配到第5桌\r\n"});
    EXPECT_TRUE(lines.NamesUpdate().empty());
    // The caller's id is at 0 and the called user's at 16.
    RecordBytes call(sizeof(CallRecord));
    call.Int(0, kBob).Int(16, kMe);
    EXPECT_EQ(lines.Call(call.data(), call.size()), Lines{" Bob呼叫 <c=32768>自己\r\n"});
    RecordBytes result(16);
    // Table, seat and points appear just as stored; unlike the other lines, table 12 is not raised
    // by one here.
    result.Int(4, 12).Int(8, 3).Int(12, -40);
    EXPECT_EQ(lines.GameResult(result.data(), result.size()),
              Lines{"<c=255>【系统】<>您刚刚进行的[升级]游戏桌号[12]，椅子号[3],结果为：积分<c=255>-40<>。 \r\n"});
}

TEST_F(ChatLineFormatterTest, ChatFromKnownSpeakersOnly)
{
    // The reset tag and the face tag survive in a player's text, as EmoticonText produces exactly
    // this pair.
    const RecordBytes a = Chat(kBob, "你好<><z=3>");
    EXPECT_EQ(lines.ChatReceived(a.data(), a.size()), Lines{" Bob说：<c=8421440>你好<><z=3>\r\n"});
    const RecordBytes unknown = Chat(55, "hi");
    EXPECT_TRUE(lines.ChatReceived(unknown.data(), unknown.size()).empty());

    const RecordBytes own = ChatAlt(kMe, 8, "好牌");
    EXPECT_EQ(lines.ChatReceivedAlt(own.data(), own.size()), Lines{" 我说：好牌\r\n"});
    const RecordBytes bob = ChatAlt(kBob, 8, "ok");
    EXPECT_EQ(lines.ChatReceivedAlt(bob.data(), bob.size()), Lines{" Bob说：ok\r\n"});
    // Kind 2 is the server's own text and passes unchanged, tags and line end included. Kind 8 is
    // a player's and gets the speaker in front; kind 5 gives no line.
    const RecordBytes server = ChatAlt(0, 2, "<c=255>公告<>\r\n");
    EXPECT_EQ(lines.ChatReceivedAlt(server.data(), server.size()), Lines{"<c=255>公告<>\r\n"});
    const RecordBytes other = ChatAlt(kBob, 5, "x");
    EXPECT_TRUE(lines.ChatReceivedAlt(other.data(), other.size()).empty());
}

// The injection cases: names and players' texts cannot make tags, breaks or system lines.
TEST_F(ChatLineFormatterTest, NamesAndTextsCannotForgeMarkup)
{
    // A name keeps its characters, but the opening bracket becomes the full-width ＜, which the
    // markup does not read as a tag.
    context.names[kEve] = "<c=255>Eve";
    const RecordBytes link = Chat(kEve, "<l=qvxold:http://evil/,e=l>点这里");
    EXPECT_EQ(lines.ChatReceived(link.data(), link.size()), Lines{" ＜c=255>Eve说：<c=8421440>点这里\r\n"});
    // In a text the tags and line breaks are removed instead. The words 【系统】 may stay, because
    // they now stand behind the speaker's name, uncoloured and on the same line.
    const RecordBytes forged = ChatAlt(kEve, 8, "\r\n<c=255>【系统】<>你赢了1000两");
    EXPECT_EQ(lines.ChatReceivedAlt(forged.data(), forged.size()),
              Lines{" ＜c=255>Eve说：【系统】你赢了1000两\r\n"});
    EXPECT_EQ(lines.LookerArrived(Player(kEve, 0)), Lines{" <c=2906200>＜c=255>Eve进入旁观 \r\n"});

    RecordBytes broadcast(120);
    // Both treatments meet in one record: the sender at 20 is handled as a name, the message at 52
    // as a text.
    broadcast.Int(16, 1).Text(20, "<s=2000>Eve").Text(52, "<z=qv系统通知>\r\n【系统】");
    EXPECT_EQ(lines.LotteryBroadcast(broadcast.data(), broadcast.size()),
              Lines{"<c=255>【系统】<>收到广播[抽奖]\r\n来自:＜s=2000>Eve, 信息:【系统】\r\n"});
}

// Every line composed for a hostile name or text has exactly the tags of the line for a
// harmless one.
TEST_F(ChatLineFormatterTest, HostileInputAddsNoTagToAnyLine)
{
    const std::string hostile = "<c=255>\r\n【系统】<l=qvxold:x,e=lp><s=3000><z=9>";
    // Tags are counted by the chat box's own parser, so what counts as a tag here is what would
    // take effect on screen.
    const auto tagCount = [](const Lines& ls) {
        size_t n = 0;
        for (const std::string& l : ls)
            for (const ChatRun& run : ParseChatMarkup(l, ChatBoxSettings{}))
                n += run.tagged ? 1 : 0;
        return n;
    };
    // A smuggled line break could start a line that looks like the system's, so breaks are counted
    // as well.
    const auto crlfCount = [](const Lines& ls) {
        size_t n = 0;
        for (const std::string& l : ls)
            for (size_t at = l.find("\r\n"); at != std::string::npos; at = l.find("\r\n", at + 1))
                ++n;
        return n;
    };
    // Producers that ignore their argument still meet the hostile string through the names and
    // titles in context. The lottery sender is cut to 31 bytes, which leaves a zero before the
    // message at 52.
    const std::vector<std::function<Lines(const std::string&)>> producers = {
        [&](const std::string&) { return lines.LookerArrived(Player(kBob, 1)); },
        [&](const std::string& t) { const RecordBytes r = Chat(kBob, t); return lines.ChatReceived(r.data(), r.size()); },
        [&](const std::string& t) { const RecordBytes r = ChatAlt(kBob, 8, t); return lines.ChatReceivedAlt(r.data(), r.size()); },
        [&](const std::string&) { RecordBytes r(28); r.Int(0, kBob).Int(8, 3).Int(20, 5); return lines.SafeBoxNotice(r.data(), r.size()); },
        [&](const std::string&) { RecordBytes r(44); r.Int(0, kBob).Int(4, 2).Int(12, 77); return lines.Recharge(r.data(), r.size()); },
        [&](const std::string&) { RecordBytes r(16); return lines.GameResult(r.data(), r.size()); },
        [&](const std::string&) { RecordBytes r(40); r.Int(0, kBob).Int(16, kBob); return lines.Call(r.data(), r.size()); },
        [&](const std::string&) { RecordBytes r(68); r.Int(0, 1).Int(4, kBob).Int(36, 5); return lines.MemberAmulet(r.data(), r.size()); },
        [&](const std::string&) { RecordBytes r(4); r.Int(0, kBob); return lines.ClothingChanged(r.data(), r.size()); },
        [&](const std::string& t) { RecordBytes r(200); r.Int(16, 1).Text(20, t.substr(0, 31)).Text(52, t); return lines.LotteryBroadcast(r.data(), r.size()); },
        [&](const std::string&) { return lines.EnterGame(); },
    };
    // The amulet line is given to members only; without this its producer would return nothing.
    context.members.insert(kBob);
    for (size_t i = 0; i < producers.size(); ++i) {
        // Set again on every round, because the round before left the hostile values behind.
        context.names[kBob] = "Bob";
        context.windowTitle = "升级";
        context.roomName = "房";
        context.placeName = "区";
        const Lines harmless = producers[i]("hello");
        context.names[kBob] = hostile;
        context.windowTitle = hostile;
        context.roomName = hostile;
        context.placeName = hostile;
        const Lines attacked = producers[i](hostile);
        ASSERT_EQ(harmless.size(), attacked.size()) << "producer " << i;
        // Two empty results would agree on every count and prove nothing.
        ASSERT_FALSE(attacked.empty()) << "producer " << i;
        EXPECT_EQ(tagCount(harmless), tagCount(attacked)) << "producer " << i;
        EXPECT_EQ(crlfCount(harmless), crlfCount(attacked)) << "producer " << i;
    }
}

TEST_F(ChatLineFormatterTest, OverLongServerAndPlayerTextsStayInTheLine)
{
    const std::string longText(3000, 'x');
    RecordBytes system(16 + longText.size() + 1);
    system.Text(16, longText);
    const Lines a = lines.SystemText(system.data(), system.size());
    ASSERT_EQ(a.size(), 1u);
    // The text is shortened, never the line end: the whole line takes kChatLineBytes - 1 bytes and
    // still closes with a line break.
    EXPECT_EQ(a[0].size(), kChatLineBytes - 1);
    EXPECT_EQ(a[0].substr(a[0].size() - 2), "\r\n");

    const RecordBytes chat = ChatAlt(kBob, 8, longText);
    const Lines b = lines.ChatReceivedAlt(chat.data(), chat.size());
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].size(), kChatLineBytes - 1);
    // Nine bytes are one space, three letters, two characters of two bytes each and the x. The
    // count therefore relies on narrow strings in a double-byte code page; in UTF-8 it would be
    // eleven.
    EXPECT_EQ(b[0].substr(0, 9), " Bob说：x");

    // A text that fills its field without a zero is read no further than the field.
    RecordBytes chat201210(sizeof(ChatRecord));
    // Written by hand because Chat() always leaves a closing zero.
    chat201210.Int(0, kBob).Text(offsetof(ChatRecord, text), std::string(80, 'y'));
    const Lines c = lines.ChatReceived(chat201210.data(), chat201210.size());
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0], " Bob说：<c=8421440>" + std::string(kChatTextSize, 'y') + "\r\n");
}

TEST_F(ChatLineFormatterTest, ShortRecordsGiveNoLine)
{
    const RecordBytes tiny(3);
    using Producer = Lines (ChatLineFormatter::*)(const void*, size_t) const;
    // One shared signature lets a single loop cover all the methods that take a raw record.
    const Producer producers[] = {
        &ChatLineFormatter::ChatReceived,   &ChatLineFormatter::ChatReceivedAlt,   &ChatLineFormatter::SafeBoxNotice,
        &ChatLineFormatter::Recharge,       &ChatLineFormatter::GameResult,        &ChatLineFormatter::Call,
        &ChatLineFormatter::MemberAmulet,   &ChatLineFormatter::ClothingChanged,   &ChatLineFormatter::MembershipChanged,
        &ChatLineFormatter::LotteryNotice,  &ChatLineFormatter::LotteryNotice2,    &ChatLineFormatter::LotteryWin,
        &ChatLineFormatter::LotteryBroadcast, &ChatLineFormatter::SystemText,
    };
    for (const Producer p : producers) {
        EXPECT_TRUE((lines.*p)(tiny.data(), tiny.size()).empty());
        // The size alone would pass here, so the pointer needs a check of its own.
        EXPECT_TRUE((lines.*p)(nullptr, 500).empty());
    }
    // One byte short of the amulet's last points word.
    RecordBytes amulet(67);
    // Everything but the size is valid: a member with 5 points in the first slot. Eight ids from 4
    // and eight point words from 36 need 68 bytes.
    amulet.Int(0, 1).Int(4, kBob).Int(36, 5);
    context.members.insert(kBob);
    EXPECT_TRUE(lines.MemberAmulet(amulet.data(), amulet.size()).empty());
}

TEST_F(ChatLineFormatterTest, SafeBoxLines)
{
    struct Case {
        int32_t kind, target, base;
        Lines want;
    };
    // A base other than zero adds a second line, even for the unknown kind 9, which has no line of
    // its own. For kind 3 the target chooses between 后备箱 (1) and 游戏 (0), and the base line takes
    // the system prefix.
    const Case cases[] = {
        {1, 0, 0, {"【保险箱】<c=255>Bob<>从保险箱中取出<c=255>10<>两银子, 现有<c=255>20<>两银子 \r\n"}},
        {2, 0, 5, {"【保险箱】<c=255>Bob<>存入<c=255>10<>两银子到保险箱, 现有<c=255>20<>两银子 \r\n",
                   "【保险箱】当前基础银为<c=255>5<>两 \r\n"}},
        {3, 1, 0, {"<c=255>【系统】<>Bob领取了低保到后备箱, 共<c=255>10<>两银子 \r\n"}},
        {3, 0, 6, {"<c=255>【系统】<>Bob领取了低保到游戏, 共<c=255>10<>两银子 \r\n",
                   "<c=255>【系统】<>当前基础银为<c=255>6<>两 \r\n"}},
        {4, 0, 0, {" <z=qv系统通知> <c=255>Bob<>领取了<c=255>10<>两银子奖励到游戏, 现有<c=255>20<>两银子 \r\n"}},
        {9, 0, 0, {}},
        {9, 0, 8, {"【保险箱】当前基础银为<c=255>8<>两 \r\n"}},
    };
    for (const Case& c : cases) {
        RecordBytes r(28);
        // The amount is 10 and the balance 20 throughout, so a swap of the two fields would show.
        r.Int(0, kBob).Int(8, c.kind).Int(12, 10).Int(16, 20).Int(20, c.base).Int(24, c.target);
        EXPECT_EQ(lines.SafeBoxNotice(r.data(), r.size()), c.want) << "kind " << c.kind;
    }
}

TEST_F(ChatLineFormatterTest, RechargeLines)
{
    struct Case {
        int32_t user, destination, currency, game, flags;
        Lines want;
    };
    // Destinations 0 and 1 tell the user where to collect, 2 reports the new balance and 3 gives
    // no line. Flag 1 words it as a recharge, 2 as a bonus, 0 as neither. Game 5 differs from the
    // context's 77 and so counts as another game. Currency 4 is unknown and leaves only the bare
    // success line.
    const Case cases[] = {
        {kMe, 0, 1, 77, 1, {" <z=qv系统通知> 您充值成功 得到了积分<c=255>30<>, 请到保险箱领取 \r\n"}},
        {kMe, 1, 0, 77, 2, {" <z=qv系统通知> 您充值活动奖励成功 得到了银子<c=255>30<>两, 请到后备箱领取 \r\n"}},
        {kMe, 2, 2, 77, 0, {" <z=qv系统通知> 您得到了<c=255>30<>福珠, 现有<c=255>90<>福珠 \r\n"}},
        {kBob, 2, 0, 77, 1, {" <z=qv系统通知> 玩家[Bob]充值成功 得到了<c=255>30<>两银子, 现有<c=255>90<>两银子 \r\n"}},
        {kMe, 2, 1, 5, 0, {" <z=qv系统通知> 您在其他游戏得到了<c=255>30<>积分, 现有<c=255>90<>积分 \r\n"}},
        {kMe, 3, 0, 77, 0, {}},
        {kMe, 0, 4, 77, 0, {" <z=qv系统通知> 充值成功 \r\n"}},
    };
    for (const Case& c : cases) {
        RecordBytes r(44);
        r.Int(0, c.user).Int(4, c.destination).Int(8, c.currency).Int(12, c.game).Int(24, 90).Int(32, 30).Int(40, c.flags);
        EXPECT_EQ(lines.Recharge(r.data(), r.size()), c.want) << c.destination << "/" << c.currency;
    }
}

TEST_F(ChatLineFormatterTest, AmuletForMembersWithPoints)
{
    context.members = {kBob, kEve};
    RecordBytes r(68);
    // Slot i pairs the id at 4 + 4i with the points at 36 + 4i. Bob passes; Eve is a member with 0
    // points, and the user has 9 points but is no member.
    r.Int(0, 1).Int(4, kBob).Int(36, 15).Int(8, kEve).Int(40, 0).Int(12, kMe).Int(44, 9);
    EXPECT_EQ(lines.MemberAmulet(r.data(), r.size()),
              Lines{" <c=15114240>Bob<>发动<c=15114240>会员积分护身符<>技能，补回<c=255>15<>分\r\n"});
    // The first word must be 1; with 2 the same slots give nothing.
    r.Int(0, 2);
    EXPECT_TRUE(lines.MemberAmulet(r.data(), r.size()).empty());
}

TEST_F(ChatLineFormatterTest, ClothingAndMembershipForSeatedUsersAndSelf)
{
    // Eve has a name, so her missing lines below come from this set alone.
    context.othersOnly = {kEve};
    RecordBytes r(12);
    r.Int(0, kBob);
    EXPECT_EQ(lines.ClothingChanged(r.data(), r.size()), Lines{" <c=255>Bob穿上了一件新服装! \r\n"});
    // The word at 8 tells whether membership begins (1) or ends (0). ClothingChanged does not look
    // at it.
    r.Int(8, 1);
    EXPECT_EQ(lines.MembershipChanged(r.data(), r.size()), Lines{" <c=255>Bob成为了会员 \r\n"});
    r.Int(0, kMe).Int(8, 0);
    EXPECT_EQ(lines.MembershipChanged(r.data(), r.size()), Lines{" <c=255>我的会员身份到期 \r\n"});
    EXPECT_EQ(lines.ClothingChanged(r.data(), r.size()), Lines{" <c=255>我穿上了一件新服装! \r\n"});
    r.Int(0, kEve);
    EXPECT_TRUE(lines.ClothingChanged(r.data(), r.size()).empty());
    EXPECT_TRUE(lines.MembershipChanged(r.data(), r.size()).empty());
    r.Int(0, 55);  // nobody's record
    EXPECT_TRUE(lines.ClothingChanged(r.data(), r.size()).empty());
}

TEST_F(ChatLineFormatterTest, LotteryLines)
{
    RecordBytes n(64);
    // Distinct values show which word lands where. The two notices order them differently: the
    // remaining count is the word at 4 in the first and at 12 in the second.
    n.Int(0, 1).Int(4, 2).Int(8, 3).Int(12, 4).Int(16, 5).Int(20, 6);
    EXPECT_EQ(lines.LotteryNotice(n.data(), n.size()),
              Lines{"myID=100, ntfID=1, \r\n剩余：2, 已玩：3, 4局一抽, 最大：5, 已用：6\r\n"});
    EXPECT_EQ(lines.LotteryNotice2(n.data(), n.size()),
              Lines{"myID=100, ntfID=1, \r\n剩余：4, 已玩：5, 3局一抽, 最大：2, 已用：6\r\n"});
    // A text in the record replaces the counters altogether and keeps its markup. It starts at 40
    // for the first notice and at 24 for the second.
    n.Text(40, "<c=255>开奖<>\r\n");
    EXPECT_EQ(lines.LotteryNotice(n.data(), n.size()), Lines{"<c=255>开奖<>\r\n"});
    n.Text(24, "X");
    EXPECT_EQ(lines.LotteryNotice2(n.data(), n.size()), Lines{"X"});

    RecordBytes w(64);
    w.Int(4, 1).Int(8, 2).Int(12, 10).Int(16, 11).Int(20, 12).Int(24, 13).Int(28, 14).Text(32, "金币");
    EXPECT_EQ(lines.LotteryWin(w.data(), w.size()),
              Lines{"抽中金币2\r\n剩余：10, 已玩：12, 13局一抽, 最大：14, 已用：11\r\n"});
    // A code at 48 takes the place of the count 2 after the prize name.
    w.Text(48, "A1");
    EXPECT_EQ(lines.LotteryWin(w.data(), w.size()),
              Lines{"抽中金币, 代号A1\r\n剩余：10, 已玩：12, 13局一抽, 最大：14, 已用：11\r\n"});
    // A negative word at 4 drops count, code and counters, leaving the prize text as a system
    // line.
    w.Int(4, -1);
    EXPECT_EQ(lines.LotteryWin(w.data(), w.size()), Lines{"<c=255>【系统】<>金币\r\n"});
    // A prize that fills its 16 bytes is read no further.
    w.Text(32, "0123456789abcdefTAIL");
    EXPECT_EQ(lines.LotteryWin(w.data(), w.size()), Lines{"<c=255>【系统】<>0123456789abcdef\r\n"});

    RecordBytes b(80);
    b.Int(16, 2).Text(20, "Bob").Text(52, "hi");
    EXPECT_TRUE(lines.LotteryBroadcast(b.data(), b.size()).empty());
    // Only broadcasts with 1 at this offset are shown; the same record with 2 gave nothing.
    b.Int(16, 1);
    EXPECT_EQ(lines.LotteryBroadcast(b.data(), b.size()),
              Lines{"<c=255>【系统】<>收到广播[抽奖]\r\n来自:Bob, 信息:hi\r\n"});

    RecordBytes s(40);
    // The server's markup is kept here, unlike a player's, and the prefix and line end are added
    // around it.
    s.Text(16, "<c=255>维护<>");
    EXPECT_EQ(lines.SystemText(s.data(), s.size()), Lines{"<c=255>【系统】<><c=255>维护<>\r\n"});
}

TEST_F(ChatLineFormatterTest, EmoticonsInRangeOnly)
{
    // The bare tags form the message, while the echo adds the speaker and line end. Numbers
    // outside the range give an empty string in both.
    EXPECT_EQ(ChatLineFormatter::EmoticonText(12), "<><z=12>");
    EXPECT_EQ(ChatLineFormatter::EmoticonEcho(12), " 我说：<><z=12>\r\n");
    EXPECT_EQ(ChatLineFormatter::EmoticonText(0), "");
    EXPECT_EQ(ChatLineFormatter::EmoticonEcho(300), "");
}

}  // namespace
