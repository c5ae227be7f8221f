/*
 * Checks the small rules behind the chat line: which file names count as faces, how the face panel
 * is laid out, and how often a line may be sent. All of it is plain calculation, with the clock
 * passed in as milliseconds.
 */
#include <gtest/gtest.h>

#include "framework/ChatLineFaces.h"
#include "framework/ChatLineThrottle.h"

namespace {

TEST(ChatLineFaces, OnlyPlainDecimalNamesInRangeAreFaces)
{
    // Face 0 means "no face", so 0.bmp gets the same answer as a malformed name. A leading zero is
    // refused, which leaves each face a single spelling apart from letter case.
    const struct {
        const char* name;
        int face;
    } cases[] = {
        {"12.bmp", 12}, {"1.BMP", 1}, {"256.bmp", 256}, {"0.bmp", 0},   {"257.bmp", 0},  {"012.bmp", 0},
        {"abc.bmp", 0}, {"+5.bmp", 0}, {" 5.bmp", 0},   {"5a.bmp", 0},  {"-1.bmp", 0},   {".bmp", 0},
        {"5.bmpx", 0},  {"5.png", 0},  {"99999999999.bmp", 0}, {"5", 0}, {"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FaceNumberOfFileName(c.name), c.face) << c.name;
}

TEST(ChatLineFaces, PanelGrowsByRowsOfTen)
{
    EXPECT_EQ(FacePanelWidth(), 240);
    // Cells are 24 pixels square and a started row counts in full: 23 faces need 3 rows, 72
    // pixels. The count stops at 256, hence 26 rows for 1000.
    EXPECT_EQ(FacePanelHeight(23), 72);
    EXPECT_EQ(FacePanelHeight(20), 48);
    EXPECT_EQ(FacePanelHeight(1), 24);
    EXPECT_EQ(FacePanelHeight(0), 0);
    EXPECT_EQ(FacePanelHeight(1000), 24 * 26);
    EXPECT_EQ(FacePanelCellOf(0).x, 0);
    EXPECT_EQ(FacePanelCellOf(12).x, 48);
    EXPECT_EQ(FacePanelCellOf(12).y, 24);
    EXPECT_EQ(FaceFolderOf("C:\\Hall\\"), "C:\\Hall\\Share\\Image\\face\\");
}

TEST(ChatLineThrottle, OneSendPerTwoSeconds)
{
    ChatLineThrottle throttle;
    EXPECT_TRUE(throttle.MaySend(0));  // a clock at 0 is no "never sent"
    throttle.Accept(0);
    EXPECT_FALSE(throttle.MaySend(1999));
    EXPECT_TRUE(throttle.MaySend(2000));
    throttle.Accept(5000);
    // An unsigned difference would wrap to a huge gap here and let the line through.
    EXPECT_FALSE(throttle.MaySend(4000));  // a clock that went back
    EXPECT_FALSE(throttle.MaySend(6999));
    EXPECT_TRUE(throttle.MaySend(7000));
}

}  // namespace
