#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>
#include "platform/CDC.h"
#include "platform/CSplitterWnd.h"
#include "platform/CWnd.h"
#include "platform/CWinThread.h"

// What the test windows saw, in order.
using EventLog = std::vector<std::string>;

// A hidden top-level window: nothing is shown, so tests in parallel processes
// on the same display cannot disturb each other.
inline BOOL CreateHiddenTopLevel(CWnd& wnd, LPCSTR title = "test")
{
    return wnd.CreateEx(0, nullptr, title, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 320, 240, nullptr,
                        nullptr);
}

// Makes pane a plain visible child of the splitter at the id of (row, col).
inline BOOL CreatePaneAt(CWnd& pane, const CSplitterWnd& splitter, int row, int col, DWORD exStyle = 0)
{
    return pane.CreateEx(exStyle, CWnd::RegisterWndClass(0), "pane", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10,
                         splitter.m_hWnd,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(splitter.IdFromRowCol(row, col))));
}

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

// Runs the layer's own pre-translation and dispatch on this thread's queue
// until done() holds or timeoutMs passes; true when done() held.
template <class Done>
bool PumpUntil(Done done, DWORD timeoutMs = 5000)
{
    const DWORD start = ::GetTickCount();
    while (!done()) {
        DWORD spent = ::GetTickCount() - start;
        if (spent >= timeoutMs) return false;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, timeoutMs - spent, QS_ALLINPUT);
        MSG msg;
        while (!done() && ::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) return done();
            if (!AfxPreTranslateMessage(&msg)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageA(&msg);
            }
        }
    }
    return true;
}

// Handles whatever is queued now.
inline void PumpPending()
{
    MSG msg;
    for (int i = 0; i < 1000 && ::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        if (msg.message == WM_QUIT) break;
        if (!AfxPreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
}
