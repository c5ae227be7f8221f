/*
 * Checks an owner-drawn button with icons, state colours, a check-box mode, hovering and a
 * tooltip. The fixture creates a button in known colours, and its draw helper sends the parent the
 * same request the platform would send, which comes back to the button and is painted into a
 * canvas. The tests then find icons, text and edges by colour, through bounding boxes and pixel
 * counts. State passed in the draw request, such as pressed or focused, is independent of the
 * button's own state, such as checked or hovering. Clicks, focus and tooltips are tested with real
 * window messages.
 */
#include <gtest/gtest.h>

#include "controls/CImageButton.h"
#include "platform/CFont.h"
#include "tests/controls/ControlsTestRes.h"
#include "tests/controls/ControlsTestSupport.h"

namespace {

// All these colours differ, so a pixel's colour tells which part of the button painted it.
const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kGreen = RGB(0, 160, 0);
const COLORREF kBack = RGB(200, 200, 200);
const COLORREF kHotBack = RGB(230, 230, 90);
const COLORREF kFocusBack = RGB(90, 200, 230);
const COLORREF kText = RGB(0, 0, 130);
constexpr int kButtonId = 201;

// Holds the parent and the font; each test makes its own buttons, which are destroyed before these
// members.
class ImageButton : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CreateHiddenTopLevel(parent));
        CreateCrispFont(font);
    }

    // Creates the button first, then gives it the fixture's font and colours. A failed ASSERT
    // leaves this helper but not the calling test.
    void Make(CImageButton& button, LPCSTR caption, DWORD style, int width = 40, int height = 30, int id = kButtonId)
    {
        ASSERT_TRUE(button.Create(caption, WS_CHILD | WS_VISIBLE | style, CRect(0, 0, width, height), &parent, id));
        button.SetFont(&font, FALSE);
        button.SetColor(kButtonNormalBack, kBack, FALSE);
        button.SetColor(kButtonHotBack, kHotBack, FALSE);
        button.SetColor(kButtonFocusBack, kFocusBack, FALSE);
        button.SetColor(kButtonNormalText, kText, FALSE);
        button.SetColor(kButtonHotText, kText, FALSE);
    }

    // The draw request the platform sends the parent, answered by the button.
    void Draw(CImageButton& button, Canvas& canvas, UINT state = 0)
    {
        // The state bits are chosen by the caller, so a test can draw a pressed or focused look
        // without pressing or focusing the button.
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_BUTTON;
        dis.CtlID = static_cast<UINT>(button.GetDlgCtrlID());
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = state;
        dis.hwndItem = button.m_hWnd;
        dis.hDC = canvas.dc.m_hDC;
        // The item rectangle is the whole client area, so positions in the canvas equal positions
        // in the button.
        button.GetClientRect(&dis.rcItem);
        ::SelectObject(canvas.dc, reinterpret_cast<HGDIOBJ>(button.SendMessage(WM_GETFONT)));
        // The request goes to the parent because that is where owner-drawn controls send it. TRUE
        // shows that it was handled.
        EXPECT_EQ(parent.SendMessage(WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis)), TRUE);
    }

    NotedParent parent;
    CFont font;
};

} // namespace

TEST_F(ImageButton, AttachingMakesItOwnerDrawnAndReadsTheKind)
{
    // Covers the kinds that matter when attaching. Becoming owner-drawn overwrites the kind bits
    // of the style, so default and check box must be remembered separately. A radio button counts
    // as neither.
    struct Case {
        DWORD style;
        bool isDefault, checkBox;
    } cases[] = {
        {BS_PUSHBUTTON, false, false},
        {BS_DEFPUSHBUTTON, true, false},
        {BS_AUTOCHECKBOX, false, true},
        {BS_CHECKBOX, false, true},
        {BS_RADIOBUTTON, false, false},
    };
    for (const Case& c : cases) {
        CImageButton button;
        Make(button, "", c.style);
        EXPECT_EQ(button.GetStyle() & 0x1F, static_cast<DWORD>(BS_OWNERDRAW)) << c.style;
        EXPECT_EQ(button.IsDefault(), c.isDefault) << c.style;
        EXPECT_EQ(button.IsCheckBox(), c.checkBox) << c.style;
        const LRESULT code = button.SendMessage(WM_GETDLGCODE);
        // The dialog code carries one of the two push-button flags, chosen by the default flag;
        // check boxes and radio buttons answer as non-default buttons too.
        EXPECT_EQ((code & DLGC_DEFPUSHBUTTON) != 0, c.isDefault) << c.style;
        EXPECT_EQ((code & DLGC_UNDEFPUSHBUTTON) != 0, !c.isDefault) << c.style;
    }
}

TEST_F(ImageButton, SettersAnswerTheirCodes)
{
    CImageButton button;
    Make(button, "", BS_PUSHBUTTON);
    COLORREF colour = 0;
    // There are six colours, 0 to 5, so 6 and -1 are the nearest indexes outside on either side.
    EXPECT_EQ(button.SetColor(6, kRed), kImageButtonBadColourIndex);
    EXPECT_EQ(button.SetColor(-1, kRed), kImageButtonBadColourIndex);
    EXPECT_EQ(button.ShadeColor(6, 10), kImageButtonBadColourIndex);
    // A shade is an amount added to each channel. 256 is just outside the range, while -255 is
    // accepted below.
    EXPECT_EQ(button.ShadeColor(kButtonNormalBack, 256), kImageButtonBadShade);
    EXPECT_EQ(button.GetColor(kButtonNormalBack, &colour), kImageButtonOk);
    EXPECT_EQ(colour, kBack); // unchanged by the refusals
    EXPECT_EQ(button.SetPressedStyle(2), kImageButtonBadPressedStyle);
    EXPECT_EQ(button.SetPressedStyle(1), kImageButtonOk);

    EXPECT_EQ(button.SetColor(kButtonHotBack, RGB(255, 255, 255)), kImageButtonOk);
    // Shading white by -255 takes each channel from 255 to 0.
    EXPECT_EQ(button.ShadeColor(kButtonHotBack, -255), kImageButtonOk);
    button.GetColor(kButtonHotBack, &colour);
    EXPECT_EQ(colour, RGB(0, 0, 0));

    // A system colour change brings back the system's colours.
    button.SendMessage(WM_SYSCOLORCHANGE);
    for (int i = 0; i < 6; ++i) {
        button.GetColor(i, &colour);
        // Even indexes are backgrounds and odd ones are text colours, which is why the parity
        // picks the system colour.
        EXPECT_EQ(colour, ::GetSysColor(i % 2 ? COLOR_BTNTEXT : COLOR_BTNFACE)) << i;
    }
    EXPECT_EQ(button.GetColor(6, &colour), kImageButtonBadColourIndex);
}

TEST_F(ImageButton, IconCentredWithoutCaptionFlatWithoutEdges)
{
    CImageButton button;
    Make(button, "", BS_PUSHBUTTON);
    // The first icon is the hot one, the second the normal one. With no normal icon, the hot one
    // is drawn here.
    ASSERT_EQ(button.SetIcons(MakeSolidIcon(16, kRed), nullptr), kImageButtonOk);
    Canvas canvas(40, 30);
    Draw(button, canvas);
    // Centred: (40 - 16) / 2 = 12 from the left and (30 - 16) / 2 = 7 from the top.
    EXPECT_EQ(canvas.BoundsOf(kRed), CRect(12, 7, 28, 23));
    EXPECT_EQ(canvas.Count(kBack), 40 * 30 - 16 * 16); // no edges, no frame, no focus rectangle
    Draw(button, canvas, ODS_FOCUS);
    // On a flat button the focus changes the background and nothing else: the pixels around the
    // icon are all in the focus colour.
    EXPECT_EQ(canvas.Count(kFocusBack), 40 * 30 - 16 * 16);
}

TEST_F(ImageButton, PressedContentMovesByThePressedOffset)
{
    CImageButton button;
    Make(button, "", BS_PUSHBUTTON);
    // Red is hot and green is normal, so the colour found shows which icon was chosen.
    button.SetIcons(MakeSolidIcon(16, kRed), MakeSolidIcon(16, kGreen));
    Canvas canvas(40, 30);
    Draw(button, canvas);
    EXPECT_EQ(canvas.BoundsOf(kGreen), CRect(12, 7, 28, 23)); // the normal icon
    Draw(button, canvas, ODS_SELECTED);
    EXPECT_EQ(canvas.BoundsOf(kRed), CRect(13, 8, 29, 24)); // the hot icon, moved by (1, 1)
    EXPECT_EQ(canvas.Count(kHotBack), 40 * 30 - 16 * 16);
    // The other pressed style moves the content straight down: from (12, 7) to (12, 9), an offset
    // of (0, 2).
    button.SetPressedStyle(1);
    Draw(button, canvas, ODS_SELECTED);
    EXPECT_EQ(canvas.BoundsOf(kRed), CRect(12, 9, 28, 25));
}

TEST_F(ImageButton, WithoutANormalIconTheHotIconShowsInEveryState)
{
    CImageButton button;
    Make(button, "", BS_PUSHBUTTON);
    button.SetIcons(MakeSolidIcon(16, kRed), nullptr);
    // The background may change with the state, so the icon's 256 pixels are what is counted.
    for (UINT state : {0u, static_cast<UINT>(ODS_SELECTED), static_cast<UINT>(ODS_FOCUS)}) {
        Canvas canvas(40, 30);
        Draw(button, canvas, state);
        EXPECT_EQ(canvas.Count(kRed), 16 * 16) << state;
    }
}

TEST_F(ImageButton, IconsFromResourcesAtTheirOwnSize)
{
    CImageButton button;
    Make(button, "", BS_PUSHBUTTON, 60, 40);
    // The two icons differ in size, so each has to be centred by its own. The normal one starts at
    // (60 - 24) / 2 = 18 and (40 - 24) / 2 = 8; the hot one would start at (22, 12) before the
    // pressed offset.
    ASSERT_EQ(button.SetIconIds(IDI_TEST_HOT, IDI_TEST_NORMAL), kImageButtonOk);
    Canvas canvas(60, 40);
    Draw(button, canvas);
    EXPECT_EQ(canvas.BoundsOf(kGreen), CRect(18, 8, 42, 32)); // 24 x 24, centred
    Draw(button, canvas, ODS_SELECTED);
    EXPECT_EQ(canvas.BoundsOf(kRed), CRect(23, 13, 39, 29)); // 16 x 16, centred and moved by (1, 1)
}

TEST_F(ImageButton, AnUnreadableIconLeavesNoIconAtAll)
{
    CImageButton button;
    Make(button, "", BS_PUSHBUTTON);
    // The second value is not a usable icon handle. The call fails as a whole: the good hot icon
    // is not kept either, and the button draws as plain background.
    EXPECT_EQ(button.SetIcons(MakeSolidIcon(16, kRed), reinterpret_cast<HICON>(static_cast<INT_PTR>(0x7ff0))),
              kImageButtonNoIconInfo);
    Canvas canvas(40, 30);
    Draw(button, canvas);
    EXPECT_EQ(canvas.Count(kRed), 0);
    EXPECT_EQ(canvas.Count(kBack), 40 * 30);
}

TEST_F(ImageButton, CaptionStartsAfterTheIcon)
{
    CImageButton plain;
    // Both buttons share one parent, so they get different ids. The same caption and size make the
    // icon the only difference between the two pictures.
    Make(plain, "出牌", BS_PUSHBUTTON, 120, 30, 1);
    CImageButton withIcon;
    Make(withIcon, "出牌", BS_PUSHBUTTON, 120, 30, 2);
    withIcon.SetIcons(MakeSolidIcon(16, kRed), nullptr);

    Canvas a(120, 30), b(120, 30);
    Draw(plain, a);
    Draw(withIcon, b);
    EXPECT_EQ(b.BoundsOf(kRed), CRect(3, 7, 19, 23)); // margin x from the left edge
    // The icon ends at x 19. Centring in the rest moves the middle of the text from 60 to 19 +
    // 50.5 = 69.5, a shift of 9.5 that may round either way.
    const CRect textAlone = a.BoundsOf(kText);
    const CRect textBeside = b.BoundsOf(kText);
    ASSERT_FALSE(textAlone.IsRectEmpty());
    ASSERT_FALSE(textBeside.IsRectEmpty());
    // Centred in the 101 pixels right of the icon instead of in all 120.
    EXPECT_GE(textBeside.left - textAlone.left, 9);
    EXPECT_LE(textBeside.left - textAlone.left, 10);
    // The icon shifts the text sideways only; its height and width stay the same.
    EXPECT_EQ(textBeside.top, textAlone.top);
    EXPECT_EQ(textBeside.Width(), textAlone.Width());
}

TEST_F(ImageButton, DisabledCaptionIsEmbossed)
{
    CImageButton button;
    Make(button, "出牌", BS_PUSHBUTTON, 120, 30);
    Canvas canvas(120, 30);
    Draw(button, canvas, ODS_DISABLED);
    // The caption's own colour is not used at all: the text is drawn twice, in two system colours.
    EXPECT_EQ(canvas.Count(kText), 0);
    const CRect shadow = canvas.BoundsOf(::GetSysColor(COLOR_BTNSHADOW));
    const CRect light = canvas.BoundsOf(::GetSysColor(COLOR_BTNHIGHLIGHT));
    ASSERT_FALSE(shadow.IsRectEmpty());
    ASSERT_FALSE(light.IsRectEmpty());
    // Compared at the right and bottom edges, because the shifted copy sticks out there.
    EXPECT_EQ(light.right - shadow.right, 1); // the light copy one pixel right and down
    EXPECT_EQ(light.bottom - shadow.bottom, 1);
}

TEST_F(ImageButton, RaisedFocusedButtonHasFrameEdgesAndFocusRectangle)
{
    CImageButton button;
    Make(button, "", BS_PUSHBUTTON, 40, 30);
    // Flat buttons have no edges, so the raised look must be switched on first.
    button.SetFlat(FALSE);
    Canvas canvas(40, 30);
    Draw(button, canvas, ODS_FOCUS);
    const COLORREF black = RGB(0, 0, 0);
    // Focus adds a black frame in the outermost pixels, which pushes everything else one pixel
    // inwards.
    EXPECT_EQ(canvas.At(0, 0), black);
    EXPECT_EQ(canvas.At(39, 29), black);
    EXPECT_EQ(canvas.At(20, 0), black);
    // The 3D edges one pixel further in: working rectangle (1, 1, 39, 29).
    EXPECT_EQ(canvas.At(1, 15), ::GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(canvas.At(20, 1), ::GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(canvas.At(2, 15), ::GetSysColor(COLOR_3DLIGHT));
    EXPECT_EQ(canvas.At(20, 2), ::GetSysColor(COLOR_3DLIGHT));
    // The right and bottom edges mirror the other two: dark shadow in the outer pixels at 38 and
    // 28, the softer shadow inside them at 37 and 27.
    EXPECT_EQ(canvas.At(20, 28), ::GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(canvas.At(38, 15), ::GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(canvas.At(20, 27), ::GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(canvas.At(37, 15), ::GetSysColor(COLOR_BTNSHADOW));
    // The dotted focus rectangle 3 pixels inside the working rectangle, on the focus background.
    EXPECT_GT(40 - 8 - canvas.Count(kFocusBack, CRect(4, 4, 36, 5)), 0);
    // The focus rectangle runs from (4, 4) to (36, 26), and its top row of 32 pixels is partly
    // dots. The 30 x 20 pixels inside it stay plain, as does row 3 above it, 34 pixels wide
    // between the two-pixel edges.
    EXPECT_EQ(canvas.Count(kFocusBack, CRect(5, 5, 35, 25)), 30 * 20);
    EXPECT_EQ(canvas.Count(kFocusBack, CRect(3, 3, 37, 4)), 34);

    // Pressed: a shadow frame around the working rectangle instead of the edges.
    Draw(button, canvas, ODS_SELECTED | ODS_FOCUS);
    EXPECT_EQ(canvas.At(0, 0), black);
    EXPECT_EQ(canvas.At(1, 1), ::GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(canvas.At(38, 28), ::GetSysColor(COLOR_BTNSHADOW));
    // Pressed wins over focused for the background. The black frame takes pixel 0 and the shadow
    // frame pixel 1, so the background starts at 2.
    EXPECT_EQ(canvas.At(2, 2), kHotBack);
    Draw(button, canvas, ODS_SELECTED); // neither focused nor default: no black frame
    // Without the black frame the working rectangle is the whole button, so the shadow frame moves
    // out to pixel 0 and the background to 1.
    EXPECT_EQ(canvas.At(0, 0), ::GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(canvas.At(39, 29), ::GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(canvas.At(1, 1), kHotBack);
}

TEST_F(ImageButton, CheckBoxModeTogglesOnClickAndDrawsPressedWhileChecked)
{
    CImageButton button;
    Make(button, "", BS_AUTOCHECKBOX);
    button.SetIcons(MakeSolidIcon(16, kRed), MakeSolidIcon(16, kGreen));
    EXPECT_EQ(button.SendMessage(BM_GETCHECK), BST_UNCHECKED);
    // Stands in for a click: the notification goes to the parent, and the button toggles when it
    // gets it back.
    parent.SendMessage(WM_COMMAND, MAKEWPARAM(kButtonId, BN_CLICKED), reinterpret_cast<LPARAM>(button.m_hWnd));
    EXPECT_EQ(button.SendMessage(BM_GETCHECK), BST_CHECKED);
    EXPECT_EQ(parent.CountCommands(kButtonId, BN_CLICKED), 1); // the parent gets the click too
    Canvas canvas(40, 30);
    // No state bits are passed, so the pressed look comes from the check state alone.
    Draw(button, canvas);
    EXPECT_EQ(canvas.BoundsOf(kRed), CRect(12, 7, 28, 23)); // hot icon, not moved in check-box mode
    EXPECT_EQ(canvas.Count(kHotBack), 40 * 30 - 16 * 16);

    // The button knows two states. Zero clears it, the indeterminate value is stored as checked,
    // and 7, which is no check state, clears it again.
    button.SendMessage(BM_SETCHECK, 0);
    EXPECT_EQ(button.SendMessage(BM_GETCHECK), BST_UNCHECKED);
    button.SendMessage(BM_SETCHECK, BST_INDETERMINATE);
    EXPECT_EQ(button.SendMessage(BM_GETCHECK), BST_CHECKED);
    button.SendMessage(BM_SETCHECK, 7);
    EXPECT_EQ(button.SendMessage(BM_GETCHECK), BST_UNCHECKED);

    // Outside check-box mode the check state does not move.
    CImageButton push;
    // A second button under the same parent, with an id of its own.
    Make(push, "", BS_PUSHBUTTON, 40, 30, 202);
    push.SendMessage(BM_SETCHECK, BST_CHECKED);
    EXPECT_EQ(push.SendMessage(BM_GETCHECK), BST_UNCHECKED);
}

TEST_F(ImageButton, ADoubleClickIsTwoClicks)
{
    CImageButton button;
    Make(button, "", BS_PUSHBUTTON);
    const LPARAM at = MAKELPARAM(10, 10);
    // Posted in the order the platform uses for a double click, where the second press arrives as
    // WM_LBUTTONDBLCLK. They are handled when the queue is pumped.
    button.PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    button.PostMessage(WM_LBUTTONUP, 0, at);
    button.PostMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    button.PostMessage(WM_LBUTTONUP, 0, at);
    PumpPending();
    EXPECT_EQ(parent.CountCommands(kButtonId, BN_CLICKED), 2);
    // An owner-drawn button would normally report the second press as BN_DOUBLECLICKED; here both
    // presses must count as clicks.
    EXPECT_EQ(parent.CountCommands(kButtonId, BN_DOUBLECLICKED), 0);
}

TEST_F(ImageButton, DefaultFlagFollowsSetStyleAndTheButtonStaysOwnerDrawn)
{
    CImageButton button;
    Make(button, "", BS_PUSHBUTTON);
    // Dialogs send BM_SETSTYLE to move the default mark between buttons. The message must change
    // the flag without replacing the owner-drawn kind, or the button would stop drawing itself.
    button.SendMessage(BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    EXPECT_TRUE(button.IsDefault());
    EXPECT_EQ(button.GetStyle() & 0x1F, static_cast<DWORD>(BS_OWNERDRAW));
    EXPECT_TRUE(button.SendMessage(WM_GETDLGCODE) & DLGC_DEFPUSHBUTTON);
    button.SendMessage(BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    EXPECT_FALSE(button.IsDefault());
    EXPECT_EQ(button.GetStyle() & 0x1F, static_cast<DWORD>(BS_OWNERDRAW));
    button.SendMessage(BM_SETSTYLE, BS_CHECKBOX, TRUE); // other kinds leave the flag
    EXPECT_FALSE(button.IsDefault());
}

TEST_F(ImageButton, TooltipTextOnOneToolCoveringTheButton)
{
    CImageButton button;
    Make(button, "", BS_PUSHBUTTON);
    // A null text is accepted and is not an error. The two texts after it must end up on a single
    // tool, the later one replacing the earlier.
    EXPECT_EQ(button.SetTooltipText(nullptr), kImageButtonOk);
    EXPECT_EQ(button.SetTooltipText("出牌"), kImageButtonOk);
    EXPECT_EQ(button.SetTooltipText("提示"), kImageButtonOk);
    // Takes the first tooltip window found on this thread, so the test relies on no other one
    // being there.
    HWND tip = nullptr;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND h, LPARAM lp) -> BOOL {
            char cls[32] = "";
            ::GetClassNameA(h, cls, sizeof cls);
            if (::lstrcmpiA(cls, TOOLTIPS_CLASSA) != 0) return TRUE;
            *reinterpret_cast<HWND*>(lp) = h;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&tip));
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(::SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
    char text[64] = "";
    TOOLINFOA info{};
    info.cbSize = TTTOOLINFOA_V2_SIZE;
    info.hwnd = button.m_hWnd;
    // The button's tool has id 1, and its rectangle is the full 40 x 30 client area.
    info.uId = 1;
    info.lpszText = text;
    ASSERT_TRUE(::SendMessageA(tip, TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&info)));
    EXPECT_EQ(CRect(info.rect), CRect(0, 0, 40, 30));
    ::SendMessageA(tip, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&info));
    EXPECT_STREQ(text, "提示");
}

TEST_F(ImageButton, DisablingHandsTheFocusOnToTheNextControl)
{
    CImageButton first;
    // Both buttons are tab stops, since the focus is handed on in tab order.
    Make(first, "", BS_PUSHBUTTON | WS_TABSTOP, 40, 30, 1);
    CImageButton second;
    Make(second, "", BS_PUSHBUTTON | WS_TABSTOP, 40, 30, 2);
    second.MoveWindow(50, 0, 40, 30);
    parent.ShowWindow(SW_SHOWNOACTIVATE);
    parent.SetForegroundWindow();
    first.SetFocus();
    // The rest means something only if the first button really has the focus.
    ASSERT_EQ(::GetFocus(), first.m_hWnd);
    first.EnableWindow(FALSE);
    EXPECT_EQ(::GetFocus(), second.m_hWnd);
    // Disabling a button without the focus leaves the focus where it is.
    second.SetFocus();
    first.EnableWindow(TRUE);
    // Never had the focus, so disabling it must not move the focus away from the second button.
    CImageButton third;
    Make(third, "", BS_PUSHBUTTON | WS_TABSTOP, 40, 30, 3);
    third.EnableWindow(FALSE);
    EXPECT_EQ(::GetFocus(), second.m_hWnd);
}

// Hovering asks which window is under the point: the parent is shown above
// everything at a place of its own.
TEST_F(ImageButton, FlatButtonHoversWithTheHotColourAndIcon)
{
    // Declared before the button so that it is destroyed after it.
    CWnd top;
    ASSERT_TRUE(CreateTopmostAt(top, 700, 120, 80, 60));
    CImageButton button;
    ASSERT_TRUE(button.Create("", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 50, 40), &top, kButtonId));
    button.SetColor(kButtonNormalBack, kBack, FALSE);
    button.SetColor(kButtonHotBack, kHotBack, FALSE);
    button.SetIcons(MakeSolidIcon(16, kRed), MakeSolidIcon(16, kGreen));
    ::SetCursorPos(700 + 15, 120 + 15);

    // The button sits at (10, 10) in the parent, so its point (5, 5) is the screen point (715,
    // 135) where the cursor was just placed.
    button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    EXPECT_TRUE(button.IsHovering());
    Canvas canvas(40, 30);
    // Printed through the button itself instead of the draw helper, so the look comes from its own
    // hover state.
    PrintClientInto(button.m_hWnd, canvas);
    EXPECT_EQ(canvas.Count(kRed), 16 * 16);
    EXPECT_EQ(canvas.Count(kHotBack), 40 * 30 - 16 * 16);

    // Sent by hand, so the end of hovering does not depend on when the platform notices the cursor
    // leaving.
    button.SendMessage(WM_MOUSELEAVE);
    EXPECT_FALSE(button.IsHovering());
    PrintClientInto(button.m_hWnd, canvas);
    EXPECT_EQ(canvas.Count(kGreen), 16 * 16);
    EXPECT_EQ(canvas.Count(kBack), 40 * 30 - 16 * 16);

    // A move with the left button down does not start hovering; one over another window ends it.
    button.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_FALSE(button.IsHovering());
    button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    EXPECT_TRUE(button.IsHovering());
    // Five pixels left of the button is x 5 in the parent, still inside the parent's window.
    button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(-5, 5)); // over the parent
    EXPECT_FALSE(button.IsHovering());
    // Hovering is started again first, so that losing the focus has something to end.
    button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    button.SendMessage(WM_KILLFOCUS);
    EXPECT_FALSE(button.IsHovering());

    // A raised button does not hover.
    button.SetFlat(FALSE);
    // The same move started hovering while the button was flat, so the raised style is what
    // prevents it now.
    button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    EXPECT_FALSE(button.IsHovering());
}
