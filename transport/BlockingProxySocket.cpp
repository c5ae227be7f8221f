#include "transport/BlockingProxySocket.h"

#include <chrono>

#include "transport/Utilities.h"

namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

bool CBlockingProxySocket::BlockingConnect(const char* target, int targetPort, int proxyType, const char* proxyHost,
                                           int proxyPort, const char* user, const char* password, int timeoutMs)
{
    Close();
    if (proxyType == kProxyNone) {
        SetProxy(kProxyNone, nullptr, 0);
    } else if ((proxyType == kProxySocks5 || proxyType == kProxyHttp) && user != nullptr) {
        SetProxyWithAuth(proxyType, proxyHost, proxyPort, user, password);
    } else if (proxyType >= kProxySocks4 && proxyType <= kProxyHttp) {
        SetProxy(proxyType, proxyHost, proxyPort);
    } else {
        SetProxy(proxyType, nullptr, 0);
        Fail(kProxyBadSettings);
        return false;
    }
    // One deadline for the connect and every step, however the replies trickle in.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs > 0 ? timeoutMs : 0);
    if (!ConnectHost(target, targetPort)) {
        Close();
        return false;
    }

    switch (SocketWaitConnected(GetSocket(), RemainingMs(deadline))) {
    case kSocketWaitConnected:
        OnConnect(0);
        break;
    case kSocketWaitFailed:
        OnConnect(1);
        break;
    case kSocketWaitTimedOut:
        Fail(kProxyTimedOut);
        return false;
    }

    // Each pass reads at least one reply byte or waits until the deadline; the
    // replies' own size limits end it well before the pass limit.
    for (int pass = 0; pass < 1000000; ++pass) {
        if (IsHandshakeComplete())
            return true;
        if (GetSocket() == kInvalidSocket)
            return false;  // failed; the error is recorded
        const int remaining = RemainingMs(deadline);
        if (remaining <= 0)
            break;
        SocketPollItem item{GetSocket(), kSocketReadable, 0};
        const int ready = SocketPoll(&item, 1, remaining);
        if (ready < 0) {
            Fail(kProxyProtocolError);
            return false;
        }
        if (ready > 0)
            OnReceive();  // a hang-up or error shows as a failed receive
    }
    Fail(kProxyTimedOut);
    return false;
}
