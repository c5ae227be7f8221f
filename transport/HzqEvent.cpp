/*
 * Lets threads wait for one or several flags that share a hub's lock and condition. Set and Reset
 * change a flag under that lock, and Set then wakes the hub's waiters, which look again at their
 * own events. WaitAny checks that the events share a hub, may spin, then sleeps; Wait is the same
 * with one event.
 */
#include "transport/HzqEvent.h"

#include <chrono>
#include <thread>

CHzqEvent::CHzqEvent(Hub& hub, bool manualReset) : m_hub(hub), m_manualReset(manualReset)
{
}

void CHzqEvent::Set()
{
    {
        // Changing the flag under the lock keeps a waiter from missing it between its check and
        // its sleep.
        std::lock_guard<std::mutex> guard(m_hub.m_lock);
        m_set = true;
    }
    m_hub.m_changed.notify_all();
}

void CHzqEvent::Reset()
{
    std::lock_guard<std::mutex> guard(m_hub.m_lock);
    m_set = false;
}

bool CHzqEvent::IsSet() const
{
    std::lock_guard<std::mutex> guard(m_hub.m_lock);
    return m_set;
}

bool CHzqEvent::Wait(int timeoutMs)
{
    CHzqEvent* self = this;
    return WaitAny(&self, 1, timeoutMs) == 0;
}

int CHzqEvent::WaitAny(CHzqEvent* const* events, int count, int timeoutMs, int spinMicros)
{
    if (events == nullptr || count <= 0 || events[0] == nullptr)
        return -2;
    Hub& hub = events[0]->m_hub;
    for (int i = 1; i < count; ++i) {
        if (events[i] == nullptr || &events[i]->m_hub != &hub)
            return -2;
    }
    int found = -1;
    auto anySet = [&] {
        for (int i = 0; i < count; ++i) {
            if (events[i]->m_set.load(std::memory_order_acquire)) {
                found = i;
                return true;
            }
        }
        return false;
    };
    if (spinMicros > 0 && timeoutMs != 0) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(spinMicros);
        while (!anySet() && std::chrono::steady_clock::now() < until)
            std::this_thread::yield();
    }
    // What the spin found is not final: anySet runs again under the lock, as another thread may
    // have taken an auto-reset event meanwhile.
    std::unique_lock<std::mutex> lock(hub.m_lock);
    if (timeoutMs < 0) {
        hub.m_changed.wait(lock, anySet);
    } else if (!hub.m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), anySet)) {
        return -1;
    }
    // Still under the lock, so one Set of an auto-reset event ends at most one wait.
    if (!events[found]->m_manualReset)
        events[found]->m_set = false;
    return found;
}
