/*
 * Builds a complete WAVE file in memory, byte by byte so that the order does not depend on the
 * machine, and writes it to disk in one go.
 */
#include "tools/soundart/WaveFile.h"

#include <cstdio>

namespace {

void Put16(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

void Put32(std::vector<uint8_t>& out, uint32_t value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// The array type accepts just four letters and their terminating zero; the zero is not written.
void PutTag(std::vector<uint8_t>& out, const char (&tag)[5])
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(tag[i]));
}

}  // namespace

std::vector<uint8_t> EncodeWave16(const std::vector<int16_t>& samples, int sampleRate)
{
    constexpr uint32_t kChannels = 1;
    constexpr uint32_t kBytesPerSample = 2;
    // Two bytes a sample keep this even, so the data chunk needs no padding byte. 1103 samples
    // give 2206 data bytes, a RIFF size of 2242 and a file of 2250 bytes.
    const auto dataBytes = static_cast<uint32_t>(samples.size() * kBytesPerSample);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // Everything after this field: "WAVE", the format chunk and the data chunk.
    Put32(out, 4 + 8 + 16 + 8 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, kChannels);
    Put32(out, static_cast<uint32_t>(sampleRate));
    Put32(out, static_cast<uint32_t>(sampleRate) * kChannels * kBytesPerSample);
    Put16(out, kChannels * kBytesPerSample);
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (int16_t sample : samples)
        Put16(out, static_cast<uint16_t>(sample));
    return out;
}

bool WriteWave16(const std::string& path, const std::vector<int16_t>& samples, int sampleRate)
{
    const std::vector<uint8_t> bytes = EncodeWave16(samples, sampleRate);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    // The file is closed even after a short write, and a failing close counts as a failure because
    // buffered bytes may be lost there.
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}
