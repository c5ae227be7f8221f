/*
 * Gives the image tests a drawing surface whose pixels they can read, the folders of the files
 * under test, and small helpers for bitmap sizes and colours. A test draws through the canvas's
 * device context with GDI and then reads the result from the same memory. Colours go in as
 * COLORREF but come back with red and blue in the opposite order.
 */
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

#include "framework/FrameworkPaths.h"

// A 32-bit top-down DIB section selected into a memory device context, so
// that what is drawn can be read back pixel by pixel.
class Canvas {
public:
    Canvas(int width, int height) : m_width(width), m_height(height)
    {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        // A negative height stores the top row first, which At relies on for its index. Rows of
        // 32-bit pixels need no padding, so they follow each other directly.
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        // The pixel memory belongs to the bitmap, so a pointer from Bits() is good only as long as
        // the canvas lives.
        m_bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        m_bits = static_cast<uint32_t*>(bits);
        m_dc = ::CreateCompatibleDC(nullptr);
        m_old = ::SelectObject(m_dc, m_bitmap);
    }
    ~Canvas()
    {
        ::SelectObject(m_dc, m_old);
        ::DeleteDC(m_dc);
        ::DeleteObject(m_bitmap);
    }
    // A copy would delete the same GDI handles a second time.
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // The constructor reports no failure, so tests ask here before they draw or read.
    bool Ready() const { return m_bits && m_dc; }
    HDC Dc() const { return m_dc; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    const uint32_t* Bits() const { return m_bits; }
    // 0x00RRGGBB.
    uint32_t At(int x, int y) const
    {
        ::GdiFlush();
        // GDI may batch its drawing, hence the flush before the read. On a canvas 100 wide, At(3,
        // 2) reads element 203. The mask drops the top byte, which is no part of the colour.
        return m_bits[static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)] & 0xFFFFFF;
    }
    void Fill(COLORREF colour)
    {
        HBRUSH brush = ::CreateSolidBrush(colour);
        const RECT all = {0, 0, m_width, m_height};
        ::FillRect(m_dc, &all, brush);
        ::DeleteObject(brush);
    }

private:
    int m_width;
    int m_height;
    HBITMAP m_bitmap = nullptr;
    uint32_t* m_bits = nullptr;
    HDC m_dc = nullptr;
    HGDIOBJ m_old = nullptr;
};

// The test program sits in the runtime folder beside the test hall, whose
// folder is the hall's folder of the client.
inline std::string ProgramFolder()
{
    char path[MAX_PATH] = "";
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path);
    const size_t slash = folder.find_last_of("\\/");
    // The trailing separator is kept, so callers append a name directly.
    return slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
}

inline std::string HallFolder()
{
    return HallDirOf(ProgramFolder() + "testhall.exe");
}

inline std::string SkinFolder()
{
    // Unlike ProgramFolder, this ends without a separator; callers add their own.
    return ProgramFolder() + "skins\\skin1";
}

inline SIZE BitmapSize(HBITMAP bitmap, int* bitsPerPixel = nullptr)
{
    BITMAP info = {};
    // On failure the size is 0 x 0 and bitsPerPixel keeps the value the caller gave it.
    if (!bitmap || !::GetObjectA(bitmap, sizeof info, &info)) return SIZE{0, 0};
    if (bitsPerPixel) *bitsPerPixel = info.bmBitsPixel;
    return SIZE{info.bmWidth, info.bmHeight};
}

inline int Channel(uint32_t rgb, int shift)
{
    return static_cast<int>(rgb >> shift & 0xFF);
}

// Within tolerance on each of red, green and blue.
inline bool Near(uint32_t a, uint32_t b, int tolerance = 3)
{
    for (int shift : {0, 8, 16}) {
        // Channel returns int so that the difference can be negative; unsigned values would wrap.
        // With the default tolerance, 96 and 99 match but 96 and 100 do not.
        const int d = Channel(a, shift) - Channel(b, shift);
        if (d > tolerance || d < -tolerance) return false;
    }
    return true;
}
