#pragma once
// What the fuzz targets and their seed maker share: the test key and stage settings.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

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

// The input as a stream of fields; past its end every field reads as zeros.
struct FuzzInput {
    const uint8_t* data;
    size_t size;
    size_t at = 0;

    bool Done() const { return at >= size; }
    uint8_t Byte() { return at < size ? data[at++] : 0; }
    int32_t Int32()
    {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= uint32_t(Byte()) << (8 * i);
        return int32_t(v);
    }
    // Up to n bytes, fewer at the end.
    std::vector<uint8_t> Take(size_t n)
    {
        const size_t k = std::min(n, size - std::min(at, size));
        std::vector<uint8_t> out(data + at, data + at + k);
        at += k;
        return out;
    }
};

// A file that lives in memory only, so that a run leaves nothing behind: its path
// reads what was last written.
class FuzzMemoryFile
{
public:
    explicit FuzzMemoryFile(const char* name) : m_fd(memfd_create(name, 0))
    {
        if (m_fd < 0)
            std::abort();
        m_path = "/proc/self/fd/" + std::to_string(m_fd);
    }
    FuzzMemoryFile(const FuzzMemoryFile&) = delete;
    FuzzMemoryFile& operator=(const FuzzMemoryFile&) = delete;

    void Write(const uint8_t* data, size_t size)
    {
        if (ftruncate(m_fd, 0) != 0 || (size > 0 && pwrite(m_fd, data, size, 0) != ssize_t(size)))
            std::abort();
    }
    const std::string& Path() const { return m_path; }

private:
    int m_fd;
    std::string m_path;
};
