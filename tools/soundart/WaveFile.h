#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A mono 16-bit PCM RIFF WAVE file: the 12-byte RIFF header, a 16-byte "fmt "
// chunk and the "data" chunk, little-endian, as the program's sound resources
// are played from memory.
std::vector<uint8_t> EncodeWave16(const std::vector<int16_t>& samples, int sampleRate);
bool WriteWave16(const std::string& path, const std::vector<int16_t>& samples, int sampleRate);
