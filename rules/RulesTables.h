#pragma once
#include <cstdint>
#include <map>

// Index 0..19 of a value on the level table, its thresholds multiplied by
// the factor: 0 for value <= 0, else the highest index the value reaches.
int LevelIndexOf(int value, int factor);

// A 36-byte record of a text map (level titles): id, then the text.
struct IdTextRecord {
    int32_t id = 0;
    char text[32] = {};
};
static_assert(sizeof(IdTextRecord) == 36, "a text map record is 36 bytes");
using IdTextMap = std::map<int32_t, IdTextRecord>;

// Copies the text of the record with that id into out (at most outSize - 1
// bytes and a terminating zero). Nothing is written when the id is absent.
// Returns 1 when found.
int FindMapText(const IdTextMap* map, int id, char* out, int outSize);
