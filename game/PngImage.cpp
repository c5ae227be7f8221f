/*
 * Keeps decoded pixels and a GDI copy of them that is built at the first draw and reused by later
 * ones. Whatever changes the pixels drops that copy first, so the next Draw rebuilds it from the
 * new ones.
 */
#include "game/PngImage.h"

#include <cstring>

CPngImage::~CPngImage()
{
    DropSection();
}

bool CPngImage::Load(const std::string& path)
{
    DropSection();
    return m_pixels.LoadPngFile(path);
}

void CPngImage::Mirror()
{
    DropSection();
    m_pixels.MirrorLeftRight();
}

void CPngImage::Destroy()
{
    DropSection();
    m_pixels.Clear();
}

void CPngImage::DropSection() const
{
    if (m_section) DeleteObject(m_section);
    m_section = nullptr;
}

bool CPngImage::MakeSection() const
{
    if (m_section) return true;
    if (m_pixels.IsEmpty()) return false;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = m_pixels.Width();
    info.bmiHeader.biHeight = -m_pixels.Height(); // top row first, as decoded
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!section || !bits) {
        if (section) DeleteObject(section);
        return false;
    }
    // 32-bit rows need no padding, so the pixel bytes match the section's layout and one copy
    // does.
    std::memcpy(bits, m_pixels.Pixels().data(), m_pixels.Pixels().size());
    GdiFlush();
    m_section = section;
    return true;
}

bool CPngImage::Draw(HDC dc, const RECT& rect) const
{
    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    if (!dc || w <= 0 || h <= 0 || !MakeSection()) return false;
    HDC source = CreateCompatibleDC(dc);
    if (!source) return false;
    HGDIOBJ old = SelectObject(source, m_section);
    // Constant alpha 255 leaves the blending to each pixel's own alpha, which AC_SRC_ALPHA takes
    // as already multiplied into the colour.
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    const BOOL drawn = AlphaBlend(dc, rect.left, rect.top, w, h, source, 0, 0, m_pixels.Width(), m_pixels.Height(), blend);
    // The section must leave the context here: DeleteObject fails on a bitmap still selected into
    // one.
    SelectObject(source, old);
    DeleteDC(source);
    return drawn != FALSE;
}
