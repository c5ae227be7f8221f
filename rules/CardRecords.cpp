/*
 * Appends card records to a vector with its own growth step and hands out pointers only for
 * indexes in range.
 */
#include "rules/CardRecords.h"

#include <algorithm>

int CardRecordArray::Add(const CardOwnerEntry& entry)
{
    if (m_items.size() == m_items.capacity()) {
        int step = m_growBy;
        // 80 records grow by 10, 16 by the minimum of 4. Growing moves the records, so earlier
        // GetAt pointers become invalid.
        if (step == 0) step = std::clamp(GetSize() / 8, 4, 1024);
        m_items.reserve(m_items.size() + static_cast<size_t>(step));
    }
    m_items.push_back(entry);
    return GetSize() - 1;
}

CardOwnerEntry* CardRecordArray::GetAt(int index)
{
    if (index < 0 || index >= GetSize()) return nullptr;
    return &m_items[static_cast<size_t>(index)];
}

const CardOwnerEntry* CardRecordArray::GetAt(int index) const
{
    if (index < 0 || index >= GetSize()) return nullptr;
    return &m_items[static_cast<size_t>(index)];
}
