#pragma once
// Stands in for the window messages: every WM_SERVER_NOTIFY a connection posts
// lands in this queue, with the thread that posted it.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <thread>

#include "transport/ServerNotifyPoster.h"

namespace testpeers {

struct PostedNotify {
    bool toWindow = false;
    NotifyWindow window = 0;
    NotifyThreadId thread = 0;
    MessageContextPtr context;
    MessageRecordPtr record;
    std::thread::id poster;
};

class CNotifyQueue : public IServerNotifyPoster {
public:
    bool PostToWindow(NotifyWindow window, MessageContext* context, MessageRecord* record) override;
    bool PostToThread(NotifyThreadId thread, MessageContext* context, MessageRecord* record) override;

    // From now on every post fails, as a post to a thread that has gone would.
    void SetRefuse(bool refuse);
    // Takes the oldest entry, waiting at most timeoutMs for one.
    bool WaitNext(PostedNotify& entry, int timeoutMs);
    // Takes entries until one with this code comes (the others are dropped and
    // counted in *skipped), waiting at most timeoutMs in all.
    bool WaitForCode(int code, PostedNotify& entry, int timeoutMs, std::size_t* skipped = nullptr);
    std::size_t Size() const;
    int Refused() const;
    bool WaitForRefused(int count, int timeoutMs);

private:
    bool Take(bool toWindow, NotifyWindow window, NotifyThreadId thread, MessageContext* context,
              MessageRecord* record);

    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    std::deque<PostedNotify> m_entries;
    bool m_refuse = false;
    int m_refused = 0;
};

}  // namespace testpeers
