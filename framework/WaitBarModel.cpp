/*
 * Keeps the colours of a wait bar's blocks and works out where each block lies. Setting the
 * colours rebuilds the whole gradient, brightest in foreground terms at block 3 and fading towards
 * the background on both sides. Rotate then moves that pattern one block on at each call, so new
 * colours also restart the pattern.
 */
#include "framework/WaitBarModel.h"

namespace {

int FadeChannel(int value, int step, int background)
{
    // The step's sign gives the direction, and the result stops at the background: 100 less 30
    // with background 80 gives 80, and 10 less -30 with background 35 gives 35.
    const int faded = value - step;
    if (step >= 0 ? faded < background : faded > background) return background;
    return faded;
}

} // namespace

WaitBarModel::WaitBarModel() { BuildGradient(); }

void WaitBarModel::SetColors(ColourRef foreground, ColourRef background)
{
    m_foreground = foreground;
    m_background = background;
    BuildGradient();
}

void WaitBarModel::BuildGradient()
{
    m_redStep = (ColourRed(m_foreground) - ColourRed(m_background)) / kGradientSteps;
    m_greenStep = (ColourGreen(m_foreground) - ColourGreen(m_background)) / kGradientSteps;
    m_blueStep = (ColourBlue(m_foreground) - ColourBlue(m_background)) / kGradientSteps;
    // Block 3 must be set first, since each other block is faded from its neighbour nearer to it:
    // blocks 2 and 4 are one step away, block 0 three.
    m_blocks[3] = m_foreground;
    for (int i = 2; i >= 0; --i) m_blocks[static_cast<size_t>(i)] = FadeColor(m_blocks[static_cast<size_t>(i) + 1]);
    for (int i = 4; i < kBlocks; ++i) m_blocks[static_cast<size_t>(i)] = FadeColor(m_blocks[static_cast<size_t>(i) - 1]);
}

ColourRef WaitBarModel::FadeColor(ColourRef c) const
{
    return MakeColour(FadeChannel(ColourRed(c), m_redStep, ColourRed(m_background)),
                      FadeChannel(ColourGreen(c), m_greenStep, ColourGreen(m_background)),
                      FadeChannel(ColourBlue(c), m_blueStep, ColourBlue(m_background)));
}

void WaitBarModel::Rotate()
{
    const ColourRef last = m_blocks[kBlocks - 1];
    // Runs from the end down so that each colour is copied before it is overwritten; the last one
    // is saved above.
    for (int i = kBlocks - 1; i > 0; --i) m_blocks[static_cast<size_t>(i)] = m_blocks[static_cast<size_t>(i) - 1];
    m_blocks[0] = last;
}

IntRect WaitBarModel::BlockRect(int i, int width, int height)
{
    const int block = width / kBlocks;
    IntRect r;
    r.left = i * block;
    // The last block takes the remainder of the division: a width of 10 * kBlocks + 3 makes it 13
    // wide and the others 10.
    r.right = i == kBlocks - 1 ? width : (i + 1) * block;
    r.top = 0;
    r.bottom = height;
    return r;
}
