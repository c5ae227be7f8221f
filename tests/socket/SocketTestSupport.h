#pragma once
// What the connection's tests share: a generated key, a socket whose name lookups
// stay off the network, connect helpers and request helpers.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "tests/peers/NotifyQueue.h"
#include "tests/peers/ProtocolPeer.h"
#include "transport/BlockingProxySocket.h"
#include "transport/HzqSocket.h"
#include "transport/Platform.h"

namespace sockettest {

using testpeers::Bytes;

constexpr int kWaitMs = 10000;  // the longest a test waits for something that must come
constexpr int kRequestMs = 10000;

inline Bytes GenerateKey()
{
    Bytes key(kTransportKeyBytes);
    if (!FillRandomBytes(key.data(), key.size())) {
        std::random_device device;
        for (auto& b : key)
            b = std::uint8_t(device());
    }
    return key;
}

inline Bytes Pattern(std::size_t n, std::uint32_t seed = 7)
{
    std::mt19937 random(seed);
    Bytes out(n);
    for (auto& b : out)
        b = std::uint8_t(random());
    return out;
}

inline Bytes Text(const std::string& s)
{
    return Bytes(s.begin(), s.end());
}

inline Bytes HelloBytes()
{
    return Bytes(kHelloText, kHelloText + kHelloTextLength);
}

inline Bytes DataOf(const MessageRecord& record)
{
    return record.dataLength > 0 ? Bytes(record.data, record.data + record.dataLength) : Bytes();
}

// The peer's side of the client's stages: AES with the key, stored compression.
inline StageSettings PeerStages(const Bytes& key)
{
    StageSettings s;
    s.key = key.data();
    s.keyBits = kTransportKeyBits;
    s.cipherFlags = kStageAes;
    return s;
}

// The client's connection as the game builds it: AES with the transport key,
// stored compression, CRC always, 4000-byte pieces. Name lookups come from a list.
class TestSocket : public CHzqSocket {
public:
    explicit TestSocket(const Bytes& key)
        : CHzqSocket(key.data(), kTransportKeyBits, kStageAes, kStageStored, 1, kPieceSize)
    {
    }
    ~TestSocket() override { Close(); }

    std::vector<std::string> lookups;
    std::map<std::string, std::string> names;  // name -> dotted address

    // Replies as the worker stores them.
    struct Stored {
        int32_t sequence;
        int32_t code;
    };
    bool WaitForStoredReply(Stored& stored, int timeoutMs)
    {
        std::unique_lock<std::mutex> lock(m_storedLock);
        if (!m_storedChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return !m_stored.empty(); }))
            return false;
        stored = m_stored.front();
        m_stored.erase(m_stored.begin());
        return true;
    }

    using CHzqSocket::FirstPeer;
    using CHzqSocket::GetExpectedReply;
    using CHzqSocket::GetReadEvents;

protected:
    bool LookupHost(const char* name, std::uint32_t* ipv4) override
    {
        lookups.push_back(name);
        const auto found = names.find(name);
        return found != names.end() && SocketParseIPv4(found->second.c_str(), ipv4);
    }

    void OnReplyComplete(PeerContext& peer, int32_t sequence, MessageContextPtr context,
                         MessageRecordPtr record) override
    {
        const int32_t code = record ? record->code : 0;
        CHzqSocket::OnReplyComplete(peer, sequence, std::move(context), std::move(record));
        {
            std::lock_guard<std::mutex> guard(m_storedLock);
            m_stored.push_back(Stored{sequence, code});
        }
        m_storedChanged.notify_all();
    }

private:
    std::mutex m_storedLock;
    std::condition_variable m_storedChanged;
    std::vector<Stored> m_stored;
};

// A peer that speaks with the key, a socket with the same key, and the queue that
// takes the socket's notifications (set as its poster by the test).
template <class Socket = TestSocket>
class PeerAndSocket : public ::testing::Test {
protected:
    Bytes key = GenerateKey();
    testpeers::CProtocolPeer peer{PeerStages(key)};
    testpeers::CNotifyQueue queue;
    Socket socket{key};
};

// A proxy socket that resolves nothing itself, so names go to the proxy.
class OfflineProxySocket : public CBlockingProxySocket {
public:
    std::vector<std::string> lookups;

protected:
    bool LookupHost(const char* name, std::uint32_t* ipv4) override
    {
        lookups.push_back(name);
        (void)ipv4;
        return false;
    }
};

inline bool ConnectDirect(CHzqSocket& socket, std::uint16_t port, NotifyThreadId thread = 1, NotifyWindow window = 0)
{
    const Bytes hello = HelloBytes();
    return socket.CreateAndConnect("127.0.0.1", port, 10, window, thread, 0, hello.data(), int(hello.size()), 10000);
}

inline bool AttachAfterProxy(CHzqSocket& socket, CBlockingProxySocket& proxy, NotifyThreadId thread = 1)
{
    const Bytes hello = HelloBytes();
    return socket.Attach(proxy.Detach(), 0, thread, 0, hello.data(), int(hello.size()), 10000, nullptr, 0, 5);
}

struct RequestResult {
    bool ok = false;
    int timedOut = -1;
    int32_t code = 0;
    Bytes data;
};

// One request the way the game connection sends it.
inline RequestResult Request(CHzqSocket& socket, int32_t code, const Bytes& data, bool wait = true,
                             int milliseconds = kRequestMs)
{
    MessageContext context;
    context.socket = int32_t(socket.GetSocket());
    context.needReply = wait ? 1 : 0;
    MessageRecord request;
    request.code = code;
    request.dataLength = int32_t(data.size());
    request.data = data.empty() ? nullptr : const_cast<std::uint8_t*>(data.data());
    MessageRecord reply;
    RequestResult result;
    result.ok = socket.SendRequest(context, request, &reply, &result.timedOut, milliseconds, 0, 0, 1, nullptr, 0);
    result.code = reply.code;
    result.data = DataOf(reply);
    FreeMessageData(&reply);
    return result;
}

}  // namespace sockettest
