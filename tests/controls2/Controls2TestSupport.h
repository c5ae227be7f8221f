#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "controls/CCustomTabCtrl.h"
#include "tests/controls/ControlsTestSupport.h"

// One notification of a tab strip as its parent saw it.
struct SeenNotify {
    int code;
    TabNotifyRecord record;
};

// A hidden parent that keeps every tab strip notification, answers code 4
// (a rename about to be accepted) with renameAnswer, and runs the posted
// steps that tests put into modal loops.
class TabParent : public CWnd {
public:
    static constexpr UINT kStep = WM_APP + 1;

    std::vector<SeenNotify> seen;
    LRESULT renameAnswer = 0;
    std::vector<std::function<void()>> steps;

    BOOL OnNotify(WPARAM, LPARAM lp, LRESULT* result) override
    {
        const auto* record = reinterpret_cast<const TabNotifyRecord*>(lp);
        seen.push_back(SeenNotify{static_cast<int>(record->hdr.code), *record});
        *result = static_cast<int>(record->hdr.code) == kTabNotifyRename ? renameAnswer : 0;
        return TRUE;
    }
    BOOL OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override
    {
        if (msg == kStep) {
            const size_t i = static_cast<size_t>(wp);
            if (i < steps.size()) steps[i]();
            *result = 0;
            return TRUE;
        }
        return CWnd::OnWndMsg(msg, wp, lp, result);
    }
    // Queues step i to run when some message loop dispatches it.
    void Post(size_t i) { PostMessage(kStep, i, 0); }

    std::vector<int> Codes() const
    {
        std::vector<int> codes;
        for (const SeenNotify& s : seen) codes.push_back(s.code);
        return codes;
    }
    int CountOf(int code) const
    {
        int n = 0;
        for (const SeenNotify& s : seen)
            if (s.code == code) ++n;
        return n;
    }
};

// Paints a window and every visible child below it into the canvas, the way
// the screen would show them (children after their parent, bottom of the
// z-order first).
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
    std::vector<HWND> children;
    for (HWND c = ::GetWindow(window, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) children.push_back(c);
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (!(::GetWindowLongA(*it, GWL_STYLE) & WS_VISIBLE)) continue;
        POINT origin{0, 0};
        ::MapWindowPoints(*it, window, &origin, 1);
        RenderWindowTree(*it, canvas, x + origin.x, y + origin.y);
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

// A bitmap of width x height whose pixel (x, y) is colour(x, y); the caller owns it.
inline HBITMAP MakePatternBitmap(int width, int height, const std::function<COLORREF(int, int)>& colour)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    auto* pixels = static_cast<uint32_t*>(bits);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const COLORREF c = colour(x, y);
            pixels[y * width + x] = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
        }
    return bitmap;
}
