/*
 * Checks the internet session against a small HTTP server inside the test process, so real
 * requests travel over loopback and need no outside network. The server's constructor binds a port
 * and starts one thread, which accepts and answers connections one after another. The tests build
 * their URLs from that port, open them through the session and read the body in blocks. The
 * request lines are shared between that thread and the test under a mutex. The other cases try a
 * port that was just released and addresses the session must refuse.
 */
#include <winsock2.h>
#include <ws2tcpip.h>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/CInternetSession.h"

namespace {

// A tiny HTTP server on 127.0.0.1 at a free port: one known file, 404 for
// anything else; every answer closes its connection.
class LoopbackServer {
public:
    explicit LoopbackServer(std::string body) : m_body(std::move(body))
    {
        WSADATA data;
        m_started = ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
        m_listener = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 asks the system for a free port, and getsockname writes the chosen one back into
        // address. If any step fails, m_port stays 0 and no thread runs; the tests assert on
        // Port() before they go on.
        address.sin_port = 0;
        int size = sizeof address;
        if (m_listener == INVALID_SOCKET || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            ::listen(m_listener, 8) != 0 || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            return;
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { Serve(); });
    }
    ~LoopbackServer()
    {
        m_stopping = true;
        ::closesocket(m_listener); // wakes accept
        // The thread uses this object's members, so it must end before they are destroyed. It is
        // not joinable when the constructor returned early.
        if (m_thread.joinable()) m_thread.join();
        if (m_started) ::WSACleanup();
    }
    int Port() const { return m_port; }
    std::string Url(const char* path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }
    std::vector<std::string> Requests()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_requests;
    }

private:
    void Serve()
    {
        for (;;) {
            SOCKET client = ::accept(m_listener, nullptr, nullptr);
            if (client == INVALID_SOCKET) return; // the listener was closed
            Answer(client);
            ::closesocket(client);
        }
    }
    void Answer(SOCKET client)
    {
        std::string request;
        char buffer[1024];
        // The blank line that ends the headers may arrive split over two reads, so the search
        // covers all the text so far. The size limit ends the loop for headers that never finish.
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384) {
            const int n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) return;
            request.append(buffer, static_cast<size_t>(n));
        }
        const std::string line = request.substr(0, request.find("\r\n"));
        {
            // Recorded before the answer is sent, so a test that has its answer also finds its
            // request in Requests().
            std::lock_guard<std::mutex> guard(m_lock);
            m_requests.push_back(line);
        }
        // Matches only at the start of the line, and the space after the path keeps longer names
        // such as 7.txt2 out.
        const bool known = line.rfind("GET /notify/game/7.txt ", 0) == 0;
        const std::string body = known ? m_body : std::string("<html>not here</html>");
        std::string answer = known ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n";
        answer += "Content-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) +
                  "\r\nConnection: close\r\n\r\n" + body;
        // send may take only part of the data, so the loop goes on from the first unsent byte.
        for (size_t sent = 0; sent < answer.size();) {
            const int n = ::send(client, answer.data() + sent, static_cast<int>(answer.size() - sent), 0);
            if (n <= 0) return;
            sent += static_cast<size_t>(n);
        }
        ::shutdown(client, SD_SEND);
        // Waits until the client closes its side; closing a socket with unread input can reset the
        // connection and lose the end of the answer.
        while (::recv(client, buffer, sizeof buffer, 0) > 0) {
        }
    }

    std::string m_body;
    bool m_started = false;
    SOCKET m_listener = INVALID_SOCKET;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::thread m_thread;
    std::mutex m_lock;
    std::vector<std::string> m_requests;
};

// A port on loopback that nothing listens on: bound once, then closed.
int ClosedPort()
{
    SOCKET s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int size = sizeof address;
    ::bind(s, reinterpret_cast<sockaddr*>(&address), size);
    ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &size);
    ::closesocket(s);
    return ntohs(address.sin_port);
}

constexpr DWORD kNoCache = INTERNET_FLAG_TRANSFER_BINARY | INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE;

// Reads the whole file in blocks of at most 1023 bytes, as the notice download does.
bool ReadAll(CInternetFile& file, std::string& out, int& largestBlock)
{
    char block[1023];
    // out is appended to, not cleared. After a failed read it keeps the blocks that came before.
    largestBlock = 0;
    for (;;) {
        const int n = file.Read(block, sizeof block);
        if (n < 0) return false;
        if (n == 0) return true;
        largestBlock = std::max(largestBlock, n);
        out.append(block, static_cast<size_t>(n));
    }
}

} // namespace

TEST(InternetSession, DownloadsAFileFromALoopbackServer)
{
    std::string body = "<notify>";
    // At least 5000 bytes, so ReadAll needs five blocks or more.
    for (int i = 0; body.size() < 5000; ++i) body += "line " + std::to_string(i) + " 公告\r\n";
    LoopbackServer server(body);
    ASSERT_NE(server.Port(), 0);

    CInternetSession session;
    ASSERT_TRUE(session.IsOpen());
    auto file = session.OpenURL(server.Url("/notify/game/7.txt").c_str(), kNoCache);
    ASSERT_NE(file, nullptr) << ::GetLastError();
    DWORD status = 0;
    EXPECT_TRUE(file->QueryInfoStatusCode(status));
    EXPECT_EQ(status, 200u);
    std::string got;
    int largest = 0;
    ASSERT_TRUE(ReadAll(*file, got, largest));
    EXPECT_EQ(got, body);
    EXPECT_LE(largest, 1023);
    file->Close();
    EXPECT_EQ(file->Read(&largest, 1), -1); // closed
    // Comparing the whole vector also shows that one open makes exactly one request.
    EXPECT_EQ(server.Requests(), std::vector<std::string>{"GET /notify/game/7.txt HTTP/1.1"});
}

TEST(InternetSession, AMissingFileOpensWith404AndAnUnreachablePortFails)
{
    LoopbackServer server("<notify>x");
    ASSERT_NE(server.Port(), 0);
    CInternetSession session;

    auto missing = session.OpenURL(server.Url("/notify/game/8.txt").c_str(), kNoCache);
    // An HTTP error still gives a file object; only its status code tells that the file is
    // missing.
    ASSERT_NE(missing, nullptr);
    DWORD status = 0;
    EXPECT_TRUE(missing->QueryInfoStatusCode(status));
    EXPECT_EQ(status, 404u);

    const std::string unreachable = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/notify/game/7.txt";
    ::SetLastError(0);
    // The last error is zeroed beforehand, so the code read next cannot be left over from the open
    // above.
    EXPECT_EQ(session.OpenURL(unreachable.c_str(), kNoCache), nullptr);
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_INTERNET_CANNOT_CONNECT));
}

TEST(InternetSession, OnlyWebAddressesAreOpened)
{
    CInternetSession session;
    for (const char* url : {"file:///c:/windows/win.ini", "ftp://127.0.0.1/x", "127.0.0.1/notify", "", "httpx://a"}) {
        SCOPED_TRACE(url);
        ::SetLastError(0);
        EXPECT_EQ(session.OpenURL(url), nullptr);
        EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_INTERNET_UNRECOGNIZED_SCHEME));
    }
    EXPECT_EQ(session.OpenURL(nullptr), nullptr);
    // Once the session is closed, even an http address gives no file.
    session.Close();
    EXPECT_FALSE(session.IsOpen());
    EXPECT_EQ(session.OpenURL("http://127.0.0.1/"), nullptr);
}
