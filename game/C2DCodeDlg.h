#pragma once
#include <string>

#include "platform/CDialog.h"

// The skinned popup with the table's two-dimensional code: the skin's picture
// "2dCode" gives its size and shape, the code is stretched into it, "1088"
// opens the game's web page and "1087" hides the popup.
class C2DCodeDlg : public CDialog {
public:
    static constexpr int kCodeX = 35;
    static constexpr int kCodeY = 32;
    static constexpr int kCodeSize = 112;
    static constexpr COLORREF kShapeKey = RGB(255, 0, 255);
    static constexpr char kPagePath[] = "game/redez25.html";

    C2DCodeDlg();
    ~C2DCodeDlg() override;

    BOOL CreatePopup(CWnd* parent);
    // The table view's code picture; it stays the table view's.
    void SetCodeBitmap(HBITMAP code);
    // The home-page address the game's page lies under.
    void SetHomePageUrl(const std::string& url) { m_homePage = url; }
    // The page's address: the home page, a '/' when it has none at its end, the path.
    std::string GetPageUrl() const;

    // 0 x 0 without the skin's picture.
    SIZE GetSkinSize() const { return {m_width, m_height}; }
    bool HasShape() const { return m_shaped; }

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wp, LPARAM lp) override;
    BOOL OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override;

private:
    void Paint(HDC dc);
    void OpenPage();

    HBITMAP m_code = nullptr;
    HBITMAP m_skin = nullptr;   // the library's fresh copy, owned
    HDC m_memory = nullptr;
    HGDIOBJ m_memoryOld = nullptr;
    int m_width = 0;
    int m_height = 0;
    bool m_shaped = false;
    std::string m_homePage;
};
