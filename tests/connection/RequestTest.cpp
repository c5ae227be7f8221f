// The request operation against the test server: the reply-code rules, the
// local codes 1030 and 1031, requests that do not wait, and the round-trip
// statistics that the keep-alive sends.

#include "tests/connection/ConnectionTestSupport.h"

#include "transport/GameReplyTexts.h"

namespace conntest {
namespace {

constexpr int32_t kTestCode = 777001;  // a code with no meaning to the connection

struct Outcome {
    bool result = false;
    std::string text;
    // Starts at a value no test expects, so a request that forgets to set the code is noticed.
    int32_t replyCode = -5;
    int32_t size = 0;
    Bytes data;
};

class RequestTest : public ConnectionFixture {
protected:
    // out.size goes in as the length of the request and comes back as the length of the reply.
    // textBefore lets a test see whether Request replaced the text or left it alone. Empty data is
    // passed as null with size 0.
    Outcome Send(int32_t code, const Bytes& data, int wait, const std::string& textBefore = "before")
    {
        Outcome out;
        out.text = textBefore;
        out.size = int32_t(data.size());
        GameReplyData reply;
        out.result = connection.Request(out.text, code, out.size, data.empty() ? nullptr : data.data(),
                                        out.replyCode, reply, wait);
        // The bytes are copied because reply, which holds the block, ends with this call.
        if (reply && out.size > 0)
            out.data.assign(reply.get(), reply.get() + out.size);
        else
            EXPECT_EQ(out.size, 0) << "a size comes only with a block";
        return out;
    }
};

TEST_F(RequestTest, NotConnectedGives1031WithoutSending)
{
    const Outcome out = Send(kTestCode, {1, 2, 3}, 1);
    EXPECT_FALSE(out.result);
    EXPECT_EQ(out.replyCode, kReplyNotConnected);
    EXPECT_EQ(out.text, "与服务器连接断开。");
    EXPECT_EQ(server->Clients(), 0);

    // A connection that was open and then closed must behave like one that never opened.
    ASSERT_TRUE(ConnectDirect());
    connection.Close();
    EXPECT_EQ(Send(kTestCode, {}, 1).replyCode, kReplyNotConnected) << "after Close as well";
}

TEST_F(RequestTest, ReplyCodeRules)
{
    ASSERT_TRUE(ConnectDirect());
    struct Case {
        const char* what;
        ServerAnswer answer;
        bool result;
        int32_t replyCode;
        const char* text;  // what the caller's "before" becomes
        Bytes data;
    };
    // The result says that a coded reply arrived, not that the server agreed: the refusal 1010
    // still gives true, and only its text changes. Codes without a text in the table leave
    // "before" standing. A server text is the exception: it gives false and no data, and its bytes
    // become the text up to the first zero or the end of the block, so 'o', 'k', 0, 'x' gives
    // "ok".
    const Case cases[] = {
        {"accepted with data", ServerAnswer::Reply(10, {9, 8, 7}), true, 10, "before", {9, 8, 7}},
        {"accepted without data", ServerAnswer::Reply(10), true, 10, "before", {}},
        {"coded refusal with a text", ServerAnswer::Reply(1010, {1}), true, 1010, "请求处理失败。", {1}},
        {"refusal in the second table only", ServerAnswer::Reply(60019), true, 60019, "before", {}},
        {"code without a text", ServerAnswer::Reply(77), true, 77, "before", {}},
        {"one of the three enter codes", ServerAnswer::Reply(210078), true, 210078, "进入游戏失败，请重新开始。", {}},
        {"the server's own text", ServerAnswer::Text("桌子已满，请换桌。"), false, kReplyServerText,
         "桌子已满，请换桌。", {}},
        {"a server text that is not terminated", ServerAnswer::Reply(kReplyServerText, {'a', 'b', 'c'}), false,
         kReplyServerText, "abc", {}},
        {"a server text that stops early", ServerAnswer::Reply(kReplyServerText, {'o', 'k', 0, 'x', '%', 'n'}),
         false, kReplyServerText, "ok", {}},
    };
    // The cases share one connection, so a reply that is not read to its end would upset the case
    // after it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Answer(kTestCode, c.answer);
        const Outcome out = Send(kTestCode, {4, 5, 6}, 1);
        EXPECT_EQ(out.result, c.result);
        EXPECT_EQ(out.replyCode, c.replyCode);
        EXPECT_EQ(out.text, c.text);
        EXPECT_EQ(out.data, c.data);
    }
    const auto requests = server->Requests();
    // As many requests as cases: a refused request is not sent a second time.
    ASSERT_EQ(requests.size(), std::size(cases));
    EXPECT_EQ(requests.back().data, (Bytes{4, 5, 6}));
    EXPECT_TRUE(requests.back().needReply);
}

TEST_F(RequestTest, NoAnswerTimesOutWith1030)
{
    ASSERT_TRUE(ConnectDirect());
    Answer(kTestCode, ServerAnswer::Silent());
    // Shortens the limit so that the test does not sit out the ordinary one. It stays in force for
    // the second request too, which is answered well within it.
    connection.OverrideRequestTimeout(200);
    const Outcome out = Send(kTestCode, {1}, 1);
    EXPECT_FALSE(out.result);
    EXPECT_EQ(out.replyCode, kReplyTimedOut);
    EXPECT_EQ(out.text, "请求处理超时。");
    EXPECT_EQ(connection.GetRoundTripStats().Count(), 0u) << "a failed request is not timed";

    // The connection goes on: the next request gets its own reply.
    Answer(kTestCode, ServerAnswer::Reply(10, {42}));
    // The request that timed out must not leave the connection waiting for its reply: the 42 has
    // to reach this second request.
    const Outcome next = Send(kTestCode, {2}, 1);
    EXPECT_TRUE(next.result);
    EXPECT_EQ(next.data, Bytes{42});
}

TEST_F(RequestTest, WithoutWaitOnlyTheSendCounts)
{
    ASSERT_TRUE(ConnectDirect());
    // With wait 0 the result tells only that the request was sent, so the code is 0, the text is
    // unchanged and there is no reply block.
    const Outcome out = Send(kTestCode, {1, 2}, 0);
    EXPECT_TRUE(out.result);
    EXPECT_EQ(out.replyCode, 0);
    EXPECT_EQ(out.size, 0);
    EXPECT_EQ(out.text, "before");
    EXPECT_EQ(connection.GetRoundTripStats().Count(), 0u);
    // Send returned without any sign from the server, so the test has to wait for the request to
    // arrive before it looks at it.
    const auto request = Received(1);
    EXPECT_FALSE(request.needReply);
    EXPECT_EQ(request.data, (Bytes{1, 2}));
}

// Covers a negative size, then a size of 4 without data. Both must fail on the client's side,
// before any byte goes out.
TEST_F(RequestTest, BadArgumentsAreRefusedBeforeSending)
{
    ASSERT_TRUE(ConnectDirect());
    std::string text;
    int32_t size = -1;
    int32_t code = 0;
    GameReplyData reply;
    EXPECT_FALSE(connection.Request(text, kTestCode, size, nullptr, code, reply, 1));
    EXPECT_EQ(text, "请求发送失败。");
    size = 4;
    EXPECT_FALSE(connection.Request(text, kTestCode, size, nullptr, code, reply, 1));
    EXPECT_TRUE(server->Requests().empty());
}

// Asks for the limits alone, in seconds, so it needs no connection and waits for nothing.
TEST_F(RequestTest, TimeOutsByCode)
{
    const std::pair<int32_t, int> table[] = {
        {200110, 30}, {214000, 30}, {214001, 30}, {214010, 30}, {201001, 15},
        {201125, 5},  {201130, 5},  {221080, 10}, {201020, 10}, {0, 10},
    };
    for (const auto& [code, seconds] : table)
        EXPECT_EQ(connection.TimeoutSeconds(code), seconds) << code;
}

TEST_F(RequestTest, ReplyTextTables)
{
    // One string runs through all the calls on purpose: a code that is not in a table is
    // recognised by the text of the call before it staying in place.
    std::string text = "kept";
    connection.ReplyText(text, 1020);
    EXPECT_EQ(text, "kept") << "1020 is only in the account table";
    connection.ReplyText(text, 210010);
    EXPECT_EQ(text, "游戏还没有准备好,请稍候再旁观。");
    connection.AccountReplyText2(text, 1020);
    EXPECT_EQ(text, "密码错误。");
    connection.AccountReplyText2(text, 210010);
    EXPECT_EQ(text, "密码错误。") << "unlisted codes leave the text";
    connection.AccountReplyText2(text, 60101);
    EXPECT_EQ(text, "帐户已被禁用，请与管理员联系。");
    connection.AccountReplyText(text, 60101);
    EXPECT_EQ(text, "帐户已被禁用，请与管理员联系。") << "the safe box's table is not here";
}

// Ticks that the test sets, so that the round trips have exact lengths.
class ScriptedTicks {
public:
    void Push(std::initializer_list<uint32_t> ticks) { m_ticks.insert(m_ticks.end(), ticks); }
    // Once the script is used up it repeats the last tick, so further calls see a clock that
    // stands still.
    uint32_t Next()
    {
        if (m_ticks.empty())
            return m_last;
        m_last = m_ticks.front();
        m_ticks.pop_front();
        return m_last;
    }

private:
    std::deque<uint32_t> m_ticks;
    uint32_t m_last = 0;
};

TEST_F(RequestTest, KeepAliveSendsTheRoundTripsSinceTheLastOne)
{
    ASSERT_TRUE(ConnectDirect());
    ScriptedTicks ticks;
    connection.SetTickSource([&] { return ticks.Next(); });

    // Two timed requests of 100 ms and 300 ms (the second across the tick counter's wrap).
    ticks.Push({1000, 1100, 0xFFFFFF00u, 0xFFFFFF00u + 300});
    // Each request that waits takes one tick at its start and one at its end. The first is 1100 -
    // 1000 = 100. In the second, 0xFFFFFF00 + 300 wraps to 44, and unsigned subtraction still
    // gives 300.
    EXPECT_TRUE(Send(kTestCode, {}, 1).result);
    EXPECT_TRUE(Send(kTestCode, {}, 1).result);
    EXPECT_TRUE(Send(kTestCode, {}, 0).result) << "not timed";
    EXPECT_EQ(connection.GetRoundTripStats().Count(), 2u);
    EXPECT_TRUE(connection.KeepAlive());
    // Number 4, after the three requests above; the one without a wait was sent too, although it
    // was not timed.
    auto request = Received(4);
    EXPECT_EQ(request.code, kRequestKeepAlive);
    EXPECT_FALSE(request.needReply);
    // The average (100 + 300) / 2 = 200 is at offset 4 and the maximum 300 at offset 8.
    EXPECT_EQ(request.data, RecordBytes(16).Int(0, host.userId).Int(4, 200).Int(8, 300).bytes);

    // Nothing timed since: zeros.
    EXPECT_TRUE(connection.KeepAlive());
    // The keep-alive before this one took the statistics and reset them, so only the user id is
    // left.
    EXPECT_EQ(Received(5).data, RecordBytes(16).Int(0, host.userId).bytes);

    // Capped at 60000.
    ticks.Push({0, 90000});
    EXPECT_TRUE(Send(kTestCode, {}, 1).result);
    EXPECT_TRUE(connection.KeepAlive());
    // The 90000 ms round trip is cut to 60000 both as average and as maximum. The timed request
    // was number 6, so this keep-alive is number 7.
    EXPECT_EQ(Received(7).data, RecordBytes(16).Int(0, host.userId).Int(4, 60000).Int(8, 60000).bytes);
    EXPECT_EQ(server->KeepAlives(), 3);
    EXPECT_EQ(server->LastKeepAlive().maximumMs, 60000u);
}

TEST(RoundTripStats, AverageMaximumAndReset)
{
    CRoundTripStats stats;
    // Both start at 1, so the zeros below prove that Take writes them even when nothing was added
    // and there is no count to divide by.
    uint32_t average = 1;
    uint32_t maximum = 1;
    stats.Take(60000, average, maximum);
    EXPECT_EQ(average, 0u);
    EXPECT_EQ(maximum, 0u);
    stats.Add(10);
    stats.Add(21);
    stats.Take(60000, average, maximum);
    // The total is 31 over two round trips, and the half is dropped.
    EXPECT_EQ(average, 15u) << "integer division";
    EXPECT_EQ(maximum, 21u);
    // The sum does not fit in 32 bits and would wrap to 0xFFFFFFE0. The held total gives an
    // average of 0x7FFFFFFF, which the limit passed to Take then cuts to 60000.
    stats.Add(0xFFFFFFF0u);
    stats.Add(0xFFFFFFF0u);
    EXPECT_EQ(stats.Total(), 0xFFFFFFFFu) << "held at the top, not wrapped";
    stats.Take(60000, average, maximum);
    EXPECT_EQ(average, 60000u);
    EXPECT_EQ(maximum, 60000u);
    EXPECT_EQ(stats.Count(), 0u);
}

}  // namespace
}  // namespace conntest
