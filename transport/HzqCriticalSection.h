#pragma once
#include <mutex>

// A critical section: created with the object, deleted with it. Like the
// platform's, the owning thread may enter it again.
class CHzqCriticalSection {
public:
    CHzqCriticalSection() = default;
    ~CHzqCriticalSection() = default;
    CHzqCriticalSection(const CHzqCriticalSection&) = delete;
    CHzqCriticalSection& operator=(const CHzqCriticalSection&) = delete;

    void Enter();
    void Leave();
    bool TryEnter();

private:
    std::recursive_mutex m_mutex;
};
