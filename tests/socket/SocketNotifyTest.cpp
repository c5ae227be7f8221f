#include <gtest/gtest.h>

#include <thread>

#include "SocketTestSupport.h"

using namespace sockettest;
using testpeers::CNotifyQueue;
using testpeers::CProtocolPeer;
using testpeers::PostedNotify;

namespace {

class SocketNotify : public PeerAndSocket<> {
protected:
    void Connect(NotifyWindow window, NotifyThreadId thread)
    {
        ASSERT_TRUE(peer.Start());
        socket.SetNotifyPoster(&queue);
        ASSERT_TRUE(ConnectDirect(socket, peer.Port(), thread, window));
        ASSERT_TRUE(peer.WaitForClient(kWaitMs));
    }

    // Close joins the worker: whatever it was going to post is in the queue now.
    std::size_t RemainingAfterClose()
    {
        socket.Close();
        return queue.Size();
    }
};

}  // namespace

TEST_F(SocketNotify, TheServerClosingGivesOneClosedEvent)
{
    Connect(0, 99);
    const int32_t token = socket.GetToken();
    const int32_t handle = int32_t(socket.GetSocket());
    peer.Notify(500, Text("last words"));
    peer.CloseClient();
    PostedNotify last, closed;
    ASSERT_TRUE(queue.WaitNext(last, kWaitMs));
    EXPECT_EQ(last.record->code, 500);  // what came before the close is delivered first
    ASSERT_TRUE(queue.WaitNext(closed, kWaitMs));
    EXPECT_EQ(closed.record->code, kNotifyClosed);
    EXPECT_EQ(closed.record->dataLength, 0);
    EXPECT_EQ(closed.record->data, nullptr);
    EXPECT_EQ(closed.context->socket, handle);
    EXPECT_EQ(closed.context->sequence, 0);
    EXPECT_EQ(closed.context->needReply, 0);
    EXPECT_EQ(closed.context->token, token);
    EXPECT_EQ(closed.thread, 99u);
    // The library does not close by itself, and the ended socket is not polled
    // again (it would report the end over and over).
    EXPECT_EQ(socket.GetSocket(), SocketHandle(handle));
    EXPECT_EQ(RemainingAfterClose(), 0u);
}

TEST_F(SocketNotify, SendingAfterTheServerHasGoneOnlyFails)
{
    // A write to a connection the other end has reset must come back as an error,
    // never as a signal that ends the process.
    Connect(0, 99);
    peer.CloseClient();
    PostedNotify closed;
    ASSERT_TRUE(queue.WaitForCode(kNotifyClosed, closed, kWaitMs));
    for (int i = 0; i < 3; ++i)
        Request(socket, 201020, Pattern(200000), false);
    EXPECT_FALSE(Request(socket, 201020, Pattern(3000)).ok);
    socket.Close();
}

TEST_F(SocketNotify, ABadFrameGivesOneErrorAndTheStreamGoesOn)
{
    Connect(0, 99);
    peer.SendBadFrame();
    peer.Notify(600, Text("after"));
    // The error of a read is posted once the read's frames are handled, so when
    // both come in one read the good message is first.
    PostedNotify one, two;
    ASSERT_TRUE(queue.WaitNext(one, kWaitMs));
    ASSERT_TRUE(queue.WaitNext(two, kWaitMs));
    PostedNotify& error = one.record->code == kNotifyError ? one : two;
    PostedNotify& after = one.record->code == kNotifyError ? two : one;
    EXPECT_EQ(error.record->code, kNotifyError);
    EXPECT_EQ(error.context->token, socket.GetToken());
    EXPECT_EQ(after.record->code, 600);
    EXPECT_EQ(DataOf(*after.record), Text("after"));
    EXPECT_TRUE(Request(socket, 1, Text("still fine")).ok);
    EXPECT_EQ(RemainingAfterClose(), 0u);
}

TEST_F(SocketNotify, AReplyNobodyAwaitsIsAnError)
{
    Connect(0, 99);
    peer.Reply(5, 10, Text("unasked"));
    PostedNotify error;
    ASSERT_TRUE(queue.WaitNext(error, kWaitMs));
    EXPECT_EQ(error.record->code, kNotifyError);
    EXPECT_EQ(RemainingAfterClose(), 0u);
}

TEST_F(SocketNotify, OnlyTheThreadWhenNoWindowIsSet)
{
    Connect(0, 1234);
    peer.Notify(700, Text("x"));
    PostedNotify n;
    ASSERT_TRUE(queue.WaitNext(n, kWaitMs));
    EXPECT_FALSE(n.toWindow);
    EXPECT_EQ(n.thread, 1234u);
    EXPECT_EQ(RemainingAfterClose(), 0u);
}

TEST_F(SocketNotify, AWindowAndAThreadEachGetTheirOwnCopies)
{
    Connect(0xBEEF, 1234);
    peer.Notify(701, Text("both"));
    PostedNotify first, second;
    ASSERT_TRUE(queue.WaitNext(first, kWaitMs));
    ASSERT_TRUE(queue.WaitNext(second, kWaitMs));
    EXPECT_TRUE(first.toWindow);
    EXPECT_EQ(first.window, NotifyWindow(0xBEEF));
    EXPECT_FALSE(second.toWindow);
    EXPECT_EQ(second.thread, 1234u);
    EXPECT_NE(first.record.get(), second.record.get());
    EXPECT_NE(first.record->data, second.record->data);
    EXPECT_EQ(DataOf(*first.record), DataOf(*second.record));
    EXPECT_EQ(first.context->token, second.context->token);
    EXPECT_EQ(RemainingAfterClose(), 0u);
}

TEST_F(SocketNotify, RecordsOfAFailedPostAreFreedByThePoster)
{
    // The leak checker of the sanitizer build sees any record left behind.
    Connect(0, 1234);
    queue.SetRefuse(true);
    peer.Notify(800, Pattern(5000));
    peer.CloseClient();
    ASSERT_TRUE(queue.WaitForRefused(2, kWaitMs));
    EXPECT_EQ(RemainingAfterClose(), 0u);
}

TEST_F(SocketNotify, ManyNotificationsInOneReadArriveInOrder)
{
    Connect(0, 1);
    Bytes burst;
    for (int i = 0; i < 200; ++i) {
        const Bytes frames = peer.MessageFrames(kChunkKindMessage, peer.NextNotificationSequence(), 1000 + i,
                                                Pattern(std::size_t(i * 37 % 5000), std::uint32_t(i)));
        burst.insert(burst.end(), frames.begin(), frames.end());
    }
    peer.SendRaw(burst);
    for (int i = 0; i < 200; ++i) {
        PostedNotify n;
        ASSERT_TRUE(queue.WaitNext(n, kWaitMs)) << i;
        EXPECT_EQ(n.record->code, 1000 + i);
        EXPECT_EQ(DataOf(*n.record), Pattern(std::size_t(i * 37 % 5000), std::uint32_t(i)));
    }
    EXPECT_EQ(RemainingAfterClose(), 0u);
}
