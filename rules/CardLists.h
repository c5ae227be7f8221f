#pragma once
// Card lists (codes padded with -1) and count arrays (copies per card index),
// and flag tests over per-chair words. Lengths are the callers' array lengths;
// a negative length or a null array counts as empty.

class CardRecordArray;

// Every (some) of the n entries has all bits of the mask.
bool AllHaveFlag(const int* values, int n, int mask);
bool AnyHasFlag(const int* values, int n, int mask);
bool AllHaveBit2(const int* values, int n);
bool AllHaveBit4(const int* values, int n);
bool AllHaveBit4000(const int* values, int n);

// Fills n entries with -1; returns -1.
int FillMinusOne(int* values, int n);
// Number of entries >= 0.
int CountNonNegative(const int* list, int n);
// First entry other than -1, else -1.
int FirstValid(const int* list, int n);
// First index with a non-zero entry, else 0.
int FirstNonZeroIndex(const int* values, int n);
int SumInts(const int* values, int n);

// Count arithmetic over the indexes 1..n-1 (index 0 is never used).
bool ContainsCounts(const int* a, const int* b, int n);
// Fails at the first index where a holds fewer than b; the indexes before it
// are already reduced, so callers work on copies.
bool SubtractCounts(int* a, const int* b, int n);
void AddCounts(int* a, const int* b, int n);
// For the first k indexes with from[i] != 0: to[i] += amount, from[i] -= amount.
// Returns the number of indexes moved.
int MoveCounts(int* from, int* to, int k, int amount, int n);

// Clears the target and appends a copy of every record; returns the count.
int CopyCardRecords(CardRecordArray& target, const CardRecordArray& source);

// No code >= 0 occurs twice.
bool NoDuplicates(const int* list, int n);
// code >= 0 and present.
bool ContainsValue(const int* list, int n, int code);
// Every entry >= 0 of b is in a.
bool ContainsAll(const int* a, int n, const int* b, int m);
// n = m and each list contains the other.
bool SameValueSet(const int* a, int n, const int* b, int m);
