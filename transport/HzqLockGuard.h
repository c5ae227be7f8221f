#pragma once

class CHzqCriticalSection;

// Enters a critical section for the guard's scope and leaves it when the scope ends.
class CHzqLockGuard {
public:
    explicit CHzqLockGuard(CHzqCriticalSection& section);
    ~CHzqLockGuard();
    CHzqLockGuard(const CHzqLockGuard&) = delete;
    CHzqLockGuard& operator=(const CHzqLockGuard&) = delete;

private:
    CHzqCriticalSection& m_section;
};
