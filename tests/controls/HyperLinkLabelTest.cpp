/*
 * Checks a label that takes over an existing static control and behaves as a hyperlink. The
 * fixture makes a plain static window with text and a font, and each test attaches its own label
 * to it, since attaching is when text, font, style and tooltip are taken over. Mouse and cursor
 * messages are then sent straight to the label, and the results are read from its state, from the
 * mouse capture or from counted pixels of a printed copy.
 */
#include <gtest/gtest.h>

#include <string>

#include "controls/CHyperLinkLabel.h"
#include "platform/CFont.h"
#include "tests/controls/ControlsTestSupport.h"

namespace {

const COLORREF kGrey = RGB(128, 128, 128);
const COLORREF kBlack = RGB(0, 0, 0);
const COLORREF kWhite = RGB(255, 255, 255);
constexpr int kLabelId = 101;

// The text a tooltip window of this thread holds for tool id of window.
std::string ToolTextOf(HWND window, UINT_PTR id)
{
    // Carries the question in and the answer out through the one LPARAM of the callback, because a
    // lambda used as a plain function pointer cannot capture.
    struct Search {
        HWND window;
        UINT_PTR id;
        std::string text;
    } search{window, id, {}};
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND h, LPARAM lp) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lp);
            char cls[32] = "";
            ::GetClassNameA(h, cls, sizeof cls);
            // TRUE goes on to the next window, FALSE ends the search.
            if (::lstrcmpiA(cls, TOOLTIPS_CLASSA) != 0) return TRUE;
            char text[256] = "";
            TOOLINFOA info{};
            // The size of the structure up to lParam, which older versions of the common controls
            // accept as well.
            info.cbSize = TTTOOLINFOA_V2_SIZE;
            info.hwnd = s->window;
            info.uId = s->id;
            info.lpszText = text;
            // This tooltip window does not know the tool, so another one may hold it.
            if (!::SendMessageA(h, TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&info))) return TRUE;
            ::SendMessageA(h, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&info));
            s->text = text;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    // Stays empty when no tooltip window has the tool.
    return search.text;
}

class HyperLink : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CreateHiddenTopLevel(parent));
        // Given to the static window before a label attaches, so that there is a font to copy.
        CreateCrispFont(font);
        staticWindow = ::CreateWindowExA(0, "STATIC", "请求旁观", WS_CHILD | WS_VISIBLE | SS_LEFT, 10, 10, 120, 24,
                                         parent.m_hWnd, reinterpret_cast<HMENU>(kLabelId),
                                         ::GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(staticWindow, nullptr);
        ::SendMessageA(staticWindow, WM_SETFONT, reinterpret_cast<WPARAM>(font.m_hObject), FALSE);
    }

    // Fills with a grey that is none of the link colours first, so text pixels from an earlier
    // paint cannot be counted again.
    void Paint(Canvas& canvas) const
    {
        canvas.Fill(kGrey);
        PrintClientInto(staticWindow, canvas);
    }

    NotedParent parent;
    CFont font;
    HWND staticWindow = nullptr;
};

} // namespace

TEST_F(HyperLink, AttachingTakesTheTextAsUrlItsOwnFontTheNotifyStyleAndATooltip)
{
    CHyperLinkLabel label;
    ASSERT_TRUE(label.SubclassDlgItem(kLabelId, &parent));
    EXPECT_EQ(label.GetUrl(), "请求旁观");
    // Without SS_NOTIFY a static control does not report clicks to its parent.
    EXPECT_TRUE(label.GetStyle() & SS_NOTIFY);
    // The handle must differ from the fixture's font while height and underline match it: the
    // label draws with a copy of its own.
    HGDIOBJ own = reinterpret_cast<HGDIOBJ>(label.SendMessage(WM_GETFONT));
    EXPECT_NE(own, nullptr);
    EXPECT_NE(own, font.m_hObject);
    LOGFONTA copied{};
    ASSERT_TRUE(::GetObjectA(own, sizeof copied, &copied));
    EXPECT_EQ(copied.lfHeight, -16);
    EXPECT_FALSE(copied.lfUnderline);
    EXPECT_EQ(ToolTextOf(label.m_hWnd, 1), "请求旁观");

    // A click reaches the parent as STN_CLICKED.
    label.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    label.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(parent.CountCommands(kLabelId, STN_CLICKED), 1);
}

TEST_F(HyperLink, HoverColourWhileTheMouseIsOverAndTheLinkColourAfter)
{
    CHyperLinkLabel label;
    ASSERT_TRUE(label.SubclassDlgItem(kLabelId, &parent));
    // Link and visited share black, so white pixels can come from the hover state alone.
    label.SetColors(kBlack, kBlack, kWhite);
    Canvas canvas(120, 24);

    Paint(canvas);
    // A lower bound, since the exact number of glyph pixels depends on the installed font.
    EXPECT_GT(canvas.Count(kBlack), 20);
    EXPECT_EQ(canvas.Count(kWhite), 0);

    label.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    EXPECT_TRUE(label.IsHovering());
    // The capture lets the label receive moves outside its own area, which is how it learns that
    // the mouse has left.
    EXPECT_EQ(::GetCapture(), label.m_hWnd);
    Paint(canvas);
    EXPECT_GT(canvas.Count(kWhite), 20);
    EXPECT_EQ(canvas.Count(kBlack), 0);

    label.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(60, 12)); // still inside
    EXPECT_TRUE(label.IsHovering());
    // The label is 120 pixels wide, so x 200 lies to its right. The capture must be released here
    // as well.
    label.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(200, 12)); // outside, seen through the capture
    EXPECT_FALSE(label.IsHovering());
    EXPECT_NE(::GetCapture(), label.m_hWnd);
    Paint(canvas);
    EXPECT_GT(canvas.Count(kBlack), 20);
    EXPECT_EQ(canvas.Count(kWhite), 0);

    // The default hover colour is the system highlight.
    label.SetColors(kBlack, kBlack);
    label.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    Paint(canvas);
    EXPECT_GT(canvas.Count(::GetSysColor(COLOR_HIGHLIGHT)), 20);
    // Leaving on the left side: the low word holds 0xFFFD, which is -3 when read as signed.
    label.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(-3, 5));
    EXPECT_FALSE(label.IsHovering());
}

TEST_F(HyperLink, DefaultColourIsTheLinkBlue)
{
    CHyperLinkLabel label;
    ASSERT_TRUE(label.SubclassDlgItem(kLabelId, &parent));
    Canvas canvas(120, 24);
    // No colours were set, so this shows the built-in one.
    Paint(canvas);
    EXPECT_GT(canvas.Count(RGB(0, 0, 238)), 20);
}

TEST_F(HyperLink, LinkCursorOrNone)
{
    CHyperLinkLabel label;
    ASSERT_TRUE(label.SubclassDlgItem(kLabelId, &parent));
    HCURSOR arrow = ::LoadCursorA(nullptr, IDC_ARROW);
    ::SetCursor(arrow);
    // TRUE ends the cursor handling, so no later default replaces the label's cursor. The arrow
    // set before makes the change visible.
    EXPECT_EQ(label.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(label.m_hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)),
              TRUE);
    HCURSOR hand = ::GetCursor();
    EXPECT_NE(hand, nullptr);
    EXPECT_NE(hand, arrow);

    label.SetLinkCursor(nullptr);
    // The I-beam differs from both the hand and the arrow, so a switch to either would be noticed.
    HCURSOR beam = ::LoadCursorA(nullptr, IDC_IBEAM);
    ::SetCursor(beam);
    EXPECT_EQ(label.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(label.m_hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)),
              FALSE);
    EXPECT_EQ(::GetCursor(), beam); // left as it was
    ::SetCursor(arrow);
}
