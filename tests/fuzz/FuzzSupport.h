#pragma once
// What the fuzz targets and their seed maker share: the test key and stage settings.

#include <cstdint>
#include <random>

#include "transport/HzqTransform.h"
#include "transport/Log.h"
#include "transport/WireFormat.h"

// A test key made from a fixed seed, so that seeds enciphered by fuzz_seeds stay
// readable from run to run; it is no key any connection uses.
inline const uint8_t* FuzzKey()
{
    static uint8_t key[kTransportKeyBytes] = {};
    static const bool made = [] {
        std::mt19937 random(20250101u);
        for (auto& b : key)
            b = uint8_t(random());
        return true;
    }();
    (void)made;
    return key;
}

inline StageSettings FuzzStages(int32_t compression)
{
    StageSettings s;
    s.key = FuzzKey();
    s.keyBits = kTransportKeyBits;
    s.cipherFlags = kStageAes;
    s.compressionFlags = compression;
    return s;
}

// The refusals log; a fuzz run keeps them out of files.
inline void QuietLog()
{
    LogInit(nullptr, kLogCrLf);
}
