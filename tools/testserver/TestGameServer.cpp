/*
 * Plays the game server for connected clients in one poll loop, run by the loopback service. Bytes
 * go from Read through the hello check into the client's frame receiver, which hands complete
 * requests to HandleRequest to be checked, recorded and answered. The client list belongs to the
 * loop; other threads reach it by queueing cues and waking the loop. Requests, failures, counters
 * and handlers are shared under m_lock, and m_changed wakes those waiting for them. Handlers run
 * in the loop with the lock released, so a slow one holds up all clients.
 */
#include "tools/testserver/TestGameServer.h"

#include <atomic>
#include <chrono>
#include <cstring>

#include "tools/loopback/HelloReader.h"
#include "tools/testserver/GameRequestShapes.h"
#include "transport/ByteBuffer.h"
#include "transport/FrameReceiver.h"
#include "transport/Frames.h"
#include "transport/Log.h"
#include "transport/Message.h"
#include "transport/Utilities.h"

namespace testserver {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kReadBlock = 65536;
// SocketPoll takes at most 64 items: the wake-up, the listener and the clients.
constexpr std::size_t kMaxClients = 62;
// The limit for one whole answer, however many waits it takes.
constexpr int kSendGiveUpMs = 10000;
// Without a wake-up the loop still looks at its stop flag about once a second.
constexpr int kPollMs = 1000;

// What a framework request must look like.
struct RequestShape {
    int32_t code;
    std::size_t size;
    std::size_t otherSize;  // a second allowed size, or the same
    // Must equal the request's needReply; a mismatch is a failure.
    bool waited;
};

// A code that is not listed passes this table unchecked. The keep-alive row also protects
// HandleRequest, which copies a whole KeepAliveRecord from the data without testing its size
// again.
constexpr RequestShape kShapes[] = {
    {kRequestCheckVersion, 0, 0, true},
    {kRequestActiveConfig, 0, 0, true},
    {kRequestEnterGame, sizeof(EnterGameInfo), sizeof(EnterGameRequest), true},
    {kRequestKeepAlive, sizeof(KeepAliveRecord), sizeof(KeepAliveRecord), false},
    {kRequestStandUp, sizeof(SeatChangeRecord), sizeof(SeatChangeRecord), false},
    {kRequestLeaveGame, sizeof(SeatChangeRecord), sizeof(SeatChangeRecord), true},
    {kRequestIsGameRunning, sizeof(TableRequestRecord), sizeof(TableRequestRecord), true},
    {kRequestCode201161, sizeof(TableRequestRecord), sizeof(TableRequestRecord), true},
    {kRequestCallPlayer, sizeof(CallRecord), sizeof(CallRecord), false},
    {kRequestChat, sizeof(ChatRecord), sizeof(ChatRecord), false},
    {kRequestChat2, sizeof(ChatRecord), sizeof(ChatRecord), false},
    {kRequestChangeTable, sizeof(TableRequestRecord), sizeof(TableRequestRecord), true},
    {kRequestCode201302, sizeof(TableRequestRecord), sizeof(TableRequestRecord), true},
    {kRequestSilverReward, sizeof(SilverRewardRecord), sizeof(SilverRewardRecord), true},
    {kRequestLowIncomeConfig, sizeof(AllowanceConfigRecord), sizeof(AllowanceConfigRecord), true},
    {kRequestLowIncomeClaim, kAllowanceClaimShortSize, kAllowanceClaimShortSize, true},
    {kRequestLowIncomeClaim2, sizeof(AllowanceClaimRecord), sizeof(AllowanceClaimRecord), true},
};

// A text field of a record: terminated inside its bytes.
bool Terminated(const Bytes& data, std::size_t offset, std::size_t size)
{
    // The bounds are tested first, so memchr never looks beyond the data when the request is
    // shorter than the field's end.
    return offset + size <= data.size() && std::memchr(data.data() + offset, 0, size) != nullptr;
}

}  // namespace

// One connection and its parsing state. It owns the socket, so erasing it from m_clients closes
// the connection. The receiver calls back into this object, which passes requests on to the
// server.
struct CTestGameServer::Client : IFrameReceiverSink {
    Client(CTestGameServer& owner, int number, SocketHandle handle)
        : server(owner), id(number), socket(handle), receiver(*this, kPieceSize)
    {
    }
    ~Client() override { SocketClose(socket); }

    void OnNotification(MessageContextPtr context, MessageRecordPtr record) override
    {
        ServerRequest request;
        request.client = id;
        request.sequence = context->sequence;
        request.needReply = context->needReply != 0;
        request.code = record->code;
        // The bytes are copied, so the request can be kept in m_requests after the record is gone.
        if (record->dataLength > 0)
            request.data.assign(record->data, record->data + record->dataLength);
        server.HandleRequest(*this, std::move(request));
    }

    void OnReply(int32_t sequence, MessageContextPtr, MessageRecordPtr) override
    {
        server.Fail(this, "client " + std::to_string(id) + ": a reply frame (sequence " + std::to_string(sequence) +
                              ") where requests belong");
    }

    CTestGameServer& server;
    const int id;
    SocketHandle socket;
    // Hello bytes gathered so far, as the hello may arrive over several reads.
    Bytes hello;
    bool helloDone = false;
    // Only a mark: the poll items are matched to m_clients by position, so the entry stays until
    // DropDeadClients runs.
    bool dead = false;
    CFrameReceiver receiver;
    // One counter for both replies and notifications on this connection.
    std::atomic<int32_t> serials{0};
    int32_t notifications = 0;  // the server's own messages, numbered from 1
};

CTestGameServer::CTestGameServer(const uint8_t (&key)[kTransportKeyBytes])
{
    std::memcpy(m_key, key, sizeof(m_key));
    // The stages point at this object's own key, not at the caller's array, which may go away
    // after construction.
    m_stages.key = m_key;
    m_stages.keyBits = kTransportKeyBits;
    m_stages.cipherFlags = kStageAes;
    m_stages.compressionFlags = kStageStored;
}

CTestGameServer::~CTestGameServer()
{
    // The loop uses the key through m_stages, so it is stopped before the key is cleared.
    Stop();
    std::memset(m_key, 0, sizeof(m_key));
}

bool CTestGameServer::Start(std::uint16_t port)
{
    return m_service.Start(port, [this] { Run(); });
}

void CTestGameServer::Stop()
{
    m_service.Stop();
    // The loop walks this list without a lock, so it is emptied only after the service is stopped.
    // The gone handler is not called for these clients.
    m_clients.clear();
}

// Takes no lock while the loop reads m_stages for each block and each answer, so call it before
// Start.
void CTestGameServer::SetReplyStages(int32_t cipherFlags, int32_t compressionFlags)
{
    m_stages.cipherFlags = cipherFlags;
    m_stages.compressionFlags = compressionFlags;
}

void CTestGameServer::SetKeepRequests(bool keep)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // With keeping off, requests are still counted and WaitForRequests still works, but Requests()
    // gains no new entries.
    m_keepRequests = keep;
}

std::size_t CTestGameServer::RequestCount() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_requestCount;
}

// The loop copies a handler before calling it, so the previous one may still be running, or about
// to run, when a setter returns. What it uses must live until then.
void CTestGameServer::SetFailureHandler(std::function<void(const std::string&)> handler)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_onFailure = std::move(handler);
}

void CTestGameServer::SetRequestHandler(std::function<void(const ServerRequest&)> handler)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_onRequest = std::move(handler);
}

void CTestGameServer::SetAnswerHandler(std::function<bool(const ServerRequest&, ServerAnswer&)> handler)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_onAnswer = std::move(handler);
}

void CTestGameServer::SetGoneHandler(std::function<void(int)> handler)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_onGone = std::move(handler);
}

// Each round reads, runs the cues, drops dead clients and then accepts. Reads and cues can both
// mark a client dead, so dropping follows them, and accepting last lets a newcomer take a place
// just freed.
void CTestGameServer::Run()
{
    while (!m_service.Stopping()) {
        SocketPollItem items[2 + kMaxClients];
        int count = 0;
        items[count++] = {m_service.WakeRead(), kSocketReadable, 0};
        items[count++] = {m_service.Listener(), kSocketReadable, 0};
        for (const auto& client : m_clients)
            items[count++] = {client->socket, kSocketReadable, 0};
        // A failed poll ends the loop for good, with the failure recorded for no particular
        // client.
        if (SocketPoll(items, count, kPollMs) < 0) {
            Fail(nullptr, "poll failed");
            break;
        }
        // Drained before RunCues takes the queue: a cue added later brings its own wake-up, so it
        // is not left waiting for the poll to time out.
        if (items[0].ready)
            SocketDrainWake(m_service.WakeRead());
        if (m_service.Stopping())
            break;
        // The clients polled are the first count - 2; Accept only adds behind them.
        for (int i = 2; i < count; ++i)
            if (items[i].ready && !m_clients[std::size_t(i - 2)]->dead)
                Read(*m_clients[std::size_t(i - 2)]);
        // Runs in every round, not just after a wake-up. A notification pushed from a handler
        // during Read goes out in the same round, behind the replies to what was just read.
        RunCues();
        DropDeadClients();
        if (items[1].ready)
            Accept();
    }
}

void CTestGameServer::Accept()
{
    const SocketHandle socket = SocketAccept(m_service.Listener());
    if (socket == kInvalidSocket)
        return;
    // A client over the limit is accepted and closed at once; left in the queue it would keep the
    // listener ready and the loop spinning. Read needs a non-blocking socket, as it receives until
    // nothing is left.
    if (m_clients.size() >= kMaxClients || !SocketSetNonBlocking(socket)) {
        SocketClose(socket);
        return;
    }
    m_clients.push_back(std::make_unique<Client>(*this, ++m_nextClient, socket));
}

void CTestGameServer::Read(Client& client)
{
    Bytes& block = m_readBlock;
    block.resize(kReadBlock);
    // At most 16 blocks of 65536 bytes, 1 MiB, are taken per round, so one busy client cannot
    // starve the others. Dead is tested again because handling a request inside Feed can set it.
    for (int pass = 0; pass < 16 && !client.dead; ++pass) {
        const int n = SocketRecv(client.socket, block.data(), block.size());
        if (n == 0 || (n < 0 && !SocketErrorIsWouldBlock(SocketLastError()))) {
            client.dead = true;  // the client went away: not a failure
            return;
        }
        if (n < 0)
            return;
        const uint8_t* p = block.data();
        std::size_t left = std::size_t(n);
        if (!client.helloDone) {
            const loopback::HelloState hello = loopback::TakeHello(client.hello, p, left);
            if (hello == loopback::HelloState::Waiting)
                continue;
            if (hello == loopback::HelloState::Wrong) {
                Fail(&client, "client " + std::to_string(client.id) + ": not the hello");
                return;
            }
            client.helloDone = true;
            {
                // Counted once the hello is complete, not on accept, and not lowered when the
                // client leaves.
                std::lock_guard<std::mutex> guard(m_lock);
                ++m_clientCount;
            }
            m_changed.notify_all();
        }
        // Frames may follow the hello in the same block, so what is left goes on to the receiver.
        if (left == 0)
            continue;
        FeedContext context;
        context.socket = int32_t(client.socket);
        context.stages = m_stages;
        const FeedResult result = client.receiver.Feed(p, left, context);
        if (result != FeedResult::Ok) {
            Fail(&client, "client " + std::to_string(client.id) + ": malformed frame");
            return;
        }
        // A short read has drained the socket: the rest is the next poll's.
        if (std::size_t(n) < block.size())
            return;
    }
}

// Returns an empty text for a good request, otherwise the reason it is refused. The game's own
// checks come first, then the first row of kShapes with this code decides.
std::string CTestGameServer::CheckRequest(const ServerRequest& request) const
{
    const std::string game = CheckGameRequest(request.code, request.data, request.needReply);
    if (!game.empty())
        return game;
    for (const RequestShape& shape : kShapes) {
        if (shape.code != request.code)
            continue;
        const std::string what = "request " + std::to_string(request.code) + ": ";
        if (request.data.size() != shape.size && request.data.size() != shape.otherSize)
            return what + std::to_string(request.data.size()) + " bytes, expected " + std::to_string(shape.size);
        if (request.needReply != shape.waited)
            return what + (shape.waited ? "sent without waiting" : "waits for a reply it never gets");
        switch (request.code) {
        case kRequestChat:
        case kRequestChat2:
            if (!Terminated(request.data, offsetof(ChatRecord, text), kChatTextSize) ||
                !Terminated(request.data, offsetof(ChatRecord, machineId), kMachineIdSize))
                return what + "a text without its zero";
            break;
        case kRequestEnterGame:
            // Both allowed sizes are checked at the offset the field has in EnterGameInfo.
            if (!Terminated(request.data, offsetof(EnterGameInfo, machineId), kMachineIdSize))
                return what + "a machine id without its zero";
            break;
        case kRequestStandUp:
        case kRequestLeaveGame:
            if (!Terminated(request.data, offsetof(SeatChangeRecord, machineId), kMachineIdSize))
                return what + "a machine id without its zero";
            break;
        case kRequestSilverReward:
            if (!Terminated(request.data, offsetof(SilverRewardRecord, machineId), kMachineIdSize))
                return what + "a machine id without its zero";
            break;
        case kRequestLowIncomeClaim:
        case kRequestLowIncomeClaim2:
            // The short claim is checked with the full record's offset, and Terminated refuses it
            // if the field does not fit.
            if (!Terminated(request.data, offsetof(AllowanceClaimRecord, userName), kUserNameFieldSize))
                return what + "a user name without its zero";
            break;
        default:
            break;
        }
        return std::string();
    }
    return std::string();
}

void CTestGameServer::HandleRequest(Client& client, ServerRequest request)
{
    // A refused request is neither counted nor kept, gets no answer and costs the client its
    // connection.
    const std::string problem = CheckRequest(request);
    if (!problem.empty()) {
        Fail(&client, "client " + std::to_string(client.id) + ": " + problem);
        return;
    }
    std::function<void(const ServerRequest&)> onRequest;
    std::function<bool(const ServerRequest&, ServerAnswer&)> onAnswer;
    {
        // The handlers are copied here and called after the lock is released, so they may call
        // Requests(), the setters or PushNotification, which take the same lock.
        std::lock_guard<std::mutex> guard(m_lock);
        ++m_requestCount;
        if (m_keepRequests)
            m_requests.push_back(request);
        if (request.code == kRequestKeepAlive) {
            std::memcpy(&m_lastKeepAlive, request.data.data(), sizeof(m_lastKeepAlive));
            ++m_keepAlives;
        }
        onRequest = m_onRequest;
        onAnswer = m_onAnswer;
    }
    // Waiters are woken before the handlers run and before the reply is sent, so a return from
    // WaitForRequests does not mean the client has its answer.
    m_changed.notify_all();
    if (onRequest)
        onRequest(request);
    // The answer handler sees the requests nobody waits for too.
    ServerAnswer answer;
    std::shared_ptr<const ServerAnswer> set;
    // When the handler returns false, whatever it wrote into answer is ignored and the set answer
    // is used.
    if (!onAnswer || !onAnswer(request, answer))
        set = m_answers.Shared(request.code);
    // The shared pointer keeps the set answer alive while it is sent, even if another thread
    // replaces it meanwhile.
    const ServerAnswer& chosen = set ? *set : answer;
    if (!request.needReply)
        return;
    if (!chosen.silent)
        SendReply(client, request.sequence, chosen);
}

// True means queued, not delivered: the loop does the sending, and a cue for an unknown or dead
// client is passed over silently.
bool CTestGameServer::PushNotification(int client, int32_t code, const Bytes& data)
{
    if (m_service.Listener() == kInvalidSocket || m_service.Stopping())
        return false;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        Cue cue;
        cue.client = client;
        cue.code = code;
        cue.data = data;
        m_cues.push_back(std::move(cue));
    }
    m_service.Wake();
    return true;
}

// The drop is queued behind earlier cues, so notifications pushed before it are sent first.
bool CTestGameServer::DropClient(int client)
{
    if (m_service.Listener() == kInvalidSocket || m_service.Stopping())
        return false;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        Cue cue;
        cue.client = client;
        cue.drop = true;
        m_cues.push_back(std::move(cue));
    }
    m_service.Wake();
    return true;
}

void CTestGameServer::RunCues()
{
    std::vector<Cue> cues;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // The queue is taken in one swap so that no sending happens under the lock. Sending can
        // last seconds, and a failure in it locks m_lock again through Fail, which would deadlock.
        cues.swap(m_cues);
    }
    for (const Cue& cue : cues) {
        for (const auto& client : m_clients) {
            if (client->id != cue.client || client->dead)
                continue;
            // Later cues for this client in the same batch are then skipped by the dead test
            // above.
            if (cue.drop)
                client->dead = true;  // its socket closes with it
            else
                SendNotification(*client, cue.code, cue.data);
        }
    }
}

void CTestGameServer::SendNotification(Client& client, int32_t code, const Bytes& data)
{
    ServerAnswer notice = ServerAnswer::Reply(code, data);
    // Notifications have their own numbering, apart from the sequence a reply repeats from its
    // request; the kind tells the two apart.
    SendFrames(client, kChunkKindMessage, ++client.notifications, notice);
}

void CTestGameServer::SendReply(Client& client, int32_t sequence, const ServerAnswer& answer)
{
    SendFrames(client, kChunkKindReply, sequence, answer);
}

// Builds the body, cuts it into frames and sends them before returning, so the loop serves nobody
// else meanwhile. The record only points into answer.data, which must stay unchanged until the
// frames are built.
void CTestGameServer::SendFrames(Client& client, int32_t kind, int32_t sequence, const ServerAnswer& answer)
{
    MessageRecord record;
    record.code = answer.code;
    record.dataLength = int32_t(answer.data.size());
    record.data = answer.data.empty() ? nullptr : const_cast<uint8_t*>(answer.data.data());
    // Stored stages: the data is framed where it lies, behind the prefixes.
    uint8_t front[kStoredBodyFront];
    CByteBuffer staged;
    const bool stored = BuildStoredFront(record, m_stages, front);
    // The staged body is built only when the stored form does not apply; an empty result counts as
    // a failure because GetAt(0) is used below.
    if (!stored && (!BuildStagedBody(record, m_stages, staged) || staged.GetSize() == 0)) {
        Fail(&client, "reply " + std::to_string(answer.code) + " could not be built");
        return;
    }
    MessageFrameOptions options;
    options.kind = kind;
    options.sequence = sequence;
    options.withCrc = true;
    // The reply's frames go out together, as the client sends its own.
    CByteBuffer frames;
    const bool framed = stored ? AppendBodyFrames(frames, front, sizeof(front), record.data, answer.data.size(),
                                                  kPieceSize, options, client.serials)
                               : AppendBodyFrames(frames, staged.GetAt(0), staged.GetSize(), kPieceSize, options,
                                                  client.serials);
    if (!framed) {
        Fail(&client, "reply " + std::to_string(answer.code) + " could not be framed");
        return;
    }
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kSendGiveUpMs);
    const uint8_t* p = frames.GetAt(0);
    std::size_t done = 0;
    while (done < frames.GetSize()) {
        const int n = SocketSend(client.socket, p + done, frames.GetSize() - done);
        if (n > 0) {
            done += std::size_t(n);
            continue;
        }
        SocketPollItem item{client.socket, kSocketWritable, 0};
        const int left = RemainingMs(deadline);
        // A send of 0 bytes or a would-block leads to a wait for the time left. If that wait runs
        // out, one more send is tried before left == 0 gives the client up.
        if ((n < 0 && !SocketErrorIsWouldBlock(SocketLastError())) || left == 0 || SocketPoll(&item, 1, left) < 0) {
            client.dead = true;  // the client went away while it was answered
            return;
        }
    }
}

// Takes m_lock, so it must not be called with the lock held. With a null client the failure is
// recorded and no connection ends.
void CTestGameServer::Fail(Client* client, const std::string& text)
{
    if (client)
        client->dead = true;
    LogWrite("test server: failure: %s", text.c_str());
    std::function<void(const std::string&)> onFailure;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_failures.push_back(text);
        onFailure = m_onFailure;
    }
    m_changed.notify_all();
    if (onFailure)
        onFailure(text);
}

void CTestGameServer::DropDeadClients()
{
    std::vector<int> gone;
    for (std::size_t i = 0; i < m_clients.size();) {
        if (m_clients[i]->dead) {
            gone.push_back(m_clients[i]->id);
            // Erasing moves the next client into place i, so i stays: with the second of three
            // dead, the third is looked at next at index 1.
            m_clients.erase(m_clients.begin() + std::ptrdiff_t(i));
        } else {
            ++i;
        }
    }
    if (gone.empty())
        return;
    std::function<void(int)> onGone;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        onGone = m_onGone;
    }
    // Called after the erasing, so a client's socket is already closed when the handler hears of
    // it.
    for (int client : gone)
        if (onGone)
            onGone(client);
}

bool CTestGameServer::WaitForClients(int count, int timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_lock);
    // The condition is tested before waiting, so a count already reached returns true at once.
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_clientCount >= count; });
}

bool CTestGameServer::WaitForRequests(std::size_t count, int timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_lock);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_requestCount >= count; });
}

std::vector<ServerRequest> CTestGameServer::Requests() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_requests;
}

std::vector<std::string> CTestGameServer::Failures() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_failures;
}

int CTestGameServer::Clients() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Counts the hellos completed so far, clients since gone included.
    return m_clientCount;
}

KeepAliveRecord CTestGameServer::LastKeepAlive() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_lastKeepAlive;
}

int CTestGameServer::KeepAlives() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_keepAlives;
}

}  // namespace testserver
