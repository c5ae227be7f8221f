#pragma once
#include <atomic>
#include <cstdint>

// Decrements a counter atomically when the scope ends, so that a count taken
// on the way in is given back on every way out.
class CHzqCountGuard {
public:
    explicit CHzqCountGuard(std::atomic<int32_t>& counter);
    ~CHzqCountGuard();
    CHzqCountGuard(const CHzqCountGuard&) = delete;
    CHzqCountGuard& operator=(const CHzqCountGuard&) = delete;

private:
    std::atomic<int32_t>& m_counter;
};
