/*
 * Draws a window and its visible descendants into an off-screen bitmap and writes that out as a
 * BMP file. CapturePhase makes a numbered file name and calls SaveWindowPicture, which sizes a
 * Canvas to the client area, has RenderTree fill it and then writes two headers and the pixel
 * rows. The headers describe the same bottom-up 24-bit layout as the DIB section, so the bits go
 * out in one write without conversion.
 */
#include "framework/WindowCapture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "transport/Log.h"

namespace {

// A 24-bit DIB section selected into a memory DC.
struct Canvas {
    Canvas(int w, int h) : width(w), height(h)
    {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = w;
        info.bmiHeader.biHeight = h;  // bottom-up, as a BMP file keeps its rows
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 24;
        info.bmiHeader.biCompression = BI_RGB;
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (dc && bitmap)
            old = SelectObject(dc, bitmap);
    }
    ~Canvas()
    {
        // GDI does not delete a bitmap that is still selected into a DC, so the old object goes
        // back first.
        if (old)
            SelectObject(dc, old);
        if (bitmap)
            DeleteObject(bitmap);
        if (dc)
            DeleteDC(dc);
    }
    // A copy would release the same GDI handles a second time.
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    bool Ok() const { return dc && bitmap && bits; }

    int width;
    int height;
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    void* bits = nullptr;
};

std::vector<HWND> VisibleChildrenBottomUp(HWND window)
{
    std::vector<HWND> children;
    for (HWND c = GetWindow(window, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (GetWindowLongA(c, GWL_STYLE) & WS_VISIBLE)
            children.push_back(c);
    // GetWindow walks siblings from the top of the Z order down. Reversed, the topmost sibling
    // paints last and covers the others.
    std::reverse(children.begin(), children.end());
    return children;
}

// Each window paints its client area over a copy of what lies under it, with
// its own origin, since controls clip to their client rectangle.
void RenderTree(HWND window, Canvas& canvas, int x, int y)
{
    RECT client;
    GetClientRect(window, &client);
    if (client.right > 0 && client.bottom > 0) {
        Canvas own(client.right, client.bottom);
        if (own.Ok()) {
            BitBlt(own.dc, 0, 0, client.right, client.bottom, canvas.dc, x, y, SRCCOPY);
            SendMessageA(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(own.dc), 0);
            SendMessageA(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(own.dc), PRF_CLIENT);
            BitBlt(canvas.dc, x, y, client.right, client.bottom, own.dc, 0, 0, SRCCOPY);
        }
    }
    for (HWND child : VisibleChildrenBottomUp(window)) {
        // The child's client origin in its parent's client coordinates; added to x and y it gives
        // the child's place on the canvas.
        POINT origin{0, 0};
        MapWindowPoints(child, window, &origin, 1);
        RenderTree(child, canvas, x + origin.x, y + origin.y);
    }
}

}  // namespace

bool SaveWindowPicture(HWND window, const std::string& path)
{
    RECT client = {};
    if (!window || !GetClientRect(window, &client) || client.right <= 0 || client.bottom <= 0)
        return false;
    Canvas canvas(client.right, client.bottom);
    if (!canvas.Ok())
        return false;
    RenderTree(window, canvas, 0, 0);
    // GDI may still hold batched drawing, which has to reach the DIB's memory before the bits are
    // read directly.
    GdiFlush();
    // BMP rows are padded to four bytes: a width of 5 needs 15 bytes and takes 16.
    const DWORD stride = DWORD((canvas.width * 3 + 3) & ~3);
    const DWORD imageSize = stride * DWORD(canvas.height);
    BITMAPFILEHEADER file = {};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    file.bfSize = file.bfOffBits + imageSize;
    BITMAPINFOHEADER header = {};
    header.biSize = sizeof(header);
    header.biWidth = canvas.width;
    header.biHeight = canvas.height;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    header.biSizeImage = imageSize;
    bool saved = false;
    if (std::FILE* out = std::fopen(path.c_str(), "wb")) {
        saved = std::fwrite(&file, sizeof(file), 1, out) == 1 && std::fwrite(&header, sizeof(header), 1, out) == 1 &&
                std::fwrite(canvas.bits, imageSize, 1, out) == 1;
        // fclose stands first so that the file is closed even after a failed write, and a failed
        // close also counts as not saved.
        saved = std::fclose(out) == 0 && saved;
    }
    return saved;
}

std::string CaptureFolder()
{
    const char* folder = std::getenv("HZQ_CAPTURE_DIR");
    return folder ? std::string(folder) : std::string();
}

bool CapturePhase(HWND window, const char* name)
{
    // Counts attempts: a picture that could not be saved still uses up its number.
    static int taken = 0;
    const std::string folder = CaptureFolder();
    if (folder.empty() || !name)
        return false;
    char file[96];
    std::snprintf(file, sizeof(file), "\\phase-%02d-%.60s.bmp", ++taken, name);
    const bool saved = SaveWindowPicture(window, folder + file);
    LogWrite("Capture: phase %d %.60s%s", taken, name, saved ? "" : " (not saved)");
    return saved;
}
