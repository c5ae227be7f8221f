/*
 * Runs requests over a loopback connection against a scripted peer and checks what the caller, the
 * stored replies and the notification queue show when a request times out, is closed, is answered
 * late or is cut off mid-send. The fixture connects a fresh socket for each test, so the first
 * request on it has sequence 1, and handlers pick their answer by that number. Socket subclasses
 * override one step of the send or close path to create moments that timing alone could not hit
 * reliably.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "SocketTestSupport.h"

using namespace sockettest;
using testpeers::CNotifyQueue;
using testpeers::CProtocolPeer;
using testpeers::PostedNotify;
using testpeers::ReceivedRequest;

namespace {

// Never answers: the requests wait until their time-out or Close.
void Silent(CProtocolPeer&, const ReceivedRequest&) {}

template <class Socket>
class RequestFixture : public PeerAndSocket<Socket> {
protected:
    // The poster is set before connecting, so a notification raised as soon as the connection is
    // up already goes to the queue. WaitForClient then makes sure the peer has accepted before a
    // test uses it.
    void SetUp() override
    {
        ASSERT_TRUE(this->peer.Start());
        this->socket.SetNotifyPoster(&this->queue);
        ASSERT_TRUE(ConnectDirect(this->socket, this->peer.Port()));
        ASSERT_TRUE(this->peer.WaitForClient(kWaitMs));
    }
    // The worker calls the overrides of the socket classes below until Close.
    void TearDown() override { this->socket.Close(); }
};

using SocketRequest = RequestFixture<TestSocket>;

}  // namespace

TEST_F(SocketRequest, CloseWhileARequestWaitsReleasesItAtOnce)
{
    peer.SetHandler(Silent);
    // Request blocks its caller, so it runs on a second thread while this one closes the socket.
    auto pending = std::async(std::launch::async, [this] {
        const auto start = std::chrono::steady_clock::now();
        RequestResult r = Request(socket, 201130, Text("running?"), true, 60000);
        return std::make_pair(r, std::chrono::steady_clock::now() - start);
    });
    // Without this wait Close could run before the request was sent, and the test would see a
    // refusal instead of a released wait.
    ASSERT_TRUE(peer.WaitForRequests(1, kWaitMs));
    socket.Close();
    ASSERT_EQ(pending.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    const auto [result, took] = pending.get();
    EXPECT_FALSE(result.ok);
    // A wait ended by Close reports timedOut as 1, just like one that ran out; a request refused
    // at the start reports 0.
    EXPECT_EQ(result.timedOut, 1);
    // Its own limit was a minute: only Close can have ended it.
    EXPECT_LT(took, std::chrono::seconds(30));
    // Closing from this side posts no notification.
    EXPECT_EQ(queue.Size(), 0u);
}

namespace {

// Sends a request from inside Close, after the peers were marked: it must be
// refused without a byte going out.
class RequestDuringClose : public TestSocket {
public:
    using TestSocket::TestSocket;
    RequestResult during;
    // TearDown closes the socket again, so this flag keeps the first attempt's result from being
    // overwritten.
    bool tried = false;
    int sendsDuringClose = 0;
    bool closing = false;

protected:
    void MarkPeersClosing() override
    {
        // The base marks the peers first; otherwise the request below would still find an open
        // connection and be sent.
        TestSocket::MarkPeersClosing();
        if (!tried && GetSocket() != kInvalidSocket) {
            tried = true;
            closing = true;
            during = Request(*this, 221080, Text("too late"));
            closing = false;
        }
    }
    int SendBytes(const void* data, std::size_t size) override
    {
        if (closing)
            ++sendsDuringClose;
        return TestSocket::SendBytes(data, size);
    }
};

using SocketRequestDuringClose = RequestFixture<RequestDuringClose>;

}  // namespace

TEST_F(SocketRequestDuringClose, ARequestAfterCloseBeganIsRefusedWithoutSending)
{
    ASSERT_TRUE(Request(socket, 1, Text("before")).ok);
    socket.Close();
    ASSERT_TRUE(socket.tried);
    EXPECT_FALSE(socket.during.ok);
    // RequestResult starts with timedOut at -1, so 0 shows that SendRequest set it while refusing.
    EXPECT_EQ(socket.during.timedOut, 0);
    EXPECT_EQ(socket.sendsDuringClose, 0);
    // Once the peer has seen the connection end, whatever was sent has reached it, so the count
    // below is final: just the "before" request.
    EXPECT_TRUE(peer.WaitForClientGone(kWaitMs));
    EXPECT_EQ(peer.Requests().size(), 1u);
}

TEST_F(SocketRequest, ALateReplyIsStoredAndTheNextRequestGetsItsOwn)
{
    // The first request is left to time out; the second is answered at once.
    peer.SetHandler([](CProtocolPeer& p, const ReceivedRequest& r) {
        if (r.sequence != 1)
            CProtocolPeer::EchoReply(p, r);
    });
    // The 50 ms limit runs out because the handler skips sequence 1.
    const RequestResult first = Request(socket, 201001, Text("first"), true, 50);
    EXPECT_FALSE(first.ok);
    EXPECT_EQ(first.timedOut, 1);
    EXPECT_EQ(socket.GetExpectedReply(*socket.FirstPeer()), 1);  // still awaited

    peer.Reply(1, 777, Text("late"));
    TestSocket::Stored stored;
    // Waiting here puts the late reply in the store before the second request is registered. The
    // next test covers the other order, where it arrives while sequence 2 is awaited.
    ASSERT_TRUE(socket.WaitForStoredReply(stored, kWaitMs));
    EXPECT_EQ(stored.sequence, 1);
    EXPECT_EQ(stored.code, 777);

    // Code 10 and the echoed text identify the peer's normal answer; 777 would mean the stored
    // late reply was handed out.
    const RequestResult second = Request(socket, 201002, Text("second"));
    EXPECT_TRUE(second.ok);
    EXPECT_EQ(second.code, 10);
    EXPECT_EQ(second.data, Text("second"));
}

TEST_F(SocketRequest, ALateReplyRightBeforeTheOwnOneIsPassedOver)
{
    // Both replies go out on one connection in this order, so the socket must read sequence 1
    // while it waits for 2.
    peer.SetHandler([](CProtocolPeer& p, const ReceivedRequest& r) {
        if (r.sequence == 2)
            p.Reply(1, 777, Text("late"));  // the abandoned one, then the real one
        if (r.sequence != 1)
            CProtocolPeer::EchoReply(p, r);
    });
    EXPECT_TRUE(Request(socket, 1, Text("first"), true, 50).timedOut);
    const RequestResult second = Request(socket, 2, Text("second"));
    EXPECT_TRUE(second.ok);
    EXPECT_EQ(second.code, 10);
    EXPECT_EQ(second.data, Text("second"));
    EXPECT_EQ(queue.Size(), 0u);  // a reply lower than the awaited one is no error
}

namespace {

// Stores a reply to the abandoned request while the next one is already
// registered, as a worker that finished it just then would.
class StaleStoreSocket : public TestSocket {
public:
    using TestSocket::TestSocket;

protected:
    bool SendFrame(PeerContext& peer, const CByteBuffer& frame) override
    {
        // The expected reply is already 2 here because a request is registered before its frame is
        // sent. Storing the stale record now, on the requester's own thread, guarantees that it is
        // there before the real reply can arrive.
        if (GetExpectedReply(peer) == 2 && !m_injected) {
            m_injected = true;
            MessageRecordPtr late = NewMessageRecord();
            late->code = 777;
            OnReplyComplete(peer, 1, NewMessageContext(), std::move(late));
        }
        return TestSocket::SendFrame(peer, frame);
    }

private:
    bool m_injected = false;
};

using SocketRequestStaleStore = RequestFixture<StaleStoreSocket>;

}  // namespace

TEST_F(SocketRequestStaleStore, ARequesterTakesOnlyItsOwnSequence)
{
    peer.SetHandler([](CProtocolPeer& p, const ReceivedRequest& r) {
        if (r.sequence != 1)
            CProtocolPeer::EchoReply(p, r);
    });
    EXPECT_TRUE(Request(socket, 1, Text("first"), true, 50).timedOut);
    const RequestResult second = Request(socket, 2, Text("second"));
    EXPECT_TRUE(second.ok);
    EXPECT_EQ(second.code, 10);
    EXPECT_EQ(second.data, Text("second"));
}

TEST_F(SocketRequest, ATimedOutRequestLeavesTheConnectionUsable)
{
    peer.SetHandler(Silent);
    const RequestResult r = Request(socket, 1, Text("x"), true, 20);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.timedOut, 1);
    // With no handler the peer answers by itself again, so the second request succeeds on the same
    // connection.
    peer.SetHandler(nullptr);
    EXPECT_TRUE(Request(socket, 2, Text("y")).ok);
}

namespace {

// The socket takes half of one frame and then fails.
class CutSendSocket : public TestSocket {
public:
    using TestSocket::TestSocket;
    bool cut = false;
    int sendsAfterCut = 0;

protected:
    // Before cut is set, sends pass through. The first send after that passes on half its bytes
    // and returns that shorter count; later ones fail. The error is set by hand because no system
    // call runs to set it.
    int SendBytes(const void* data, std::size_t size) override
    {
        if (!cut)
            return TestSocket::SendBytes(data, size);
        if (m_cutDone) {
            ++sendsAfterCut;
            SocketSetLastError(SocketErrorInvalidArgument());
            return -1;
        }
        m_cutDone = true;
        return TestSocket::SendBytes(data, size / 2);
    }

private:
    bool m_cutDone = false;
};

using SocketRequestCutSend = RequestFixture<CutSendSocket>;

}  // namespace

TEST_F(SocketRequestCutSend, AFrameSentInPartBreaksTheConnection)
{
    ASSERT_TRUE(Request(socket, 1, Text("whole")).ok);
    socket.cut = true;
    const RequestResult cut = Request(socket, 2, Pattern(100));
    EXPECT_FALSE(cut.ok);
    // A failed send is reported as a failure, not as a time-out, although the caller was willing
    // to wait.
    EXPECT_EQ(cut.timedOut, 0);
    PostedNotify error;
    ASSERT_TRUE(queue.WaitNext(error, kWaitMs));
    EXPECT_EQ(error.record->code, kNotifyError);
    EXPECT_EQ(error.record->dataLength, 0);
    EXPECT_EQ(error.context->token, socket.GetToken());
    // Nothing more goes out on the broken stream.
    const int before = socket.sendsAfterCut;
    EXPECT_FALSE(Request(socket, 3, Text("again")).ok);
    // A request that wants no reply must be refused too, since it would write to the same broken
    // stream.
    EXPECT_FALSE(Request(socket, 4, Text("again"), false).ok);
    EXPECT_EQ(socket.sendsAfterCut, before);
    socket.Close();
    // The break was reported once, and Close adds no second notification.
    EXPECT_EQ(queue.Size(), 0u);
}
