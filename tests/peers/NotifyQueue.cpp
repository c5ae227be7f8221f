/*
 * Keeps posted notifications in a queue so that another thread can wait for them, or refuses and
 * counts them. Both post methods go through Take, which changes the queue or the refusal count
 * under m_lock and then signals m_changed. The waiting methods sleep on that condition and move
 * entries out from the front, so a notification is handed out once, in posting order.
 */
#include "tests/peers/NotifyQueue.h"

#include <chrono>

namespace testpeers {

bool CNotifyQueue::PostToWindow(NotifyWindow window, MessageContext* context, MessageRecord* record)
{
    return Take(true, window, 0, context, record);
}

bool CNotifyQueue::PostToThread(NotifyThreadId thread, MessageContext* context, MessageRecord* record)
{
    return Take(false, 0, thread, context, record);
}

bool CNotifyQueue::Take(bool toWindow, NotifyWindow window, NotifyThreadId thread, MessageContext* context,
                        MessageRecord* record)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_refuse) {
            // Ownership stays with the caller on this path: context and record are left untouched,
            // and false says so.
            ++m_refused;
            // Waiters for entries and waiters for refusals share this condition, so waking just
            // one could pick the wrong kind.
            m_changed.notify_all();
            return false;
        }
        PostedNotify entry;
        entry.toWindow = toWindow;
        entry.window = window;
        entry.thread = thread;
        entry.context.reset(context);
        entry.record.reset(record);
        entry.poster = std::this_thread::get_id();
        m_entries.push_back(std::move(entry));
    }
    m_changed.notify_all();
    return true;
}

void CNotifyQueue::SetRefuse(bool refuse)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_refuse = refuse;
}

bool CNotifyQueue::WaitNext(PostedNotify& entry, int timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_lock);
    if (!m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return !m_entries.empty(); }))
        return false;
    entry = std::move(m_entries.front());
    m_entries.pop_front();
    return true;
}

bool CNotifyQueue::WaitForCode(int code, PostedNotify& entry, int timeoutMs, std::size_t* skipped)
{
    // One deadline covers the whole search; a fresh timeout after a dropped entry could prolong
    // the wait without end.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::size_t dropped = 0;
    std::unique_lock<std::mutex> lock(m_lock);
    for (;;) {
        if (!m_changed.wait_until(lock, deadline, [this] { return !m_entries.empty(); }))
            break;
        PostedNotify next = std::move(m_entries.front());
        m_entries.pop_front();
        // An entry without a record counts as dropped too. With codes 5, 7 and 9 queued, waiting
        // for 9 removes all three and reports 2 skipped.
        if (next.record && next.record->code == code) {
            entry = std::move(next);
            if (skipped)
                *skipped = dropped;
            return true;
        }
        ++dropped;
    }
    if (skipped)
        *skipped = dropped;
    return false;
}

std::size_t CNotifyQueue::Size() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_entries.size();
}

int CNotifyQueue::Refused() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_refused;
}

}  // namespace testpeers

namespace testpeers {

// The count runs from construction and is not reset, so pass a total, not an increase.
bool CNotifyQueue::WaitForRefused(int count, int timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_lock);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this, count] { return m_refused >= count; });
}

}  // namespace testpeers
