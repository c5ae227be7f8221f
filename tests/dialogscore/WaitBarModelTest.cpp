/*
 * Checks the colours and block rectangles of the waiting bar without drawing it. SetColors works
 * out a step per channel from foreground to background and fills the six blocks, with the
 * foreground in block 3 and fading colours on both sides. Rotate then moves those colours along
 * the blocks, while BlockRect depends only on the block number and the bar's size.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "framework/WaitBarModel.h"

TEST(WaitBarGradient, DefaultSkinColoursGiveTheKnownSteps)
{
    WaitBarModel bar;
    bar.SetColors(MakeColour(46, 70, 26), MakeColour(115, 148, 66));
    // Each step is a third of foreground minus background: (46 - 115) / 3 is -23. Fading takes the
    // step away, so red goes 46, 69, 92, 115 from block 3 to block 0. Blue ends at 65 and not 66
    // because its step was truncated.
    EXPECT_EQ(bar.RedStep(), -23);
    EXPECT_EQ(bar.GreenStep(), -26);
    EXPECT_EQ(bar.BlueStep(), -13); // -40 / 3 truncated towards zero
    const ColourRef expected[] = {MakeColour(115, 148, 65), MakeColour(92, 122, 52), MakeColour(69, 96, 39),
                                  MakeColour(46, 70, 26),   MakeColour(69, 96, 39),  MakeColour(92, 122, 52)};
    for (int i = 0; i < WaitBarModel::kBlocks; ++i) EXPECT_EQ(bar.Block(i), expected[i]) << "block " << i;
}

TEST(WaitBarGradient, FadingStopsAtTheBackgroundInEitherDirection)
{
    struct Case {
        ColourRef foreground;
        ColourRef background;
    };
    // Darker and lighter foregrounds, a channel with no difference, and a foreground
    // that is lighter in one channel and darker in another.
    const Case cases[] = {{MakeColour(0, 0, 0), MakeColour(255, 255, 255)},
                          {MakeColour(250, 250, 250), MakeColour(10, 10, 10)},
                          {MakeColour(100, 100, 100), MakeColour(100, 100, 100)},
                          {MakeColour(200, 10, 128), MakeColour(20, 190, 129)}};
    for (const Case& c : cases) {
        WaitBarModel bar;
        bar.SetColors(c.foreground, c.background);
        EXPECT_EQ(bar.Block(3), c.foreground);
        for (int i = 0; i < WaitBarModel::kBlocks; ++i) {
            const ColourRef b = bar.Block(i);
            // Every channel lies between the foreground's and the background's.
            const int channels[3][3] = {{ColourRed(b), ColourRed(c.foreground), ColourRed(c.background)},
                                        {ColourGreen(b), ColourGreen(c.foreground), ColourGreen(c.background)},
                                        {ColourBlue(b), ColourBlue(c.foreground), ColourBlue(c.background)}};
            // Each row holds the block's channel, then the foreground's, then the background's.
            // Either end can be the larger, hence the min and max.
            for (const auto& ch : channels) {
                EXPECT_GE(ch[0], std::min(ch[1], ch[2])) << "block " << i;
                EXPECT_LE(ch[0], std::max(ch[1], ch[2])) << "block " << i;
            }
        }
        // The background itself does not fade further.
        EXPECT_EQ(bar.FadeColor(c.background), c.background);
    }
}

TEST(WaitBarGradient, ConstructedWhiteBackground)
{
    WaitBarModel bar;
    EXPECT_EQ(bar.Background(), MakeColour(255, 255, 255));
}

TEST(WaitBarRotation, TheForegroundWalksRightAndWrapsRound)
{
    WaitBarModel bar;
    bar.SetColors(MakeColour(46, 70, 26), MakeColour(115, 148, 66));
    // Copied before the first turn, since Rotate changes the blocks in place.
    std::vector<ColourRef> start;
    for (int i = 0; i < WaitBarModel::kBlocks; ++i) start.push_back(bar.Block(i));
    for (int turn = 1; turn <= 12; ++turn) {
        bar.Rotate();
        // After one turn block 4 shows what block 3 had, and block 0 takes the colour of block 5.
        // Adding 6 keeps the index from going negative. Twelve turns are two full rounds, so the
        // foreground ends in block 3 again.
        for (int i = 0; i < WaitBarModel::kBlocks; ++i)
            EXPECT_EQ(bar.Block(i), start[static_cast<size_t>((i - turn % 6 + 6) % 6)]) << "turn " << turn;
    }
    EXPECT_EQ(bar.Block(3), bar.Foreground());
}

TEST(WaitBarBlocks, SixthsWithTheLastToTheRightEdge)
{
    struct Case {
        int width;
        int block;
        IntRect expected;
    };
    // 296 / 6 is 49, so the last block starts at 245 and takes the remaining 51. With a width of 5
    // the sixth is 0: the first five blocks are empty and the last one covers the whole bar.
    const Case cases[] = {
        {296, 0, {0, 0, 49, 14}},  {296, 4, {196, 0, 245, 14}}, {296, 5, {245, 0, 296, 14}},
        {5, 0, {0, 0, 0, 14}},     {5, 5, {0, 0, 5, 14}},       {0, 5, {0, 0, 0, 14}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WaitBarModel::BlockRect(c.block, c.width, 14), c.expected)
            << "width " << c.width << " block " << c.block;
    }
}
