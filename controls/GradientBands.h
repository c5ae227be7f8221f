#pragma once
// The arithmetic of the gradient fill: a gradient through colour stops is cut
// into solid bands (colour, width), each as wide as the colour resolution
// allows, and each band is mapped to its rectangle along the direction.

#include <cstdint>
#include <functional>
#include <vector>

#include "controls/ControlGeometry.h"

struct GradientBand {
    ColourRef colour = 0;
    int32_t width = 0;
};
using GradientBandList = std::vector<GradientBand>;

// Colour limits are compared unsigned: this one means no limit.
constexpr uint32_t kNoColourLimit = 0xFFFFFFFFu;

// 0 left to right, 1 right to left, 2 top to bottom, 3 bottom to top; the first
// stop is at the start side.
constexpr int kGradientLeftToRight = 0;
constexpr int kGradientRightToLeft = 1;
constexpr int kGradientTopToBottom = 2;
constexpr int kGradientBottomToTop = 3;

// The share of each of the n - 1 segments between n stops, in percent of the
// length: equal shares, none for fewer than two stops.
std::vector<double> EvenStopWeights(size_t stopCount);

// Appends the bands that cover start..end (end -1 = length) of one two-colour
// segment of the given length. The number of steps is the largest difference of
// the red, green and blue parts, at most limit and length, at least 1; widths
// and colour increments are single-precision, the last step ends at the length.
void AppendRampBands(GradientBandList& bands, ColourRef first, ColourRef second, int length, int start, int end,
                     uint32_t limit);

using RampBandsFunction =
    std::function<void(GradientBandList&, ColourRef, ColourRef, int, int, int, uint32_t)>;

// Appends the bands that cover start..end (end -1 = total) of a gradient of the
// given total length through the stops; weights[i] is segment i's share. ramp
// makes each segment's bands (AppendRampBands when none is given).
void AppendGradientBands(GradientBandList& bands, const std::vector<ColourRef>& stops,
                         const std::vector<double>& weights, int total, int start, int end, uint32_t limit,
                         const RampBandsFunction& ramp = nullptr);

// Appends the part start..end (end -1 = total) of the whole gradient's bands
// shifted cyclically by offset, so that the gradient starts at offset; the band
// that crosses the wrap point is split.
void AppendRotatedBands(GradientBandList& bands, const GradientBandList& whole, int offset, int total, int start,
                        int end);

// The rectangle of the band from..to along the direction inside rect; to -1
// reaches the far side of rect. The two other sides are rect's.
IntRect GradientBandRect(int direction, const IntRect& rect, int from, int to);

// Devices below 8 bits per pixel (bits x planes) without a palette get one
// plain colour instead of a gradient.
enum class GradientDevice { TrueColour, Palette, LowColour };
GradientDevice ClassifyGradientDevice(bool hasPalette, int bitsPerPixel, int planes);

// The colour limit of a device: 236 on palette devices, none otherwise.
uint32_t GradientColourLimit(GradientDevice device);
