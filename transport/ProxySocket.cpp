/*
 * Takes one non-blocking TCP socket through a proxy handshake until it carries the target's own
 * stream. ConnectHost and ConnectAddr both end in StartConnect, which checks the settings,
 * resolves the proxy and starts the connect; OnConnect then sends the first request, and OnReceive
 * passes readable events to the routine for the proxy type. m_step tells which reply is awaited (0
 * before the first request, then 1 to 3), while m_expected and m_received tell how much of it is
 * in. Once events drive the handshake, a failure goes through Fail, which closes the socket, so
 * code must stop when SendMessage or CollectReply reports one. Success goes through Complete,
 * which leaves the socket open for Detach.
 */
#include "transport/ProxySocket.h"

#include <cstring>

// The reply buffer holds the longest SOCKS5 connect reply (a 255-byte name).
static_assert(kProxyMaxReply >= 7 + 255);

CProxySocket::~CProxySocket()
{
    // In a destructor a virtual call no longer reaches a derived class; the qualified name makes
    // that plain. After Detach m_socket is invalid, so the handed-out socket stays open.
    CProxySocket::Close();
}

// Host, port and credentials of an earlier SetProxy stay in place. The value is not checked until
// StartConnect.
void CProxySocket::SetProxyType(int type)
{
    m_proxyType = type;
}

void CProxySocket::SetProxy(int type, const char* host, int port)
{
    m_proxyType = type;
    m_proxyHost = host ? host : "";
    m_proxyPort = port;
    // Credentials belong to one proxy and must not be sent to the next one.
    m_user.clear();
    m_password.clear();
    m_useCredentials = false;
}

void CProxySocket::SetProxyWithAuth(int type, const char* host, int port, const char* user, const char* password)
{
    // Has to come first, because SetProxy clears the credentials stored below.
    SetProxy(type, host, port);
    m_user = user ? user : "";
    m_password = password ? password : "";
    m_useCredentials = true;
}

void CProxySocket::Close()
{
    // m_lastError is left alone, so Fail can record the error before it closes.
    ResetHandshake(false);
    SocketClose(m_socket);
    m_socket = kInvalidSocket;
}

SocketHandle CProxySocket::Detach()
{
    // m_complete, m_state and m_step are kept, so IsHandshakeComplete still answers for the socket
    // just handed out.
    SocketHandle s = m_socket;
    m_socket = kInvalidSocket;
    m_expected = 0;
    m_received = 0;
    m_httpResponse.clear();
    return s;
}

void CProxySocket::OnProxyError(int)
{
}

bool CProxySocket::LookupHost(const char* name, std::uint32_t* ipv4)
{
    return SocketLookupIPv4(name, ipv4);
}

void CProxySocket::Fail(int error)
{
    // Close resets m_state, so the hook's argument is saved first. OnProxyError runs last, when
    // the error is already recorded.
    const int state = m_state;
    m_lastError = error;
    Close();
    OnProxyError(state);
}

bool CProxySocket::Resolve(const char* host, std::uint32_t* ipv4)
{
    if (host == nullptr || *host == '\0')
        return false;
    // The cheap parse comes first; a lookup may block while the system resolves the name.
    return SocketParseIPv4(host, ipv4) || LookupHost(host, ipv4);
}

bool CProxySocket::ConnectHost(const char* targetHost, int targetPort)
{
    m_lastError = kProxyOk;
    m_complete = false;
    m_targetHost = targetHost ? targetHost : "";
    // The text goes into the proxy's request as it stands.
    if (!IsValidProxyTarget(m_targetHost)) {
        m_targetHost.clear();
        m_lastError = kProxyBadTarget;
        return false;
    }
    std::uint32_t ipv4 = 0;
    if (Resolve(m_targetHost.c_str(), &ipv4))
        return StartConnect(ipv4, targetPort);
    // Address 0 tells StartConnect that the proxy resolves the name kept in m_targetHost. The
    // other types have no way to pass a name on.
    if (m_proxyType == kProxySocks4a || m_proxyType == kProxySocks5 || m_proxyType == kProxyHttp)
        return StartConnect(0, targetPort);
    m_lastError = (m_proxyType == kProxyNone || m_proxyType == kProxySocks4) ? kProxyNameUnresolvable
                                                                             : kProxyBadSettings;
    return false;
}

bool CProxySocket::ConnectAddr(std::uint32_t targetIPv4, int targetPort)
{
    m_lastError = kProxyOk;
    m_complete = false;
    // A leftover name would turn address 0 into a request by name, and would replace this address
    // in an HTTP request.
    m_targetHost.clear();
    return StartConnect(targetIPv4, targetPort);
}

bool CProxySocket::StartConnect(std::uint32_t targetIPv4, int targetPort)
{
    if (m_proxyType < kProxyNone || m_proxyType > kProxyHttp) {
        m_lastError = kProxyBadSettings;
        return false;
    }
    // 0 stands for "the proxy resolves the name", and SOCKS4A reads 0.0.0.x as that
    // too: no real target lies in 0.0.0.0/8.
    std::uint8_t first;
    std::memcpy(&first, &targetIPv4, 1);
    const bool byName = targetIPv4 == 0;
    if (targetPort < 1 || targetPort > 65535 || (!byName && first == 0) || (byName && m_targetHost.empty())) {
        m_lastError = kProxyBadTarget;
        return false;
    }
    std::uint32_t connectIPv4 = targetIPv4;
    int connectPort = targetPort;
    if (m_proxyType == kProxyNone) {
        if (byName) {
            m_lastError = kProxyNameUnresolvable;
            return false;
        }
    } else {
        if (m_proxyPort < 1 || m_proxyPort > 65535) {
            m_lastError = kProxyBadSettings;
            return false;
        }
        // Checked before the connect, so that credentials which cannot be encoded do not cost a
        // connection.
        if (m_useCredentials && m_proxyType == kProxySocks5 &&
            (m_user.size() > kProxyMaxNameLength || m_password.size() > kProxyMaxNameLength)) {
            m_lastError = kProxyCredentialsTooLong;
            return false;
        }
        if (!Resolve(m_proxyHost.c_str(), &connectIPv4)) {
            m_lastError = kProxyUnreachable;
            return false;
        }
        connectPort = m_proxyPort;
    }
    if (m_socket == kInvalidSocket) {
        // A socket that is already open is used again. A new one must be non-blocking, since
        // CollectReply reads until the socket reports that it would block.
        m_socket = SocketCreateTcp();
        // The option stays with the socket when the connection takes it over.
        if (m_socket == kInvalidSocket || !SocketSetNonBlocking(m_socket) || !SocketSetNoDelay(m_socket)) {
            Close();
            m_lastError = kProxyProtocolError;
            return false;
        }
    }
    // A connect that is done at once is treated like a pending one: the handshake still waits for
    // OnConnect. Failures in this method are told by the return value and m_lastError, without a
    // call to OnProxyError.
    if (SocketStartConnect(m_socket, connectIPv4, static_cast<std::uint16_t>(connectPort)) == kSocketConnectFailed) {
        Close();
        m_lastError = kProxyUnreachable;
        return false;
    }
    m_targetIPv4 = targetIPv4;
    m_targetPort = static_cast<std::uint16_t>(targetPort);
    // A direct connect stays idle, so OnReceive ignores its data; OnConnect completes it before
    // looking at the state.
    m_state = m_proxyType == kProxyNone ? kStateIdle : kStateConnecting;
    m_step = 0;
    return true;
}

bool CProxySocket::SendMessage(const std::uint8_t* data, std::size_t size)
{
    // A partial send or a full send buffer counts as a failure, because no unsent rest is kept for
    // later.
    if (SocketSend(m_socket, data, size) != static_cast<int>(size)) {
        Fail(kProxyProtocolError);
        return false;
    }
    return true;
}

void CProxySocket::ResetHandshake(bool complete)
{
    std::memset(m_reply, 0, sizeof m_reply);
    m_expected = 0;
    m_received = 0;
    m_httpResponse.clear();
    m_state = kStateIdle;
    m_step = 0;
    m_complete = complete;
}

void CProxySocket::Complete()
{
    ResetHandshake(true);
}

void CProxySocket::ExpectReply(std::size_t size)
{
    // The cap keeps CollectReply from writing past m_reply.
    m_expected = size <= sizeof m_reply ? size : sizeof m_reply;
    m_received = 0;
}

void CProxySocket::OnConnect(int error)
{
    if (m_socket == kInvalidSocket || m_complete)
        return;
    if (error != 0) {
        Fail(kProxyUnreachable);
        return;
    }
    if (m_proxyType == kProxyNone) {
        Complete();
        return;
    }
    // A repeated connect event must not send the first request twice.
    if (m_state != kStateConnecting || m_step != 0)
        return;
    std::memset(m_reply, 0, sizeof m_reply);
    m_httpResponse.clear();
    switch (m_proxyType) {
    case kProxySocks4:
    case kProxySocks4a:
        if (m_proxyType == kProxySocks4 && m_targetIPv4 == 0) {
            Fail(kProxyNameUnresolvable);
            return;
        }
        ExpectReply(8);
        if (!SendMessage(BuildSocks4Request(kProxyCommandConnect, m_targetPort, m_targetIPv4, m_targetHost)))
            return;
        break;
    case kProxySocks5:
        ExpectReply(2);
        if (!SendMessage(BuildSocks5Greeting(m_useCredentials)))
            return;
        break;
    case kProxyHttp: {
        // The length of an HTTP answer is not known beforehand; ReceiveHttp gathers it in
        // m_httpResponse instead of m_reply.
        ExpectReply(0);
        // After ConnectHost the name is sent even if it was resolved here; the dotted form serves
        // ConnectAddr.
        const std::string host = m_targetHost.empty() ? FormatIPv4(m_targetIPv4) : m_targetHost;
        const std::string request = BuildHttpConnectRequest(host, m_targetPort, m_useCredentials, m_user, m_password);
        if (!SendMessage(reinterpret_cast<const std::uint8_t*>(request.data()), request.size()))
            return;
        break;
    }
    default:
        Fail(kProxyBadSettings);
        return;
    }
    // Set once the request is out; OnReceive takes data at step 0 as a protocol error.
    m_step = 1;
}

int CProxySocket::CollectReply()
{
    // m_received survives between events, so a split reply is put together: of 8 bytes, 3 may come
    // now and 5 later. Asking for no more than the missing bytes leaves the target's first data in
    // the socket.
    while (m_received < m_expected) {
        int n = SocketRecv(m_socket, m_reply + m_received, m_expected - m_received);
        if (n > 0) {
            m_received += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && SocketErrorIsWouldBlock(SocketLastError()))
            return 0;
        // The proxy closed the connection or the socket failed.
        Fail(kProxyProtocolError);
        return -1;
    }
    return 1;
}

void CProxySocket::OnReceive()
{
    if (m_socket == kInvalidSocket || m_state == kStateIdle)
        return;
    if (m_step == 0) {
        Fail(kProxyProtocolError);
        return;
    }
    switch (m_proxyType) {
    case kProxySocks4:
    case kProxySocks4a:
        ReceiveSocks4();
        break;
    case kProxySocks5:
        ReceiveSocks5();
        break;
    case kProxyHttp:
        ReceiveHttp();
        break;
    default:
        Fail(kProxyProtocolError);
        break;
    }
}

void CProxySocket::ReceiveSocks4()
{
    // 0 means wait for the next event; after -1 Fail has already run and the socket is closed.
    if (CollectReply() <= 0)
        return;
    const int error = ParseSocks4Reply(m_reply);
    if (error != kProxyOk) {
        Fail(error);
        return;
    }
    Complete();
}

// Reached after method 0 or after accepted credentials. It reports failures through Fail itself,
// so the caller sees them as a closed socket and not as an error value.
void CProxySocket::SendSocks5Connect()
{
    std::vector<std::uint8_t> request;
    const int error = BuildSocks5ConnectRequest(kProxyCommandConnect, m_targetPort, m_targetIPv4, m_targetHost, request);
    if (error != kProxyOk) {
        Fail(error);
        return;
    }
    if (!SendMessage(request))
        return;
    m_step = 3;
    // Five bytes are enough to work out the length of the whole reply.
    ExpectReply(5);
}

void CProxySocket::ReceiveSocks5()
{
    // Each pass finishes one reply (or the head of the last one): at most four.
    for (int pass = 0; pass < 8 && m_socket != kInvalidSocket; ++pass) {
        if (CollectReply() <= 0)
            return;
        int error = kProxyOk;
        switch (m_step) {
        case 1: {
            int method = 0;
            error = ParseSocks5MethodReply(m_reply, m_useCredentials, method);
            if (error != kProxyOk)
                break;
            if (method == 0) {
                SendSocks5Connect();
                break;
            }
            std::vector<std::uint8_t> request;
            error = BuildSocks5AuthRequest(m_user, m_password, request);
            if (error != kProxyOk || !SendMessage(request))
                break;
            m_step = 2;
            ExpectReply(2);
            break;
        }
        case 2:
            error = ParseSocks5AuthReply(m_reply);
            if (error == kProxyOk)
                SendSocks5Connect();
            break;
        case 3:
            // An expected size of 5 marks the head, since a whole reply has at least 7 bytes.
            // m_received stays at 5, so the next pass appends the rest: an 11-byte name gives a
            // total of 18 and 13 bytes still to read.
            if (m_expected == 5) {
                std::size_t total = 0;
                error = ParseSocks5ReplyHead(m_reply, total);
                if (error == kProxyOk)
                    m_expected = total;
                break;
            }
            Complete();
            return;
        default:
            error = kProxyProtocolError;
            break;
        }
        if (error != kProxyOk) {
            Fail(error);
            return;
        }
    }
}

void CProxySocket::ReceiveHttp()
{
    // One byte at a time, so that nothing after the empty line is taken from the
    // target's stream; the response's size cap bounds the loop.
    for (std::size_t i = 0; i <= kProxyMaxHttpResponse; ++i) {
        char c = 0;
        int n = SocketRecv(m_socket, &c, 1);
        if (n < 0 && SocketErrorIsWouldBlock(SocketLastError()))
            return;
        // 0 means that the proxy closed the connection before the empty line.
        if (n <= 0) {
            Fail(kProxyProtocolError);
            return;
        }
        m_httpResponse += c;
        switch (CheckHttpConnectResponse(m_httpResponse)) {
        case kHttpRefused:
            Fail(kProxyProtocolError);
            return;
        case kHttpComplete:
            Complete();
            return;
        case kHttpIncomplete:
            break;
        }
    }
    Fail(kProxyProtocolError);
}
