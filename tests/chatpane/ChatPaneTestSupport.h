#pragma once
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/CGameChatView.h"
#include "framework/CGameTableView.h"
#include "res/ChatPaneRes.h"
#include "res/TablePaneRes.h"
#include "tests/chatlines/ChatLineTestSupport.h"

// Messages waiting for the thread's windows, handled now.
inline void PumpMessages()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (!CWnd::WalkPreTranslateTree(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
}

// Destroys the pane, then its host window, and handles what they left posted.
inline void DestroyPaneAndHost(CWnd& pane, CWnd& host)
{
    if (pane.m_hWnd)
        pane.DestroyWindow();
    if (host.m_hWnd)
        host.DestroyWindow();
    PumpMessages();
}

// The chat pane with the application replaced: its answers, the requests it sends,
// its tick and the links it opens are the test's.
class TestChatPane : public CGameChatView {
public:
    TestChatPane() : CGameChatView(IDD_CHAT_PANE) { m_bAutoDelete = FALSE; }

    FakeChatContext context;
    std::vector<std::pair<int32_t, std::string>> sent;
    std::vector<std::string> appLines;
    std::vector<std::pair<std::string, int>> opened;
    uint64_t tick = 100000;

protected:
    std::unique_ptr<IChatLineContext> MakeLineContext() const override
    {
        return std::make_unique<FakeChatContext>(context);
    }
    bool SendChatRequest(int32_t code, const std::string& text) override
    {
        sent.emplace_back(code, text);
        return true;
    }
    uint64_t GetTickMs() const override { return tick; }
    void ShowAppLine(const std::string& line) override
    {
        appLines.push_back(line);
        AppendChatLine(m_hWnd, line.c_str());
    }
    void OpenLink(const std::string& target, int signFlag) override { opened.emplace_back(target, signFlag); }
};

// The table pane painting its background, with the room type and the frame the test gives.
class TestTablePane : public CGameTableView {
public:
    TestTablePane() : CGameTableView(IDD_TABLE_PANE) { m_bAutoDelete = FALSE; }

    int32_t roomType = 0;
    CWnd* frame = nullptr;
    std::vector<bool> visibleAtSkinCall;  // one entry per call of the skin library

    void OnDraw(CDC* dc) override
    {
        RECT client;
        GetClientRect(&client);
        FillBackground(dc, client);
    }

protected:
    int32_t GetRoomType() const override { return roomType; }
    CWnd* GetStartTimeoutWindow() const override { return frame; }
    void SkinBeforeHide() override { visibleAtSkinCall.push_back(IsWindowVisible() != FALSE); }
};

// A 20 x 20 24-bit picture file of one colour with a white border (the mask colour).
inline bool WriteFaceBitmap(const std::string& path, COLORREF colour)
{
    constexpr int kSize = 20;
    constexpr int kRow = kSize * 3;  // already a multiple of 4
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    info.biSize = sizeof(info);
    info.biWidth = kSize;
    info.biHeight = kSize;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biSizeImage = kRow * kSize;
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof(file) + sizeof(info);
    file.bfSize = file.bfOffBits + info.biSizeImage;
    std::vector<uint8_t> pixels(info.biSizeImage);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const bool border = x < 2 || y < 2 || x >= kSize - 2 || y >= kSize - 2;
            const COLORREF c = border ? RGB(255, 255, 255) : colour;
            uint8_t* p = &pixels[size_t(y) * kRow + size_t(x) * 3];
            p[0] = GetBValue(c);
            p[1] = GetGValue(c);
            p[2] = GetRValue(c);
        }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(&file, sizeof(file), 1, f) == 1 && std::fwrite(&info, sizeof(info), 1, f) == 1 &&
              std::fwrite(pixels.data(), pixels.size(), 1, f) == 1;
    ok = std::fclose(f) == 0 && ok;
    return ok;
}

// A hall folder of its own under the temporary folder, with the face folder's
// pictures and face.ini; removed again by the destructor.
class TempHallFolder {
public:
    TempHallFolder();
    ~TempHallFolder();
    const std::string& FaceDir() const { return m_faceDir; }
    void AddFile(const std::string& name, const std::string& bytes);
    void AddFace(const std::string& name, COLORREF colour, bool readOnly = false);

private:
    std::string m_root;
    std::string m_faceDir;
    std::vector<std::string> m_files;
    std::vector<std::string> m_folders;
};
