/*
 * Looks up a value's level on a fixed threshold table and copies level texts out of an id map.
 */
#include "rules/RulesTables.h"

#include <cstring>

namespace {

constexpr int kLevelThresholds[20] = {
    0, 10, 30, 60, 100, 200, 400, 640, 920, 1240,
    2140, 4640, 7390, 10390, 13640, 20640, 35640, 51640, 68640, 86640,
};

}  // namespace

int LevelIndexOf(int value, int factor)
{
    // Searches from the top, so the first threshold reached is the highest. Value 250 with factor
    // 2 misses 400 at index 5 but reaches 200 at index 4, and returns 4.
    if (value <= 0) return 0;
    for (int i = 19; i > 0; --i) {
        // 64-bit product: a large factor must not overflow.
        if (static_cast<int64_t>(value) >= static_cast<int64_t>(factor) * kLevelThresholds[i]) return i;
    }
    return 0;
}

int FindMapText(const IdTextMap* map, int id, char* out, int outSize)
{
    if (map == nullptr || out == nullptr || outSize <= 0) return 0;
    auto it = map->find(id);
    if (it == map->end()) return 0;
    const char* text = it->second.text;
    size_t length = strnlen(text, sizeof(it->second.text));
    if (length > static_cast<size_t>(outSize - 1)) length = static_cast<size_t>(outSize - 1);
    std::memcpy(out, text, length);
    out[length] = '\0';
    return 1;
}
