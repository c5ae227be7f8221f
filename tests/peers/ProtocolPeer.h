#pragma once
// The server end of the game protocol on 127.0.0.1, built from the transport's own
// wire code: it takes the hello, reassembles the client's framed requests, answers
// them as replies, and sends notifications, raw bytes, bad frames or a close when
// told. One client at a time; a new connection replaces the old one.
//
// Everything that touches the client's socket runs on the peer's own thread: the
// handler is called there, and actions asked for from another thread are queued
// and run there in order.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "tests/peers/PeerSockets.h"
#include "tools/loopback/LoopbackService.h"
#include "transport/FrameReceiver.h"
#include "transport/HzqTransform.h"
#include "transport/WireFormat.h"

namespace testpeers {

struct ReceivedRequest {
    int32_t sequence = 0;
    bool needReply = false;
    int32_t code = 0;
    Bytes data;
};

class CProtocolPeer {
public:
    using Handler = std::function<void(CProtocolPeer& peer, const ReceivedRequest& request)>;

    // stages: the connection's key and flags (the key must outlive the peer).
    explicit CProtocolPeer(const StageSettings& stages, int32_t pieceSize = kPieceSize);
    ~CProtocolPeer();
    CProtocolPeer(const CProtocolPeer&) = delete;
    CProtocolPeer& operator=(const CProtocolPeer&) = delete;

    // Listens on a free port of 127.0.0.1 and starts the peer's thread.
    bool Start();
    void Stop();
    std::uint16_t Port() const { return m_service.Port(); }

    // Called on the peer's thread for every request. The default answers a request
    // that wants a reply with code 10 and the request's own data.
    void SetHandler(Handler handler);
    // The default handler: the echo reply.
    static void EchoReply(CProtocolPeer& peer, const ReceivedRequest& request);
    // false: the client's first bytes are frames, no hello is expected.
    void SetExpectHello(bool expect);
    // Bytes sent to every new client as soon as it is accepted (a greeting).
    void SetGreeting(const Bytes& greeting);

    // From the handler or from any thread.
    void Reply(int32_t sequence, int32_t code, const Bytes& data);
    void Notify(int32_t code, const Bytes& data);
    void SendRaw(const Bytes& bytes);
    // A notification frame whose CRC does not match its bytes.
    void SendBadFrame();
    void CloseClient();

    // The frames of one message as this peer writes them (kind 1 takes the next
    // notification sequence).
    Bytes MessageFrames(int32_t kind, int32_t sequence, int32_t code, const Bytes& data);
    int32_t NextNotificationSequence() { return m_notificationSequence.fetch_add(1) + 1; }

    // Observations; the waits are bounded.
    bool WaitForClient(int timeoutMs);  // connected, and the hello came when expected
    bool WaitForRequests(std::size_t count, int timeoutMs);
    bool WaitForClientGone(int timeoutMs);  // the client's end closed
    std::vector<ReceivedRequest> Requests() const;
    int Clients() const;
    bool HelloOk() const;
    std::uint64_t BytesReceived() const;  // everything the clients sent, the hello included

private:
    class Sink : public IFrameReceiverSink {
    public:
        explicit Sink(CProtocolPeer& peer) : m_peer(peer) {}
        void OnNotification(MessageContextPtr context, MessageRecordPtr record) override;
        void OnReply(int32_t, MessageContextPtr, MessageRecordPtr) override {}

    private:
        CProtocolPeer& m_peer;
    };

    void Run();
    void Accept();
    void ReadClient();
    void DropClient(bool gone);
    void RunOrQueue(std::function<void()> action);
    void RunQueued();
    bool OnPeerThread() const { return std::this_thread::get_id() == m_threadId.load(); }
    void SendToClient(const Bytes& bytes);
    void HandleRequest(ReceivedRequest request);

    const StageSettings m_stages;
    const int32_t m_pieceSize;
    loopback::CLoopbackService m_service;
    SocketHandle m_client = kInvalidSocket;  // the peer's thread only
    std::atomic<std::thread::id> m_threadId{};

    // The peer's thread only.
    Sink m_sink{*this};
    std::unique_ptr<CFrameReceiver> m_receiver;
    Bytes m_hello;
    Bytes m_block;
    bool m_helloDone = false;
    std::atomic<int32_t> m_serials{0};
    std::atomic<int32_t> m_notificationSequence{0};

    mutable std::mutex m_lock;  // what follows
    std::condition_variable m_changed;
    Handler m_handler;
    bool m_expectHello = true;
    Bytes m_greeting;
    std::deque<std::function<void()>> m_queue;
    std::vector<ReceivedRequest> m_requests;
    int m_clients = 0;
    bool m_clientReady = false;
    bool m_clientGone = false;
    bool m_helloOk = true;
    std::uint64_t m_bytesReceived = 0;
};

}  // namespace testpeers
