/*
 * Draws into an off-screen bitmap and reads single pixels back, inside and just outside the
 * painted areas, to pin down which edges the drawing calls include. Other tests check that
 * selecting objects and saving state can be undone. The fixture keeps a 60 x 40 bitmap selected in
 * a memory DC for the whole test. The last test uses a real window instead, because it asks which
 * window a DC belongs to.
 */
#include <gtest/gtest.h>
#include "platform/CBitmap.h"
#include "platform/CBrush.h"
#include "platform/CClientDC.h"
#include "platform/CDC.h"
#include "platform/CFont.h"
#include "platform/CPaintDC.h"
#include "platform/CPen.h"
#include "platform/CRgn.h"
#include "platform/CWindowDC.h"
#include "tests/platform/TestSupport.h"

namespace {

// Pixels are compared exactly, which needs a screen of 24 or 32 bits per pixel; with 16 bits a
// component of 10 would be stored as a coarser value.
const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kRed = RGB(220, 10, 10);
const COLORREF kBlue = RGB(10, 10, 220);
const COLORREF kGreen = RGB(10, 180, 40);

// A memory DC holding a bitmap compatible with the screen, filled white.
class MemoryDC : public ::testing::Test {
protected:
    void SetUp() override
    {
        CClientDC screen(nullptr);
        ASSERT_TRUE(dc.CreateCompatibleDC(&screen));
        // The bitmap is made from the screen DC, because a new memory DC holds a monochrome bitmap
        // and anything compatible with it would be monochrome too.
        ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, 60, 40));
        old = dc.SelectObject(&bitmap);
        ASSERT_NE(old, nullptr);
        // A new bitmap has no defined content, and the tests take untouched pixels to be white.
        dc.FillSolidRect(0, 0, 60, 40, kWhite);
    }
    // Members are destroyed in reverse order, the bitmap before the DC, and GDI does not delete a
    // bitmap that is still selected.
    void TearDown() override { dc.SelectObject(old); }

    CDC dc;
    CBitmap bitmap;
    CBitmap* old = nullptr;
};

} // namespace

TEST_F(MemoryDC, FillSolidRectPaintsAndKeepsTheBackgroundColour)
{
    dc.SetBkColor(RGB(1, 2, 3));
    dc.FillSolidRect(CRect(10, 10, 20, 15), kRed);
    EXPECT_EQ(dc.GetBkColor(), RGB(1, 2, 3));
    // Right and bottom are exclusive: the rectangle covers x 10 to 19 and y 10 to 14.
    EXPECT_EQ(dc.GetPixel(10, 10), kRed);
    EXPECT_EQ(dc.GetPixel(19, 14), kRed);
    EXPECT_EQ(dc.GetPixel(20, 14), kWhite);
    EXPECT_EQ(dc.GetPixel(19, 15), kWhite);
    // Starting at 30 with an extent of -5, the fill covers 25 to 29 both ways.
    dc.FillSolidRect(30, 30, -5, -5, kBlue); // negative extents are normalised
    EXPECT_EQ(dc.GetPixel(25, 25), kBlue);
    EXPECT_EQ(dc.GetPixel(29, 29), kBlue);
}

TEST_F(MemoryDC, Draw3dRectFramesTopLeftAndBottomRight)
{
    // The last column is x = 14 and the last row y = 12, so the red top row stops at x = 13 and
    // the red left column at y = 11.
    dc.Draw3dRect(CRect(5, 5, 15, 13), kRed, kBlue);
    struct Probe {
        int x, y;
        COLORREF colour;
    };
    const Probe probes[] = {
        {5, 5, kRed},   {13, 5, kRed},  {5, 11, kRed},   // top row and left column
        {14, 5, kBlue}, {14, 12, kBlue}, {5, 12, kBlue}, // right column and bottom row own the corners
        {6, 6, kWhite}, {13, 11, kWhite}, {15, 5, kWhite}, {5, 13, kWhite},
    };
    for (const Probe& p : probes) EXPECT_EQ(dc.GetPixel(p.x, p.y), p.colour) << p.x << "," << p.y;
}

TEST_F(MemoryDC, PensBrushesAndRegions)
{
    CPen pen(PS_SOLID, 1, kGreen);
    CPen* oldPen = dc.SelectObject(&pen);
    dc.MoveTo(0, 20);
    dc.LineTo(10, 20);
    // The pen is deselected before it goes out of scope, since a selected pen cannot be deleted.
    dc.SelectObject(oldPen);
    EXPECT_EQ(dc.GetPixel(0, 20), kGreen);
    EXPECT_EQ(dc.GetPixel(9, 20), kGreen);
    EXPECT_EQ(dc.GetPixel(10, 20), kWhite); // the end point is not drawn

    CBrush brush(kBlue);
    dc.FillRect(CRect(20, 0, 30, 10), &brush);
    EXPECT_EQ(dc.GetPixel(20, 0), kBlue);
    EXPECT_EQ(dc.GetPixel(29, 9), kBlue);
    EXPECT_EQ(dc.GetPixel(30, 10), kWhite);

    const POINT triangle[] = {{40, 0}, {50, 0}, {40, 10}};
    CRgn region;
    ASSERT_TRUE(region.CreatePolygonRgn(triangle, 3, WINDING));
    // The slanted edge runs where (x - 40) + y = 10. Point (41, 1) gives 2 and lies inside; (49,
    // 9) gives 18 and lies outside.
    EXPECT_TRUE(region.PtInRegion(41, 1));
    EXPECT_FALSE(region.PtInRegion(49, 9));
    CBrush red(kRed);
    EXPECT_TRUE(dc.FillRgn(&region, &red));
    EXPECT_EQ(dc.GetPixel(41, 1), kRed);
    EXPECT_EQ(dc.GetPixel(49, 9), kWhite);

    CRgn box, both;
    box.CreateRectRgn(0, 0, 45, 5);
    // CombineRgn needs an existing region as its destination, so an empty one is created first.
    both.CreateRectRgn(0, 0, 0, 0);
    EXPECT_NE(both.CombineRgn(&region, &box, RGN_AND), ERROR);
    CRect bounds;
    both.GetRgnBox(&bounds);
    // The box cuts the triangle at x = 45 and y = 5. Its far corner is still inside the slanted
    // edge, so the bounds reach both limits.
    EXPECT_EQ(bounds, CRect(40, 0, 45, 5));
}

TEST_F(MemoryDC, BitBltAndStretchBltCopyPixels)
{
    dc.FillSolidRect(0, 0, 2, 2, kRed);
    dc.SetPixel(1, 1, kBlue);

    CDC second;
    CBitmap target;
    ASSERT_TRUE(second.CreateCompatibleDC(&dc));
    ASSERT_TRUE(target.CreateCompatibleBitmap(&dc, 10, 10));
    CBitmap* previous = second.SelectObject(&target);
    second.FillSolidRect(0, 0, 10, 10, kWhite);
    EXPECT_TRUE(second.BitBlt(5, 5, 2, 2, &dc, 0, 0, SRCCOPY));
    EXPECT_EQ(second.GetPixel(5, 5), kRed);
    EXPECT_EQ(second.GetPixel(6, 6), kBlue);

    // Each source pixel becomes a 2 x 2 block, so the blue pixel at (1, 1) lands on (2, 2) to (3,
    // 3).
    EXPECT_TRUE(second.StretchBlt(0, 0, 4, 4, &dc, 0, 0, 2, 2, SRCCOPY));
    EXPECT_EQ(second.GetPixel(0, 0), kRed);
    EXPECT_EQ(second.GetPixel(1, 1), kRed);
    EXPECT_EQ(second.GetPixel(2, 2), kBlue);
    EXPECT_EQ(second.GetPixel(3, 3), kBlue);
    second.SelectObject(previous);
}

TEST_F(MemoryDC, SelectObjectHandsBackTheOldObjectWithoutOwningIt)
{
    CFont font;
    LOGFONTA lf{};
    lf.lfHeight = -12;
    lstrcpyA(lf.lfFaceName, "宋体");
    ASSERT_TRUE(font.CreateFontIndirect(&lf));
    CFont* previous = dc.SelectObject(&font);
    ASSERT_NE(previous, nullptr);
    EXPECT_EQ(::GetCurrentObject(dc.m_hDC, OBJ_FONT), font.m_hObject);
    // The handle is copied now because the wrapper may be a temporary object, which
    // AfxDeleteTempMaps below would delete.
    HGDIOBJ previousHandle = previous->m_hObject;
    dc.SelectObject(previous);
    EXPECT_EQ(::GetCurrentObject(dc.m_hDC, OBJ_FONT), previousHandle);
    AfxDeleteTempMaps();
    LOGFONTA check{};
    EXPECT_GT(::GetObjectA(previousHandle, sizeof check, &check), 0); // still alive

    LOGFONTA back{};
    font.GetLogFont(&back);
    // GetLogFont returns the description the font was created from, so this holds even where the
    // face is not installed.
    EXPECT_STREQ(back.lfFaceName, "宋体");
}

TEST_F(MemoryDC, SaveAndRestoreTheState)
{
    dc.SetTextColor(kRed);
    dc.SetBkMode(OPAQUE);
    int saved = dc.SaveDC();
    dc.SetTextColor(kBlue);
    dc.SetBkMode(TRANSPARENT);
    EXPECT_TRUE(dc.RestoreDC(saved));
    EXPECT_EQ(dc.GetTextColor(), kRed);
    EXPECT_EQ(dc.GetBkMode(), OPAQUE);
}

TEST(WindowDCs, ClientWindowAndPaintDCsBelongToTheirWindow)
{
    class Painted : public CWnd {
    public:
        bool painted = false;
        RECT paintRect{};
        BOOL OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override
        {
            if (msg == WM_PAINT) {
                CPaintDC dc(this);
                // This has to be asked inside the handler, because the DC is released when the
                // CPaintDC goes out of scope.
                painted = dc.m_hDC != nullptr && ::WindowFromDC(dc.m_hDC) == m_hWnd;
                paintRect = dc.m_ps.rcPaint;
                return TRUE;
            }
            return CWnd::OnWndMsg(msg, wp, lp, result);
        }
    } wnd;
    ASSERT_TRUE(CreateHiddenTopLevel(wnd));
    {
        CClientDC client(&wnd);
        EXPECT_EQ(::WindowFromDC(client.m_hDC), wnd.m_hWnd);
        CWindowDC whole(&wnd);
        EXPECT_EQ(::WindowFromDC(whole.m_hDC), wnd.m_hWnd);
    }
    // A hidden window gets no paint message from the system, so one is sent directly; the handler
    // has finished when the call returns.
    wnd.SendMessage(WM_PAINT);
    EXPECT_TRUE(wnd.painted);
}
