/*
 * Ties one remote end to its socket: what the receiver completes goes to the sink, which adds the
 * peer and moves context and record on to the socket.
 */
#include "transport/PeerContext.h"

#include "transport/HzqSocket.h"

PeerContext::PeerContext(CHzqSocket& socket, CHzqEvent::Hub& hub, int32_t pieceSize, size_t messageLimit)
    : m_sink(socket, *this), replyEvent(hub, true), receiver(m_sink, pieceSize, messageLimit)
{
}

PeerContext::~PeerContext()
{
    // Frees the data of a reply still stored.
    FreeMessageData(&replyRecord);
}

void PeerContext::Sink::OnNotification(MessageContextPtr context, MessageRecordPtr record)
{
    m_socket.OnRequestComplete(m_peer, std::move(context), std::move(record));
}

void PeerContext::Sink::OnReply(int32_t sequence, MessageContextPtr context, MessageRecordPtr record)
{
    m_socket.OnReplyComplete(m_peer, sequence, std::move(context), std::move(record));
}
