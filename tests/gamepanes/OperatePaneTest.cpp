// The operations pane in a real frame: the buttons' layout from the skin's
// button size, their commands reaching the frame, the tiled background with
// its corner, the fill without a tile, and a screenshot.

#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "framework/CSkinSettings.h"
#include "game/COperateView.h"
#include "platform/CFrameWnd.h"
#include "tests/gamepanes/GamePanesTestSupport.h"

namespace {

using namespace gamepanestest;

// The frame the pane's commands go on to.
class RecordingFrame : public CFrameWnd {
public:
    std::vector<UINT> commands;
    BOOL OnCommand(WPARAM wp, LPARAM lp) override
    {
        if (HIWORD(wp) == BN_CLICKED) commands.push_back(LOWORD(wp));
        return lp != 0 ? TRUE : CFrameWnd::OnCommand(wp, lp);
    }
};

// Skin values without a skin.ini of the test's.
class ButtonSizeSettings : public CSkinSettings {
public:
    int width = 60;
    int height = 36;
    int GetButtonWidth() const override { return width; }
    int GetButtonHeight() const override { return height; }
    COLORREF GetColor(const char*, const char*, COLORREF fallback) const override { return fallback; }
    std::string GetPath() const override { return {}; }
};

// A skin without any bitmap.
class EmptySkin : public ISkinBitmaps {
public:
    HBITMAP GetBitmapRes(LPCSTR) override { return nullptr; }
};

class OperatePane : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(frame.Create(nullptr, "operations", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                                 CRect(0, 0, 300, 50)));
        pane.m_bAutoDelete = FALSE;
        ASSERT_TRUE(pane.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 50), &frame, 7));
        pane.OnInitialUpdate();
    }
    void TearDown() override
    {
        pane.DestroyWindow();
        frame.DestroyWindow();
    }
    RECT ButtonRect(UINT id)
    {
        RECT r{};
        HWND button = ::GetDlgItem(pane.m_hWnd, static_cast<int>(id));
        ::GetWindowRect(button, &r);
        ::MapWindowPoints(nullptr, pane.m_hWnd, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }

    RecordingFrame frame;
    COperateView pane;
    ButtonSizeSettings settings;
};

TEST_F(OperatePane, TheButtonsAreSpreadWithEqualGapsAndCentred)
{
    struct Case {
        int cx, cy, w, h;
        int gap, y;
    };
    // A 300-pixel pane with 60-pixel buttons has gaps of 12.
    for (const Case c : {Case{300, 50, 60, 36, 12, 7}, Case{320, 50, 70, 40, 8, 5}, Case{250, 61, 40, 30, 18, 15}}) {
        settings.width = c.w;
        settings.height = c.h;
        pane.LoadSkin(TestSkin(), &settings);
        pane.LayoutButtons(c.cx, c.cy);
        for (int i = 0; i < 4; ++i) {
            const RECT r = ButtonRect(COperateView::kGamePageButton + i);
            EXPECT_EQ(r.left, i * c.w + (i + 1) * c.gap) << c.cx << " button " << i;
            EXPECT_EQ(r.top, c.y) << c.cx << " button " << i;
            EXPECT_EQ(r.right - r.left, c.w);
            EXPECT_EQ(r.bottom - r.top, c.h);
        }
    }
    // A new size lays them out again over the client area.
    pane.MoveWindow(0, 0, 280, 44);
    RECT client{};
    pane.GetClientRect(&client);
    const int gap = (client.right - 4 * 40) / 5;
    EXPECT_EQ(ButtonRect(COperateView::kQuitButton).left, 3 * 40 + 4 * gap);
    EXPECT_EQ(ButtonRect(COperateView::kQuitButton).top, (client.bottom - 30) / 2);
    // A skin without a button size keeps the template's buttons, spread the same way.
    const RECT before = ButtonRect(COperateView::kGamePageButton);
    settings.width = settings.height = 0;
    pane.LoadSkin(TestSkin(), &settings);
    const RECT after = ButtonRect(COperateView::kGamePageButton);
    EXPECT_EQ(after.right - after.left, before.right - before.left);
    EXPECT_GT(after.right - after.left, 0);
    EXPECT_GT(after.bottom - after.top, 0);
}

TEST_F(OperatePane, EachButtonsCommandReachesTheFrame)
{
    pane.LoadSkin(TestSkin(), &settings);
    for (UINT id : {COperateView::kGamePageButton, COperateView::kSettingsButton, COperateView::kServiceButton,
                    COperateView::kQuitButton})
        ::SendMessageA(::GetDlgItem(pane.m_hWnd, static_cast<int>(id)), BM_CLICK, 0, 0);
    PumpPending();
    EXPECT_EQ(frame.commands, (std::vector<UINT>{1001, 1002, 1003, 1004}));
    // The entered-game broadcast is taken and ignored.
    EXPECT_EQ(pane.SendMessage(COperateView::kEnterGameMessage, 0, 0), 0);
    EXPECT_EQ(frame.commands.size(), 4u);
}

TEST_F(OperatePane, TheBackgroundIsTheSkinsTileWithItsCornerOrTheTableColour)
{
    EmptySkin empty;
    pane.SetFillColour(RGB(0, 64, 0));
    pane.LoadSkin(empty, &settings);
    Canvas plain(300, 50, RGB(1, 2, 3));
    PrintClientInto(pane.m_hWnd, plain);
    EXPECT_EQ(plain.At(3, 3), RGB(0, 64, 0));
    EXPECT_EQ(plain.At(297, 46), RGB(0, 64, 0));

    pane.LoadSkin(TestSkin(), &settings);
    Canvas skinned(300, 50, RGB(1, 2, 3));
    PrintClientInto(pane.m_hWnd, skinned);
    // The tile, aligned to the origin, fills what the buttons leave.
    HBITMAP tile = TestSkin().GetBitmapRes("OperateBK");
    ASSERT_NE(tile, nullptr);
    HDC memory = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(memory, tile);
    BITMAP info{};
    ::GetObjectA(tile, sizeof info, &info);
    for (const POINT p : {POINT{3, 3}, POINT{5, 45}, POINT{150, 2}})
        EXPECT_EQ(skinned.At(p.x, p.y), ::GetPixel(memory, p.x % info.bmWidth, p.y % info.bmHeight)) << p.x;
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
    ::DeleteObject(tile);
    EXPECT_NE(skinned.At(3, 3), RGB(1, 2, 3));

    Canvas shot(300, 50, RGB(1, 2, 3));
    RenderWindowTree(pane.m_hWnd, shot, 0, 0);
    SaveScreenshot(shot, "gamepanes_operate.png");
}

}  // namespace
