/*
 * Opens the sockets before the thread starts and closes them after it is joined, so the loop's
 * handles stay valid while it runs.
 */
#include "tools/loopback/LoopbackService.h"

namespace loopback {

CLoopbackService::~CLoopbackService()
{
    Stop();
}

bool CLoopbackService::Start(std::uint16_t port, std::function<void()> loop)
{
    if (m_thread.joinable())
        return false;
    m_listener = SocketListenLoopbackAt(port, &m_port);
    if (m_listener == kInvalidSocket || !SocketSetNonBlocking(m_listener) ||
        !SocketCreateWakePair(&m_wakeRead, &m_wakeWrite)) {
        SocketClose(m_listener);
        m_listener = kInvalidSocket;
        return false;
    }
    m_stop = false;
    m_thread = std::thread(std::move(loop));
    return true;
}

void CLoopbackService::Stop()
{
    if (m_thread.joinable()) {
        // The flag goes first: a loop woken before it was set could see false and poll again.
        m_stop = true;
        SocketWake(m_wakeWrite);
        m_thread.join();
    }
    SocketClose(m_listener);
    SocketClose(m_wakeRead);
    SocketClose(m_wakeWrite);
    m_listener = m_wakeRead = m_wakeWrite = kInvalidSocket;
}

}  // namespace loopback
