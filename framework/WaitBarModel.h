#pragma once
// The wait bar's colours without the window system: six blocks that fade from
// the foreground colour in block 3 towards the background on both sides, and
// walk one place to the right on every tick.

#include <array>
#include <cstddef>

#include "controls/ControlGeometry.h"

class WaitBarModel {
public:
    static constexpr int kBlocks = 6;
    static constexpr int kGradientSteps = 3;

    WaitBarModel();

    // Stores both colours and builds the blocks again.
    void SetColors(ColourRef foreground, ColourRef background);
    // Block i takes the colour of block i - 1, block 0 that of the last.
    void Rotate();

    ColourRef Block(int i) const { return m_blocks[static_cast<size_t>(i)]; }
    ColourRef Foreground() const { return m_foreground; }
    ColourRef Background() const { return m_background; }
    // Per channel (foreground - background) / 3, truncated towards zero.
    int RedStep() const { return m_redStep; }
    int GreenStep() const { return m_greenStep; }
    int BlueStep() const { return m_blueStep; }
    // One step further towards the background, never past it.
    ColourRef FadeColor(ColourRef c) const;

    // Block i of a bar of that size: a sixth of the width each, the last to the right edge.
    static IntRect BlockRect(int i, int width, int height);

private:
    void BuildGradient();

    std::array<ColourRef, kBlocks> m_blocks{};
    ColourRef m_foreground = MakeColour(0, 0, 0);
    ColourRef m_background = MakeColour(255, 255, 255);
    int m_redStep = 0;
    int m_greenStep = 0;
    int m_blueStep = 0;
};
