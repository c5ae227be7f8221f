// Synthesises the program's sounds into a folder:
//   soundart OUTPUT_FOLDER
// Every sound is a mono 16-bit PCM WAVE file named after its recipe; the
// resource scripts beside them give them their numbers.
#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/soundart/SoundCatalog.h"
#include "tools/soundart/WaveFile.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: soundart OUTPUT_FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "soundart: cannot make %s\n", folder.c_str());
        return 1;
    }
    int failures = 0;
    for (const SoundRecipe& recipe : SoundCatalog()) {
        const std::string path = folder + "/" + recipe.name + ".wav";
        if (!WriteWave16(path, RenderSound(recipe.name), kSoundSampleRate)) {
            std::fprintf(stderr, "soundart: cannot write %s\n", path.c_str());
            ++failures;
        }
    }
    return failures ? 1 : 0;
}
