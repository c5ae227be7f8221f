#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "controls/CHyperLinkLabel.h"
#include "controls/CSlidePopupDlg.h"
#include "platform/CDC.h"
#include "platform/CFont.h"
#include "platform/CWnd.h"
#include "tests/controls/ControlsTestRes.h"
#include "tests/controls/PngWriter.h"
#include "tests/platform/TestSupport.h"

// Lets the control paint its client area into the canvas at (x, y), as the
// platform asks it to when printing.
inline void PrintClientInto(HWND window, Canvas& canvas, int x = 0, int y = 0)
{
    const int saved = ::SaveDC(canvas.dc);
    ::SetViewportOrgEx(canvas.dc, x, y, nullptr);
    RECT client;
    ::GetClientRect(window, &client);
    ::IntersectClipRect(canvas.dc, 0, 0, client.right, client.bottom);
    ::SendMessageA(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(canvas.dc.m_hDC), 0);
    ::SendMessageA(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.dc.m_hDC), PRF_CLIENT);
    ::RestoreDC(canvas.dc, saved);
}

// The visible children of a window, bottom of the z-order first: the order in
// which the screen paints them over one another.
inline std::vector<HWND> VisibleChildrenBottomUp(HWND window)
{
    std::vector<HWND> children;
    for (HWND c = ::GetWindow(window, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT))
        if (::GetWindowLongA(c, GWL_STYLE) & WS_VISIBLE) children.push_back(c);
    std::reverse(children.begin(), children.end());
    return children;
}

// Paints a window and every visible child below it into the canvas with its
// client origin at (x, y): what the screen would show. Each window paints into
// a copy of what lies under it at its own origin, since controls clip to their
// client rectangle in device co-ordinates.
inline void RenderWindowTree(HWND window, Canvas& canvas, int x, int y)
{
    RECT client;
    ::GetClientRect(window, &client);
    if (client.right > 0 && client.bottom > 0) {
        Canvas own(client.right, client.bottom);
        ::BitBlt(own.dc, 0, 0, client.right, client.bottom, canvas.dc, x, y, SRCCOPY);
        PrintClientInto(window, own);
        ::BitBlt(canvas.dc, x, y, client.right, client.bottom, own.dc, 0, 0, SRCCOPY);
    }
    for (HWND child : VisibleChildrenBottomUp(window)) {
        POINT origin{0, 0};
        ::MapWindowPoints(child, window, &origin, 1);
        RenderWindowTree(child, canvas, x + origin.x, y + origin.y);
    }
}

// A file in the folder of the test program (the build folder).
inline std::string BesideTheProgram(const char* name)
{
    char path[MAX_PATH] = "";
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path);
    const size_t slash = folder.find_last_of("\\/");
    folder = slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
    return folder + name;
}

// Saves the canvas as a PNG file of that name beside the test program, and
// says where.
inline void SaveScreenshot(const Canvas& canvas, const char* name)
{
    const std::string path = BesideTheProgram(name);
    ASSERT_TRUE(WritePngFile(path, canvas.Width(), canvas.Height(), canvas.Bits()));
    std::printf("screenshot: %s\n", path.c_str());
}

// A test parent that notes the commands and notifications it receives.
class NotedParent : public CWnd {
public:
    std::vector<std::pair<int, int>> commands; // (control id, notification code)
    std::vector<UINT> notifications;

    BOOL OnCommand(WPARAM wp, LPARAM) override
    {
        commands.emplace_back(LOWORD(wp), HIWORD(wp));
        return TRUE;
    }
    BOOL OnNotify(WPARAM, LPARAM lp, LRESULT* result) override
    {
        notifications.push_back(reinterpret_cast<NMHDR*>(lp)->code);
        *result = 0;
        return TRUE;
    }
    int CountCommands(int id, int code) const
    {
        int n = 0;
        for (const auto& c : commands)
            if (c.first == id && c.second == code) ++n;
        return n;
    }
};

// A slide-in popup of the test dialog whose link item is a hyperlink label in
// the given colours.
class LinkPopup : public CSlidePopupDlg {
public:
    LinkPopup(COLORREF link, COLORREF visited, COLORREF hover) : m_link(link), m_visited(visited), m_hover(hover) {}

    CHyperLinkLabel link;
    BOOL OnInitDialog() override
    {
        CSlidePopupDlg::OnInitDialog();
        link.SubclassDlgItem(IDC_POPUP_LINK, this);
        link.SetColors(m_link, m_visited, m_hover);
        return TRUE;
    }

private:
    COLORREF m_link;
    COLORREF m_visited;
    COLORREF m_hover;
};

// An icon of one solid colour; the caller owns it.
inline HICON MakeSolidIcon(int size, COLORREF colour)
{
    std::vector<uint32_t> pixels(static_cast<size_t>(size) * size,
                                 0xFF000000u | (GetRValue(colour) << 16) | (GetGValue(colour) << 8) |
                                     GetBValue(colour));
    HBITMAP color = ::CreateBitmap(size, size, 1, 32, pixels.data());
    std::vector<uint8_t> mask(static_cast<size_t>((size + 15) / 16 * 2) * size, 0);
    HBITMAP maskBitmap = ::CreateBitmap(size, size, 1, 1, mask.data());
    ICONINFO info{TRUE, 0, 0, maskBitmap, color};
    HICON icon = ::CreateIconIndirect(&info);
    ::DeleteObject(color);
    ::DeleteObject(maskBitmap);
    return icon;
}

// A bold 16-pixel font without smoothing: every pixel of its glyphs is the
// text colour, so that tests can count them.
inline BOOL CreateCrispFont(CFont& font)
{
    return font.CreateFont(-16, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, NONANTIALIASED_QUALITY, 0,
                           "宋体");
}

// A visible top-level window above all others at a fixed screen place, for
// behaviour that asks which window is under a point.
inline BOOL CreateTopmostAt(CWnd& wnd, int x, int y, int width, int height)
{
    if (!wnd.CreateEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, nullptr, "topmost", WS_POPUP | WS_CLIPCHILDREN, x, y,
                      width, height, nullptr, nullptr))
        return FALSE;
    wnd.ShowWindow(SW_SHOWNOACTIVATE);
    wnd.UpdateWindow();
    return TRUE;
}
