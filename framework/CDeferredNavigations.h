#pragma once
// The deferred navigations a web pane has posted to itself and not yet run. The
// pane's message names one by its address; only an address kept here is run,
// so a message from elsewhere with any other value is ignored, and what is
// still waiting when the pane goes is freed with it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/CNavigateUrl.h"

class CDeferredNavigations
{
public:
    CDeferredNavigations() = default;
    CDeferredNavigations(const CDeferredNavigations&) = delete;
    CDeferredNavigations& operator=(const CDeferredNavigations&) = delete;

    // Keeps url (which must be on the heap) until Take.
    void Keep(CNavigateUrl* url);
    // The kept navigation of that address, now the caller's; null for any other value.
    std::unique_ptr<CNavigateUrl> Take(uintptr_t address);
    size_t Count() const { return m_waiting.size(); }
    // Frees every navigation still waiting (their messages will never come).
    void Clear() { m_waiting.clear(); }

private:
    std::vector<std::unique_ptr<CNavigateUrl>> m_waiting;
};
