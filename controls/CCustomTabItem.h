#pragma once
#include <cstdint>
#include <string>

#include "platform/CRgn.h"

// One tab of a CCustomTabCtrl, owned by the strip. Its rectangles, shape kind
// and selection flags live in the strip's layout under the same index.
class CCustomTabItem {
public:
    std::string m_text; // at most 29 bytes when inserted, 30 after renaming
    uint32_t m_data = 0;
    CRgn m_region;      // the tab's polygon, for hit testing and filling
};
