#pragma once
// The round-trip times of the waited requests between two keep-alives.

#include <cstdint>

class CRoundTripStats {
public:
    // One request that waited for its reply and got it.
    void Add(uint32_t milliseconds);
    // The average (0 without requests) and the maximum, each capped at cap;
    // everything starts again from 0.
    void Take(uint32_t cap, uint32_t& average, uint32_t& maximum);

    uint32_t Total() const { return m_total; }
    uint32_t Count() const { return m_count; }
    uint32_t Maximum() const { return m_maximum; }

private:
    uint32_t m_total = 0;
    uint32_t m_count = 0;
    uint32_t m_maximum = 0;
};
