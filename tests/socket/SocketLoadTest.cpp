// The connection under load: TCP_NODELAY on every socket, one send call per
// message, a long send that Close ends, and Close from two threads at once.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

#include "SocketTestSupport.h"

using namespace sockettest;
using testpeers::CProtocolPeer;
using testpeers::ReceivedRequest;

namespace {

void Silent(CProtocolPeer&, const ReceivedRequest&) {}

// A blocking loopback connection made by hand, without any option set.
struct BarePair {
    SocketHandle listener = kInvalidSocket;
    SocketHandle client = kInvalidSocket;
    SocketHandle server = kInvalidSocket;

    BarePair()
    {
        std::uint16_t port = 0;
        listener = SocketListenLoopback(&port);
        std::uint32_t loopback = 0;
        SocketParseIPv4("127.0.0.1", &loopback);
        client = SocketCreateTcp();
        if (listener != kInvalidSocket && client != kInvalidSocket &&
            SocketStartConnect(client, loopback, port) == kSocketConnectDone)
            server = SocketAccept(listener);
    }
    ~BarePair()
    {
        SocketClose(client);
        SocketClose(server);
        SocketClose(listener);
    }
    bool Ok() const { return server != kInvalidSocket; }
};

}  // namespace

TEST(SocketNoDelay, EveryConnectionSocketSendsAtOnce)
{
    const Bytes key = GenerateKey();
    CProtocolPeer peer(PeerStages(key));
    ASSERT_TRUE(peer.Start());

    TestSocket direct(key);
    ASSERT_TRUE(ConnectDirect(direct, peer.Port()));
    EXPECT_TRUE(SocketNoDelay(direct.GetSocket()));
    direct.Close();

    // A socket connected elsewhere (as after a proxy's handshake) gets it when taken over.
    BarePair pair;
    ASSERT_TRUE(pair.Ok());
    EXPECT_FALSE(SocketNoDelay(pair.client));
    // The far end of the pair was accepted: the loopback servers' sockets have it too.
    EXPECT_TRUE(SocketNoDelay(pair.server));
    TestSocket attached(key);
    const Bytes hello = HelloBytes();
    const SocketHandle handed = pair.client;
    pair.client = kInvalidSocket;  // the connection owns it now
    ASSERT_TRUE(attached.Attach(handed, 0, 1, 0, hello.data(), int(hello.size()), kWaitMs, nullptr, 0, 5));
    EXPECT_TRUE(SocketNoDelay(attached.GetSocket()));
    attached.Close();
}

namespace {

// Counts the send calls of the connection's socket.
class CountingSendSocket : public TestSocket {
public:
    using TestSocket::TestSocket;
    std::atomic<int> sends{0};

protected:
    int SendBytes(const void* data, std::size_t size) override
    {
        ++sends;
        return TestSocket::SendBytes(data, size);
    }
};

}  // namespace

TEST(SocketSend, TheFramesOfOneMessageGoOutInOneSendCall)
{
    const Bytes key = GenerateKey();
    CProtocolPeer peer(PeerStages(key));
    ASSERT_TRUE(peer.Start());
    CountingSendSocket socket(key);
    ASSERT_TRUE(ConnectDirect(socket, peer.Port()));
    ASSERT_TRUE(peer.WaitForClient(kWaitMs));
    const int afterHello = socket.sends.load();
    // Two pieces, so two frames; an empty socket buffer takes them at once.
    const Bytes data = Pattern(6000);
    const RequestResult r = Request(socket, 221080, data);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.data, data);
    EXPECT_EQ(socket.sends.load() - afterHello, 1);
    socket.Close();
}

namespace {

// A server that takes the connection but reads nothing until told, so that the
// client's socket buffer fills and a long send has to wait for room.
class StalledServer {
public:
    StalledServer() { m_listener = SocketListenLoopback(&m_port); }
    ~StalledServer()
    {
        StartReading();
        if (m_reader.joinable())
            m_reader.join();
        SocketClose(m_client);
        SocketClose(m_listener);
    }
    std::uint16_t Port() const { return m_port; }
    bool Accept()
    {
        m_client = SocketAccept(m_listener);
        if (m_client == kInvalidSocket)
            return false;
        m_reader = std::thread([this] {
            {
                std::unique_lock<std::mutex> lock(m_lock);
                if (!m_changed.wait_for(lock, std::chrono::milliseconds(kWaitMs), [this] { return m_read; }))
                    return;
            }
            // Reads everything until the client's end closes (or the limit passes).
            std::uint8_t block[65536];
            while (testpeers::WaitReadable(m_client, kInvalidSocket) && SocketRecv(m_client, block, sizeof block) > 0) {
            }
        });
        return true;
    }
    void StartReading()
    {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_read = true;
        }
        m_changed.notify_all();
    }

private:
    SocketHandle m_listener = kInvalidSocket;
    SocketHandle m_client = kInvalidSocket;
    std::uint16_t m_port = 0;
    std::thread m_reader;
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_read = false;
};

// Holds the first send that would block until Close has stopped the worker, and
// then lets the server read: a sender that went on waiting for room after Close
// began would now get it and send again.
class StallingSocket : public TestSocket {
public:
    StallingSocket(const Bytes& key, StalledServer& server) : TestSocket(key), m_server(server) {}
    std::atomic<int> sendsAfterStall{0};

    bool WaitStalled(int timeoutMs)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return m_stalled; });
    }

protected:
    int SendBytes(const void* data, std::size_t size) override
    {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            if (m_stalled)
                ++sendsAfterStall;
        }
        const int n = TestSocket::SendBytes(data, size);
        if (n >= 0 || !SocketErrorIsWouldBlock(SocketLastError()))
            return n;
        const int error = SocketLastError();
        std::unique_lock<std::mutex> lock(m_lock);
        if (!m_stalled) {
            m_stalled = true;
            m_changed.notify_all();
            m_changed.wait_for(lock, std::chrono::milliseconds(kWaitMs), [this] { return m_closing; });
        }
        SocketSetLastError(error);
        return n;
    }
    void MarkPeersClosing() override
    {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_closing = true;
        }
        m_changed.notify_all();
        m_server.StartReading();
        TestSocket::MarkPeersClosing();
    }

private:
    StalledServer& m_server;
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_stalled = false;
    bool m_closing = false;
};

}  // namespace

TEST(SocketClose, EndsTheWaitOfALongSendAndReturnsAfterIt)
{
    const Bytes key = GenerateKey();
    StalledServer server;
    StallingSocket socket(key, server);
    testpeers::CNotifyQueue queue;
    socket.SetNotifyPoster(&queue);
    ASSERT_TRUE(ConnectDirect(socket, server.Port()));
    ASSERT_TRUE(server.Accept());

    // Unwaited requests until the socket takes no more; the last one waits for room.
    auto sending = std::async(std::launch::async, [&socket] {
        const Bytes data = Pattern(200000);
        for (int i = 0; i < 1000; ++i) {
            const RequestResult r = Request(socket, 221080, data, false);
            if (!r.ok)
                return r;
        }
        return RequestResult();
    });
    ASSERT_TRUE(socket.WaitStalled(kWaitMs));
    socket.Close();
    ASSERT_EQ(sending.wait_for(std::chrono::milliseconds(kWaitMs)), std::future_status::ready);
    const RequestResult last = sending.get();
    EXPECT_FALSE(last.ok);
    EXPECT_EQ(last.timedOut, 0);
    // Nothing went out once Close had begun, though the server now reads.
    EXPECT_EQ(socket.sendsAfterStall.load(), 0);
    EXPECT_EQ(socket.GetSocket(), kInvalidSocket);
    // The frame cut by Close is no transport error of its own.
    EXPECT_EQ(queue.Size(), 0u);
}

TEST(SocketClose, TwoThreadsCloseOneConnectionWhileARequestWaits)
{
    const Bytes key = GenerateKey();
    CProtocolPeer peer(PeerStages(key));
    peer.SetHandler(Silent);
    ASSERT_TRUE(peer.Start());
    TestSocket socket(key);
    testpeers::CNotifyQueue queue;
    socket.SetNotifyPoster(&queue);
    ASSERT_TRUE(ConnectDirect(socket, peer.Port()));
    ASSERT_TRUE(peer.WaitForClient(kWaitMs));

    auto pending = std::async(std::launch::async, [&socket] { return Request(socket, 201130, Text("wait"), true, 60000); });
    ASSERT_TRUE(peer.WaitForRequests(1, kWaitMs));
    // Both threads are let go together, so that their Close calls overlap.
    std::mutex lock;
    std::condition_variable changed;
    int arrived = 0;
    const auto closer = [&] {
        {
            std::unique_lock<std::mutex> guard(lock);
            ++arrived;
            changed.notify_all();
            changed.wait(guard, [&] { return arrived == 2; });
        }
        socket.Close();
        // Whichever Close returns, the connection is gone by then.
        EXPECT_EQ(socket.GetSocket(), kInvalidSocket);
        EXPECT_EQ(socket.GetToken(), 0);
    };
    std::thread first(closer), second(closer);
    first.join();
    second.join();
    ASSERT_EQ(pending.wait_for(std::chrono::milliseconds(kWaitMs)), std::future_status::ready);
    const RequestResult r = pending.get();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.timedOut, 1);
    // Once more, and a request after it, find nothing to use.
    socket.Close();
    EXPECT_FALSE(Request(socket, 1, Text("late")).ok);
    EXPECT_TRUE(peer.WaitForClientGone(kWaitMs));
    EXPECT_EQ(queue.Size(), 0u);
}
