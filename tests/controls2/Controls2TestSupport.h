#pragma once
#include <gtest/gtest.h>

#include <functional>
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

// A bitmap of width x height whose pixel (x, y) is colour(x, y); the caller owns it.
inline HBITMAP MakePatternBitmap(int width, int height, const std::function<COLORREF(int, int)>& colour)
{
    uint32_t* pixels = nullptr;
    HBITMAP bitmap = CreateTopDownDib(width, height, &pixels);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const COLORREF c = colour(x, y);
            pixels[y * width + x] = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
        }
    return bitmap;
}
