/*
 * Ties Enter and Leave to a scope; the section must outlive the guard.
 */
#include "transport/HzqLockGuard.h"

#include "transport/HzqCriticalSection.h"

CHzqLockGuard::CHzqLockGuard(CHzqCriticalSection& section) : m_section(section)
{
    m_section.Enter();
}

CHzqLockGuard::~CHzqLockGuard()
{
    m_section.Leave();
}
