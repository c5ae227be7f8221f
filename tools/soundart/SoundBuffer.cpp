/*
 * Mixes tones and filtered noise into one buffer of doubles and turns the sum into 16-bit samples.
 * The Add methods sum into the same samples, so their sounds may overlap and be added in any
 * order. Levels matter only relative to each other, because Finish measures the largest magnitude
 * and scales everything by it. Times come in as milliseconds, are converted with the sample rate,
 * and whatever would fall past the buffer's end is dropped.
 */
#include "tools/soundart/SoundBuffer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kAttackMs = 3.0;

// The attack's rise: half a cosine from 0 to 1.
double Rise(double t, double length)
{
    if (t >= length)
        return 1.0;
    return 0.5 - 0.5 * std::cos(std::numbers::pi * t / length);
}

}  // namespace

// Half a sample rounds away from zero: 50 ms at 22050 Hz is 1102.5 and gives 1103 samples. A
// negative length gives an empty buffer.
SoundBuffer::SoundBuffer(int sampleRate, int lengthMs)
    : m_rate(sampleRate),
      m_samples(static_cast<size_t>(std::max(0, static_cast<int>(std::lround(
                                                   static_cast<double>(sampleRate) * lengthMs / 1000.0)))),
                0.0)
{
}

double SoundBuffer::At(int index) const
{
    if (index < 0 || index >= Length())
        return 0.0;
    return m_samples[static_cast<size_t>(index)];
}

int SoundBuffer::Index(double ms) const
{
    return static_cast<int>(std::lround(ms * m_rate / 1000.0));
}

void SoundBuffer::AddTone(double startMs, double frequency, double level, double decayMs,
                          const std::vector<double>& harmonics)
{
    const double attack = kAttackMs * m_rate / 1000.0;
    const double decay = decayMs * m_rate / 1000.0;
    for (int i = std::max(0, Index(startMs)); i < Length(); ++i) {
        // Time counts from the exact start and not from the rounded index, so the rounding does
        // not shift the tone's phase.
        const double t = i - startMs * m_rate / 1000.0;
        const double envelope = level * Rise(t, attack) * std::exp(-t / decay);
        // The envelope is also tiny as the attack begins, so only a tone past its attack may stop
        // early. The decay falls below a millionth after about 13.8 time constants.
        if (envelope < 1e-6 * level && t > attack)
            break;
        double value = 0.0;
        for (size_t h = 0; h < harmonics.size(); ++h) {
            const double partial = frequency * static_cast<double>(h + 1);
            // Partials above the Nyquist frequency would fold back as noise.
            if (partial * 2.0 >= m_rate)
                break;
            value += harmonics[h] * std::sin(2.0 * std::numbers::pi * partial * t / m_rate);
        }
        m_samples[static_cast<size_t>(i)] += envelope * value;
    }
}

void SoundBuffer::AddBell(double startMs, double frequency, double level, double decayMs)
{
    AddTone(startMs, frequency, level, decayMs, {1.0, 0.12});
    AddTone(startMs, frequency * 2.76, level * 0.22, decayMs * 0.35);
    AddTone(startMs, frequency * 5.40, level * 0.08, decayMs * 0.18);
}

void SoundBuffer::AddNoise(double startMs, double durationMs, double fromHz, double toHz, double q, double level,
                           double attackMs, double decayMs, uint32_t seed)
{
    const int first = std::max(0, Index(startMs));
    const int count = std::min(Length() - first, Index(durationMs));
    if (count <= 0)
        return;
    const double attack = std::max(kAttackMs, attackMs) * m_rate / 1000.0;
    const double decay = decayMs * m_rate / 1000.0;
    // Xorshift can never leave the state zero, so a zero seed is replaced by a fixed one.
    uint32_t state = seed ? seed : 0x9E3779B9u;
    // A band-pass biquad (constant peak gain), its coefficients following the glide.
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
    for (int n = 0; n < count; ++n) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const double white = static_cast<double>(state) / 2147483648.0 - 1.0;
        const double centre = fromHz + (toHz - fromHz) * n / count;
        // The centre is held below half the sample rate, at most 9922.5 Hz at 22050 Hz, whatever
        // the glide asks for.
        const double w = 2.0 * std::numbers::pi * std::min(centre, 0.45 * m_rate) / m_rate;
        const double alpha = std::sin(w) / (2.0 * q);
        const double a0 = 1.0 + alpha;
        const double y = (alpha * white - alpha * x2 + 2.0 * std::cos(w) * y1 - (1.0 - alpha) * y2) / a0;
        x2 = x1;
        x1 = white;
        y2 = y1;
        y1 = y;
        m_samples[static_cast<size_t>(first + n)] += level * Rise(n, attack) * std::exp(-n / decay) * y;
    }
}

std::vector<int16_t> SoundBuffer::Finish(double peak, double fadeInMs, double fadeOutMs) const
{
    double largest = 0.0;
    for (double value : m_samples)
        largest = std::max(largest, std::fabs(value));
    // A silent buffer gets the scale 0 instead of a division by zero. The scale is taken before
    // the fades, so a largest sample that lies inside a fade ends below peak.
    const double scale = largest > 0.0 ? std::clamp(peak, 0.0, 0.99) * 32767.0 / largest : 0.0;
    const int length = Length();
    const double fadeIn = std::max(1.0, fadeInMs * m_rate / 1000.0);
    const double fadeOut = std::max(1.0, fadeOutMs * m_rate / 1000.0);
    std::vector<int16_t> out(m_samples.size());
    for (int i = 0; i < length; ++i) {
        // Both ends reach exactly zero: the first and the last sample are silent.
        const double in = Rise(i, fadeIn);
        const double outGain = Rise(length - 1 - i, fadeOut);
        const double value = m_samples[static_cast<size_t>(i)] * scale * in * outGain;
        out[static_cast<size_t>(i)] = static_cast<int16_t>(std::lround(std::clamp(value, -32767.0, 32767.0)));
    }
    return out;
}
