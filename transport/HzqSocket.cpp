#include "transport/HzqSocket.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <new>
#include <system_error>

#include "transport/Frames.h"
#include "transport/HzqLockGuard.h"
#include "transport/Log.h"
#include "transport/Platform.h"
#include "transport/Utilities.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kMaxHostText = 127;
// One read event reads at most this many blocks, so that a peer that never stops
// sending cannot keep the worker from its wake-ups.
constexpr int kMaxBlocksPerRead = 256;
constexpr int kReadyWaitMs = 100;
constexpr int kReadyAttempts = 50;
constexpr int kWritableWaitMs = 1000;
constexpr int kMaxSendPasses = 100000;
// A reply on a fast link comes within tens of microseconds; a requester that looks
// that long before it sleeps takes it without being woken.
constexpr int kReplySpinMicros = 50;
// Every wait inside a request ends at Close, so the requests leave at once; Close
// logs one that is still inside after this long, and waits on for it.
constexpr int kInFlightLogMs = 3000;

std::atomic<int32_t> g_connectionTokens{0};

}  // namespace

std::string MakePeerKey(const char* host, int port)
{
    char port_text[16];
    std::snprintf(port_text, sizeof port_text, ":%d", port);
    return std::string(host ? host : "") + port_text;
}

bool ResolveAddress(const char* host, int port, SocketAddress4& address, const HostLookup& lookup)
{
    if (port < 0 || port > 65535) {
        SocketSetLastError(SocketErrorInvalidArgument());
        return false;
    }
    address.port = static_cast<std::uint16_t>(port);
    if (host == nullptr || *host == '\0') {
        address.ipv4 = 0;  // any address
        return true;
    }
    // A longer name is refused rather than cut: a cut name is another host.
    char name[kMaxHostText + 1];
    const std::size_t length = strnlen(host, sizeof name);
    if (length > kMaxHostText) {
        SocketSetLastError(SocketErrorInvalidArgument());
        return false;
    }
    std::memcpy(name, host, length);
    name[length] = '\0';
    std::uint32_t ipv4 = 0;
    if (SocketParseIPv4(name, &ipv4) || (lookup && lookup(name, &ipv4))) {
        address.ipv4 = ipv4;
        return true;
    }
    SocketSetLastError(SocketErrorInvalidArgument());
    return false;
}

int GetConnectTime(SocketHandle socket)
{
    if (socket == kInvalidSocket)
        return -1;
    std::uint32_t flags = 0;
    if (!GetWindowsVersionFlags(flags) || flags < kWinVerNt4)
        return 1;
    return SocketConnectedSeconds(socket);
}

bool IsSocketConnected(SocketHandle socket)
{
    return GetConnectTime(socket) != -1;
}

int32_t NextConnectionToken()
{
    int32_t token = g_connectionTokens.fetch_add(1) + 1;
    if (token == 0)  // 0 stands for "closed"
        token = g_connectionTokens.fetch_add(1) + 1;
    return token;
}

// --- construction ---------------------------------------------------------------------

CHzqSocket::CHzqSocket(const std::uint8_t* key, int32_t keyBits, int32_t cipherFlags, int32_t compressionFlags,
                       int32_t alwaysCrc, int32_t pieceSize)
    : m_alwaysCrc(alwaysCrc), m_pieceSize(pieceSize)
{
    m_stages.key = key;
    m_stages.keyBits = keyBits;
    m_stages.cipherFlags = cipherFlags;
    m_stages.compressionFlags = compressionFlags;
}

CHzqSocket::~CHzqSocket()
{
    CHzqSocket::Close();
}

void CHzqSocket::SetNotifyPoster(IServerNotifyPoster* poster)
{
    m_poster = poster;
}

// --- connect and close ----------------------------------------------------------------

bool CHzqSocket::CreateAndConnect(const char* host, int port, int connectSeconds, NotifyWindow notifyWindow,
                                  NotifyThreadId notifyThread, int expectGreeting, const std::uint8_t* hello,
                                  int helloLength, int greetingMs)
{
    const SocketHandle socket = CreateSocket();
    if (socket == kInvalidSocket)
        return false;
    return Connect(socket, notifyWindow, notifyThread, expectGreeting, hello, helloLength, greetingMs, host, port,
                   connectSeconds, 0);
}

bool CHzqSocket::Attach(SocketHandle socket, NotifyWindow notifyWindow, NotifyThreadId notifyThread,
                        int expectGreeting, const std::uint8_t* hello, int helloLength, int greetingMs,
                        const char* host, int port, int connectSeconds)
{
    return Connect(socket, notifyWindow, notifyThread, expectGreeting, hello, helloLength, greetingMs, host, port,
                   connectSeconds, 1);
}

bool CHzqSocket::Connect(SocketHandle socket, NotifyWindow notifyWindow, NotifyThreadId notifyThread,
                         int expectGreeting, const std::uint8_t* hello, int helloLength, int greetingMs,
                         const char* host, int port, int connectSeconds, int alreadyConnected)
{
    // A connection in place is ended first: one worker and one socket at a time.
    if (m_workerRunning || GetSocket() != kInvalidSocket)
        Close();
    m_notifyWindow = notifyWindow;
    m_notifyThread = notifyThread;
    m_expectGreeting = expectGreeting;
    m_quitEvent.Reset();
    m_writableEvent.Reset();
    m_readyEvent.Reset();
    m_wantWritable = false;
    m_sendBroken = false;
    m_socket = socket;
    SetToken(NextConnectionToken());
    // Without it the frames of one message wait for the server's delayed
    // acknowledgement of the one before. A socket that refuses it still works.
    if (socket != kInvalidSocket)
        SocketSetNoDelay(socket);

    // The wake-up pair comes before the hello, so that Close also ends the hello's
    // wait for room to send.
    const bool ok = socket != kInvalidSocket && SocketSetNonBlocking(socket) &&
                    ConnectSocket(host, port, connectSeconds, alreadyConnected) && AddPeer(host, port) != nullptr &&
                    CreateWakeup() && (expectGreeting || SendRaw(hello, helloLength)) && StartWorker() &&
                    WaitThreadReady();
    if (!ok) {
        Close();
        return false;
    }
    if (expectGreeting) {
        PeerContext* peer = FirstPeer();
        // A connection whose greeting never came is not left running behind a failure.
        if (peer == nullptr || !WaitPeerEvent(*peer, greetingMs)) {
            Close();
            return false;
        }
    }
    return true;
}

void CHzqSocket::StopWorker()
{
    if (!m_worker.joinable())
        return;
    SocketWake(m_wakeWrite);
    m_worker.join();
    m_workerId = std::thread::id();
    m_workerRunning = false;
}

bool CHzqSocket::OnWorkerThread() const
{
    return m_workerId.load() == std::this_thread::get_id();
}

void CHzqSocket::LeaveRequest()
{
    if (m_inFlight.fetch_sub(1) == 1) {
        std::lock_guard<std::mutex> guard(m_inFlightLock);
        m_inFlightLeft.notify_all();
    }
}

void CHzqSocket::WaitRequestsLeft()
{
    std::unique_lock<std::mutex> lock(m_inFlightLock);
    const auto left = [this] { return m_inFlight.load() == 0; };
    if (!m_inFlightLeft.wait_for(lock, std::chrono::milliseconds(kInFlightLogMs), left)) {
        // The peers and the socket are never freed under a request that still uses them.
        LogWrite("CHzqSocket::Close: %d request(s) still inside after %d ms\n", int(m_inFlight.load()),
                 kInFlightLogMs);
        m_inFlightLeft.wait(lock, left);
    }
}

void CHzqSocket::Close()
{
    // Releases every wait of the connection at once; it stays set until the next
    // connect, so that a request that comes late still sees it.
    m_quitEvent.Set();
    if (OnWorkerThread()) {
        // From the worker's own hooks: it ends at its next turn; the owner's Close
        // (or the destructor) joins it and frees the rest.
        return;
    }
    // A second Close waits for the first and then finds nothing left to free.
    std::lock_guard<std::mutex> closing(m_closeLock);
    // The worker touches the peers; it is gone before anything is freed.
    StopWorker();
    // A sender that now asks the socket itself for room is woken as well: nobody
    // drains the pair any more.
    if (m_wakeWrite != kInvalidSocket)
        SocketWake(m_wakeWrite);
    // New requests are refused from here; the ones inside still use the socket and
    // the peers, so both stay until they have left.
    MarkPeersClosing();
    WaitRequestsLeft();
    SocketClose(m_socket.exchange(kInvalidSocket));
    SetToken(0);
    SocketClose(m_wakeRead);
    SocketClose(m_wakeWrite);
    m_wakeRead = kInvalidSocket;
    m_wakeWrite = kInvalidSocket;
    m_writableEvent.Reset();
    m_readyEvent.Reset();
    m_bytesRead = 0;
    m_readEvents = 0;
    FreePeers();
}

SocketHandle CHzqSocket::GetSocket() const
{
    return m_socket.load();
}

int32_t CHzqSocket::GetToken() const
{
    return m_token.load();
}

void CHzqSocket::SetToken(int32_t token)
{
    m_token.store(token);
}

bool CHzqSocket::IsConnected() const
{
    return IsSocketConnected(GetSocket());
}

void CHzqSocket::SetTransform(const std::uint8_t* key, int32_t keyBits, int32_t cipherFlags, int32_t compressionFlags)
{
    m_stages.key = key;
    m_stages.keyBits = keyBits;
    m_stages.cipherFlags = cipherFlags;
    m_stages.compressionFlags = compressionFlags;
}

// --- requests -------------------------------------------------------------------------

bool CHzqSocket::SendRequest(const MessageContext& context, const MessageRecord& request, MessageRecord* reply,
                             int* timedOut, int milliseconds, int32_t cipherFlags, int32_t compressionFlags,
                             int withCrc, const char* host, int port)
{
    m_inFlight.fetch_add(1);
    struct InFlight {
        CHzqSocket& socket;
        ~InFlight() { socket.LeaveRequest(); }
    } inFlight{*this};
    if (timedOut)
        *timedOut = 0;
    PeerContext* peer = nullptr;
    {
        // Found and checked in one step: Close marks the peers under this lock
        // before it waits for the requests inside, so a peer found open here stays
        // until this request has left.
        CHzqLockGuard guard(m_peerLock);
        peer = FindPeer(host, port);
        if (peer == nullptr || peer->closingCounter.load() > 0)
            return false;
    }
    if (m_sendBroken)
        return false;

    StageSettings stages = m_stages;
    if (cipherFlags != 0)
        stages.cipherFlags = cipherFlags;
    if (compressionFlags != 0)
        stages.compressionFlags = compressionFlags;
    // With both stages stored the data is framed where it lies, behind the prefixes.
    uint8_t front[kStoredBodyFront];
    CByteBuffer staged;
    const uint8_t* head = front;
    std::size_t headSize = sizeof(front);
    const uint8_t* tail = request.data;
    std::size_t tailSize = request.dataLength > 0 ? std::size_t(request.dataLength) : 0;
    if (!BuildStoredFront(request, stages, front)) {
        if (!BuildStagedBody(request, stages, staged))
            return false;
        head = staged.GetAt(0);
        headSize = staged.GetSize();
        tail = nullptr;
        tailSize = 0;
    }
    if (headSize == 0 || m_pieceSize < 1 || m_pieceSize > kMaxPieceSize)
        return false;

    const bool needReply = context.needReply != 0;
    int32_t sequence = 0;
    if (!SendChunks(*peer, head, headSize, tail, tailSize, needReply, withCrc != 0 || m_alwaysCrc != 0, &sequence))
        return false;
    if (!needReply)
        return true;

    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(milliseconds > 0 ? milliseconds : 0);
    CHzqEvent* events[] = {&m_quitEvent, &peer->replyEvent};
    // Each pass either ends the wait or drops a reply to another sequence; a stale
    // reply needs a new store to come back, so the passes are few.
    for (int pass = 0; pass < 1000; ++pass) {
        if (CHzqEvent::WaitAny(events, 2, RemainingMs(deadline), kReplySpinMicros) != 1)
            break;
        CHzqLockGuard guard(peer->replyRecordLock);
        if (peer->replySequence == sequence) {
            if (reply) {
                FreeMessageData(reply);
                *reply = peer->replyRecord;
            } else {
                FreeMessageData(&peer->replyRecord);
            }
            peer->replyRecord = MessageRecord();
            peer->replySequence = 0;
            return true;
        }
        // A late reply to an earlier request: not this one's.
        peer->replyEvent.Reset();
    }
    if (timedOut)
        *timedOut = 1;
    return false;
}

// --- peers ----------------------------------------------------------------------------

void CHzqSocket::MarkPeersClosing()
{
    CHzqLockGuard guard(m_peerLock);
    for (auto& entry : m_peers)
        entry.second->closingCounter.fetch_add(1);
}

void CHzqSocket::FreePeers()
{
    CHzqLockGuard guard(m_peerLock);
    m_peers.clear();
}

PeerContext* CHzqSocket::AddPeer(const char* host, int port)
{
    std::unique_ptr<PeerContext> peer(new (std::nothrow) PeerContext(*this, m_events, m_pieceSize, kMaxMessageBytes));
    if (!peer)
        return nullptr;
    PeerContext* added = peer.get();
    SetPeer(MakePeerKey(host, port), std::move(peer));
    return added;
}

PeerContext* CHzqSocket::FindPeer(const char* host, int port)
{
    CHzqLockGuard guard(m_peerLock);
    const auto found = m_peers.find(MakePeerKey(host, port));
    if (found != m_peers.end())
        return found->second.get();
    return m_peers.empty() ? nullptr : m_peers.begin()->second.get();
}

PeerContext* CHzqSocket::FirstPeer()
{
    CHzqLockGuard guard(m_peerLock);
    return m_peers.empty() ? nullptr : m_peers.begin()->second.get();
}

void CHzqSocket::SetPeer(const std::string& key, std::unique_ptr<PeerContext> peer)
{
    CHzqLockGuard guard(m_peerLock);
    m_peers[key] = std::move(peer);
}

// --- the socket -----------------------------------------------------------------------

SocketHandle CHzqSocket::CreateSocket()
{
    return SocketCreateTcp();
}

bool CHzqSocket::LookupHost(const char* name, std::uint32_t* ipv4)
{
    return SocketLookupIPv4(name, ipv4);
}

bool CHzqSocket::ConnectSocket(const char* host, int port, int connectSeconds, int alreadyConnected)
{
    if (alreadyConnected)
        return true;
    SocketAddress4 address;
    if (!ResolveAddress(host, port, address,
                        [this](const char* name, std::uint32_t* ipv4) { return LookupHost(name, ipv4); }))
        return false;
    const SocketHandle socket = GetSocket();
    switch (SocketStartConnect(socket, address.ipv4, address.port)) {
    case kSocketConnectDone:
        return true;
    case kSocketConnectFailed:
        return false;
    case kSocketConnectPending:
        break;
    }
    const int seconds = connectSeconds > 0 ? connectSeconds : 0;
    // Checks the connect's own outcome (SO_ERROR), not only that the wait ended.
    return SocketWaitConnected(socket, seconds > 0x7FFFFFFF / 1000 ? 0x7FFFFFFF : seconds * 1000) ==
           kSocketWaitConnected;
}

bool CHzqSocket::CreateWakeup()
{
    SocketClose(m_wakeRead);
    SocketClose(m_wakeWrite);
    return SocketCreateWakePair(&m_wakeRead, &m_wakeWrite);
}

// --- the worker -----------------------------------------------------------------------

void CHzqSocket::HzqSocketThreadProc(CHzqSocket* socket)
{
    // Known before any hook runs: a hook that calls Close must not wait for itself.
    socket->m_workerId = std::this_thread::get_id();
    socket->ThreadMain();
}

bool CHzqSocket::StartWorker()
{
    if (m_worker.joinable())
        return false;
    m_workerRunning = true;
    try {
        m_worker = std::thread(HzqSocketThreadProc, this);
    } catch (const std::system_error&) {
        m_workerRunning = false;
        return false;
    }
    return true;
}

bool CHzqSocket::WaitThreadReady()
{
    CHzqEvent* events[] = {&m_quitEvent, &m_readyEvent};
    for (int attempt = 0; attempt < kReadyAttempts; ++attempt) {
        const int woke = CHzqEvent::WaitAny(events, 2, kReadyWaitMs);
        if (woke == 0)
            return false;
        if (woke == 1)
            return true;
    }
    return false;
}

void CHzqSocket::ThreadMain()
{
    bool watching = true;  // the connection's socket is still polled
    m_readyEvent.Set();
    for (;;) {
        if (m_quitEvent.IsSet())
            break;
        SocketPollItem items[2];
        items[0] = SocketPollItem{m_wakeRead, kSocketReadable, 0};
        int count = 1;
        if (watching) {
            items[1] = SocketPollItem{GetSocket(), kSocketReadable | (m_wantWritable ? kSocketWritable : 0), 0};
            count = 2;
        }
        const int ready = SocketPoll(items, count, -1);
        if (ready < 0) {
            // A poll that fails cannot wait any more; the owner closes.
            if (watching)
                OnSocketError();
            break;
        }
        if (items[0].ready != 0)
            SocketDrainWake(m_wakeRead);
        if (m_quitEvent.IsSet())
            break;
        if (count < 2 || items[1].ready == 0)
            continue;
        if (items[1].ready & (kSocketReadable | kSocketFailed)) {
            m_remoteClosed = false;
            m_receiveFailed = false;
            if (!OnRead())
                OnSocketError();
            if (m_remoteClosed)
                OnSocketClosed();
            if (m_remoteClosed || m_receiveFailed) {
                // A socket that ended stays readable for ever: it is not polled again,
                // and a sender that waits to write is let go.
                watching = false;
                m_wantWritable = false;
                m_writableEvent.Set();
                continue;
            }
        }
        if (items[1].ready & kSocketWritable)
            OnWrite();
    }
}

bool CHzqSocket::OnRead()
{
    ++m_readEvents;
    const bool greeting = m_expectGreeting != 0 && m_readEvents == 1;
    const int status = ReceiveAll(FirstPeer(), greeting);
    m_remoteClosed = (status & kReceiveClosed) != 0;
    m_receiveFailed = (status & kReceiveFailed) != 0;
    return (status & (kReceiveFrameError | kReceiveFailed)) == 0;
}

void CHzqSocket::OnWrite()
{
    m_wantWritable = false;
    m_writableEvent.Set();
}

int CHzqSocket::ReceiveAll(PeerContext* peer, bool discard)
{
    int size = GetRecvChunkSize();
    if (size < 1 || size > (1 << 20))
        size = kRecvChunkSize;
    if (m_receiveBlock.GetSize() < std::size_t(size)) {
        m_receiveBlock.Clear();
        if (!m_receiveBlock.Extend(std::size_t(size)))
            return kReceiveFailed;
    }
    std::uint8_t* block = m_receiveBlock.GetAt(0);
    int status = 0;
    bool received = false;
    for (int blocks = 0; blocks < kMaxBlocksPerRead; ++blocks) {
        const int n = RecvBytes(block, std::size_t(size));
        if (n > 0) {
            received = true;
            m_bytesRead += n;
            if (peer && !OnRawData(*peer, block, std::size_t(n)) && !discard &&
                !DispatchFrame(*peer, block, std::size_t(n)))
                status |= kReceiveFrameError;
            // A short block has drained the socket; what comes after it is the
            // next read event, so one recv that would block is saved.
            if (n < size)
                break;
            continue;
        }
        if (n == 0)
            status |= kReceiveClosed;
        else if (!SocketErrorIsWouldBlock(SocketLastError()))
            status |= kReceiveFailed;
        break;
    }
    if (discard && received && peer)
        OnFirstData(*peer);
    return status;
}

bool CHzqSocket::DispatchFrame(PeerContext& peer, const std::uint8_t* bytes, std::size_t count)
{
    FeedContext context;
    context.socket = ContextSocket();
    context.token = GetToken();
    context.stages = m_stages;
    return peer.receiver.Feed(bytes, count, context) != FeedResult::Error;
}

void CHzqSocket::OnRequestComplete(PeerContext&, MessageContextPtr context, MessageRecordPtr record)
{
    PostNotification(std::move(context), std::move(record));
}

void CHzqSocket::OnReplyComplete(PeerContext& peer, int32_t sequence, MessageContextPtr, MessageRecordPtr record)
{
    if (!record)
        return;
    {
        CHzqLockGuard guard(peer.replyRecordLock);
        FreeMessageData(&peer.replyRecord);
        peer.replyRecord = *record;
        record->data = nullptr;
        record->dataLength = 0;
        peer.replySequence = sequence;
    }
    // Set after the store, outside the lock, so the woken requester does not meet
    // it held. A set that lands after a newer request's reset only makes that
    // request look at the stored sequence and wait on.
    peer.replyEvent.Set();
}

void CHzqSocket::OnSocketError()
{
    PostLocalEvent(kNotifyError);
}

void CHzqSocket::OnSocketClosed()
{
    PostLocalEvent(kNotifyClosed);
}

int32_t CHzqSocket::ContextSocket() const
{
    return static_cast<int32_t>(GetSocket());
}

void CHzqSocket::PostLocalEvent(int32_t code)
{
    MessageContextPtr context = NewMessageContext();
    MessageRecordPtr record = NewMessageRecord();
    if (!context || !record)
        return;
    context->socket = ContextSocket();
    context->token = GetToken();
    record->code = code;
    PostNotification(std::move(context), std::move(record));
}

void CHzqSocket::PostNotification(MessageContextPtr context, MessageRecordPtr record)
{
    if (!context || !record)
        return;
    IServerNotifyPoster& poster = m_poster ? *m_poster : GetWindowMessagePoster();
    if (m_notifyWindow != 0) {
        MessageContextPtr windowContext;
        MessageRecordPtr windowRecord;
        if (m_notifyThread == 0) {
            windowContext = std::move(context);
            windowRecord = std::move(record);
        } else {
            // Each receiver frees what it gets, so the window gets its own copies.
            windowContext = NewMessageContext();
            windowRecord = NewMessageRecord();
            if (windowContext && windowRecord && CopyMessageRecord(windowRecord.get(), record.get()) >= 0)
                *windowContext = *context;
            else
                windowRecord.reset();
        }
        if (windowContext && windowRecord && poster.PostToWindow(m_notifyWindow, windowContext.get(), windowRecord.get())) {
            windowContext.release();
            windowRecord.release();
        }
    }
    if (m_notifyThread != 0 && context && record && poster.PostToThread(m_notifyThread, context.get(), record.get())) {
        context.release();
        record.release();
    }
    // What was not posted is freed here.
}

// --- sending --------------------------------------------------------------------------

void CHzqSocket::ExpectReply(PeerContext& peer, int32_t sequence)
{
    // Under the reply-record lock, which the worker holds while it stores a reply:
    // no store can fall between the reset and the registration. The receiver takes
    // its assembly lock inside; the worker never holds that one while it takes the
    // record lock.
    CHzqLockGuard guard(peer.replyRecordLock);
    peer.replyEvent.Reset();
    FreeMessageData(&peer.replyRecord);
    peer.replyRecord = MessageRecord();
    peer.replySequence = 0;
    peer.receiver.ExpectReply(sequence);
}

int32_t CHzqSocket::GetExpectedReply(PeerContext& peer)
{
    return peer.receiver.GetExpectedReply();
}

bool CHzqSocket::SendChunks(PeerContext& peer, const std::uint8_t* head, std::size_t headSize,
                            const std::uint8_t* tail, std::size_t tailSize, bool needReply, bool withCrc,
                            int32_t* sequence)
{
    const SocketHandle socket = GetSocket();
    if (socket == kInvalidSocket || socket == 0 || !IsConnected() || m_sendBroken)
        return false;
    const int32_t number = peer.messageSequenceCounter.fetch_add(1) + 1;
    if (sequence)
        *sequence = number;
    if (needReply)
        ExpectReply(peer, number);
    MessageFrameOptions options;
    options.kind = kChunkKindMessage;
    options.sequence = number;
    options.needReply = needReply;
    options.withCrc = withCrc;
    // One buffer for all the frames: with TCP_NODELAY each send call is a segment of
    // its own, so frames sent one by one would cost a call and a segment each.
    CByteBuffer frames;
    return AppendBodyFrames(frames, head, headSize, tail, tailSize, m_pieceSize, options, peer.chunkSerialCounter) &&
           SendFrame(peer, frames);
}

bool CHzqSocket::SendFrame(PeerContext&, const CByteBuffer& frame)
{
    if (m_sendBroken)
        return false;
    const std::size_t size = frame.GetSize();
    const std::size_t sent = SendAll(frame.GetAt(0), size);
    if (sent == size)
        return true;
    if (!IsFrameBoundary(frame.GetAt(0), size, sent)) {
        // The server now reads our next bytes as the rest of a frame: nothing more
        // may go out, and the owner hears of it once as a transport error.
        if (!m_sendBroken.exchange(true) && !m_quitEvent.IsSet())
            OnSocketError();
    }
    return false;
}

bool CHzqSocket::SendRaw(const std::uint8_t* bytes, int length)
{
    if (length < 0 || (length > 0 && bytes == nullptr))
        return false;
    CByteBuffer raw;
    std::uint8_t* out = raw.Extend(4 + std::size_t(length));
    if (!out)
        return false;
    StoreLeInt32(out, length);
    if (length > 0)
        std::memcpy(out + 4, bytes, std::size_t(length));
    return SendAll(out, raw.GetSize()) == raw.GetSize();
}

int CHzqSocket::RecvBytes(void* buffer, std::size_t size)
{
    return SocketRecv(GetSocket(), buffer, size);
}

int CHzqSocket::SendBytes(const void* data, std::size_t size)
{
    return SocketSend(GetSocket(), data, size);
}

bool CHzqSocket::WaitWritable(int milliseconds)
{
    if (m_quitEvent.IsSet())
        return false;
    const bool onWorker = OnWorkerThread();
    if (!m_workerRunning || onWorker) {
        // Nobody else watches the socket (the hello, or Close has stopped the worker):
        // it is asked directly, beside the wake-up pair that Close writes to. The
        // worker's own polls drain the pair, so the worker asks the socket alone.
        SocketPollItem items[2] = {{GetSocket(), kSocketWritable, 0}, {m_wakeRead, kSocketReadable, 0}};
        const int count = !onWorker && m_wakeRead != kInvalidSocket ? 2 : 1;
        return SocketPoll(items, count, milliseconds) > 0 && (items[0].ready & kSocketWritable) != 0 &&
               !m_quitEvent.IsSet();
    }
    m_wantWritable = true;
    SocketWake(m_wakeWrite);
    CHzqEvent* events[] = {&m_quitEvent, &m_writableEvent};
    return CHzqEvent::WaitAny(events, 2, milliseconds) == 1;
}

std::size_t CHzqSocket::SendAll(const std::uint8_t* data, std::size_t size)
{
    if (data == nullptr)
        return 0;
    std::size_t sent = 0;
    for (int pass = 0; sent < size && pass < kMaxSendPasses; ++pass) {
        // A long send to a server that reads slowly stops at Close, not at its end.
        if (m_quitEvent.IsSet())
            break;
        const int n = SendBytes(data + sent, size - sent);
        if (n > 0) {
            sent += std::size_t(n);
            continue;
        }
        if (n < 0 && SocketErrorIsWouldBlock(SocketLastError()) && WaitWritable(kWritableWaitMs))
            continue;
        break;
    }
    return sent;
}

int CHzqSocket::GetRecvChunkSize() const
{
    return kRecvChunkSize;
}

bool CHzqSocket::OnRawData(PeerContext&, const std::uint8_t*, std::size_t)
{
    return false;
}

bool CHzqSocket::WaitPeerEvent(PeerContext& peer, int milliseconds)
{
    CHzqEvent* events[] = {&m_quitEvent, &peer.replyEvent};
    if (CHzqEvent::WaitAny(events, 2, milliseconds > 0 ? milliseconds : 0) != 1)
        return false;
    peer.replyEvent.Reset();
    return true;
}

void CHzqSocket::OnFirstData(PeerContext& peer)
{
    peer.replyEvent.Set();
}
