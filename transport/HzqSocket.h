#pragma once
// One TCP connection to the game server. Requests are sent on the caller's thread,
// which then blocks until the reply, its time-out or Close; a worker thread per
// connection reads the socket, reassembles frames, completes the awaited reply and
// posts every other server message (and the local events 1 closed, 2 error) as
// WM_SERVER_NOTIFY through the notify poster.
//
// The worker waits on its socket with poll (WSAPoll on Windows) together with the
// read end of a wake-up pair, which Close and the senders use to reach it; that
// pair stands in for a hidden window with asynchronous socket messages.
//
// The worker calls the virtual operations until Close has returned, so a class
// that overrides them closes in its own destructor.
//
// Close ends every wait of the connection (the reply waits and the send's
// writable-waits) and returns only once the worker has ended and no request is
// inside any more; it may be called from several threads at once, or again.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "transport/ByteBuffer.h"
#include "transport/HzqCriticalSection.h"
#include "transport/HzqEvent.h"
#include "transport/HzqTransform.h"
#include "transport/Message.h"
#include "transport/PeerContext.h"
#include "transport/ServerNotifyPoster.h"
#include "transport/SocketApi.h"

// "%s:%d"; a missing host gives an empty name.
std::string MakePeerKey(const char* host, int port);

// Empty host: any address. A dotted IPv4 text is taken as it is; anything else is
// looked up (the first IPv4 address). A host longer than 127 characters, a port
// outside 0..65535 or a failed lookup sets the socket error to WSAEINVAL / EINVAL
// and fails.
using HostLookup = std::function<bool(const char* name, std::uint32_t* ipv4)>;
bool ResolveAddress(const char* host, int port, SocketAddress4& address, const HostLookup& lookup = SocketLookupIPv4);

// Seconds connected; -1 for no socket, a failed question or a socket that is not
// connected; 1 when the Windows version flags are below 16 or cannot be read.
int GetConnectTime(SocketHandle socket);
bool IsSocketConnected(SocketHandle socket);

// The process-wide connection token counter after an atomic increment; never 0.
int32_t NextConnectionToken();

constexpr int kRecvChunkSize = 4096;

class CHzqSocket {
public:
    // key is not owned and must outlive the connection.
    CHzqSocket(const std::uint8_t* key, int32_t keyBits, int32_t cipherFlags, int32_t compressionFlags,
               int32_t alwaysCrc, int32_t pieceSize);
    virtual ~CHzqSocket();
    CHzqSocket(const CHzqSocket&) = delete;
    CHzqSocket& operator=(const CHzqSocket&) = delete;

    // Creates a TCP socket and connects it (Connect with already connected 0).
    virtual bool CreateAndConnect(const char* host, int port, int connectSeconds, NotifyWindow notifyWindow,
                                  NotifyThreadId notifyThread, int expectGreeting, const std::uint8_t* hello,
                                  int helloLength, int greetingMs);
    // Ends the worker, releases every waiting request and frees the peers.
    virtual void Close();
    // Takes over a socket that is already connected (after a proxy handshake); on
    // failure the socket is closed.
    virtual bool Attach(SocketHandle socket, NotifyWindow notifyWindow, NotifyThreadId notifyThread,
                        int expectGreeting, const std::uint8_t* hello, int helloLength, int greetingMs,
                        const char* host, int port, int connectSeconds);
    // Sends request; with the context's need-reply flag it waits at most
    // milliseconds for the reply, which reply then owns. Flags 0 take the
    // connection's defaults; host and port pick the peer (none: the first).
    // A wait that ends without the reply sets *timedOut to 1.
    virtual bool SendRequest(const MessageContext& context, const MessageRecord& request, MessageRecord* reply,
                             int* timedOut, int milliseconds, int32_t cipherFlags, int32_t compressionFlags,
                             int withCrc, const char* host, int port);
    virtual SocketHandle GetSocket() const;
    virtual int32_t GetToken() const;
    virtual void SetToken(int32_t token);
    virtual bool IsConnected() const;
    // Before connecting: the worker reads the settings without a lock.
    virtual void SetTransform(const std::uint8_t* key, int32_t keyBits, int32_t cipherFlags,
                              int32_t compressionFlags);
    virtual bool Connect(SocketHandle socket, NotifyWindow notifyWindow, NotifyThreadId notifyThread,
                         int expectGreeting, const std::uint8_t* hello, int helloLength, int greetingMs,
                         const char* host, int port, int connectSeconds, int alreadyConnected);

    // Where WM_SERVER_NOTIFY goes; null is the platform's poster. Before connecting.
    void SetNotifyPoster(IServerNotifyPoster* poster);

protected:
    virtual void MarkPeersClosing();
    virtual void FreePeers();
    // A new peer; one under the same key is freed and replaced.
    virtual PeerContext* AddPeer(const char* host, int port);
    // The peer of host and port, else the first one; null when there is none.
    virtual PeerContext* FindPeer(const char* host, int port);
    virtual PeerContext* FirstPeer();
    virtual void SetPeer(const std::string& key, std::unique_ptr<PeerContext> peer);
    virtual SocketHandle CreateSocket();
    virtual bool ConnectSocket(const char* host, int port, int connectSeconds, int alreadyConnected);
    // The wake-up pair of the worker (in place of its hidden window).
    virtual bool CreateWakeup();
    virtual bool WaitThreadReady();
    virtual void ThreadMain();
    // Hands received bytes to the peer's receiver; false when this read found a
    // bad frame or a refused chunk.
    virtual bool DispatchFrame(PeerContext& peer, const std::uint8_t* bytes, std::size_t count);
    // A complete server message (not a reply): posted.
    virtual void OnRequestComplete(PeerContext& peer, MessageContextPtr context, MessageRecordPtr record);
    // The complete reply of a sequence: stored with it, and the reply event set.
    virtual void OnReplyComplete(PeerContext& peer, int32_t sequence, MessageContextPtr context,
                                 MessageRecordPtr record);
    virtual void OnSocketError();   // posts code 2
    virtual void OnSocketClosed();  // posts code 1
    // One read event; false when it is to be reported as an error.
    virtual bool OnRead();
    virtual void OnWrite();
    // The frames of one staged body (head, then tail), cut into pieces of the piece
    // size, built in one buffer and sent together; with need reply its sequence is
    // registered first.
    virtual bool SendChunks(PeerContext& peer, const std::uint8_t* head, std::size_t headSize,
                            const std::uint8_t* tail, std::size_t tailSize, bool needReply, bool withCrc,
                            int32_t* sequence);
    // Whole frames, as few send calls as the socket takes. A frame that goes out
    // only in part breaks the connection's stream.
    virtual bool SendFrame(PeerContext& peer, const CByteBuffer& frame);
    // [int32 length][bytes], all of it.
    virtual bool SendRaw(const std::uint8_t* bytes, int length);
    virtual int RecvBytes(void* buffer, std::size_t size);
    virtual int SendBytes(const void* data, std::size_t size);
    // Reads until the socket would block (a bounded number of blocks per event);
    // discard drops the bytes (the greeting). Returns kReceive* bits.
    enum { kReceiveFrameError = 1, kReceiveClosed = 2, kReceiveFailed = 4 };
    virtual int ReceiveAll(PeerContext* peer, bool discard);
    // Bytes sent; the caller compares them with the length. Ends at Close.
    virtual std::size_t SendAll(const std::uint8_t* data, std::size_t size);
    virtual int GetRecvChunkSize() const;
    // May take received bytes before the receiver sees them; true when taken.
    virtual bool OnRawData(PeerContext& peer, const std::uint8_t* bytes, std::size_t count);
    // Resets the reply event, drops a stored reply and registers the awaited
    // sequence, as one step.
    virtual void ExpectReply(PeerContext& peer, int32_t sequence);
    virtual int32_t GetExpectedReply(PeerContext& peer);
    // Waits for the peer's reply event (or quit) and resets it.
    virtual bool WaitPeerEvent(PeerContext& peer, int milliseconds);
    virtual void OnFirstData(PeerContext& peer);
    // Name lookup of a host that is not a dotted address.
    virtual bool LookupHost(const char* name, std::uint32_t* ipv4);

    const StageSettings& GetStages() const { return m_stages; }
    int64_t GetBytesRead() const { return m_bytesRead; }
    int32_t GetReadEvents() const { return m_readEvents; }

private:
    friend struct PeerContext;
    static void HzqSocketThreadProc(CHzqSocket* socket);

    bool StartWorker();
    void StopWorker();
    bool OnWorkerThread() const;
    // Waits for room to send; false at once when Close has begun.
    bool WaitWritable(int milliseconds);
    void LeaveRequest();
    void WaitRequestsLeft();
    void PostLocalEvent(int32_t code);
    void PostNotification(MessageContextPtr context, MessageRecordPtr record);
    int32_t ContextSocket() const;

    std::atomic<SocketHandle> m_socket{kInvalidSocket};
    std::atomic<int32_t> m_token{0};
    StageSettings m_stages;  // key (not owned), key bits, cipher and compression flags
    int32_t m_alwaysCrc = 0;
    int32_t m_pieceSize = 0;
    int32_t m_expectGreeting = 0;
    NotifyWindow m_notifyWindow = 0;
    NotifyThreadId m_notifyThread = 0;
    std::thread m_worker;
    std::atomic<std::thread::id> m_workerId{};  // read by Close on any thread
    std::mutex m_closeLock;                     // one Close at a time
    CHzqEvent::Hub m_events;              // quit, writable, ready and every reply event
    CHzqEvent m_quitEvent{m_events, true};
    CHzqEvent m_writableEvent{m_events, false};
    SocketHandle m_wakeRead = kInvalidSocket;   // polled by the worker
    SocketHandle m_wakeWrite = kInvalidSocket;  // written by Close and the senders
    CHzqEvent m_readyEvent{m_events, true};
    int64_t m_bytesRead = 0;   // worker only while it runs
    int32_t m_readEvents = 0;  // worker only while it runs
    CHzqCriticalSection m_peerLock;
    std::map<std::string, std::unique_ptr<PeerContext>> m_peers;
    std::atomic<int32_t> m_inFlight{0};
    std::mutex m_inFlightLock;  // with m_inFlightLeft: Close waits for the requests to leave
    std::condition_variable m_inFlightLeft;

    IServerNotifyPoster* m_poster = nullptr;
    std::atomic<bool> m_workerRunning{false};
    std::atomic<bool> m_wantWritable{false};  // a sender waits: the worker polls for writing
    std::atomic<bool> m_sendBroken{false};    // a frame went out in part: no more sends
    bool m_remoteClosed = false;              // worker only: the last read met the end
    bool m_receiveFailed = false;             // worker only: the last read failed
    CByteBuffer m_receiveBlock;               // worker only
};
