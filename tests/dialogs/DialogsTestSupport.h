#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "controls/CSlidePopupDlg.h"
#include "framework/DialogHost.h"
#include "tests/controls/ControlsTestSupport.h"

// A host that answers from its fields and notes what the dialogs asked.
class FakeDialogHost : public IDialogHost {
public:
    std::string title;
    std::string skinPath;
    std::string portraitDir;
    std::string userName;
    int portrait = -1;
    INT_PTR iexploreResult = 42; // above 32: started
    std::vector<std::string> shellCalls; // "verb|file|parameters"
    std::vector<std::pair<std::string, bool>> signed_;
    std::vector<HallSignAnswer> answers;
    bool canDecipher = true;

    std::string GetWindowTitle() override { return title; }
    std::string AddHallSign(const std::string& url, bool sign) override
    {
        signed_.emplace_back(url, sign);
        return sign ? url + "?uid=7&sign=abc" : url;
    }
    INT_PTR ShellExecute(const char* verb, const char* file, const char* parameters, int) override
    {
        shellCalls.push_back(std::string(verb ? verb : "") + "|" + file + "|" + (parameters ? parameters : ""));
        return std::strcmp(file, "iexplore") == 0 ? iexploreResult : 42;
    }
    std::string GetSkinPath() override { return skinPath; }
    // The test's "cipher" turns every byte round.
    bool DecipherHallRecord(const void* in, size_t length, void* out) override
    {
        if (!canDecipher) return false;
        const auto* from = static_cast<const uint8_t*>(in);
        auto* to = static_cast<uint8_t*>(out);
        for (size_t i = 0; i < length; ++i) to[i] = static_cast<uint8_t>(~from[i]);
        return true;
    }
    void OnHallSignAnswer(const HallSignAnswer& answer) override { answers.push_back(answer); }
    std::string GetUserName(int32_t) override { return userName; }
    int GetUserPortrait(int32_t) override { return portrait; }
    std::string GetPortraitDir() override { return portraitDir; }
};

// Installs a fake host for one test.
class DialogTest : public ::testing::Test {
protected:
    void SetUp() override { SetDialogHost(&host); }
    void TearDown() override
    {
        PumpPending();
        SetDialogHost(nullptr);
    }
    FakeDialogHost host;
};

// A fresh folder under the temporary directory, for files a test writes.
inline std::string MakeTempFolder(const char* name)
{
    char temp[MAX_PATH] = "";
    ::GetTempPathA(MAX_PATH, temp);
    std::string folder = std::string(temp) + "hzq_dialogs_" + std::to_string(::GetCurrentProcessId()) + "_" + name + "\\";
    ::CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

inline void WriteTextFile(const std::string& path, const std::string& text)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

// A 24-bit bottom-up BMP file drawn by colourAt(x, y).
inline void WriteBmpFile(const std::string& path, int width, int height,
                         const std::function<COLORREF(int, int)>& colourAt)
{
    const int stride = (width * 3 + 3) & ~3;
    std::vector<uint8_t> pixels(static_cast<size_t>(stride) * height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const COLORREF c = colourAt(x, y);
            uint8_t* p = &pixels[static_cast<size_t>(height - 1 - y) * stride + x * 3];
            p[0] = GetBValue(c);
            p[1] = GetGValue(c);
            p[2] = GetRValue(c);
        }
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof(file) + sizeof(info);
    file.bfSize = file.bfOffBits + static_cast<DWORD>(pixels.size());
    info.biSize = sizeof(info);
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biSizeImage = static_cast<DWORD>(pixels.size());
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    std::fwrite(&file, sizeof(file), 1, f);
    std::fwrite(&info, sizeof(info), 1, f);
    std::fwrite(pixels.data(), 1, pixels.size(), f);
    std::fclose(f);
}

inline CRect ChildRectIn(HWND dialog, int id)
{
    CRect r;
    ::GetWindowRect(::GetDlgItem(dialog, id), &r);
    ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

inline std::string ItemText(HWND dialog, int id)
{
    char text[512] = "";
    ::GetDlgItemTextA(dialog, id, text, sizeof(text));
    return text;
}

// Whether the window had that timer running (it is stopped by asking).
inline bool HadTimer(HWND h, UINT_PTR id) { return ::KillTimer(h, id) != FALSE; }

// The control of the dialog that has the focus, or null. Another program's window
// can take the foreground and with it the dialog's activation, which leaves the
// thread without a focus: the dialog is made active again, which gives the focus
// back to the control that had it.
inline HWND FocusInDialog(HWND dialog)
{
    HWND focus = ::GetFocus();
    if (!focus || !::IsChild(dialog, focus)) {
        ::SetActiveWindow(dialog);
        focus = ::GetFocus();
    }
    return focus && ::IsChild(dialog, focus) ? focus : nullptr;
}

// A modal dialog whose script runs inside its own message loop: each step is a
// posted message, so the steps come in order after what they posted themselves.
// The steps are handed Self when a class derived from this one gives it.
template <class Dialog, class Self = void>
class Scripted : public Dialog {
public:
    using Script = std::conditional_t<std::is_void_v<Self>, Scripted, Self>;
    static constexpr UINT WM_STEP = WM_APP + 1;
    // A script that leaves its dialog open (a step lost, a key gone elsewhere)
    // fails the test when this timer goes off, instead of leaving it waiting.
    static constexpr UINT_PTR kWatchdogTimer = 0x5C71;
    static constexpr UINT kWatchdogMs = 30000;
    using Dialog::Dialog;

    std::vector<std::function<void(Script&)>> steps;

    HWND Item(int id) const { return ::GetDlgItem(this->m_hWnd, id); }
    // Runs the next step after everything posted so far.
    void Next(size_t step) { this->PostMessage(WM_STEP, step); }

    BOOL OnInitDialog() override
    {
        const BOOL result = Dialog::OnInitDialog();
        ::SetTimer(this->m_hWnd, kWatchdogTimer, kWatchdogMs, nullptr);
        if (!steps.empty()) Next(0);
        return result;
    }
    BOOL OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override
    {
        if (msg == WM_TIMER && wp == kWatchdogTimer) {
            ::KillTimer(this->m_hWnd, kWatchdogTimer);
            ADD_FAILURE() << "the scripted dialog was still open after " << kWatchdogMs << " ms";
            this->EndDialog(IDABORT);
            *result = 0;
            return TRUE;
        }
        if (msg == WM_STEP) {
            if (wp < steps.size()) steps[wp](static_cast<Script&>(*this));
            *result = 0;
            return TRUE;
        }
        return Dialog::OnWndMsg(msg, wp, lp, result);
    }
};

// A window that notes the messages of one number posted or sent to it.
class MessageSink : public CWnd {
public:
    explicit MessageSink(UINT message) : m_message(message) {}
    std::vector<std::pair<WPARAM, LPARAM>> received;
    std::vector<WPARAM> commands;

    BOOL OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override
    {
        if (msg == m_message) {
            received.emplace_back(wp, lp);
            *result = 0;
            return TRUE;
        }
        if (msg == WM_COMMAND) commands.push_back(wp);
        return CWnd::OnWndMsg(msg, wp, lp, result);
    }

private:
    UINT m_message;
};

// The slide popups move one step a tick of timer 10.
inline void StepPopup(HWND popup) { ::SendMessageA(popup, WM_TIMER, 10, 0); }

// Steps the popup until it is gone, at most ticks times; false when it stays.
inline bool SinkAway(HWND popup, int ticks)
{
    for (int i = 0; i < ticks && ::IsWindow(popup); ++i) StepPopup(popup);
    return !::IsWindow(popup);
}

// Steps the popup until its rise stops, at most ticks times.
inline void RiseFully(HWND popup, int ticks)
{
    for (int i = 0; i < ticks && HadTimer(popup, 10); ++i) {
        ::SetTimer(popup, 10, 10, nullptr);
        StepPopup(popup);
    }
}

// A click on one of the popup's static "buttons".
inline void ClickItem(HWND popup, int id)
{
    ::SendMessageA(popup, WM_COMMAND, MAKEWPARAM(id, STN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(popup, id)));
}

// The size of the bitmap a static item shows; empty without one.
inline CSize ItemBitmapSize(HWND dialog, int id)
{
    auto bitmap = reinterpret_cast<HBITMAP>(::SendDlgItemMessageA(dialog, id, STM_GETIMAGE, IMAGE_BITMAP, 0));
    BITMAP info{};
    if (!bitmap || !::GetObjectA(bitmap, sizeof(info), &info)) return CSize(0, 0);
    return CSize(info.bmWidth, info.bmHeight);
}

// A slide popup's test: none open before or after, and the player list's window
// that takes the answers the popup posts.
class SlidePopupTest : public DialogTest {
protected:
    explicit SlidePopupTest(UINT answerMessage) : players(answerMessage) {}
    void SetUp() override
    {
        DialogTest::SetUp();
        ASSERT_EQ(CSlidePopupDlg::GetOpenCount(), 0);
        ASSERT_TRUE(CreateHiddenTopLevel(players, "players"));
        host.userName = "张三&李四";
    }
    void TearDown() override
    {
        EXPECT_EQ(CSlidePopupDlg::GetOpenCount(), 0);
        players.DestroyWindow();
        DialogTest::TearDown();
    }

    // The risen popup stays on its timer; hidden unanswered, it sinks away within
    // ticks and posts nothing.
    void ExpectUnansweredSink(CSlidePopupDlg* popup, int ticks)
    {
        const HWND h = popup->m_hWnd;
        EXPECT_TRUE(HadTimer(h, 100));  // the stay
        ::SetTimer(h, 100, 30000, nullptr);
        popup->StartHiding();
        EXPECT_TRUE(SinkAway(h, ticks));
        PumpPending();
        EXPECT_TRUE(players.received.empty());
    }

    // Steps the popup a little, clicks answerId and then lateId (too late): it sinks
    // away within ticks and the players window got one answer for the requester.
    void ExpectOneAnswer(HWND popup, int answerId, int lateId, int ticks, WPARAM requester, LPARAM answer)
    {
        for (int i = 0; i < 5; ++i) StepPopup(popup);
        ClickItem(popup, answerId);
        ClickItem(popup, lateId);
        EXPECT_TRUE(SinkAway(popup, ticks));
        PumpPending();
        ASSERT_EQ(players.received.size(), 1u);
        EXPECT_EQ(players.received[0].first, requester);
        EXPECT_EQ(players.received[0].second, answer);
    }

    struct PortraitCase {
        const char* name;
        std::string dir;
        int portrait;
        CSize size;
    };
    // Each case's host answers, and the portrait the popup show() opens shows in portraitId.
    template <class Show>
    void ExpectPortraits(const std::vector<PortraitCase>& cases, int portraitId, Show show)
    {
        for (const PortraitCase& c : cases) {
            SCOPED_TRACE(c.name);
            host.portraitDir = c.dir;
            host.portrait = c.portrait;
            CSlidePopupDlg* popup = show();
            ASSERT_NE(popup, nullptr);
            EXPECT_EQ(ItemBitmapSize(popup->m_hWnd, portraitId), c.size);
            popup->DestroyWindow();
        }
    }

    // The risen popup's whole window, saved beside the test program: mostly teal.
    static void ExpectRisenScreenshot(HWND popup, int ticks, const char* name)
    {
        RiseFully(popup, ticks);
        CRect r;
        ::GetWindowRect(popup, &r);
        Canvas canvas(r.Width(), r.Height());
        RenderWindowTree(popup, canvas, 0, 0);
        SaveScreenshot(canvas, name);
        EXPECT_GT(canvas.Count(RGB(0, 128, 128)), r.Width() * r.Height() / 4);  // teal
    }

    MessageSink players;
};
