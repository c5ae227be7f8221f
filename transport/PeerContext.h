#pragma once
// One remote end of a CHzqSocket: its receiver (the receive stream, the server
// message in assembly and the awaited reply with its assembly lock), the finished
// reply under its own lock, and the counters of what was sent to it.

#include <atomic>
#include <cstdint>
#include <string>

#include "transport/FrameReceiver.h"
#include "transport/HzqCriticalSection.h"
#include "transport/HzqEvent.h"
#include "transport/Message.h"

class CHzqSocket;

struct PeerContext {
    // reply event belongs to the socket's hub, so that requests wait for it and
    // the quit event together.
    PeerContext(CHzqSocket& socket, CHzqEvent::Hub& hub, int32_t pieceSize, size_t messageLimit);
    ~PeerContext();
    PeerContext(const PeerContext&) = delete;
    PeerContext& operator=(const PeerContext&) = delete;

private:
    // Hands what the receiver completes to the socket. Built before the receiver.
    class Sink : public IFrameReceiverSink {
    public:
        Sink(CHzqSocket& socket, PeerContext& peer) : m_socket(socket), m_peer(peer) {}
        void OnNotification(MessageContextPtr context, MessageRecordPtr record) override;
        void OnReply(int32_t sequence, MessageContextPtr context, MessageRecordPtr record) override;

    private:
        CHzqSocket& m_socket;
        PeerContext& m_peer;
    };
    Sink m_sink;

public:
    std::atomic<int32_t> closingCounter{0};  // > 0: new requests are refused
    CHzqEvent replyEvent;                    // manual reset; set when a reply is stored
    MessageRecord replyRecord;               // the last complete reply; owns its data
    int32_t replySequence = 0;               // the message sequence replyRecord answers, 0 for none
    CHzqCriticalSection replyRecordLock;     // guards replyRecord, replySequence and the event's changes
    CFrameReceiver receiver;                 // receive stream, notification and reply assembly
    std::atomic<int32_t> messageSequenceCounter{0};
    std::atomic<int32_t> chunkSerialCounter{0};
};
