/*
 * Plays the proxy's side of a scripted exchange on its own thread while the test runs the client.
 * The constructor opens the listener and starts Run, which accepts one client and goes through the
 * steps, reading the expected bytes and then sending the answer. The first problem is written to
 * m_failure and ends the script. Finish joins the thread and then reads that text, so no lock is
 * needed. The free functions at the top serve the tests as well.
 */
#include "FakeProxy.h"

#include <chrono>
#include <cstdio>

namespace {

// Generous: only a broken client makes the proxy wait this long.
constexpr int kGiveUpMs = 20000;
// Waits are cut into slices so that m_stop is looked at between them; the destructor then waits
// for about one slice and not for the full limit.
constexpr int kSliceMs = 50;

}  // namespace

std::string Bin(std::initializer_list<int> bytes)
{
    std::string s;
    for (int b : bytes)
        s += static_cast<char>(b);
    return s;
}

// The loop variable is unsigned so that bytes from 0x80 up print as two digits and not as a
// sign-extended int. Two digits, a space and the terminator just fill the 4-byte buffer.
std::string Hex(const std::string& bytes)
{
    std::string out;
    char b[4];
    for (unsigned char c : bytes) {
        std::snprintf(b, sizeof b, "%02X ", c);
        out += b;
    }
    return out;
}

// A send may take only part of the bytes, so the offset moves on by what was accepted. When the
// socket is full, the loop waits up to 100 ms for room; the limit on passes ends it if the peer
// never reads.
bool SendAll(SocketHandle socket, const std::string& bytes)
{
    std::size_t sent = 0;
    for (int pass = 0; sent < bytes.size() && pass < 10000; ++pass) {
        int n = SocketSend(socket, bytes.data() + sent, bytes.size() - sent);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && !SocketErrorIsWouldBlock(SocketLastError()))
            return false;
        SocketPollItem item{socket, kSocketWritable, 0};
        SocketPoll(&item, 1, 100);
    }
    return sent == bytes.size();
}

// Returns fewer than n bytes if the peer closes, an error occurs or the time runs out, so the
// caller must compare the result.
std::string RecvExactly(SocketHandle socket, std::size_t n)
{
    std::string got;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (got.size() < n && std::chrono::steady_clock::now() < deadline) {
        SocketPollItem item{socket, kSocketReadable, 0};
        if (SocketPoll(&item, 1, 100) <= 0)
            continue;
        char buffer[512];
        // Never asks for more than is still missing, so bytes that follow stay on the socket for
        // the next reader.
        std::size_t want = n - got.size() < sizeof buffer ? n - got.size() : sizeof buffer;
        int r = SocketRecv(socket, buffer, want);
        if (r > 0)
            got.append(buffer, static_cast<std::size_t>(r));
        else if (r == 0 || !SocketErrorIsWouldBlock(SocketLastError()))
            break;
    }
    return got;
}

FakeProxy::FakeProxy(std::vector<ProxyStep> script) : m_script(std::move(script))
{
    // The listener is open before the constructor returns, so a client can connect to Port() at
    // once, even if the thread has not yet run. Without a listener no thread starts, and Finish
    // returns the message set here.
    m_listener = SocketListenLoopback(&m_port);
    if (m_listener == kInvalidSocket) {
        m_failure = "no listening socket";
        return;
    }
    m_thread = std::thread([this] { Run(); });
}

FakeProxy::~FakeProxy()
{
    // The order matters: the flag ends a pending wait, the join makes sure that the thread is done
    // with the sockets, and only then are they closed.
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    SocketClose(m_peer);
    SocketClose(m_listener);
}

std::string FakeProxy::Finish()
{
    if (m_thread.joinable())
        m_thread.join();
    return m_failure;
}

bool FakeProxy::WaitReadable(SocketHandle socket)
{
    for (int waited = 0; waited < kGiveUpMs && !m_stop; waited += kSliceMs) {
        SocketPollItem item{socket, kSocketReadable, 0};
        if (SocketPoll(&item, 1, kSliceMs) > 0)
            return true;
    }
    return false;
}

void FakeProxy::Run()
{
    if (!WaitReadable(m_listener) || (m_peer = SocketAccept(m_listener)) == kInvalidSocket) {
        m_failure = "no client came";
        return;
    }
    for (std::size_t i = 0; i < m_script.size(); ++i) {
        const ProxyStep& step = m_script[i];
        std::string got;
        // A step that expects nothing skips this loop and answers at once. The others read no more
        // than they expect, leaving the rest to the next step.
        while (got.size() < step.expect.size()) {
            if (!WaitReadable(m_peer)) {
                m_failure = "step " + std::to_string(i) + ": waited in vain after " + Hex(got);
                return;
            }
            char buffer[512];
            std::size_t want = step.expect.size() - got.size();
            int n = SocketRecv(m_peer, buffer, want < sizeof buffer ? want : sizeof buffer);
            if (n <= 0) {
                m_failure = "step " + std::to_string(i) + ": client closed after " + Hex(got);
                return;
            }
            got.append(buffer, static_cast<std::size_t>(n));
        }
        // The comparison waits for the full length, so a request that is too short shows up as a
        // wait in vain or a close, not as a mismatch.
        if (got != step.expect) {
            m_failure = "step " + std::to_string(i) + ": got " + Hex(got) + "wanted " + Hex(step.expect);
            return;
        }
        if (!step.answer.empty() && !SendAll(m_peer, step.answer)) {
            m_failure = "step " + std::to_string(i) + ": answer not sent";
            return;
        }
        if (step.closeAfter) {
            SocketClose(m_peer);
            // The handle is forgotten so that the destructor does not close the same one again.
            m_peer = kInvalidSocket;
            return;
        }
    }
}
