// The platform's poster: WM_SERVER_NOTIFY reaches a real thread queue and a real
// window, and the receiver frees what it gets.
#ifdef _WIN32

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <future>
#include <thread>
#include <vector>

#include "SocketTestSupport.h"

using namespace sockettest;
using testpeers::CProtocolPeer;

namespace {

// A copy of one notification, made before the originals are freed. The window is null when the
// message was posted to the thread.
struct Received {
    HWND window;
    int32_t code;
    Bytes data;
    int32_t token;
};

// A thread with a message queue (and, when asked, a message-only window) that
// collects WM_SERVER_NOTIFY until it has count of them or the limit passes.
class Receiver {
public:
    // Returns only after the thread has its queue, id and window, so ThreadId and Window can be
    // read at once and no post comes too early.
    Receiver(bool withWindow, std::size_t count) : m_count(count)
    {
        m_thread = std::thread([this, withWindow] { Run(withWindow); });
        m_ready.wait();
    }
    // A test that stops at a failed ASSERT never calls Wait. Destroying a joinable std::thread
    // ends the program, so it is joined here, which can take until the kWaitMs limit.
    ~Receiver()
    {
        if (m_thread.joinable())
            m_thread.join();
    }
    DWORD ThreadId() const { return m_threadId; }
    HWND Window() const { return m_window; }
    // Joining first means the thread has finished writing m_received, so no lock is needed. Call
    // it once: a second join throws.
    std::vector<Received> Wait()
    {
        m_thread.join();
        return m_received;
    }

private:
    void Run(bool withWindow)
    {
        MSG msg;
        // Windows creates a thread's queue on its first message call, and posting to a thread
        // without one fails, so this precedes set_value.
        PeekMessageA(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE);  // makes the queue
        m_threadId = GetCurrentThreadId();
        if (withWindow)
            m_window = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        m_readyPromise.set_value();
        const DWORD until = GetTickCount() + DWORD(kWaitMs);
        // The signed difference still works when the tick count wraps: with until at 5 and the
        // clock at 0xFFFFFFFF it gives 6 ms left.
        while (m_received.size() < m_count && LONG(until - GetTickCount()) > 0) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, until - GetTickCount(), QS_ALLPOSTMESSAGE);
            // The queue is emptied before the next wait, because MsgWaitForMultipleObjects does
            // not wake for messages that an earlier peek has already seen. Posts to the thread and
            // to its window both arrive here.
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                if (msg.message != WM_SERVER_NOTIFY) {
                    DispatchMessageA(&msg);
                    continue;
                }
                MessageContext* context = nullptr;
                MessageRecord* record = nullptr;
                // A pair that is refused is not ours to read or free, so it is skipped without
                // touching the pointers.
                if (!TakeServerNotify(msg.wParam, uintptr_t(msg.lParam), context, record))
                    continue;
                m_received.push_back(Received{msg.hwnd, record->code, DataOf(*record), context->token});
                FreeServerNotify(context, record);
            }
        }
        // Only the thread that created a window can destroy it.
        if (m_window)
            DestroyWindow(m_window);
    }

    const std::size_t m_count;
    std::thread m_thread;
    std::promise<void> m_readyPromise;
    // Declared after m_readyPromise because its initialiser uses it; members are initialised in
    // declaration order.
    std::shared_future<void> m_ready = m_readyPromise.get_future().share();
    DWORD m_threadId = 0;
    HWND m_window = nullptr;
    std::vector<Received> m_received;
};

}  // namespace

TEST(WindowMessagePost, ToTheNotifyThread)
{
    const Bytes key = GenerateKey();
    CProtocolPeer peer(PeerStages(key));
    ASSERT_TRUE(peer.Start());
    // Two are expected: the peer's notification and the one for the closed connection.
    Receiver receiver(false, 2);
    TestSocket socket(key);
    ASSERT_TRUE(ConnectDirect(socket, peer.Port(), receiver.ThreadId()));
    // Read while the connection is up, to compare with the token the notification carries.
    const int32_t token = socket.GetToken();
    peer.Notify(321, Text("to the thread"));
    peer.CloseClient();
    const auto received = receiver.Wait();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].window, nullptr);
    EXPECT_EQ(received[0].code, 321);
    EXPECT_EQ(received[0].data, Text("to the thread"));
    EXPECT_EQ(received[0].token, token);
    EXPECT_EQ(received[1].code, kNotifyClosed);
    socket.Close();
}

TEST(WindowMessagePost, ToTheNotifyWindow)
{
    const Bytes key = GenerateKey();
    CProtocolPeer peer(PeerStages(key));
    ASSERT_TRUE(peer.Start());
    Receiver receiver(true, 1);
    ASSERT_NE(receiver.Window(), nullptr);
    TestSocket socket(key);
    // The thread id is 0 here, so the window is the only target.
    ASSERT_TRUE(ConnectDirect(socket, peer.Port(), 0, NotifyWindow(receiver.Window())));
    peer.Notify(322, Text("to the window"));
    const auto received = receiver.Wait();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].window, receiver.Window());
    EXPECT_EQ(received[0].code, 322);
    socket.Close();
}

TEST(WindowMessagePost, AThreadThatHasGoneCannotTakeThem)
{
    // The post fails; the socket frees the records and carries on.
    DWORD gone = 0;
    // After join the thread has ended, so its id no longer names a queue to post to.
    std::thread([&] { gone = GetCurrentThreadId(); }).join();
    const Bytes key = GenerateKey();
    CProtocolPeer peer(PeerStages(key));
    ASSERT_TRUE(peer.Start());
    TestSocket socket(key);
    ASSERT_TRUE(ConnectDirect(socket, peer.Port(), gone));
    peer.Notify(323, Text("nobody"));
    // The notification was sent ahead of this reply on the same connection, so an answer shows
    // that the socket got past the failed post.
    EXPECT_TRUE(Request(socket, 1, Text("still working")).ok);
    socket.Close();
}

TEST(WindowMessagePost, APairIsTakenOnceAndOnlyWhenThisProgramPostedIt)
{
    MSG msg;
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);  // the thread's queue
    MessageContext foreign{};
    MessageRecord foreignRecord{};
    MessageContext* context = nullptr;
    MessageRecord* record = nullptr;
    EXPECT_FALSE(TakeServerNotify(uintptr_t(&foreign), uintptr_t(&foreignRecord), context, record));
    EXPECT_EQ(context, nullptr);
    EXPECT_EQ(record, nullptr);

    // release gives up ownership: the pair belongs to the posted message until it is taken, and
    // then to the taker.
    MessageContext* posted = NewMessageContext().release();
    MessageRecord* postedRecord = NewMessageRecord().release();
    ASSERT_TRUE(GetWindowMessagePoster().PostToThread(GetCurrentThreadId(), posted, postedRecord));
    // The mismatch must not use up the pair, since the matching call below still has to succeed.
    EXPECT_FALSE(TakeServerNotify(uintptr_t(posted), uintptr_t(&foreignRecord), context, record))
        << "a known context with another record";
    EXPECT_TRUE(TakeServerNotify(uintptr_t(posted), uintptr_t(postedRecord), context, record));
    EXPECT_EQ(context, posted);
    EXPECT_EQ(record, postedRecord);
    MessageContext* again = nullptr;
    MessageRecord* againRecord = nullptr;
    // The message is still in the queue, so being taken depends on the pointers and not on the
    // message having been read.
    EXPECT_FALSE(TakeServerNotify(uintptr_t(posted), uintptr_t(postedRecord), again, againRecord)) << "taken once";
    FreeServerNotify(context, record);
    // Removes the message, whose pointers are now freed, so that no later test on this thread
    // finds it.
    while (PeekMessageA(&msg, nullptr, WM_SERVER_NOTIFY, WM_SERVER_NOTIFY, PM_REMOVE)) {
    }
}

#endif  // _WIN32
