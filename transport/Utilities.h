#pragma once
// Small shared helpers: the '|' field splitter, bounded copies, hex text, path parts,
// the random machine-id fallback, two bit helpers and the time left to a deadline.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

// Splits text in place on '|': each field start goes into fields[], the '|' that ends
// a field becomes a zero. Stops at the end of the text or after maxFields fields; in
// the second case rest points just after that field's '|' (null when the text ended
// there). Returns the number of fields; an empty text is one empty field.
int SplitFields(char* text, char** fields, int maxFields, char** rest);

// Copies at most size - 1 characters and always terminates (nothing when size is 0 or
// a pointer is null). Returns the number of characters copied.
size_t CopyStringBounded(char* destination, const char* source, size_t size);
template <size_t N>
size_t CopyStringBounded(char (&destination)[N], const char* source)
{
    return CopyStringBounded(destination, source, N);
}

// Appends each byte as two lower-case hex digits.
void BytesToHex(const void* bytes, size_t n, std::string& text);
// Exactly 2 x n hex digits (either case) into n bytes; false on any other text.
bool HexToBytes(const char* text, size_t length, uint8_t* bytes, size_t n);

// Parts of a path for SplitPathParts.
enum PathPart : int
{
    kPathDrive = 1,
    kPathDirectory = 2,
    kPathFileName = 4,
    kPathExtension = 8,
};
constexpr size_t kMaxPathText = 259;
// The concatenation of the parts of path (at most 259 characters count) whose bits are
// set in mask, in the order drive, directory, file name, extension.
void SplitPathParts(const char* path, int mask, std::string& result);

// Fills an empty id field (size at least 31) with 30 random lower-case hex digits and
// returns 1; leaves a field that already holds text and returns 0.
constexpr size_t kUniqueIdDigits = 30;
int MakeUniqueId(char* field, size_t size);

// The number of times n can be halved while above 1 (0 for n <= 1).
int FloorLog2(int64_t n);
// 1 shifted left n times; 1 for n <= 0, 0 when it does not fit 32 bits.
uint32_t PowerOfTwo(int n);

// The milliseconds left until deadline, for a wait's limit: 0 once it has passed,
// and never more than an int holds.
int RemainingMs(std::chrono::steady_clock::time_point deadline);
