/*
 * Keeps one table that pairs each sound's name, length and peak with a function that draws it. The
 * small helpers put a tap, a slap, a slide or a tick into a SoundBuffer at a given time, and the
 * table's functions combine them with tones and bells. SoundCatalog hands out the recipes alone,
 * while RenderSound looks a name up, sizes a buffer by the recipe, lets the function draw into it
 * and finishes it at the recipe's peak. Both read the same table, so a new sound needs just one
 * new entry.
 */
#include "tools/soundart/SoundCatalog.h"

#include <algorithm>
#include <functional>

#include "tools/soundart/SoundBuffer.h"

namespace {

// Notes of the pentatonic scale around the sixth octave: any two sound well together.
constexpr double kC5 = 523.25, kE5 = 659.26, kG5 = 783.99, kA5 = 880.0;
constexpr double kC6 = 1046.5, kD6 = 1174.66, kE6 = 1318.51, kG6 = 1567.98, kA6 = 1760.0, kC7 = 2093.0;

// A fingertip on a button: a tiny tap of bright noise over a short high tone.
void Click(SoundBuffer& s, double at = 0.0, double level = 1.0)
{
    s.AddNoise(at, 14, 3800, 3000, 1.5, level, 0, 3, 17);
    s.AddTone(at, 1800, 0.35 * level, 6);
}

// A card slapped down: band-passed noise falling in pitch with a dull low tap.
void Flick(SoundBuffer& s, double at, uint32_t seed, double pitch = 1.0)
{
    // pitch moves both ends of the noise band and the tap together: 1.08 glides from 3024 down to
    // 1188 Hz over a tap of 226.8 Hz.
    s.AddNoise(at, 85, 2800 * pitch, 1100 * pitch, 1.2, 1.0, 1, 16, seed);
    s.AddTone(at, 210 * pitch, 0.35, 10, {1.0, 0.3});
}

// A card sliding off the pack: short, bright and dry.
void DealTick(SoundBuffer& s, double at, uint32_t seed, double level = 1.0)
{
    s.AddNoise(at, 45, 5200, 3200, 2.0, level, 0, 7, seed);
}

// A wooden clock tick, higher as the time runs out.
void ClockTick(SoundBuffer& s, double frequency)
{
    s.AddTone(0, frequency, 1.0, 11, {1.0, 0.25, 0.08});
    s.AddNoise(0, 20, 3200, 2600, 1.4, 0.6, 0, 4, 5);
}

using Draw = std::function<void(SoundBuffer&)>;

// draw has to fit its sounds into recipe.lengthMs, because the buffer is made that long and cuts
// off the rest.
struct Entry {
    SoundRecipe recipe;
    Draw draw;
};

const std::vector<Entry>& Entries()
{
    // Built at the first call and kept, so references to the entries stay valid while the program
    // runs.
    static const std::vector<Entry> entries = [] {
        std::vector<Entry> list = {
            {{"click", 50, 0.35}, [](SoundBuffer& s) { Click(s); }},
            {{"deal", 60, 0.30}, [](SoundBuffer& s) { DealTick(s, 0, 3); }},
            {{"flick", 110, 0.40}, [](SoundBuffer& s) { Flick(s, 0, 11); }},
            {{"pairflick", 200, 0.42},
             [](SoundBuffer& s) {
                 Flick(s, 0, 11);
                 // Starts 5 ms before the first flick's 85 ms of noise ends. Another seed and
                 // pitch keep the two from sounding like one repeated sample.
                 Flick(s, 80, 23, 1.08);
             }},
            {{"spread", 280, 0.38},
             [](SoundBuffer& s) {
                 // Starts at 0, 70 and 140 ms with pitches 1.0, 1.06 and 1.12; the last noise ends
                 // at 225 of the 280 ms.
                 for (int i = 0; i < 3; ++i)
                     Flick(s, 70.0 * i, 31 + i, 1.0 + 0.06 * i);
             }},
            {{"shuffle", 440, 0.34},
             [](SoundBuffer& s) {
                 // Seven ticks 55 ms apart, the odd ones softer. The last starts at 330 ms and
                 // ends at 375 of the 440 ms.
                 for (int i = 0; i < 7; ++i)
                     DealTick(s, 55.0 * i, 41 + i, i % 2 ? 0.8 : 1.0);
             }},
            {{"whoosh", 260, 0.32}, [](SoundBuffer& s) { s.AddNoise(0, 250, 700, 2600, 0.9, 1.0, 110, 90, 59); }},
            {{"callchime", 320, 0.38},
             [](SoundBuffer& s) {
                 s.AddBell(0, kE6, 1.0, 90);
                 s.AddBell(95, kA6, 1.0, 110);
             }},
            {{"corrected", 260, 0.40},
             [](SoundBuffer& s) {
                 // Halving a note's frequency puts it an octave lower: kG5 / 2 is about 392 Hz.
                 s.AddTone(0, kG5 / 2, 1.0, 55, {1.0, 0.3, 0.1});
                 s.AddTone(95, kE5 / 2, 1.0, 70, {1.0, 0.3, 0.1});
             }},
            {{"yourturn", 360, 0.38}, [](SoundBuffer& s) { s.AddBell(0, kG6, 1.0, 130); }},
            {{"result", 600, 0.40},
             [](SoundBuffer& s) {
                 const double notes[] = {kC6, kE6, kG6, kC7};
                 // The last bell starts at 330 ms and still rings at the end of the 600 ms, so the
                 // fade-out has to bring it to silence.
                 for (int i = 0; i < 4; ++i)
                     s.AddBell(110.0 * i, notes[i], 1.0, 170);
             }},
            {{"collect", 230, 0.36},
             [](SoundBuffer& s) {
                 DealTick(s, 0, 71);
                 DealTick(s, 55, 72, 0.8);
                 s.AddTone(115, kC5, 0.8, 45, {1.0, 0.2});
             }},
            {{"pass", 160, 0.34},
             [](SoundBuffer& s) {
                 s.AddTone(0, kE5, 1.0, 25, {1.0, 0.2});
                 s.AddTone(70, kC5, 1.0, 30, {1.0, 0.2});
             }},
            {{"warn", 180, 0.36}, [](SoundBuffer& s) { s.AddTone(0, kA5, 1.0, 60, {1.0, 0.25, 0.1}); }},
            {{"clock0", 320, 0.42},
             [](SoundBuffer& s) {
                 s.AddTone(0, kA5 / 2, 1.0, 70, {1.0, 0.3, 0.1});
                 s.AddBell(0, kA5, 0.8, 100);
             }},
            {{"called", 520, 0.40},
             [](SoundBuffer& s) {
                 s.AddBell(0, kA6, 1.0, 140);
                 s.AddBell(170, kE6, 1.0, 160);
             }},
            {{"callout", 400, 0.38},
             [](SoundBuffer& s) {
                 s.AddBell(0, kD6, 1.0, 110);
                 s.AddBell(120, kG6, 1.0, 130);
             }},
            {{"msgbox", 260, 0.36},
             [](SoundBuffer& s) {
                 Click(s, 0, 0.5);
                 s.AddBell(8, kC6, 1.0, 80);
             }},
            {{"request", 520, 0.40},
             [](SoundBuffer& s) {
                 const double notes[] = {kC6, kE6, kG6};
                 for (int i = 0; i < 3; ++i)
                     s.AddBell(95.0 * i, notes[i], 1.0, 120);
             }},
        };
        // The last seconds' ticks: 6 lowest, 1 highest.
        for (int second = 1; second <= 6; ++second) {
            // Second 6 gives 1000 Hz and second 1 gives 1500 Hz, in steps of 100.
            const double frequency = 1000.0 + 100.0 * (6 - second);
            // frequency is captured by value, because the function is called long after this loop
            // has ended.
            list.push_back({{"clock" + std::to_string(second), 70, 0.34},
                            [frequency](SoundBuffer& s) { ClockTick(s, frequency); }});
        }
        return list;
    }();
    return entries;
}

}  // namespace

const std::vector<SoundRecipe>& SoundCatalog()
{
    static const std::vector<SoundRecipe> recipes = [] {
        std::vector<SoundRecipe> list;
        for (const Entry& entry : Entries())
            list.push_back(entry.recipe);
        return list;
    }();
    return recipes;
}

// The first entry of that name is used, so names must be unique. A rate of zero or less gives an
// empty result too. The fade-out follows the length: a 50 ms sound fades over 10 ms, a 600 ms one
// over 40 ms.
std::vector<int16_t> RenderSound(const std::string& name, int sampleRate)
{
    const auto& entries = Entries();
    const auto found =
        std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.recipe.name == name; });
    if (found == entries.end() || sampleRate <= 0)
        return {};
    SoundBuffer buffer(sampleRate, found->recipe.lengthMs);
    found->draw(buffer);
    // A few milliseconds of fade-in keep the attack from clicking; the tail
    // fades over a fifth of the sound, at most 40 ms.
    return buffer.Finish(found->recipe.peak, 2.0, std::min(40.0, found->recipe.lengthMs / 5.0));
}
