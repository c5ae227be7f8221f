/*
 * Wraps a recursive mutex; each successful entry needs its own Leave on the same thread.
 */
#include "transport/HzqCriticalSection.h"

void CHzqCriticalSection::Enter()
{
    m_mutex.lock();
}

void CHzqCriticalSection::Leave()
{
    m_mutex.unlock();
}

bool CHzqCriticalSection::TryEnter()
{
    return m_mutex.try_lock();
}
