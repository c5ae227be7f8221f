/*
 * Answers one HTTP request per connection, one client after another, in the loop Start hands to
 * the loopback service. Run waits on the wake-up and the listener, and Answer reads the head,
 * records its first line and replies from the path and body last given to Serve. Those two strings
 * and the request list are shared with other threads under m_lock, which is not held while a
 * socket is read or written.
 */
#include "tools/testserver/NoticeHttpResponder.h"

#include <chrono>
#include <thread>

#include "transport/SocketApi.h"

namespace testserver {

namespace {

constexpr int kPollMs = 1000;
constexpr int kClientMs = 5000;
constexpr std::size_t kMaxHead = 16384;

// A partial send moves done forward and the rest is tried again. The kClientMs limit counts for
// each wait, not for the whole answer.
bool SendAll(SocketHandle socket, const std::string& data)
{
    std::size_t done = 0;
    while (done < data.size()) {
        const int n = SocketSend(socket, data.data() + done, data.size() - done);
        if (n > 0) {
            done += std::size_t(n);
            continue;
        }
        if (n < 0 && !SocketErrorIsWouldBlock(SocketLastError()))
            return false;
        SocketPollItem item{socket, kSocketWritable, 0};
        if (SocketPoll(&item, 1, kClientMs) <= 0)
            return false;
    }
    return true;
}

}  // namespace

CNoticeHttpResponder::~CNoticeHttpResponder()
{
    // Members are destroyed in reverse order, so the mutex and strings Run uses would go before
    // m_service; the service is stopped first.
    Stop();
}

void CNoticeHttpResponder::Serve(const std::string& path, const std::string& body)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_path = path;
    m_body = body;
}

bool CNoticeHttpResponder::Start(std::uint16_t port)
{
    return m_service.Start(port, [this] { Run(); });
}

void CNoticeHttpResponder::Stop()
{
    m_service.Stop();
}

std::string CNoticeHttpResponder::Host() const
{
    return "127.0.0.1:" + std::to_string(Port());
}

std::vector<std::string> CNoticeHttpResponder::Requests() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_requests;
}

bool CNoticeHttpResponder::WaitForRequests(std::size_t count, int timeoutMs) const
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // Requests() takes m_lock itself, so it must not be held here. The count is checked before the
    // clock, so a timeout of 0 still gets one look.
    while (Requests().size() < count) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

void CNoticeHttpResponder::Run()
{
    while (!m_service.Stopping()) {
        SocketPollItem items[2] = {{m_service.WakeRead(), kSocketReadable, 0},
                                   {m_service.Listener(), kSocketReadable, 0}};
        if (SocketPoll(items, 2, kPollMs) < 0)
            return;
        if (items[0].ready)
            SocketDrainWake(m_service.WakeRead());
        if (m_service.Stopping())
            return;
        if (!items[1].ready)
            continue;
        const SocketHandle client = SocketAccept(m_service.Listener());
        if (client == kInvalidSocket)
            continue;
        SocketSetNonBlocking(client);
        Answer(client);
        SocketClose(client);
    }
}

void CNoticeHttpResponder::Answer(SocketHandle client)
{
    std::string head;
    char block[1024];
    // The whole head is searched each time because the blank line may be split between two reads.
    // At the size limit the loop ends and the request is answered without one.
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < kMaxHead) {
        SocketPollItem item{client, kSocketReadable, 0};
        if (SocketPoll(&item, 1, kClientMs) <= 0)
            return;
        const int n = SocketRecv(client, block, sizeof(block));
        if (n == 0 || (n < 0 && !SocketErrorIsWouldBlock(SocketLastError())))
            return;
        if (n > 0)
            head.append(block, std::size_t(n));
    }
    const std::string line = head.substr(0, head.find("\r\n"));
    std::string path;
    std::string body;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_requests.push_back(line);
        path = m_path;
        body = m_body;
    }
    // The space after the path makes the match exact: with "/a" set, "GET /a HTTP/1.1" matches and
    // "GET /ab HTTP/1.1" does not.
    const bool known = !path.empty() && line.rfind("GET " + path + " ", 0) == 0;
    if (!known)
        body = "<html>not here</html>";
    std::string answer = known ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n";
    answer += "Content-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) +
              "\r\nConnection: close\r\n\r\n" + body;
    SendAll(client, answer);
}

}  // namespace testserver
