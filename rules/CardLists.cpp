/*
 * Scans and edits plain int arrays: flag words, card lists padded with -1, and counts per card
 * index. A shared guard settles null or empty arrays before a loop reads them. The list
 * comparisons build on one another: SameValueSet runs ContainsAll in both directions, and that
 * looks up each code with ContainsValue.
 */
#include "rules/CardLists.h"

#include <cstdint>

#include "rules/CardRecords.h"

namespace {

bool Empty(const void* values, int n)
{
    return values == nullptr || n <= 0;
}

}  // namespace

bool AllHaveFlag(const int* values, int n, int mask)
{
    // With no entries nothing contradicts the claim, so this is true where AnyHasFlag is false.
    if (Empty(values, n)) return true;
    for (int i = 0; i < n; ++i)
        if ((values[i] & mask) != mask) return false;
    return true;
}

bool AnyHasFlag(const int* values, int n, int mask)
{
    if (Empty(values, n)) return false;
    // One entry must hold the whole mask: for mask 0x6, the entries 0x2 and 0x4 together don't
    // count.
    for (int i = 0; i < n; ++i)
        if ((values[i] & mask) == mask) return true;
    return false;
}

bool AllHaveBit2(const int* values, int n) { return AllHaveFlag(values, n, 0x2); }
bool AllHaveBit4(const int* values, int n) { return AllHaveFlag(values, n, 0x4); }
bool AllHaveBit4000(const int* values, int n) { return AllHaveFlag(values, n, 0x4000); }

int FillMinusOne(int* values, int n)
{
    if (!Empty(values, n))
        for (int i = 0; i < n; ++i) values[i] = -1;
    return -1;
}

int CountNonNegative(const int* list, int n)
{
    if (Empty(list, n)) return 0;
    int count = 0;
    for (int i = 0; i < n; ++i)
        if (list[i] >= 0) ++count;
    return count;
}

int FirstValid(const int* list, int n)
{
    if (Empty(list, n)) return -1;
    for (int i = 0; i < n; ++i)
        if (list[i] != -1) return list[i];
    return -1;
}

int FirstNonZeroIndex(const int* values, int n)
{
    // A result of 0 has two meanings: {5, 0} and {0, 0} both give it.
    if (Empty(values, n)) return 0;
    for (int i = 0; i < n; ++i)
        if (values[i] != 0) return i;
    return 0;
}

int SumInts(const int* values, int n)
{
    if (Empty(values, n)) return 0;
    // Unsigned accumulation wraps like the 32-bit sum instead of overflowing.
    uint32_t sum = 0;
    for (int i = 0; i < n; ++i) sum += static_cast<uint32_t>(values[i]);
    return static_cast<int>(sum);
}

bool ContainsCounts(const int* a, const int* b, int n)
{
    if (Empty(a, n) || b == nullptr) return true;
    for (int i = 1; i < n; ++i)
        if (b[i] > a[i]) return false;
    return true;
}

bool SubtractCounts(int* a, const int* b, int n)
{
    if (Empty(a, n) || b == nullptr) return true;
    // Taking {0, 1, 2} from {0, 2, 1} leaves {0, 1, 1} and returns false at index 2.
    for (int i = 1; i < n; ++i) {
        if (a[i] < b[i]) return false;
        a[i] -= b[i];
    }
    return true;
}

void AddCounts(int* a, const int* b, int n)
{
    if (Empty(a, n) || b == nullptr) return;
    for (int i = 1; i < n; ++i) a[i] += b[i];
}

int MoveCounts(int* from, int* to, int k, int amount, int n)
{
    if (Empty(from, n) || to == nullptr) return 0;
    int moved = 0;
    // Indexes holding zero don't use up k: from {0, 0, 2, 2} with k 1 and amount 2, only index 2
    // moves.
    for (int i = 1; i < n && moved < k; ++i) {
        if (from[i] == 0) continue;
        to[i] += amount;
        from[i] -= amount;
        ++moved;
    }
    return moved;
}

int CopyCardRecords(CardRecordArray& target, const CardRecordArray& source)
{
    // Copying an array onto itself must stop here, since RemoveAll would empty the source before
    // the loop reads it.
    if (&target == &source) return target.GetSize();
    target.RemoveAll();
    for (const CardOwnerEntry& entry : source) target.Add(entry);
    return target.GetSize();
}

bool NoDuplicates(const int* list, int n)
{
    if (Empty(list, n)) return true;
    for (int i = 0; i < n; ++i) {
        // Padding may repeat, so negative entries are not compared.
        if (list[i] < 0) continue;
        for (int j = i + 1; j < n; ++j)
            if (list[j] == list[i]) return false;
    }
    return true;
}

bool ContainsValue(const int* list, int n, int code)
{
    // A negative code is refused first, or -1 would match the padding.
    if (code < 0 || Empty(list, n)) return false;
    for (int i = 0; i < n; ++i)
        if (list[i] == code) return true;
    return false;
}

bool ContainsAll(const int* a, int n, const int* b, int m)
{
    if (Empty(b, m)) return true;
    for (int i = 0; i < m; ++i)
        if (b[i] >= 0 && !ContainsValue(a, n, b[i])) return false;
    return true;
}

bool SameValueSet(const int* a, int n, const int* b, int m)
{
    // Copies are not counted: {5, 5, 7} and {5, 7, 7} pass as the same set.
    return n == m && ContainsAll(a, n, b, m) && ContainsAll(b, m, a, n);
}
