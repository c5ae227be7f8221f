/*
 * Runs a scripted server on one thread that polls a wake-up socket, the listener and at most one
 * client. Bytes read from the client pass the hello check, then the frame receiver, whose sink
 * turns each finished message into a request for the handler. Outgoing messages are built by
 * MessageFrames and written by SendToClient, directly on the peer's thread or through the action
 * queue from elsewhere. Results and settings are shared under m_lock, and m_changed wakes the
 * waiting methods. The hello and greeting settings are read when a client is accepted, so set them
 * before it connects.
 */
#include "tests/peers/ProtocolPeer.h"

#include <chrono>

#include "tools/loopback/HelloReader.h"
#include "transport/ByteBuffer.h"
#include "transport/Frames.h"
#include "transport/Message.h"

namespace testpeers {

namespace {

constexpr std::size_t kReadBlock = 65536;

}  // namespace

CProtocolPeer::CProtocolPeer(const StageSettings& stages, int32_t pieceSize)
    : m_stages(stages), m_pieceSize(pieceSize), m_handler(EchoReply)
{
}

CProtocolPeer::~CProtocolPeer()
{
    Stop();
}

bool CProtocolPeer::Start()
{
    return m_service.Start(0, [this] { Run(); });
}

// The service is stopped before the client is closed, because m_client belongs to the peer's
// thread while that runs.
void CProtocolPeer::Stop()
{
    m_service.Stop();
    SocketClose(m_client);
    m_client = kInvalidSocket;
}

void CProtocolPeer::SetHandler(Handler handler)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // HandleRequest calls the handler without testing it, so an empty one is replaced by the echo
    // and m_handler stays callable.
    m_handler = handler ? std::move(handler) : Handler(EchoReply);
}

void CProtocolPeer::EchoReply(CProtocolPeer& peer, const ReceivedRequest& request)
{
    if (request.needReply)
        peer.Reply(request.sequence, 10, request.data);
}

void CProtocolPeer::SetExpectHello(bool expect)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_expectHello = expect;
}

void CProtocolPeer::SetGreeting(const Bytes& greeting)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_greeting = greeting;
}

// On the peer's thread the action runs at once, so a reply made inside a handler is sent before
// the handler goes on. From other threads the call returns before the action has run, and Wake
// ends the poll that may be sleeping.
void CProtocolPeer::RunOrQueue(std::function<void()> action)
{
    if (OnPeerThread()) {
        action();
        return;
    }
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_queue.push_back(std::move(action));
    }
    m_service.Wake();
}

void CProtocolPeer::RunQueued()
{
    // Only what was queued before this turn: an action that queues more waits for
    // the next one.
    std::deque<std::function<void()>> actions;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        actions.swap(m_queue);
    }
    // The lock is free here because actions may take it themselves, as DropClient does; std::mutex
    // cannot be locked twice by one thread.
    for (auto& action : actions)
        action();
}

// Builds the staged body, cuts it into pieces and joins the resulting frames into one byte string.
// The sequence is used as given; Notify and SendBadFrame draw theirs first. A failed build or
// split gives an empty result, which SendToClient ignores.
Bytes CProtocolPeer::MessageFrames(int32_t kind, int32_t sequence, int32_t code, const Bytes& data)
{
    MessageRecord record;
    record.code = code;
    record.dataLength = int32_t(data.size());
    // The record points into the caller's bytes instead of copying them, so data must stay alive
    // until the body is built.
    record.data = data.empty() ? nullptr : const_cast<std::uint8_t*>(data.data());
    CByteBuffer staged, pieces;
    Bytes out;
    if (!BuildStagedBody(record, m_stages, staged) || SplitBodyIntoPieces(staged, pieces, m_pieceSize) <= 0)
        return out;
    MessageFrameOptions options;
    options.kind = kind;
    options.sequence = sequence;
    options.withCrc = true;
    WriteMessageFrames(pieces, options, m_serials, [&](const CByteBuffer& frame) {
        const std::uint8_t* p = frame.GetAt(0);
        out.insert(out.end(), p, p + frame.GetSize());
        return true;
    });
    return out;
}

void CProtocolPeer::SendToClient(const Bytes& bytes)
{
    // Without a client the bytes are silently discarded. A failed send may have cut a frame in
    // half, so the connection is given up and counted as gone.
    if (m_client != kInvalidSocket && !bytes.empty() && !SendAllBytes(m_client, bytes))
        DropClient(true);
}

void CProtocolPeer::Reply(int32_t sequence, int32_t code, const Bytes& data)
{
    RunOrQueue([this, sequence, code, data] { SendToClient(MessageFrames(kChunkKindReply, sequence, code, data)); });
}

void CProtocolPeer::Notify(int32_t code, const Bytes& data)
{
    // The sequence is drawn inside the action, so numbers follow the sending order even when
    // several threads call. It is used up even if no client is connected.
    RunOrQueue([this, code, data] {
        SendToClient(MessageFrames(kChunkKindMessage, NextNotificationSequence(), code, data));
    });
}

void CProtocolPeer::SendRaw(const Bytes& bytes)
{
    RunOrQueue([this, bytes] { SendToClient(bytes); });
}

void CProtocolPeer::SendBadFrame()
{
    RunOrQueue([this] {
        Bytes frame = MessageFrames(kChunkKindMessage, NextNotificationSequence(), 4242, Bytes{1, 2, 3});
        // An empty build result has no byte to change, hence the size test.
        if (frame.size() > kFramePieceOffset)
            frame[kFramePieceOffset] ^= 0x5A;  // the stored CRC no longer matches
        SendToClient(frame);
    });
}

void CProtocolPeer::CloseClient()
{
    RunOrQueue([this] { DropClient(false); });
}

// The flag gone is true when reading or sending failed or the client closed, and false when the
// peer itself ends the connection. Only the first kind satisfies WaitForClientGone. The second
// call for the same client does nothing.
void CProtocolPeer::DropClient(bool gone)
{
    if (m_client == kInvalidSocket)
        return;
    SocketClose(m_client);
    m_client = kInvalidSocket;
    // The receiver may be feeding right now (a handler that closes); the next
    // client gets a new one.
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_clientReady = false;
        m_clientGone = m_clientGone || gone;
    }
    m_changed.notify_all();
}

void CProtocolPeer::Accept()
{
    const SocketHandle client = SocketAccept(m_service.Listener());
    if (client == kInvalidSocket)
        return;
    if (!SocketSetNonBlocking(client)) {
        SocketClose(client);
        return;
    }
    // Comes after the new socket has proved usable, so a failed accept leaves the old client
    // connected.
    DropClient(false);
    m_client = client;
    // A new receiver forgets any half-assembled message of the previous client, and the serials
    // restart with it. The notification sequence carries on across clients.
    m_receiver = std::make_unique<CFrameReceiver>(m_sink, m_pieceSize);
    m_hello.clear();
    m_serials = 0;
    bool expectHello;
    Bytes greeting;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        ++m_clients;
        m_clientGone = false;
        expectHello = m_expectHello;
        greeting = m_greeting;
        // Without an expected hello the client is ready at once; otherwise ReadClient sets this
        // after checking the hello.
        m_clientReady = !expectHello;
    }
    m_helloDone = !expectHello;
    m_changed.notify_all();
    // Sent last, because a failed send drops the client and clears m_clientReady; setting the
    // state afterwards would report a lost client as ready.
    SendToClient(greeting);
}

void CProtocolPeer::ReadClient()
{
    m_block.resize(kReadBlock);
    std::uint8_t* block = m_block.data();
    // One pass per readable event, at most a few blocks, so actions keep their turn.
    for (int pass = 0; pass < 16 && m_client != kInvalidSocket; ++pass) {
        const int n = SocketRecv(m_client, block, kReadBlock);
        if (n == 0 || (n < 0 && !SocketErrorIsWouldBlock(SocketLastError()))) {
            DropClient(true);
            return;
        }
        if (n < 0)
            return;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_bytesReceived += std::uint64_t(n);
        }
        const std::uint8_t* p = block;
        std::size_t left = std::size_t(n);
        if (!m_helloDone) {
            const loopback::HelloState hello = loopback::TakeHello(m_hello, p, left);
            if (hello == loopback::HelloState::Waiting)
                continue;
            const bool ok = hello == loopback::HelloState::Right;
            m_helloDone = true;
            {
                std::lock_guard<std::mutex> guard(m_lock);
                // One wrong hello keeps this false for all later clients as well, since it is not
                // reset on accept.
                m_helloOk = m_helloOk && ok;
                m_clientReady = ok;
            }
            m_changed.notify_all();
            if (!ok) {
                DropClient(false);
                return;
            }
        }
        // A single read can hold the hello and the first frames together; what is left after the
        // hello goes to the receiver in the same pass.
        if (left > 0 && m_receiver) {
            FeedContext context;
            context.socket = int32_t(m_client);
            context.stages = m_stages;
            m_receiver->Feed(p, left, context);
        }
        if (std::size_t(n) < kReadBlock)
            return;  // drained; more data is another readable event
    }
}

// Requests from the client arrive through the notification callback. The payload is copied, so the
// stored request does not depend on the record's lifetime.
void CProtocolPeer::Sink::OnNotification(MessageContextPtr context, MessageRecordPtr record)
{
    ReceivedRequest request;
    request.sequence = context->sequence;
    request.needReply = context->needReply != 0;
    request.code = record->code;
    if (record->dataLength > 0)
        request.data.assign(record->data, record->data + record->dataLength);
    m_peer.HandleRequest(std::move(request));
}

void CProtocolPeer::HandleRequest(ReceivedRequest request)
{
    Handler handler;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // Recorded before the handler runs, so WaitForRequests can return while the reply has not
        // been sent yet.
        m_requests.push_back(request);
        handler = m_handler;
    }
    m_changed.notify_all();
    // A copy of the handler is called with the lock released, so it may call Reply, CloseClient or
    // even SetHandler on this peer.
    handler(*this, request);
}

void CProtocolPeer::Run()
{
    // Set before the first action runs, so that calls made from inside actions and handlers are
    // recognised as being on this thread.
    m_threadId.store(std::this_thread::get_id());
    while (!m_service.Stopping()) {
        RunQueued();
        SocketPollItem items[3] = {{m_service.WakeRead(), kSocketReadable, 0},
                                   {m_service.Listener(), kSocketReadable, 0},
                                   {m_client, kSocketReadable, 0}};
        // The client is the last item so that it can be left out by count alone.
        const int count = m_client == kInvalidSocket ? 2 : 3;
        if (SocketPoll(items, count, kPeerGiveUpMs) < 0)
            break;
        if (items[0].ready)
            SocketDrainWake(m_service.WakeRead());
        // Stopping is tested before the queue, so actions still waiting at that moment are not
        // run.
        if (m_service.Stopping())
            break;
        RunQueued();
        // The actions just run may have closed the client, so it is checked again. Reading comes
        // before accepting, which gives the old client's pending bytes a turn before a new
        // connection replaces it.
        if (count == 3 && items[2].ready && m_client != kInvalidSocket)
            ReadClient();
        if (items[1].ready)
            Accept();
    }
    m_threadId.store(std::thread::id());
}

bool CProtocolPeer::WaitForClient(int timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_lock);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return m_clientReady; });
}

// The count covers the requests of all clients since construction: after three requests, waiting
// for one more means passing 4.
bool CProtocolPeer::WaitForRequests(std::size_t count, int timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_lock);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [this, count] { return m_requests.size() >= count; });
}

// The flag is cleared by the next accept, so a quick reconnect can hide an earlier departure.
bool CProtocolPeer::WaitForClientGone(int timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_lock);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return m_clientGone; });
}

std::vector<ReceivedRequest> CProtocolPeer::Requests() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_requests;
}

int CProtocolPeer::Clients() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_clients;
}

bool CProtocolPeer::HelloOk() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_helloOk;
}

std::uint64_t CProtocolPeer::BytesReceived() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_bytesReceived;
}

}  // namespace testpeers
