// The connection's costs on loopback: a small request's round trip through
// SendRequest to the test server and back, against a plain TCP ping-pong of the
// same byte counts in the same run; and how many small notifications a second the
// worker reassembles and posts.
#include <benchmark/benchmark.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>

#include "bench/BenchSupport.h"
#include "tests/peers/PeerSockets.h"
#include "tests/peers/ProtocolPeer.h"
#include "transport/HzqSocket.h"

namespace {

using bench::BenchKey;
using bench::Stages;
using testpeers::Bytes;
using testpeers::CProtocolPeer;

constexpr std::size_t kRequestData = 16;
constexpr int kBurst = 1000;

// Counts the posts and frees them, as a receiver that does nothing else would.
class CountingPoster : public IServerNotifyPoster {
public:
    bool PostToWindow(NotifyWindow, MessageContext* context, MessageRecord* record) override
    {
        return Take(context, record);
    }
    bool PostToThread(NotifyThreadId, MessageContext* context, MessageRecord* record) override
    {
        return Take(context, record);
    }
    long Count() const { return m_count.load(); }
    // The next WaitForTarget ends once count posts were counted in all.
    void Arm(long count) { m_target.store(count); }
    bool WaitForTarget(int timeoutMs)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        return m_reached.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                  [this] { return m_count.load() >= m_target.load(); });
    }

private:
    bool Take(MessageContext* context, MessageRecord* record)
    {
        FreeServerNotify(context, record);
        if (m_count.fetch_add(1) + 1 == m_target.load()) {
            std::lock_guard<std::mutex> guard(m_lock);
            m_reached.notify_all();
        }
        return true;
    }

    std::mutex m_lock;
    std::condition_variable m_reached;
    std::atomic<long> m_count{0};
    std::atomic<long> m_target{-1};
};

// One server and one connection for the whole run.
struct Connection {
    CProtocolPeer peer{Stages()};
    CountingPoster poster;
    CHzqSocket socket{BenchKey(), kTransportKeyBits, kStageAes, kStageStored, 1, kPieceSize};
    bool ok = false;

    Connection()
    {
        socket.SetNotifyPoster(&poster);
        const Bytes hello(kHelloText, kHelloText + kHelloTextLength);
        ok = peer.Start() &&
             socket.CreateAndConnect("127.0.0.1", peer.Port(), 10, 0, 1, 0, hello.data(), int(hello.size()), 10000) &&
             peer.WaitForClient(10000);
    }
    ~Connection() { socket.Close(); }
};

Connection& Shared()
{
    static Connection connection;
    return connection;
}

void SendRequestRoundTrip(benchmark::State& state)
{
    Connection& c = Shared();
    if (!c.ok) {
        state.SkipWithError("no connection");
        return;
    }
    Bytes data(kRequestData, 0x5A);
    MessageContext context;
    context.needReply = 1;
    MessageRecord request;
    request.code = 201020;
    request.dataLength = int32_t(data.size());
    request.data = data.data();
    for (auto _ : state) {
        MessageRecord reply;
        int timedOut = 0;
        if (!c.socket.SendRequest(context, request, &reply, &timedOut, 10000, 0, 0, 1, nullptr, 0)) {
            state.SkipWithError("request failed");
            break;
        }
        FreeMessageData(&reply);
    }
}
BENCHMARK(SendRequestRoundTrip)->UseRealTime();

// The same bytes each way on blocking sockets: the client writes the request's
// frame, the server reads it whole and writes the reply's frame.
void PlainPingPong(benchmark::State& state)
{
    Connection& c = Shared();
    const Bytes data(kRequestData, 0x5A);
    const std::size_t requestBytes = c.peer.MessageFrames(kChunkKindMessage, 1, 201020, data).size();
    const std::size_t replyBytes = c.peer.MessageFrames(kChunkKindReply, 1, 10, data).size();

    std::uint16_t port = 0;
    const SocketHandle listener = SocketListenLoopback(&port);
    std::uint32_t loopback = 0;
    SocketParseIPv4("127.0.0.1", &loopback);
    const SocketHandle client = SocketCreateTcp();
    if (listener == kInvalidSocket || client == kInvalidSocket ||
        SocketStartConnect(client, loopback, port) != kSocketConnectDone) {
        state.SkipWithError("no loopback pair");
        SocketClose(listener);
        SocketClose(client);
        return;
    }
    const SocketHandle server = SocketAccept(listener);
    std::atomic<bool> stop{false};
    std::thread echo([&] {
        Bytes in(requestBytes), out(replyBytes, 0xA5);
        for (;;) {
            std::size_t got = 0;
            while (got < in.size()) {
                const int n = SocketRecv(server, in.data() + got, in.size() - got);
                if (n <= 0)
                    return;
                got += std::size_t(n);
            }
            if (stop || SocketSend(server, out.data(), out.size()) != int(out.size()))
                return;
        }
    });
    Bytes out(requestBytes, 0x5A), in(replyBytes);
    for (auto _ : state) {
        if (SocketSend(client, out.data(), out.size()) != int(out.size())) {
            state.SkipWithError("send failed");
            break;
        }
        std::size_t got = 0;
        while (got < in.size()) {
            const int n = SocketRecv(client, in.data() + got, in.size() - got);
            if (n <= 0)
                break;
            got += std::size_t(n);
        }
    }
    stop = true;
    SocketClose(client);  // ends the echo thread's read
    echo.join();
    SocketClose(server);
    SocketClose(listener);
    state.counters["request_bytes"] = double(requestBytes);
    state.counters["reply_bytes"] = double(replyBytes);
}
BENCHMARK(PlainPingPong)->UseRealTime();

// Bursts of small notifications written by the server in one go; each iteration
// ends when the worker has posted the whole burst.
void NotificationsThroughTheWorker(benchmark::State& state)
{
    Connection& c = Shared();
    if (!c.ok) {
        state.SkipWithError("no connection");
        return;
    }
    Bytes burst;
    const Bytes data(kRequestData, 0x33);
    for (int i = 0; i < kBurst; ++i) {
        const Bytes frames = c.peer.MessageFrames(kChunkKindMessage, c.peer.NextNotificationSequence(), 300000, data);
        burst.insert(burst.end(), frames.begin(), frames.end());
    }
    for (auto _ : state) {
        c.poster.Arm(c.poster.Count() + kBurst);
        c.peer.SendRaw(burst);
        if (!c.poster.WaitForTarget(10000)) {
            state.SkipWithError("notifications went missing");
            break;
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kBurst);
}
BENCHMARK(NotificationsThroughTheWorker)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    bench::RunWithRatios(argc, argv, [](const bench::RatioReporter& reporter) {
        bench::PrintRatio(reporter, "request round trip / plain TCP ping-pong", "SendRequestRoundTrip/real_time",
                          "PlainPingPong/real_time", "aim: at most 1.5");
        const auto rate = reporter.rates.find("NotificationsThroughTheWorker/real_time");
        if (rate != reporter.rates.end())
            std::printf("%-44s %8.0f   (aim: at least 100000)\n", "notifications per second", rate->second);
    });
    Shared().socket.Close();
    return 0;
}
