#include "transport/GameRoundTripStats.h"

#include <cstdint>

void CRoundTripStats::Add(uint32_t milliseconds)
{
    // Held at the top rather than wrapped: a wrapped sum would report a fast line.
    m_total = milliseconds > UINT32_MAX - m_total ? UINT32_MAX : m_total + milliseconds;
    if (m_count < UINT32_MAX)
        ++m_count;
    if (milliseconds > m_maximum)
        m_maximum = milliseconds;
}

void CRoundTripStats::Take(uint32_t cap, uint32_t& average, uint32_t& maximum)
{
    average = m_count != 0 ? m_total / m_count : 0;
    maximum = m_maximum;
    if (average > cap)
        average = cap;
    if (maximum > cap)
        maximum = cap;
    m_total = m_count = m_maximum = 0;
}
