/*
 * Keeps a lock flag per column, checking the index before each access to the array.
 */
#include "controls/ColumnLockFlags.h"

bool ColumnLockFlags::Set(int index, bool locked)
{
    if (index < 0 || index >= kCount) return false;
    m_flags[index] = locked ? 1 : 0;
    return true;
}

bool ColumnLockFlags::IsLocked(int index) const
{
    return index >= 0 && index < kCount && m_flags[index] == 1;
}
