#pragma once
// Which columns of a list refuse width dragging: one flag per column index
// 0..255. A list may have more columns than that (a spec gives up to 341);
// indexes outside the flags are never locked and never read or written.

class ColumnLockFlags {
public:
    static constexpr int kCount = 256;

    // False for an index outside 0..255.
    bool Set(int index, bool locked);
    bool IsLocked(int index) const;

private:
    int m_flags[kCount] = {};
};
