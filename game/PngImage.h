#pragma once
// A PNG picture with alpha for the table's play animations: loaded from a
// file, mirrored left to right, drawn stretched with per-pixel alpha.

#include <windows.h>

#include <string>

#include "game/PremultipliedImage.h"

class CPngImage {
public:
    CPngImage() = default;
    ~CPngImage();
    CPngImage(const CPngImage&) = delete;
    CPngImage& operator=(const CPngImage&) = delete;

    // A missing or bad file leaves the picture empty (and drawing it does nothing).
    bool Load(const std::string& path);
    // Mirrors the colour and the alpha channel together.
    void Mirror();
    void Destroy();

    bool IsValid() const { return !m_pixels.IsEmpty(); }
    int GetWidth() const { return m_pixels.Width(); }
    int GetHeight() const { return m_pixels.Height(); }
    const PremultipliedImage& Pixels() const { return m_pixels; }

    // Stretched into the rectangle over what the device context holds.
    bool Draw(HDC dc, const RECT& rect) const;

private:
    bool MakeSection() const;
    void DropSection() const;

    PremultipliedImage m_pixels;
    // A 32-bit DIB section of the pixels, made at the first draw.
    mutable HBITMAP m_section = nullptr;
};
