#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The program's sounds, each written as NAME.wav; the resource scripts give
// them their numbers.
struct SoundRecipe {
    std::string name;
    int lengthMs = 0;
    double peak = 0.0;  // of full scale
};

constexpr int kSoundSampleRate = 22050;

const std::vector<SoundRecipe>& SoundCatalog();
// The recipe's sound at the given rate: lengthMs long, its loudest sample at
// its peak, silent at both ends. Empty for a name the catalogue lacks.
std::vector<int16_t> RenderSound(const std::string& name, int sampleRate = kSoundSampleRate);
