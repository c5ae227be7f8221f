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
#include "platform/CWnd.h"
#include "tests/controls/ControlsTestRes.h"
#include "tests/controls/PngWriter.h"
#include "tests/platform/TestSupport.h"

// A 32-bit top-down DIB section of width x height (0x00RRGGBB pixels, top row
// first); bits receives its pixels. The caller owns the bitmap.
inline HBITMAP CreateTopDownDib(int width, int height, uint32_t** bits)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* raw = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &raw, nullptr, 0);
    *bits = static_cast<uint32_t*>(raw);
    return bitmap;
}

// A 32-bit top-down DIB in a memory DC, for reading back what a control painted.
class Canvas {
public:
    Canvas(int width, int height, COLORREF fill = RGB(255, 0, 255)) : m_width(width), m_height(height)
    {
        m_bitmap = CreateTopDownDib(width, height, &m_bits);
        dc.Attach(::CreateCompatibleDC(nullptr));
        m_old = ::SelectObject(dc, m_bitmap);
        Fill(fill);
    }
    ~Canvas()
    {
        ::SelectObject(dc, m_old);
        dc.DeleteDC();
        ::DeleteObject(m_bitmap);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    void Fill(COLORREF colour) { dc.FillSolidRect(0, 0, m_width, m_height, colour); }
    COLORREF At(int x, int y) const { return dc.GetPixel(x, y); }
    // The same from the bits, for walking many pixels (call Bits() first to flush).
    COLORREF Raw(int x, int y) const
    {
        const uint32_t p = m_bits[static_cast<size_t>(y) * m_width + x];
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
    // Pixels of exactly that colour inside area.
    int Count(COLORREF colour, RECT area) const
    {
        Bits();
        int n = 0;
        for (int y = std::max<LONG>(area.top, 0); y < std::min<LONG>(area.bottom, m_height); ++y)
            for (int x = std::max<LONG>(area.left, 0); x < std::min<LONG>(area.right, m_width); ++x)
                if (Raw(x, y) == colour) ++n;
        return n;
    }
    int Count(COLORREF colour) const { return Count(colour, RECT{0, 0, m_width, m_height}); }
    // The smallest rectangle holding every pixel of that colour; empty when none.
    CRect BoundsOf(COLORREF colour) const
    {
        Bits();
        CRect r(m_width, m_height, 0, 0);
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                if (Raw(x, y) == colour) {
                    r.left = std::min<LONG>(r.left, x);
                    r.top = std::min<LONG>(r.top, y);
                    r.right = std::max<LONG>(r.right, x + 1);
                    r.bottom = std::max<LONG>(r.bottom, y + 1);
                }
        return r.right > r.left ? r : CRect();
    }

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    const uint32_t* Bits() const { ::GdiFlush(); return m_bits; }

    CDC dc;

private:
    int m_width;
    int m_height;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
    uint32_t* m_bits = nullptr;
};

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
