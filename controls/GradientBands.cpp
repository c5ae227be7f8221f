/*
 * Turns a colour gradient into a list of solid bands and places bands in a rectangle.
 * AppendGradientBands cuts the total length into segments at the weights' running sum and hands
 * each visible one to the ramp function, which emits bands clipped to the wanted span.
 * AppendRotatedBands takes a finished band list and re-emits it shifted. Bands carry only a width,
 * so their order in the list is their position, and the functions append without clearing the
 * list.
 */
#include "controls/GradientBands.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Clamps start..end (end -1 = length) into 0..length; false when nothing is left.
bool ClampSpan(int length, int& start, int& end)
{
    // Any negative end means the full length, not only -1.
    if (end < 0 || end > length) end = length;
    if (start < 0) start = 0;
    return start < end;
}

} // namespace

std::vector<double> EvenStopWeights(size_t stopCount)
{
    if (stopCount < 2) return {};
    // Three stops give {50, 50}.
    return std::vector<double>(stopCount - 1, 100.0 / static_cast<double>(stopCount - 1));
}

void AppendRampBands(GradientBandList& bands, ColourRef first, ColourRef second, int length, int start, int end,
                     uint32_t limit)
{
    if (length <= 0 || !ClampSpan(length, start, end)) return;
    const int dR = ColourRed(second) - ColourRed(first);
    const int dG = ColourGreen(second) - ColourGreen(first);
    const int dB = ColourBlue(second) - ColourBlue(first);
    int steps = std::max({std::abs(dR), std::abs(dG), std::abs(dB)});
    // The comparison has to be unsigned: as an int, kNoColourLimit would be -1 and would cut every
    // ramp to a single step.
    if (static_cast<uint32_t>(steps) > limit) steps = static_cast<int>(limit);
    if (steps > length) steps = length;
    if (steps < 1) steps = 1;

    // Red 0 to 3 over length 10 gives 3 steps of width 3.33: bands 0..3, 3..6 and 6..10 with red
    // 0, 1 and 2. The second colour itself is not reached; in a longer gradient the next segment
    // begins with it.
    const float width = static_cast<float>(length) / static_cast<float>(steps);
    const float incR = static_cast<float>(dR) / static_cast<float>(steps);
    const float incG = static_cast<float>(dG) / static_cast<float>(steps);
    const float incB = static_cast<float>(dB) / static_cast<float>(steps);
    for (int u = 0; u < steps; ++u) {
        const float fu = static_cast<float>(u);
        const int from = static_cast<int>(fu * width);
        // Taking length itself for the last edge keeps a truncated product from leaving the final
        // pixel uncovered.
        const int to = u == steps - 1 ? length : static_cast<int>((fu + 1.0f) * width);
        if (to <= start) continue;
        const int clippedFrom = std::max(from, start);
        const int clippedTo = std::min(to, end);
        if (clippedTo > clippedFrom) {
            const ColourRef colour = MakeColour(ColourRed(first) + static_cast<int>(fu * incR),
                                                ColourGreen(first) + static_cast<int>(fu * incG),
                                                ColourBlue(first) + static_cast<int>(fu * incB));
            bands.push_back({colour, clippedTo - clippedFrom});
        }
        if (to >= end) break;
    }
}

void AppendGradientBands(GradientBandList& bands, const std::vector<ColourRef>& stops,
                         const std::vector<double>& weights, int total, int start, int end, uint32_t limit,
                         const RampBandsFunction& ramp)
{
    if (stops.empty() || total <= 0 || !ClampSpan(total, start, end)) return;
    if (stops.size() == 1) {
        bands.push_back({stops[0], end - start});
        return;
    }
    const size_t segments = stops.size() - 1;
    // The segments share the colour limit: 236 with three stops leaves 118 steps for each of the
    // two.
    limit /= static_cast<uint32_t>(segments);
    double sum = 0.0;
    int nearEdge = 0;
    for (size_t i = 0; i < segments; ++i) {
        sum += i < weights.size() ? weights[i] : 0.0;
        // A missing weight counts as 0, and the last segment takes whatever remains, so the
        // weights need not add up to 100. With total 200 and weights {25, 75} the edges are 50 and
        // 200.
        int farEdge = i + 1 == segments ? total : static_cast<int>(static_cast<double>(total) * sum * 0.01);
        // Keeps the edges in order even for negative weights or a sum above 100, so no segment
        // gets a negative length.
        farEdge = std::clamp(farEdge, nearEdge, total);
        if (farEdge > start) {
            const int length = farEdge - nearEdge;
            // The ramp counts from its own segment's start, so the visible span is made relative
            // to nearEdge.
            const int from = std::max(nearEdge, start) - nearEdge;
            const int to = std::min(farEdge, end) - nearEdge;
            if (ramp) ramp(bands, stops[i], stops[i + 1], length, from, to, limit);
            else AppendRampBands(bands, stops[i], stops[i + 1], length, from, to, limit);
            if (farEdge >= end) break;
        }
        nearEdge = farEdge;
    }
}

void AppendRotatedBands(GradientBandList& bands, const GradientBandList& whole, int offset, int total, int start,
                        int end)
{
    if (total <= 0 || !ClampSpan(total, start, end)) return;
    offset %= total;
    // The remainder keeps the sign of offset: -30 with total 100 becomes 70.
    if (offset < 0) offset += total;
    // Position x of the shifted gradient shows position (x - offset) mod total of
    // the whole one: walk the whole band list twice from its position total - offset.
    const int split = (total - offset) % total;
    int shiftedPosition = -split; // where the whole list's position 0 lands on the first lap
    // With total 100 and offset 30 the laps start at -70 and 30, so together they cover 0..100.
    // This relies on the widths in whole adding up to total.
    for (int lap = 0; lap < 2; ++lap) {
        int position = shiftedPosition;
        for (const GradientBand& band : whole) {
            const int from = std::max(position, start);
            const int to = std::min(position + band.width, end);
            if (to > from) bands.push_back({band.colour, to - from});
            position += band.width;
            if (position >= end) return;
        }
        shiftedPosition += total;
    }
}

IntRect GradientBandRect(int direction, const IntRect& rect, int from, int to)
{
    IntRect band = rect;
    const bool full = to == -1;
    switch (direction) {
    case kGradientRightToLeft:
        band.right = rect.right - from;
        band.left = full ? rect.left : rect.right - to;
        break;
    case kGradientTopToBottom:
        band.top = rect.top + from;
        band.bottom = full ? rect.bottom : rect.top + to;
        break;
    case kGradientBottomToTop:
        band.bottom = rect.bottom - from;
        band.top = full ? rect.top : rect.bottom - to;
        break;
    // Left to right, and also any unknown direction.
    default:
        band.left = rect.left + from;
        band.right = full ? rect.right : rect.left + to;
        break;
    }
    return band;
}

GradientDevice ClassifyGradientDevice(bool hasPalette, int bitsPerPixel, int planes)
{
    // Tested before the depth, so a palette device of fewer than 8 bits still counts as Palette.
    if (hasPalette) return GradientDevice::Palette;
    if (bitsPerPixel * planes < 8) return GradientDevice::LowColour;
    return GradientDevice::TrueColour;
}

uint32_t GradientColourLimit(GradientDevice device)
{
    return device == GradientDevice::Palette ? 236u : kNoColourLimit;
}
