#pragma once
#include <cstdint>
#include <vector>

// A mono sound being synthesised: samples as doubles, mixed by adding, then
// scaled, faded and rounded to 16 bits once at the end.
class SoundBuffer {
public:
    SoundBuffer(int sampleRate, int lengthMs);

    int SampleRate() const { return m_rate; }
    int Length() const { return static_cast<int>(m_samples.size()); }
    double At(int index) const;

    // A tone of a few harmonics (harmonics[i] is the level of partial i + 1)
    // that starts at startMs with a short attack and dies away exponentially
    // with the time constant decayMs. Nothing is written past the end.
    void AddTone(double startMs, double frequency, double level, double decayMs,
                 const std::vector<double>& harmonics = {1.0});
    // A bell: a fundamental with two inharmonic partials that die away faster.
    void AddBell(double startMs, double frequency, double level, double decayMs);
    // White noise through a band-pass filter whose centre glides from fromHz to
    // toHz over the burst, rising over attackMs and dying away with decayMs.
    // The same seed gives the same noise.
    void AddNoise(double startMs, double durationMs, double fromHz, double toHz, double q, double level,
                  double attackMs, double decayMs, uint32_t seed);

    // Scales the sound so that its largest magnitude is peak (of full scale,
    // below 1), fades the first fadeInMs and the last fadeOutMs to silence
    // along half a cosine, and rounds to 16-bit samples.
    std::vector<int16_t> Finish(double peak, double fadeInMs, double fadeOutMs) const;

private:
    int Index(double ms) const;

    int m_rate;
    std::vector<double> m_samples;
};
