/*
 * Makes a document, frame and view through the single-document template, draws the frame's client
 * area into a memory canvas and checks some pixels before writing it as a PNG beside the program.
 * Each window paints itself on request by message, parent before children, so the picture does not
 * depend on what covers the windows on the screen.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "platform/CSingleDocTemplate.h"
#include "tests/controls/PngWriter.h"
#include "tests/platform2/FrameTestSupport.h"

namespace {

// Paints a window's client area and then each visible child over it into the
// canvas at (x, y), as the screen shows them (children bottom of the z-order first).
void RenderTree(HWND window, Canvas& canvas, int x, int y)
{
    RECT client;
    ::GetClientRect(window, &client);
    if (client.right > 0 && client.bottom > 0) {
        // The window paints at the origin of a canvas of its own. What the parent drew is copied
        // in first, so places this window leaves unpainted keep it when the result is copied back.
        Canvas own(client.right, client.bottom);
        ::BitBlt(own.dc, 0, 0, client.right, client.bottom, canvas.dc, x, y, SRCCOPY);
        ::SendMessageA(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(own.dc.m_hDC), 0);
        ::SendMessageA(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(own.dc.m_hDC), PRF_CLIENT);
        ::BitBlt(canvas.dc, x, y, client.right, client.bottom, own.dc, 0, 0, SRCCOPY);
    }
    std::vector<HWND> children;
    for (HWND c = ::GetWindow(window, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT))
        if (::GetWindowLongA(c, GWL_STYLE) & WS_VISIBLE) children.push_back(c);
    std::reverse(children.begin(), children.end());
    for (HWND child : children) {
        // The child's client origin in this window's coordinates, added to x and y so that offsets
        // add up with depth.
        POINT origin{0, 0};
        ::MapWindowPoints(child, window, &origin, 1);
        RenderTree(child, canvas, x + origin.x, y + origin.y);
    }
}

std::string BesideTheProgram(const char* name)
{
    char path[MAX_PATH] = "";
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path);
    const size_t slash = folder.find_last_of("\\/");
    // Keeps the slash; without one in the path the bare name is used.
    return (slash == std::string::npos ? std::string() : folder.substr(0, slash + 1)) + name;
}

} // namespace

TEST(Screenshot, TheFrameWithItsBarAndView)
{
    auto templ = CSingleDocTemplate::Make<LoggedDocument, BarFrame, LoggedView>(IDR_TEST_FRAME);
    ASSERT_NE(templ->OpenDocumentFile(FALSE), nullptr);
    auto* frame = dynamic_cast<BarFrame*>(templ->GetFrame());
    ASSERT_NE(frame, nullptr);
    frame->SetWindowPos(nullptr, 0, 0, 640, 420, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    // 640 x 420 is the outer size, so the canvas is made from the smaller client area.
    CRect client;
    frame->GetClientRect(&client);
    Canvas canvas(client.Width(), client.Height());
    RenderTree(*frame, canvas, 0, 0);

    // The view's colour fills exactly the view; the bar's bottom border is its last row.
    const CRect bar = RectInParent(frame->m_bar);
    EXPECT_EQ(canvas.BoundsOf(kViewColour), CRect(0, bar.bottom, client.right, client.bottom));
    const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    EXPECT_EQ(canvas.At(1, bar.bottom - 1), shadow);
    EXPECT_EQ(canvas.At(client.right - 2, bar.bottom - 1), shadow);
    // One row higher the shadow colour must be gone.
    EXPECT_NE(canvas.At(client.right - 2, bar.bottom - 2), shadow);

    const std::string path = BesideTheProgram("platform2_frame.png");
    ASSERT_TRUE(WritePngFile(path, canvas.Width(), canvas.Height(), canvas.Bits()));
    std::printf("screenshot: %s\n", path.c_str());
    frame->DestroyWindow();
}
