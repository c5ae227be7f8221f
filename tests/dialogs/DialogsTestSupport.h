#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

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
