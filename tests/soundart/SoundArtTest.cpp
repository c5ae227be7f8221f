// The sound art program's files: the WAVE headers byte by byte, and every
// sound of the catalogue as long as asked, within its peak and silent at both ends.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "tools/soundart/SoundBuffer.h"
#include "tools/soundart/SoundCatalog.h"
#include "tools/soundart/WaveFile.h"

namespace {

// Reads little-endian: 44 AC 00 00 gives 44100. The top byte is cast before the shift because 0x80
// or more shifted by 24 would not fit an int. The four bytes must lie inside the vector.
uint32_t Read32(const std::vector<uint8_t>& b, size_t at)
{
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

// Returns the value unsigned; samples are cast back to int16_t by the caller, so FE FF reads as
// 65534 and becomes -2.
uint32_t Read16(const std::vector<uint8_t>& b, size_t at) { return b[at] | (b[at + 1] << 8); }

std::string Tag(const std::vector<uint8_t>& b, size_t at) { return std::string(b.begin() + at, b.begin() + at + 4); }

// The expected sample count, with halves rounded up: 22050 Hz for 50 ms is 1102.5, so 1103.
size_t LengthFor(int rate, int ms) { return static_cast<size_t>(std::lround(rate * ms / 1000.0)); }

TEST(WaveFileTest, HeadersDescribeMono16BitPcmOfTheSamples)
{
    struct Case {
        std::vector<int16_t> samples;
        int rate;
    };
    // The cases cover no samples at all, both extremes, a longer run with an odd count, and
    // 0x1234, whose two different bytes would show a swapped order.
    const Case cases[] = {
        {{}, 22050},
        {{0, 1, -2, 32767, -32767}, 22050},
        {std::vector<int16_t>(1001, 7), 44100},
        {{0x1234}, 11025},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.samples.size());
        const std::vector<uint8_t> bytes = EncodeWave16(c.samples, c.rate);
        const uint32_t dataBytes = static_cast<uint32_t>(c.samples.size() * 2);
        // Stops the test on a wrong size, so that the reads below stay inside the vector. 1001
        // samples give 2002 data bytes and 2046 in all.
        ASSERT_EQ(bytes.size(), 44 + dataBytes);
        EXPECT_EQ(Tag(bytes, 0), "RIFF");
        // The RIFF size leaves out the tag and the size field itself, 8 bytes: 2046 gives 2038.
        EXPECT_EQ(Read32(bytes, 4), bytes.size() - 8);
        EXPECT_EQ(Tag(bytes, 8), "WAVE");
        EXPECT_EQ(Tag(bytes, 12), "fmt ");
        EXPECT_EQ(Read32(bytes, 16), 16u);
        EXPECT_EQ(Read16(bytes, 20), 1u);   // PCM
        EXPECT_EQ(Read16(bytes, 22), 1u);   // mono
        EXPECT_EQ(Read32(bytes, 24), static_cast<uint32_t>(c.rate));
        // Bytes per second: one channel of two bytes per sample.
        EXPECT_EQ(Read32(bytes, 28), static_cast<uint32_t>(c.rate) * 2);
        EXPECT_EQ(Read16(bytes, 32), 2u);
        EXPECT_EQ(Read16(bytes, 34), 16u);
        EXPECT_EQ(Tag(bytes, 36), "data");
        EXPECT_EQ(Read32(bytes, 40), dataBytes);
        for (size_t i = 0; i < c.samples.size(); ++i)
            ASSERT_EQ(static_cast<int16_t>(Read16(bytes, 44 + 2 * i)), c.samples[i]) << i;
    }
}

TEST(SoundBufferTest, LengthIsTheAskedMillisecondsAtTheRate)
{
    const struct {
        int rate, ms;
        int samples;
    } cases[] = {{22050, 50, 1103}, {22050, 600, 13230}, {44100, 250, 11025}, {8000, 1, 8}, {22050, 0, 0}};
    for (const auto& c : cases) {
        SoundBuffer buffer(c.rate, c.ms);
        EXPECT_EQ(buffer.Length(), c.samples) << c.rate << " " << c.ms;
        // Finish keeps the length, and a buffer of 0 ms gives an empty result.
        EXPECT_EQ(buffer.Finish(0.5, 2, 10).size(), static_cast<size_t>(c.samples));
    }
}

TEST(SoundBufferTest, ToneHasItsFrequencyAndStaysInsideTheBuffer)
{
    // Zero crossings of a steady tone: two a period.
    for (double frequency : {440.0, 1000.0, 2500.0}) {
        SoundBuffer buffer(22050, 200);
        buffer.AddTone(0, frequency, 1.0, 1e6);
        // It starts near sample 4190, beyond the range counted below, so it tests the cut-off
        // without disturbing the crossings.
        buffer.AddTone(190, frequency, 1.0, 1e6);  // runs past the end: cut off there
        int crossings = 0;
        // Counts sign changes between neighbours over 3800 samples. At 440 Hz that is 2 * 440 *
        // 3800 / 22050, about 151.7; the tolerance of 2 allows for where the range starts and ends
        // within a period.
        for (int i = 200; i < 4000; ++i)
            crossings += (buffer.At(i - 1) < 0) != (buffer.At(i) < 0);
        const double expected = 2.0 * frequency * 3800 / 22050;
        EXPECT_NEAR(crossings, expected, 2.0) << frequency;
    }
}

TEST(SoundBufferTest, FinishScalesToThePeakAndSilencesBothEnds)
{
    SoundBuffer loud(22050, 100);
    loud.AddTone(0, 500, 50.0, 1e6);  // far above full scale before scaling
    loud.AddNoise(0, 100, 1000, 3000, 1.0, 40.0, 0, 1e6, 9);
    // One buffer is finished at three peaks, so an earlier call must not spoil a later one. The
    // peak of 3.0 is held to 0.99, which makes the largest allowed sample 32439.
    for (double peak : {0.3, 0.9, 3.0}) {
        const std::vector<int16_t> out = loud.Finish(peak, 5, 20);
        int largest = 0;
        for (int16_t s : out)
            largest = std::max(largest, std::abs(static_cast<int>(s)));
        const double wanted = std::min(peak, 0.99) * 32767;
        EXPECT_LE(largest, std::lround(wanted)) << peak;
        // The lower bound leaves 5 percent for a loudest sample that is lowered by a fade: at 0.3
        // it must reach about 9339 of 9830.
        EXPECT_GE(largest, wanted * 0.95) << peak;
        EXPECT_EQ(out.front(), 0);
        EXPECT_EQ(out.back(), 0);
    }
    // Silence stays silence rather than dividing by its zero peak.
    for (int16_t s : SoundBuffer(22050, 60).Finish(0.5, 2, 10))
        ASSERT_EQ(s, 0);
}

TEST(SoundBufferTest, NoiseRepeatsForItsSeed)
{
    // Each call builds a new buffer, so equal results can come only from the seed and not from
    // state left by an earlier call.
    auto render = [](uint32_t seed) {
        SoundBuffer buffer(22050, 80);
        buffer.AddNoise(0, 80, 2000, 1000, 1.2, 1.0, 0, 20, seed);
        return buffer.Finish(0.5, 2, 10);
    };
    EXPECT_EQ(render(5), render(5));
    EXPECT_NE(render(5), render(6));
}

TEST(SoundCatalogTest, EverySoundIsShortUnclippedFadedAndAsLongAsAsked)
{
    std::set<std::string> names;
    ASSERT_FALSE(SoundCatalog().empty());
    for (const SoundRecipe& recipe : SoundCatalog()) {
        SCOPED_TRACE(recipe.name);
        // insert reports false for a name already in the set. Sounds are looked up by name, so a
        // duplicate would be ambiguous.
        EXPECT_TRUE(names.insert(recipe.name).second) << "named twice";
        EXPECT_GE(recipe.lengthMs, 50);
        EXPECT_LE(recipe.lengthMs, 600);
        ASSERT_GT(recipe.peak, 0.0);
        ASSERT_LT(recipe.peak, 1.0);
        // Each recipe is rendered at two rates, since length, peak and fade must hold in time and
        // not just for one sample count.
        for (int rate : {kSoundSampleRate, 44100}) {
            const std::vector<int16_t> samples = RenderSound(recipe.name, rate);
            // The size is asserted before front and back are used, which need a sample to exist.
            ASSERT_EQ(samples.size(), LengthFor(rate, recipe.lengthMs));
            int largest = 0;
            for (int16_t s : samples)
                largest = std::max(largest, std::abs(static_cast<int>(s)));
            // Loud enough to hear, never at full scale.
            EXPECT_LE(largest, std::lround(recipe.peak * 32767));
            EXPECT_GE(largest, recipe.peak * 32767 * 0.95);
            EXPECT_LT(largest, 32767);
            EXPECT_EQ(samples.front(), 0);
            EXPECT_EQ(samples.back(), 0);
            // The fade: the first and last millisecond stay well below the peak.
            const size_t ms = static_cast<size_t>(rate / 1000);
            // Walks inwards from both ends together. At 44100 Hz a millisecond is 44 samples, so
            // index 0 pairs with the last sample and 43 with the 44th from the end.
            for (size_t i = 0; i < ms; ++i) {
                ASSERT_LT(std::abs(samples[i]), largest / 2) << i;
                ASSERT_LT(std::abs(samples[samples.size() - 1 - i]), largest / 2) << i;
            }
        }
        // Rendering twice must give identical samples, so noise in a recipe has to come from a
        // fixed seed.
        EXPECT_EQ(RenderSound(recipe.name), RenderSound(recipe.name)) << "the same bytes at every build";
    }
    // An unknown name gives an empty result, which a caller can tell from a sound because
    // catalogue sounds have samples.
    EXPECT_TRUE(RenderSound("no such sound").empty());
}

}  // namespace
