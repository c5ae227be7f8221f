/*
 * Gives back a count the caller has already taken; the constructor adds nothing.
 */
#include "transport/HzqCountGuard.h"

CHzqCountGuard::CHzqCountGuard(std::atomic<int32_t>& counter) : m_counter(counter) {}

CHzqCountGuard::~CHzqCountGuard()
{
    m_counter.fetch_sub(1);
}
