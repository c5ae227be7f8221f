// The connection's costs on loopback.
//
// Through the project's test server: the round trip of waited requests of 16, 1000,
// 16000 and 200000 bytes (each answered with as many bytes), and of a waited request
// right after two unwaited sends, once with the stages storing and once with the
// cipher on. Each is set against a plain TCP exchange of the same bytes that also
// does the per-byte work no message can avoid: the CRC-32 of every frame on both
// ends and, with the cipher on, the cipher on both ends.
//
// Through the worker: 16000-byte notifications (four frames each) against plain TCP
// carrying the same bytes with their CRC work, and bursts of small notifications.
// Against the tests' own peer: a small request's round trip against a plain TCP
// ping-pong of the same byte counts.
//
// Each pair is timed in turns over several rounds (bench::MeasurePair), so that a
// busy machine slows both sides alike; the aims take the medians.
#include <benchmark/benchmark.h>

#include <atomic>
#include <condition_variable>
#if defined(__GLIBC__)
#include <malloc.h>
#include <sched.h>
#endif
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "bench/BenchSupport.h"
#include "tests/peers/PeerSockets.h"
#include "tests/peers/ProtocolPeer.h"
#include "tools/testserver/TestGameServer.h"
#include "transport/AesCipher.h"
#include "transport/Crc32.h"
#include "transport/Frames.h"
#include "transport/HzqSocket.h"

namespace {

using bench::BenchKey;
using bench::Stages;
using testpeers::Bytes;
using testpeers::CProtocolPeer;

constexpr std::size_t kRequestData = 16;
constexpr int kBurst = 1000;
constexpr std::size_t kRoundTripSizes[] = {16, 1000, 16000, 200000};
constexpr std::size_t kAfterSendsData = 1000;  // one frame each
constexpr std::size_t kLargeNotifyData = 16000;
constexpr int kLargeBurst = 64;
constexpr int32_t kFirstBenchCode = 300100;   // no framework request has these
constexpr int32_t kUnwaitedCode = 300200;
constexpr int kWaitMs = 10000;

// The far ends (the test server, the peer, the plain exchanges' far threads) run on a
// core of their own, as a server runs on its own machine, and the client's threads on
// the other cores. Left to itself the scheduler sometimes puts both ends of a plain
// exchange on one core, where a round trip is two thread switches and no wake-up at
// all, and sometimes not: the baseline would change its nature from run to run.
// A thread takes the cores of the thread that starts it.
class Cores {
public:
    static Cores& Get()
    {
        static Cores cores;
        return cores;
    }
    void Near() { Set(m_near); }
    void Far() { Set(m_far); }

private:
    Cores()
    {
#if defined(__GLIBC__)
        cpu_set_t all;
        CPU_ZERO(&all);
        if (sched_getaffinity(0, sizeof all, &all) != 0 || CPU_COUNT(&all) < 2)
            return;
        CPU_ZERO(&m_far);
        m_near = all;
        for (int cpu = CPU_SETSIZE - 1; cpu >= 0; --cpu) {
            if (CPU_ISSET(cpu, &all)) {
                CPU_SET(cpu, &m_far);
                CPU_CLR(cpu, &m_near);
                break;
            }
        }
        m_split = true;
#endif
    }
#if defined(__GLIBC__)
    void Set(const cpu_set_t& set)
    {
        if (m_split)
            sched_setaffinity(0, sizeof set, &set);
    }
    cpu_set_t m_near, m_far;
#else
    struct Set_ {};
    void Set(const Set_&) {}
    Set_ m_near, m_far;
#endif
    bool m_split = false;
};

// Threads started in its scope run on the far core.
struct OnFarCore {
    OnFarCore() { Cores::Get().Far(); }
    ~OnFarCore() { Cores::Get().Near(); }
};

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

StageSettings StagesWith(int32_t cipherFlags)
{
    StageSettings s = Stages();
    s.cipherFlags = cipherFlags;
    return s;
}

const char* StageName(int32_t cipherFlags)
{
    return cipherFlags ? "AES" : "stored";
}

// A message as the connection writes it: its frames, and the length of its body
// before the cipher stage (what the cipher works on).
struct Wire {
    Bytes frames;
    std::size_t body = 0;
};

Wire MessageWire(int32_t kind, int32_t code, std::size_t dataBytes, int32_t cipherFlags)
{
    const Bytes data(dataBytes, 0x5A);
    MessageRecord record;
    record.code = code;
    record.dataLength = int32_t(data.size());
    record.data = const_cast<std::uint8_t*>(data.data());
    Wire wire;
    CByteBuffer plain, staged, pieces, frames;
    std::atomic<int32_t> serials{0};
    MessageFrameOptions options;
    options.kind = kind;
    options.sequence = 1;
    if (!BuildStagedBody(record, StagesWith(0), plain) || !BuildStagedBody(record, StagesWith(cipherFlags), staged) ||
        SplitBodyIntoPieces(staged, pieces, kPieceSize) <= 0 ||
        !AppendMessageFrames(frames, pieces, options, serials))
        return wire;
    wire.body = plain.GetSize();
    wire.frames.assign(frames.GetAt(0), frames.GetAt(0) + frames.GetSize());
    return wire;
}

// --- plain TCP -----------------------------------------------------------------------

bool SendBlocking(SocketHandle socket, const Bytes& bytes)
{
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const int n = SocketSend(socket, bytes.data() + sent, bytes.size() - sent);
        if (n <= 0)
            return false;
        sent += std::size_t(n);
    }
    return true;
}

bool RecvBlocking(SocketHandle socket, Bytes& into, std::size_t size)
{
    into.resize(size);
    std::size_t got = 0;
    while (got < size) {
        const int n = SocketRecv(socket, into.data() + got, size - got);
        if (n <= 0)
            return false;
        got += std::size_t(n);
    }
    return true;
}

// What a message costs per byte wherever it is written or read: the cipher on its
// body (when on), then the CRC over its frames.
class ByteWork {
public:
    explicit ByteWork(bool cipher) : m_cipher(cipher) {}
    void Seal(const Wire& wire) { Cipher(wire, true); Crc(wire.frames); }
    void Open(const Wire& wire, const Bytes& received) { Crc(received); Cipher(wire, false); }
    std::uint32_t Sink() const { return m_sink; }

private:
    void Crc(const Bytes& bytes) { m_sink ^= ComputeCrc32(bytes.data(), bytes.size()); }
    void Cipher(const Wire& wire, bool seal)
    {
        if (!m_cipher)
            return;
        m_in.resize(CAesCipher::EcbOutputLength(wire.body));
        m_out.resize(m_in.size());
        CAesCipher aes;
        aes.SetKey(BenchKey(), kTransportKeyBits);
        if (seal)
            aes.EncryptEcb(m_in.data(), wire.body, m_out.data());
        else
            aes.DecryptEcb(m_in.data(), m_in.size(), m_out.data());
        m_sink ^= m_out[0];
    }

    const bool m_cipher;
    Bytes m_in, m_out;
    std::uint32_t m_sink = 0;
};

// A plain TCP connection on loopback (blocking sockets, TCP_NODELAY) whose far end
// reads the requests of each exchange, does the server's per-byte work on them and
// on the reply, and writes the reply.
class PlainExchange {
public:
    PlainExchange(std::vector<Wire> requests, Wire reply, bool work, bool cipher)
        : m_requests(std::move(requests)), m_reply(std::move(reply)), m_work(work), m_clientWork(cipher),
          m_serverWork(cipher)
    {
        std::uint16_t port = 0;
        m_listener = SocketListenLoopback(&port);
        std::uint32_t loopback = 0;
        SocketParseIPv4("127.0.0.1", &loopback);
        m_client = SocketCreateTcp();
        if (m_listener == kInvalidSocket || m_client == kInvalidSocket || !SocketSetNoDelay(m_client) ||
            SocketStartConnect(m_client, loopback, port) != kSocketConnectDone)
            return;
        m_server = SocketAccept(m_listener);
        if (m_server == kInvalidSocket)
            return;
        OnFarCore far;
        m_thread = std::thread([this] { Serve(); });
        m_ok = true;
    }
    ~PlainExchange()
    {
        SocketClose(m_client);  // ends the far end's read
        if (m_thread.joinable())
            m_thread.join();
        SocketClose(m_server);
        SocketClose(m_listener);
    }
    bool Ok() const { return m_ok; }

    bool RoundTrip()
    {
        for (const Wire& request : m_requests) {
            if (m_work)
                m_clientWork.Seal(request);
            if (!SendBlocking(m_client, request.frames))
                return false;
        }
        if (!RecvBlocking(m_client, m_in, m_reply.frames.size()))
            return false;
        if (m_work)
            m_clientWork.Open(m_reply, m_in);
        return true;
    }

private:
    void Serve()
    {
        Bytes in;
        for (;;) {
            for (const Wire& request : m_requests) {
                if (!RecvBlocking(m_server, in, request.frames.size()))
                    return;
                if (m_work)
                    m_serverWork.Open(request, in);
            }
            if (m_work)
                m_serverWork.Seal(m_reply);
            if (!SendBlocking(m_server, m_reply.frames))
                return;
        }
    }

    std::vector<Wire> m_requests;
    Wire m_reply;
    const bool m_work;
    ByteWork m_clientWork, m_serverWork;
    Bytes m_in;
    SocketHandle m_listener = kInvalidSocket, m_client = kInvalidSocket, m_server = kInvalidSocket;
    std::thread m_thread;
    bool m_ok = false;
};

// --- the connection ------------------------------------------------------------------

const std::uint8_t (&ServerKey())[kTransportKeyBytes]
{
    return *reinterpret_cast<const std::uint8_t(*)[kTransportKeyBytes]>(BenchKey());
}

MessageRecord RequestRecord(int32_t code, const Bytes& data)
{
    MessageRecord request;
    request.code = code;
    request.dataLength = int32_t(data.size());
    request.data = const_cast<std::uint8_t*>(data.data());
    return request;
}

template <class Server>
bool StartFar(Server& server)
{
    OnFarCore far;
    return server.Start();
}

// The test server and one connection to it, both with the same stages.
struct ServerConnection {
    testserver::CTestGameServer server{ServerKey()};
    CountingPoster poster;
    CHzqSocket socket;
    bool ok = false;

    explicit ServerConnection(int32_t cipherFlags)
        : socket(BenchKey(), kTransportKeyBits, cipherFlags, kStageStored, 1, kPieceSize)
    {
        server.SetReplyStages(cipherFlags, kStageStored);
        server.SetKeepRequests(false);
        for (std::size_t i = 0; i < std::size(kRoundTripSizes); ++i)
            server.Answers().Set(kFirstBenchCode + int32_t(i),
                                 testserver::ServerAnswer::Reply(kReplyAccepted, Bytes(kRoundTripSizes[i], 0xA5)));
        server.Answers().Set(kFirstBenchCode + int32_t(std::size(kRoundTripSizes)),
                             testserver::ServerAnswer::Reply(kReplyAccepted, Bytes(kAfterSendsData, 0xA5)));
        socket.SetNotifyPoster(&poster);
        const Bytes hello(kHelloText, kHelloText + kHelloTextLength);
        ok = StartFar(server) &&
             socket.CreateAndConnect("127.0.0.1", server.Port(), 10, 0, 1, 0, hello.data(), int(hello.size()),
                                     kWaitMs) &&
             server.WaitForClients(1, kWaitMs);
    }
    ~ServerConnection()
    {
        socket.Close();
        server.Stop();
    }

    bool Request(int32_t code, const Bytes& data, bool wait)
    {
        MessageContext context;
        context.needReply = wait ? 1 : 0;
        MessageRecord reply;
        int timedOut = 0;
        const bool ok = socket.SendRequest(context, RequestRecord(code, data), &reply, &timedOut, kWaitMs, 0, 0, 1,
                                           nullptr, 0);
        FreeMessageData(&reply);
        return ok;
    }
};

void ReportPair(const std::string& what, const bench::PairTimes& t, double target, bool rate = false)
{
    if (!t.ok) {
        std::printf("%s: a call failed\n", what.c_str());
        bench::ReportAim(what.c_str(), rate ? 0 : 1e9, rate ? ">=" : "<=", target);
        return;
    }
    std::printf("  %-52s connection %10.1f us, plain %10.1f us\n", what.c_str(), t.aSeconds * 1e6, t.bSeconds * 1e6);
    // A rate is the inverse of a time: the plain side's time over the connection's.
    bench::ReportAim(what.c_str(), rate ? 1 / t.ratio : t.ratio, rate ? ">=" : "<=", target);
}

void RoundTripsThroughTheServer(int32_t cipherFlags)
{
    ServerConnection c(cipherFlags);
    if (!c.ok) {
        std::printf("no connection to the test server\n");
        bench::ReportAim("connection to the test server", 0, ">=", 1);
        return;
    }
    const bool cipher = cipherFlags != 0;
    for (std::size_t i = 0; i < std::size(kRoundTripSizes); ++i) {
        const std::size_t size = kRoundTripSizes[i];
        const int32_t code = kFirstBenchCode + int32_t(i);
        const Bytes data(size, 0x5A);
        PlainExchange plain({MessageWire(kChunkKindMessage, code, size, cipherFlags)},
                            MessageWire(kChunkKindReply, kReplyAccepted, size, cipherFlags), true, cipher);
        const bench::PairTimes t = plain.Ok() ? bench::MeasurePair([&] { return c.Request(code, data, true); },
                                                                   [&] { return plain.RoundTrip(); })
                                              : bench::PairTimes();
        ReportPair("round trip " + std::to_string(size) + " B, " + StageName(cipherFlags) + " / plain", t, 1.5);
    }
    const int32_t code = kFirstBenchCode + int32_t(std::size(kRoundTripSizes));
    const Bytes data(kAfterSendsData, 0x5A);
    const Wire unwaited = MessageWire(kChunkKindMessage, kUnwaitedCode, kAfterSendsData, cipherFlags);
    PlainExchange plain({unwaited, unwaited, MessageWire(kChunkKindMessage, code, kAfterSendsData, cipherFlags)},
                        MessageWire(kChunkKindReply, kReplyAccepted, kAfterSendsData, cipherFlags), true, cipher);
    const bench::PairTimes t =
        plain.Ok() ? bench::MeasurePair(
                         [&] {
                             return c.Request(kUnwaitedCode, data, false) && c.Request(kUnwaitedCode, data, false) &&
                                    c.Request(code, data, true);
                         },
                         [&] { return plain.RoundTrip(); })
                   : bench::PairTimes();
    ReportPair(std::string("after two sends ") + std::to_string(kAfterSendsData) + " B, " + StageName(cipherFlags) +
                   " / plain",
               t, 1.5);
    const auto failures = c.server.Failures();
    if (!failures.empty())
        std::printf("test server: %s\n", failures.front().c_str());
}

// A peer of the tests and one connection to it, for the notifications and the
// small round trip.
struct PeerConnection {
    CProtocolPeer peer;
    CountingPoster poster;
    CHzqSocket socket;
    bool ok = false;

    explicit PeerConnection(int32_t cipherFlags)
        : peer(StagesWith(cipherFlags)), socket(BenchKey(), kTransportKeyBits, cipherFlags, kStageStored, 1, kPieceSize)
    {
        socket.SetNotifyPoster(&poster);
        const Bytes hello(kHelloText, kHelloText + kHelloTextLength);
        ok = StartFar(peer) &&
             socket.CreateAndConnect("127.0.0.1", peer.Port(), 10, 0, 1, 0, hello.data(), int(hello.size()), kWaitMs) &&
             peer.WaitForClient(kWaitMs);
    }
    ~PeerConnection() { socket.Close(); }

    Bytes Burst(int count, std::size_t dataBytes)
    {
        Bytes burst;
        const Bytes data(dataBytes, 0x33);
        for (int i = 0; i < count; ++i) {
            const Bytes frames = peer.MessageFrames(kChunkKindMessage, peer.NextNotificationSequence(), 300000, data);
            burst.insert(burst.end(), frames.begin(), frames.end());
        }
        return burst;
    }

    // The burst once through the worker; count notifications posted.
    bool Through(const Bytes& burst, int count)
    {
        poster.Arm(poster.Count() + count);
        peer.SendRaw(burst);
        return poster.WaitForTarget(kWaitMs);
    }
};

PeerConnection& SmallPeer()
{
    static PeerConnection connection(kStageAes);
    return connection;
}

// Plain TCP carrying a burst one way; the receiver checks the CRC of what came.
class PlainStream {
public:
    explicit PlainStream(Bytes burst) : m_burst(std::move(burst))
    {
        std::uint16_t port = 0;
        m_listener = SocketListenLoopback(&port);
        std::uint32_t loopback = 0;
        SocketParseIPv4("127.0.0.1", &loopback);
        m_sender = SocketCreateTcp();
        if (m_listener == kInvalidSocket || m_sender == kInvalidSocket || !SocketSetNoDelay(m_sender) ||
            SocketStartConnect(m_sender, loopback, port) != kSocketConnectDone)
            return;
        m_receiver = SocketAccept(m_listener);
        if (m_receiver == kInvalidSocket)
            return;
        OnFarCore far;
        m_thread = std::thread([this] {
            // Sends a burst for each byte the receiver asks with.
            std::uint8_t ask = 0;
            while (SocketRecv(m_sender, &ask, 1) == 1 && SendBlocking(m_sender, m_burst)) {
            }
        });
        m_ok = true;
    }
    ~PlainStream()
    {
        SocketClose(m_receiver);
        if (m_thread.joinable())
            m_thread.join();
        SocketClose(m_sender);
        SocketClose(m_listener);
    }
    bool Ok() const { return m_ok; }

    bool Burst()
    {
        const std::uint8_t ask = 1;
        if (SocketSend(m_receiver, &ask, 1) != 1)
            return false;
        m_block.resize(65536);
        std::size_t got = 0;
        while (got < m_burst.size()) {
            const int n = SocketRecv(m_receiver, m_block.data(), std::min(m_block.size(), m_burst.size() - got));
            if (n <= 0)
                return false;
            m_sink ^= ComputeCrc32(m_block.data(), std::size_t(n));
            got += std::size_t(n);
        }
        benchmark::DoNotOptimize(m_sink);
        return true;
    }

private:
    Bytes m_burst;
    Bytes m_block;
    std::uint32_t m_sink = 0;
    SocketHandle m_listener = kInvalidSocket, m_sender = kInvalidSocket, m_receiver = kInvalidSocket;
    std::thread m_thread;
    bool m_ok = false;
};

void LargeNotifications()
{
    PeerConnection c(kStageStored);
    const Bytes burst = c.Burst(kLargeBurst, kLargeNotifyData);
    PlainStream plain(burst);
    const bench::PairTimes t =
        c.ok && plain.Ok()
            ? bench::MeasurePair([&] { return c.Through(burst, kLargeBurst); }, [&] { return plain.Burst(); })
            : bench::PairTimes();
    ReportPair("16000-byte notifications, rate / plain TCP + CRC", t, 0.5, true);
}

// The same bytes each way as a small request, on blocking sockets, without the
// per-byte work (the aim of the small round trip against the tests' peer).
void SmallRoundTrip()
{
    PeerConnection& c = SmallPeer();
    const Bytes data(kRequestData, 0x5A);
    PlainExchange plain({MessageWire(kChunkKindMessage, 201020, kRequestData, kStageAes)},
                        MessageWire(kChunkKindReply, 10, kRequestData, kStageAes), false, false);
    const bench::PairTimes t =
        c.ok && plain.Ok() ? bench::MeasurePair(
                                 [&] {
                                     MessageContext context;
                                     context.needReply = 1;
                                     MessageRecord reply;
                                     int timedOut = 0;
                                     const bool ok = c.socket.SendRequest(context, RequestRecord(201020, data), &reply,
                                                                          &timedOut, kWaitMs, 0, 0, 1, nullptr, 0);
                                     FreeMessageData(&reply);
                                     return ok;
                                 },
                                 [&] { return plain.RoundTrip(); })
                           : bench::PairTimes();
    ReportPair("request round trip (test peer) / plain ping-pong", t, 1.5);
}

// Bursts of small notifications written by the peer in one go; each iteration ends
// when the worker has posted the whole burst.
void NotificationsThroughTheWorker(benchmark::State& state)
{
    PeerConnection& c = SmallPeer();
    if (!c.ok) {
        state.SkipWithError("no connection");
        return;
    }
    const Bytes burst = c.Burst(kBurst, kRequestData);
    for (auto _ : state) {
        if (!c.Through(burst, kBurst)) {
            state.SkipWithError("notifications went missing");
            break;
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kBurst);
}
BENCHMARK(NotificationsThroughTheWorker)->UseRealTime()->Repetitions(5)->DisplayAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv)
{
#if defined(__GLIBC__)
    // glibc hands every freed block above 128 KiB back to the system, so each large
    // message would pay the page faults of its buffers again; the Windows heap that
    // the client runs on keeps such blocks for the next allocation, and so does this run.
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
    Cores::Get().Near();
    const int code = bench::RunWithRatios(argc, argv, [](const bench::RatioReporter& reporter) {
        const auto rate = reporter.rates.find("NotificationsThroughTheWorker/real_time");
        if (rate != reporter.rates.end())
            bench::ReportAim("small notifications per second", rate->second, ">=", 100000);
        SmallRoundTrip();
        RoundTripsThroughTheServer(kStageStored);
        RoundTripsThroughTheServer(kStageAes);
        LargeNotifications();
    });
    SmallPeer().socket.Close();
    return code;
}
