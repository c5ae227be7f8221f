/*
 * Owns the waiting navigations and hands one over when its address matches, comparing addresses as
 * numbers so that an unknown value is never dereferenced.
 */
#include "framework/CDeferredNavigations.h"

void CDeferredNavigations::Keep(CNavigateUrl* url)
{
    if (url)
        m_waiting.emplace_back(url);
}

std::unique_ptr<CNavigateUrl> CDeferredNavigations::Take(uintptr_t address)
{
    for (auto it = m_waiting.begin(); it != m_waiting.end(); ++it) {
        if (reinterpret_cast<uintptr_t>(it->get()) == address) {
            std::unique_ptr<CNavigateUrl> url = std::move(*it);
            // The pointer has been moved out by now, so erasing the slot does not free the
            // navigation.
            m_waiting.erase(it);
            return url;
        }
    }
    return nullptr;
}
