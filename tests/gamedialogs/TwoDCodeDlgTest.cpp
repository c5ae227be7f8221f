/*
 * Tests the popup that shows a server-supplied text as a QR code on a skin picture, with one
 * button opening a web page and one hiding the popup. The fixture loads the skin, encodes the text
 * and makes a small bitmap of it, which the dialog stretches into its square. The drawing is
 * checked by reading pixels back from a canvas and comparing them with the encoder's modules. The
 * skin library and the URL opener are shared by the whole program, so TearDown has to undo what
 * SetUp changed in them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/SkinLibrary.h"
#include "framework/UrlOpener.h"
#include "framework/UrlShell.h"
#include "game/C2DCodeDlg.h"
#include "game/QrCodeMatrix.h"
#include "game/QrCodePainter.h"
#include "res/GameDialogsRes.h"
#include "tests/gamedialogs/GameDialogsTestSupport.h"

namespace {

constexpr char kServerText[] = "http://www.example.com/t?room=12&table=3";

// The table view's code picture: one pixel a module.
HBITMAP MakeCodeBitmap(const QrCodeMatrix& matrix)
{
    HDC screen = ::GetDC(nullptr);
    HBITMAP bitmap = CreateQrCodeBitmap(screen, matrix, 1);
    ::ReleaseDC(nullptr, screen);
    // The caller owns the bitmap and has to delete it; the fixture does so in TearDown.
    return bitmap;
}

class TwoDCode : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        CSkinLibrary& skin = CSkinLibrary::Instance();
        ASSERT_TRUE(skin.IsOpen());
        // The skin has to be loaded before a popup is created, because the popup takes its size
        // and shape from the skin's picture.
        ASSERT_TRUE(skin.LoadSkin(BesideTheProgram("skins\\skin1\\skin.ini").c_str(), 1));
        ASSERT_TRUE(CreateHiddenTopLevel(view, "table"));
        ASSERT_TRUE(matrix.Encode(kServerText));
        code = MakeCodeBitmap(matrix);
        ASSERT_NE(code, nullptr);
        // The opener outlives the fixture while this function holds its this pointer, so it may
        // not stay installed after the test. Returning true reports each address as opened.
        GetApplicationUrlOpener().SetShellFunction([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override
    {
        // Replaces the recording function before the fixture and its list go away.
        UseApplicationUrlFunctions(GetApplicationUrlOpener());
        view.DestroyWindow();
        ::DeleteObject(code);
        // Also runs after the test that has already unloaded the skin itself.
        CSkinLibrary::Instance().UnloadSkin();
        DialogTest::TearDown();
    }
    CWnd view;
    QrCodeMatrix matrix;
    // Starts as null because TearDown runs even when a check in SetUp fails before the bitmap
    // exists; DeleteObject merely reports failure for null.
    HBITMAP code = nullptr;
    std::vector<std::string> opened;
};

// Sends the command, so its effects can be checked as soon as the call returns.
void Press(HWND dialog, int id)
{
    ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}

}  // namespace

TEST_F(TwoDCode, TheSkinsPictureGivesSizeShapeAndButtonPlaces)
{
    C2DCodeDlg dialog;
    ASSERT_TRUE(dialog.CreatePopup(&view));
    const HWND h = dialog.m_hWnd;
    const SIZE size = dialog.GetSkinSize();
    // The project's skin draws the popup 240 x 280.
    EXPECT_EQ(size.cx, 240);
    EXPECT_EQ(size.cy, 280);
    CRect r;
    ::GetWindowRect(h, &r);
    EXPECT_EQ(r.Width(), 240);
    EXPECT_EQ(r.Height(), 280);
    // The shape is the window's: the system keeps the region.
    EXPECT_TRUE(dialog.HasShape());
    // GetWindowRgn copies into an existing region, so an empty one is made first. It returns ERROR
    // for a window without a region.
    HRGN probe = ::CreateRectRgn(0, 0, 0, 0);
    EXPECT_NE(::GetWindowRgn(h, probe), ERROR);
    EXPECT_FALSE(::PtInRegion(probe, 0, 0));      // the magenta corner is cut away
    EXPECT_TRUE(::PtInRegion(probe, 120, 140));
    ::DeleteObject(probe);
    // Both buttons are placed from the right edge, and this one from the bottom as well: in a 240
    // x 280 popup it covers 155 to 215 across and 238 to 260 down.
    EXPECT_EQ(ChildRectIn(h, IDC_CODE_PAGE), CRect(240 - 85, 280 - 42, 240 - 25, 280 - 20));
    EXPECT_EQ(ChildRectIn(h, IDC_CODE_CLOSE), CRect(240 - 25, 5, 240 - 6, 21));
    dialog.DestroyWindow();
}

// Reads the symbol's modules back from the dialog's picture: each module's
// centre in the 112-pixel square against the encoder's own modules.
int WrongModules(const Canvas& canvas, const QrCodeMatrix& matrix)
{
    const int n = matrix.Size();
    // Kept as a fraction, since the square is rarely a whole multiple of the symbol. With 25
    // modules each is 4.48 pixels wide, so the centre of module 0 falls on pixel 2 and that of
    // module 24 on pixel 109.
    const double module = static_cast<double>(C2DCodeDlg::kCodeSize) / n;
    int wrong = 0;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const int px = C2DCodeDlg::kCodeX + static_cast<int>((x + 0.5) * module);
            const int py = C2DCodeDlg::kCodeY + static_cast<int>((y + 0.5) * module);
            // Only pure black and white are accepted, so a colour blended by the stretching counts
            // as wrong.
            const COLORREF expected = matrix.IsDark(x, y) ? RGB(0, 0, 0) : RGB(255, 255, 255);
            if (canvas.At(px, py) != expected) ++wrong;
        }
    return wrong;
}

TEST_F(TwoDCode, TheCodeIsStretchedIntoItsSquare)
{
    C2DCodeDlg dialog;
    ASSERT_TRUE(dialog.CreatePopup(&view));
    dialog.SetCodeBitmap(code);
    // The unusual fill colour marks pixels that were never painted.
    Canvas canvas(240, 280, RGB(1, 2, 3));
    ::SendMessageA(dialog.m_hWnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.dc.m_hDC), PRF_CLIENT);
    // An empty matrix would give zero wrong modules without a single comparison. The smallest QR
    // symbol has 21 modules a side.
    ASSERT_GT(matrix.Size(), 20);
    EXPECT_EQ(WrongModules(canvas, matrix), 0);
    // The skin's picture lies around it.
    EXPECT_NE(canvas.At(5, 140), RGB(1, 2, 3));
    dialog.DestroyWindow();
}

TEST_F(TwoDCode, ThePageGoesThroughTheUrlOpenerAndCloseHides)
{
    struct Case {
        const char* home;
        std::vector<std::string> opened;
    };
    // The page's path is joined to the home address with exactly one slash, whether or not the
    // address ends in one. An address that is not http or https, or is empty, opens nothing.
    const Case cases[] = {
        {"http://www.example.com/", {"http://www.example.com/game/redez25.html"}},
        {"https://games.example.net", {"https://games.example.net/game/redez25.html"}},
        {"javascript:alert(1)//", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.home);
        opened.clear();
        host.shellCalls.clear();
        C2DCodeDlg dialog;
        dialog.SetHomePageUrl(c.home);
        ASSERT_TRUE(dialog.CreatePopup(&view));
        Press(dialog.m_hWnd, IDC_CODE_PAGE);
        EXPECT_EQ(opened, c.opened);
        EXPECT_TRUE(host.shellCalls.empty());  // never the shell itself
        dialog.DestroyWindow();
    }
    C2DCodeDlg dialog;
    ASSERT_TRUE(dialog.CreatePopup(&view));
    // Shown first, so that the close button has something to hide.
    dialog.ShowWindow(SW_SHOWNOACTIVATE);
    Press(dialog.m_hWnd, IDC_CODE_CLOSE);
    EXPECT_FALSE(dialog.IsWindowVisible());
    // Closing hides the popup but keeps its window, so it can be shown again.
    EXPECT_TRUE(::IsWindow(dialog.m_hWnd));
    dialog.DestroyWindow();
}

TEST_F(TwoDCode, WithoutTheSkinsPictureThePopupHasNoSize)
{
    // Undoes the fixture's loading before the popup is created.
    CSkinLibrary::Instance().UnloadSkin();
    C2DCodeDlg dialog;
    ASSERT_TRUE(dialog.CreatePopup(&view));
    EXPECT_EQ(dialog.GetSkinSize().cx, 0);
    EXPECT_EQ(dialog.GetSkinSize().cy, 0);
    EXPECT_FALSE(dialog.HasShape());
    dialog.SetCodeBitmap(code);
    // The canvas needs a size of its own because the skin's is zero here. No pixel is checked: the
    // painting only has to get through with a code but no skin picture.
    Canvas canvas(50, 50);
    ::SendMessageA(dialog.m_hWnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.dc.m_hDC), PRF_CLIENT);
    dialog.DestroyWindow();
}

TEST_F(TwoDCode, Screenshot)
{
    C2DCodeDlg dialog;
    ASSERT_TRUE(dialog.CreatePopup(&view));
    dialog.SetCodeBitmap(code);
    dialog.ShowWindow(SW_SHOWNOACTIVATE);
    CRect client;
    ::GetClientRect(dialog.m_hWnd, &client);
    Canvas canvas(client.Width(), client.Height());
    RenderWindowTree(dialog.m_hWnd, canvas, 0, 0);
    SaveScreenshot(canvas, "gamedialogs_2dcode.png");
    // The saved picture holds the server's text: its modules read back whole.
    EXPECT_EQ(WrongModules(canvas, matrix), 0);
    dialog.DestroyWindow();
}
