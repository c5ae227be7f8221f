#pragma once
// Events that a thread can wait for together, like the platform's events with a
// wait for any of several. Events that are waited for together share one hub (its
// lock and condition); each event belongs to one hub for its whole life.

#include <atomic>
#include <condition_variable>
#include <mutex>

class CHzqEvent {
public:
    class Hub {
    public:
        Hub() = default;
        Hub(const Hub&) = delete;
        Hub& operator=(const Hub&) = delete;

    private:
        friend class CHzqEvent;
        std::mutex m_lock;
        std::condition_variable m_changed;
    };

    // A manual-reset event stays set until Reset; an auto-reset event is reset by
    // the wait that it ends.
    CHzqEvent(Hub& hub, bool manualReset);
    CHzqEvent(const CHzqEvent&) = delete;
    CHzqEvent& operator=(const CHzqEvent&) = delete;

    void Set();
    void Reset();
    bool IsSet() const;

    // Waits at most timeoutMs (below 0: without limit) for the event.
    bool Wait(int timeoutMs);

    // Waits at most timeoutMs (below 0: without limit) until one of the events is
    // set and returns the lowest index of a set one; -1 on time-out, -2 when the
    // events are not all of one hub. With spinMicros the thread first keeps
    // looking for that long before it sleeps: an answer that comes within a few
    // microseconds is then taken without the cost of waking a sleeping thread.
    static int WaitAny(CHzqEvent* const* events, int count, int timeoutMs, int spinMicros = 0);

private:
    Hub& m_hub;
    const bool m_manualReset;
    std::atomic<bool> m_set{false};  // changed under m_hub.m_lock; read without it while spinning
};
