// The framework's request senders against the test server: each record byte for
// byte as the application's state makes it, and what each reply does.

#include "tests/connection/ConnectionTestSupport.h"

namespace conntest {
namespace {

// Runs the connection's senders over a real socket to a test server and checks both directions:
// the bytes each request carries, and what its reply does to the return value, the caller's text
// and the fake host. A test sets up host, sets a reply with Answer where one matters, calls the
// sender, then reads the captured request or the host's recorders. Expected records are built by
// offset, independently of the senders. An answer stays in force until the same request gets
// another, and host state carries over within a test, so the order of its steps matters.
class SendersTest : public ConnectionFixture {
protected:
    void SetUp() override
    {
        ConnectionFixture::SetUp();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs its senders on
        // a connection that was not made.
        ASSERT_TRUE(ConnectDirect());
    }

    // The last request the server saw, after the count-th arrived.
    Bytes Sent(size_t count, int32_t code)
    {
        // The count runs from the start of the test and also picks the request: TableRecords sends
        // four and then reads them back as 1 to 4. A wrong code is only an EXPECT, so the bytes
        // are still returned and both mismatches show.
        const auto request = Received(count);
        EXPECT_EQ(request.code, code);
        return request.data;
    }

    // User, room, table and chair fill the first 16 bytes, so a caller's own fields start at 16.
    // The values are read from host at the time of the call, so a test that changes them must do
    // so first.
    RecordBytes Header(size_t size) const
    {
        RecordBytes record(size);
        record.Header(host.userId, host.roomId, host.tableNo, host.chairNo);
        return record;
    }

    // Builds the 136-byte entry that follows the enter record in rooms with type bit 6. The
    // numbers come from host.ownBrief but the two names are literals, so they must match the names
    // the fake host holds. The names take 32 bytes from 36 and 16 bytes from 68, which is why the
    // numbers resume at 84.
    Bytes OwnBriefEntry() const
    {
        RecordBytes brief(136);
        const PlayerBrief& b = host.ownBrief;
        brief.Int(0, b.userId).Int(4, b.flags).Int(8, b.status).Int(12, b.tableNumber).Int(16, b.chair);
        brief.Int(20, b.recordWord68).Int(24, b.portrait).Int(28, b.recordWord116).Int(32, b.clothing);
        brief.Text(36, "张三").Text(68, "阿三");
        brief.Int(84, b.silver).Int(88, b.level).Int(92, b.score).Int(96, b.recordWord112);
        // The five words lie at 100, 104, 108, 112 and 116; the last 16 bytes of the entry are not
        // written here.
        for (int i = 0; i < 5; ++i)
            brief.Int(100 + 4 * size_t(i), b.recordWords120[i]);
        return brief.bytes;
    }
};

// --- the records ----------------------------------------------------------------------

TEST_F(SendersTest, EnterRecordWithAndWithoutTheBrief)
{
    // EnterGame returns true only on a seating reply, and the plain accepted reply is not one, so
    // the answer is set even though this test is about the record. It serves both calls below.
    Answer(kRequestEnterGame, ServerAnswer::Reply(kReplyEnterSeated));
    std::string text;
    EXPECT_TRUE(connection.EnterGame(text));
    RecordBytes info(108);
    info.Int(0, host.ownBrief.userId).Int(4, 0x1).Int(8, 88).Int(12, 301).Int(16, 17).Int(20, 2);
    info.Text(24, host.machineId).Int(56, 0).Int(72, 0).Int(88, 0x5A5A01);
    EXPECT_EQ(Sent(1, kRequestEnterGame), info.bytes) << "108 bytes without room type bit 6";

    // Bit 6 appends the brief, giving 108 + 136 = 244 bytes. The looker flag and the optional
    // object change in the same step to show that they land at 56 and 72 without moving anything
    // else in the fixed part.
    host.roomType = kRoomTypeBit6 | kRoomTypeBit1;
    host.looker = 1;
    host.optionalObject = 0x0B;
    EXPECT_TRUE(connection.EnterGame(text));
    info.Int(56, 1).Int(72, 0x0B);
    Bytes expected = info.bytes;
    const Bytes brief = OwnBriefEntry();
    expected.insert(expected.end(), brief.begin(), brief.end());
    EXPECT_EQ(Sent(2, kRequestEnterGame), expected) << "244 bytes ending with the own brief";
}

TEST_F(SendersTest, SeatChangeRecords)
{
    EXPECT_TRUE(connection.StandUp(host.userId, host.chairNo));
    RecordBytes own(96);
    // The words from 0 to 12 describe the seat being left, and those from 20 to 28 the own table,
    // chair and user. For the own user both groups hold the same values, so the second call is
    // needed to tell them apart.
    own.Int(0, host.userId).Int(4, 301).Int(8, 17).Int(12, 2).Int(16, 0).Int(20, 17).Int(24, 2).Int(28, host.userId);
    own.Text(32, host.machineId);
    EXPECT_EQ(Sent(1, kRequestStandUp), own.bytes) << "the own user: not-mine 0";
    EXPECT_FALSE(server->Requests()[0].needReply);

    EXPECT_TRUE(connection.StandUp(555, 1));
    // Starting from the own record keeps the words from 20 to 28 on the sender. Only the target
    // user, the target chair and the flag at 16 change.
    RecordBytes other = own;
    other.Int(0, 555).Int(12, 1).Int(16, 1);
    EXPECT_EQ(Sent(2, kRequestStandUp), other.bytes) << "another user: not-mine 1";

    std::string text;
    // LeaveGame returns true when leaving is refused, so false is the good outcome here. Its
    // record has the same layout as the stand-up one, and only the request code differs.
    EXPECT_FALSE(connection.LeaveGame(text, 555, 1));
    EXPECT_EQ(Sent(3, kRequestLeaveGame), other.bytes);
}

TEST_F(SendersTest, ChatRecordsCutTheLine)
{
    const std::string line80(80, 'a');
    EXPECT_TRUE(connection.SendChat(line80.c_str()));
    RecordBytes chat = Header(128);
    // The text starts at 48, so its 61st character sits at 108 and the zero at 109, well inside
    // the 128 bytes.
    chat.Text(16, host.machineId).Text(48, std::string(61, 'a'));
    EXPECT_EQ(Sent(1, kRequestChat), chat.bytes) << "80 characters go as 61 and a zero";

    // A double-byte character across the cut is left out whole.
    const std::string split = std::string(60, 'b') + "中文";
    // After 60 single bytes, the lead byte would be the 61st and its trail the 62nd, one past the
    // limit. The cut therefore falls back to 60 instead of sending half a character.
    EXPECT_TRUE(connection.SendChat2(split.c_str()));
    RecordBytes chat2 = Header(128);
    chat2.Text(16, host.machineId).Text(48, std::string(60, 'b'));
    EXPECT_EQ(Sent(2, kRequestChat2), chat2.bytes);

    // Colour markup inside a line is sent unchanged.
    EXPECT_TRUE(connection.SendChat("你好<c=255>"));
    RecordBytes short3 = Header(128);
    short3.Text(16, host.machineId).Text(48, "你好<c=255>");
    EXPECT_EQ(Sent(3, kRequestChat), short3.bytes);
}

// CutChatText returns a length in bytes. The Chinese character takes two bytes in these literals,
// so "ab中" is four bytes long: a limit of 3 leaves 2, and a limit of 4 keeps them all.
TEST(ChatCut, DoubleByteCharactersStayWhole)
{
    EXPECT_EQ(CutChatText("abc", 61), 3u);
    EXPECT_EQ(CutChatText("ab中", 3), 2u);
    EXPECT_EQ(CutChatText("ab中", 4), 4u);
    EXPECT_EQ(CutChatText("\x81", 61), 1u) << "a lead byte without its trail is one byte";
    // The limit of 1 is what makes this case tell: taken as a pair, the two bytes would not fit
    // and the result would be 0.
    EXPECT_EQ(CutChatText("\x81\x7F", 1), 1u) << "0x7F is no trail byte";
    EXPECT_EQ(CutChatText(nullptr, 61), 0u);
}

TEST_F(SendersTest, CallRecord)
{
    // The caller passes only the user. The chair at 20 is looked up, giving 1 for user 555, and a
    // failed lookup does not stop the request.
    EXPECT_TRUE(connection.CallPlayer(555));
    EXPECT_EQ(Sent(1, kRequestCallPlayer), Header(40).Int(16, 555).Int(20, 1).bytes);
    EXPECT_TRUE(connection.CallPlayer(999));
    EXPECT_EQ(Sent(2, kRequestCallPlayer), Header(40).Int(16, 999).Int(20, -1).bytes) << "an unknown user: chair -1";
    EXPECT_FALSE(server->Requests()[0].needReply);
}

TEST_F(SendersTest, TableRecords)
{
    std::string text;
    // SendCode201302 sends nothing unless both bits are set, and the fourth request would then
    // never arrive. Return values are ignored because only the records matter here.
    host.roomType = kRoomTypeBit1 | kRoomTypeBit7;
    connection.IsGameRunning();
    connection.SendCode201161(text);
    connection.ChangeTable(text);
    connection.SendCode201302(text);
    // All four requests carry nothing but the common header in 32 bytes, so their codes alone tell
    // them apart.
    const Bytes expected = Header(32).bytes;
    EXPECT_EQ(Sent(1, kRequestIsGameRunning), expected);
    EXPECT_EQ(Sent(2, kRequestCode201161), expected);
    EXPECT_EQ(Sent(3, kRequestChangeTable), expected);
    EXPECT_EQ(Sent(4, kRequestCode201302), expected);
}

TEST_F(SendersTest, SilverAndAllowanceRecords)
{
    std::string text;
    EXPECT_TRUE(connection.CheckSilverLimits(text, 2500));
    RecordBytes reward(192);
    // The common header does not fit here: the value 88 sits between user and room and pushes
    // room, table and chair four bytes on. The word at 24 is left unset between the amount and the
    // machine id.
    reward.Int(0, host.userId).Int(4, 88).Int(8, 301).Int(12, 17).Int(16, 2).Int(20, 2500).Text(28, host.machineId);
    EXPECT_EQ(Sent(1, kRequestSilverReward), reward.bytes);

    uint8_t buffer[kAllowanceConfigSize];
    // A negative argument is passed through as it is, unlike in CheckSilverLimits, which refuses
    // one without sending.
    connection.GetLowIncomeConfig(text, -7, buffer);
    EXPECT_EQ(Sent(2, kRequestLowIncomeConfig), Header(320).Int(20, -7).bytes);

    int32_t result = 0;
    connection.TakeLowIncome(text, 300, 1, result);
    EXPECT_EQ(Sent(3, kRequestLowIncomeClaim), Header(104).Text(16, "张三").Int(52, 300).Int(56, 1).bytes);
    connection.TakeLowIncome2(text, 301, 0, result);
    // The second claim has the first one's fields at the same offsets and adds the machine id at
    // 72, which makes the record 32 bytes longer.
    EXPECT_EQ(Sent(4, kRequestLowIncomeClaim2),
              Header(136).Text(16, "张三").Int(52, 301).Int(56, 0).Text(72, host.machineId).bytes);
}

TEST_F(SendersTest, MachineIdIsAlwaysTerminated)
{
    // The id takes at most 31 characters and a zero. With 40 characters given, bytes 32 to 62 hold
    // the letters and byte 63 the zero.
    host.machineId = std::string(40, 'f');
    EXPECT_TRUE(connection.StandUp(host.userId, host.chairNo));
    const Bytes sent = Sent(1, kRequestStandUp);
    // The size must be certain before the next line reads from byte 32 up to a zero.
    ASSERT_EQ(sent.size(), 96u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(sent.data() + 32)), std::string(31, 'f'));
}

// --- the replies ----------------------------------------------------------------------

TEST_F(SendersTest, EnterReplies)
{
    std::string text;
    // 200500 with data: seated as a player, the data kept as far as the buffer goes.
    Answer(kRequestEnterGame, ServerAnswer::Reply(kReplyEnterSeated, Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_TRUE(connection.EnterGame(text));
    EXPECT_EQ(host.initStartTimeouts, 1);
    EXPECT_EQ(host.seated, std::vector<int32_t>{1});
    EXPECT_EQ(host.extraEnterData, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));

    // A looker-on is not seated; a shorter reply leaves the rest of the buffer.
    host.looker = 1;
    // Only the first byte is replaced; 2 to 8 are still those of the reply before, so this step
    // depends on the one above.
    Answer(kRequestEnterGame, ServerAnswer::Reply(kReplyEnterSeated, Bytes{0xAA}));
    EXPECT_TRUE(connection.EnterGame(text));
    EXPECT_EQ(host.seated.back(), 0);
    EXPECT_EQ(host.extraEnterData, (std::vector<uint8_t>{0xAA, 2, 3, 4, 5, 6, 7, 8}));

    // 200500 without data clears the seated flag.
    host.looker = 0;
    Answer(kRequestEnterGame, ServerAnswer::Reply(kReplyEnterSeated));
    EXPECT_TRUE(connection.EnterGame(text));
    EXPECT_EQ(host.seated.back(), 0);
    // Each of the three 200500 replies started the time-outs, whether or not the user was seated.
    EXPECT_EQ(host.initStartTimeouts, 3);

    // 200510: the data goes to the enter-reply reader.
    Answer(kRequestEnterGame, ServerAnswer::Reply(kReplyEnterWithPlayers, Bytes{5, 6}));
    EXPECT_TRUE(connection.EnterGame(text));
    ASSERT_EQ(host.enterReplies.size(), 1u);
    EXPECT_EQ(host.enterReplies[0], (Bytes{5, 6}));

    // From here on come the refusals: a pending result has its own text, while 210060 gets the
    // general one.
    Answer(kRequestEnterGame, ServerAnswer::Reply(kReplyResultPending));
    EXPECT_FALSE(connection.EnterGame(text));
    EXPECT_EQ(text, "进入游戏失败，请等待本局结果提交。");
    Answer(kRequestEnterGame, ServerAnswer::Reply(210060));
    EXPECT_FALSE(connection.EnterGame(text));
    EXPECT_EQ(text, "进入游戏失败，请重新开始。");
    Answer(kRequestEnterGame, ServerAnswer::Reply(kReplyAccepted));
    EXPECT_FALSE(connection.EnterGame(text)) << "10 is no enter reply";

    // Without the own record nothing is sent.
    const size_t before = server->Requests().size();
    // Without the own record EnterGame stops before sending, so this step comes last and the
    // request count must stay as it was.
    host.hasOwnRecord = false;
    EXPECT_FALSE(connection.EnterGame(text));
    EXPECT_EQ(text, "对象不存在。");
    EXPECT_EQ(server->Requests().size(), before);
}

TEST_F(SendersTest, LeaveReplies)
{
    struct Case {
        ServerAnswer answer;
        // This is the return value of LeaveGame: true means the player has to stay. Failed
        // requests and server texts still return false and only fill the text.
        bool refused;
        std::string text;
    };
    // The waiting time comes from the reply's first number, 45 here, and reads as 0 when the reply
    // has no data. The last case holds format marks, which must reach the caller as plain
    // characters and not be used as a format string.
    const Case cases[] = {
        {ServerAnswer::Reply(kReplyLeaveKeepPlaying), true,
         "生命不息，战斗不止，请继续游戏。\r\n(如果有玩家长时间不活动，请您等待2分钟后再退出)"},
        {ServerAnswer::Reply(kReplyLeaveWaitSeconds, Int32Data({45})), true,
         "系统已经为您分配了随机桌位，\r\n\r\n必须再等 45 秒钟才能离开。"},
        {ServerAnswer::Reply(kReplyLeaveWaitSeconds), true, "系统已经为您分配了随机桌位，\r\n\r\n必须再等 0 秒钟才能离开。"},
        {ServerAnswer::Reply(kReplyResultPending), true, "离开游戏失败，请等待本局结果提交。"},
        {ServerAnswer::Reply(kReplyAccepted), false, ""},
        {ServerAnswer::Reply(1010), false, "请求处理失败。"},
        {ServerAnswer::Text("%s%n%d"), false, "%s%n%d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Answer(kRequestLeaveGame, c.answer);
        // The old value shows that the accepted case empties the text and does not just leave it
        // alone.
        std::string text = "old";
        EXPECT_EQ(connection.LeaveGame(text, host.userId, host.chairNo), c.refused);
        EXPECT_EQ(text, c.text);
    }
}

TEST_F(SendersTest, GameRunningReplies)
{
    // The reply code decides the return value, while the data, if there is some, goes to the room
    // options in either case.
    Answer(kRequestIsGameRunning, ServerAnswer::Reply(kReplyGameRunning, Int32Data({0x4004})));
    EXPECT_TRUE(connection.IsGameRunning());
    Answer(kRequestIsGameRunning, ServerAnswer::Reply(kReplyAccepted));
    EXPECT_FALSE(connection.IsGameRunning());
    // Two bytes are read as a little-endian number with the missing upper bytes zero: 07 01
    // becomes 0x107.
    Answer(kRequestIsGameRunning, ServerAnswer::Reply(kReplyAccepted, Bytes{0x07, 0x01}));
    EXPECT_FALSE(connection.IsGameRunning());
    EXPECT_EQ(host.roomOptions, (std::vector<int32_t>{0x4004, 0x107})) << "only with data, zero-filled";
}

TEST_F(SendersTest, ReadyAnd201302Replies)
{
    std::string text = "old";
    EXPECT_TRUE(connection.SendCode201161(text));
    EXPECT_EQ(text, "") << "the text is emptied first";
    EXPECT_EQ(host.disarmStartTimeouts, 1);

    // The third number is the carried silver and the fourth the limit, here 500 and 1000. The
    // trailing 99 shows that extra data does no harm.
    Answer(kRequestCode201161, ServerAnswer::Reply(kReplySilverBelowMinimum, Int32Data({0, 0, 500, 1000, 99})));
    EXPECT_FALSE(connection.SendCode201161(text));
    ASSERT_EQ(host.belowMinimum.size(), 1u);
    EXPECT_EQ(host.belowMinimum[0].carried, 500);
    EXPECT_EQ(host.belowMinimum[0].limit, 1000);
    // Three numbers end just before the limit, so it reads as 0 and not as leftover memory.
    Answer(kRequestCode201161, ServerAnswer::Reply(kReplySilverAboveMaximum, Int32Data({0, 0, 9000})));
    EXPECT_FALSE(connection.SendCode201161(text));
    ASSERT_EQ(host.aboveMaximum.size(), 1u);
    EXPECT_EQ(host.aboveMaximum[0].carried, 9000);
    EXPECT_EQ(host.aboveMaximum[0].limit, 0) << "short data reads as zero";
    Answer(kRequestCode201161, ServerAnswer::Reply(77));
    EXPECT_FALSE(connection.SendCode201161(text));

    // 201302 goes only for a player in a room with type bits 1 and 7.
    const size_t before = server->Requests().size();
    // Each refusal breaks one condition: first bit 1 is missing, then the room is right but the
    // user is a looker-on.
    host.roomType = kRoomTypeBit7;
    EXPECT_FALSE(connection.SendCode201302(text));
    host.roomType = kRoomTypeBit1 | kRoomTypeBit7;
    host.looker = 1;
    EXPECT_FALSE(connection.SendCode201302(text));
    EXPECT_EQ(server->Requests().size(), before);
    host.looker = 0;
    EXPECT_TRUE(connection.SendCode201302(text));
    // One for the accepted 201161 and one for this call; the refused replies in between did not
    // disarm the time-outs.
    EXPECT_EQ(host.disarmStartTimeouts, 2);
    Answer(kRequestCode201302, ServerAnswer::Reply(kReplySilverAboveMaximum, Int32Data({0, 0, 1, 2})));
    EXPECT_FALSE(connection.SendCode201302(text));
    EXPECT_EQ(host.aboveMaximum.size(), 2u);
}

TEST_F(SendersTest, ChangeTableReplies)
{
    std::string text;
    host.looker = 1;
    EXPECT_FALSE(connection.ChangeTable(text));
    // The list can be expected empty because connecting itself leaves no request in it.
    EXPECT_TRUE(server->Requests().empty()) << "refused at once for a looker-on";
    host.looker = 0;
    EXPECT_TRUE(connection.ChangeTable(text));
    Answer(kRequestChangeTable, ServerAnswer::Reply(kReplyChangeTableTooOften));
    EXPECT_FALSE(connection.ChangeTable(text));
    // The refusal is reported as a system line in the chat window, not through the text argument.
    EXPECT_EQ(host.chatLines,
              std::vector<std::string>{" <z=qv系统通知> <c=255>您的换桌操作过于频繁，请稍等片刻!\r\n"});
}

TEST_F(SendersTest, SilverRewardReplies)
{
    struct Case {
        ServerAnswer answer;
        bool result;
        std::string text;
    };
    // The limit of 3000 in the third text comes from the reply's data. A code without a text of
    // its own, such as 77, still fails and leaves the text empty, not "old".
    const Case cases[] = {
        {ServerAnswer::Reply(kReplyAccepted), true, ""},
        {ServerAnswer::Reply(kReplyRequestFailed), false, "请求处理失败。"},
        {ServerAnswer::Reply(kReplySilverAboveRoomLimit, Int32Data({3000})), false, "高于房间最高银子限制【3000两】。"},
        {ServerAnswer::Reply(kReplySilverNotAllowed), false, "系统禁止在【升级大厅】里存放银子。"},
        {ServerAnswer::Reply(60019), false, "非常抱歉，系统正在维护中，请稍候再操作。"},
        {ServerAnswer::Reply(1011), false, "无效的参数。"},
        {ServerAnswer::Reply(77), false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Answer(kRequestSilverReward, c.answer);
        std::string text = "old";
        EXPECT_EQ(connection.CheckSilverLimits(text, 0), c.result);
        EXPECT_EQ(text, c.text);
    }
    const size_t before = server->Requests().size();
    std::string text;
    // Zero was accepted for sending in the loop above, so -1 is the first value that is refused.
    EXPECT_FALSE(connection.CheckSilverLimits(text, -1));
    EXPECT_EQ(server->Requests().size(), before) << "a negative value is refused at once";
}

TEST_F(SendersTest, AllowanceReplies)
{
    std::string text;
    uint8_t buffer[kAllowanceConfigSize];
    // The filler makes any byte that the call fails to write show up in the comparison.
    std::memset(buffer, 0x55, sizeof(buffer));
    Bytes config(200);
    for (size_t i = 0; i < config.size(); ++i)
        config[i] = uint8_t(i);
    Answer(kRequestLowIncomeConfig, ServerAnswer::Reply(kReplyAccepted, config));
    EXPECT_TRUE(connection.GetLowIncomeConfig(text, 1, buffer));
    // Only the first 124 of the 200 bytes may be copied, as the caller's buffer ends there.
    EXPECT_EQ(Bytes(buffer, buffer + sizeof(buffer)), Bytes(config.begin(), config.begin() + 124));
    Answer(kRequestLowIncomeConfig, ServerAnswer::Reply(kReplyAccepted, Bytes{9, 9}));
    EXPECT_TRUE(connection.GetLowIncomeConfig(text, 1, buffer));
    // Two bytes arrive and the other 122 must be cleared. Had the old content stayed, the values
    // 2, 3 and so on from the call before would show.
    Bytes shortConfig(124, 0);
    shortConfig[0] = shortConfig[1] = 9;
    EXPECT_EQ(Bytes(buffer, buffer + sizeof(buffer)), shortConfig) << "short data reads as zero-filled";
    Answer(kRequestLowIncomeConfig, ServerAnswer::Reply(kReplyAccepted));
    EXPECT_FALSE(connection.GetLowIncomeConfig(text, 1, buffer)) << "no data";
    Answer(kRequestLowIncomeConfig, ServerAnswer::Reply(1010, config));
    EXPECT_FALSE(connection.GetLowIncomeConfig(text, 1, buffer));

    int32_t result = -1;
    Answer(kRequestLowIncomeClaim, ServerAnswer::Reply(kReplyAccepted, Int32Data({777})));
    EXPECT_TRUE(connection.TakeLowIncome(text, 1, 0, result));
    EXPECT_EQ(result, 777);
    Answer(kRequestLowIncomeClaim2, ServerAnswer::Reply(kReplyAccepted));
    EXPECT_TRUE(connection.TakeLowIncome2(text, 1, 1, result));
    EXPECT_EQ(result, 0) << "no data reads as 0";
    // A failed claim must not hand on the 5 in its data: the result is set to 0, and starting from
    // -1 proves that it was written.
    Answer(kRequestLowIncomeClaim, ServerAnswer::Reply(1010, Int32Data({5})));
    result = -1;
    EXPECT_FALSE(connection.TakeLowIncome(text, 1, 0, result));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(text, "请求处理失败。");

    const size_t before = server->Requests().size();
    // Earlier claims went out with 0 and 1, so 2 is the first value refused. The second claim is
    // then refused for the looker-on.
    EXPECT_FALSE(connection.TakeLowIncome(text, 1, 2, result));
    host.looker = 1;
    EXPECT_FALSE(connection.TakeLowIncome2(text, 1, 0, result));
    EXPECT_EQ(server->Requests().size(), before) << "refused at once";
}

TEST_F(SendersTest, SendersThatAreNotUsedSendNothing)
{
    EXPECT_FALSE(connection.QueryTableInfo());
    EXPECT_FALSE(connection.RequestStart());
    EXPECT_FALSE(connection.SendCode201180());
    EXPECT_FALSE(connection.LotteryRequest1());
    EXPECT_FALSE(connection.LotteryRequest2());
    EXPECT_FALSE(connection.OpenSafeBox());
    EXPECT_FALSE(connection.TransferFromGame());
    EXPECT_FALSE(connection.TransferToGame());
    EXPECT_FALSE(connection.SendCode200043());
    // A request that does come afterwards is the first one the server sees.
    EXPECT_TRUE(connection.KeepAlive());
    EXPECT_EQ(Received(1).code, kRequestKeepAlive);
    EXPECT_EQ(server->Requests().size(), 1u);
}

TEST_F(SendersTest, FailuresOfTheRequestReachTheSenders)
{
    std::string text;
    Answer(kRequestIsGameRunning, ServerAnswer::Silent());
    // Set before the silent request, so that the test does not sit out the normal waiting time.
    connection.OverrideRequestTimeout(200);
    EXPECT_FALSE(connection.IsGameRunning());
    Answer(kRequestCode201161, ServerAnswer::Text("请稍候"));
    // The connection still works after the time-out, and the server's own text reaches the caller
    // unchanged.
    EXPECT_FALSE(connection.SendCode201161(text));
    EXPECT_EQ(text, "请稍候");
    // Closing comes last, since no later request could reach the server. EnterGame then explains
    // the failure in its text.
    connection.Close();
    EXPECT_FALSE(connection.EnterGame(text));
    EXPECT_EQ(text, "与服务器连接断开。");
    EXPECT_FALSE(connection.KeepAlive());
}

}  // namespace
}  // namespace conntest
