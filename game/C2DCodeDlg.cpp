/*
 * Shows a popup shaped like its skin picture, with a borrowed code bitmap stretched on top.
 * OnInitDialog loads the skin, takes size, region and button places from it and keeps it selected
 * in a memory DC, from which Paint copies for both WM_PAINT and WM_PRINTCLIENT. Button clicks
 * arrive in OnCommand, which opens the page address or hides the window.
 */
#include "game/C2DCodeDlg.h"

#include "framework/SkinLibrary.h"
#include "framework/UrlOpener.h"
#include "framework/UrlShell.h"
#include "game/TableTestHooks.h"
#include "res/GameDialogsRes.h"
#include "transport/Log.h"

C2DCodeDlg::C2DCodeDlg() : CDialog(IDD_2DCODE) {}

C2DCodeDlg::~C2DCodeDlg()
{
    // The skin must leave the memory DC before it can be deleted, so the DC goes first and the
    // bitmap after it.
    if (m_memory) {
        ::SelectObject(m_memory, m_memoryOld);
        ::DeleteDC(m_memory);
    }
    if (m_skin) ::DeleteObject(m_skin);
}

BOOL C2DCodeDlg::CreatePopup(CWnd* parent)
{
    return Create(IDD_2DCODE, parent);
}

void C2DCodeDlg::SetCodeBitmap(HBITMAP code)
{
    // Only the handle is kept, so the bitmap has to outlive its use here or be replaced by another
    // call. The destructor leaves it alone.
    m_code = code;
    if (m_hWnd) Invalidate();
}

std::string C2DCodeDlg::GetPageUrl() const
{
    // An empty result tells OpenPage that there is nothing to open.
    if (m_homePage.empty()) return {};
    std::string url = m_homePage;
    if (url.back() != '/') url += '/';
    return url + kPagePath;
}

BOOL C2DCodeDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CSkinLibrary& skin = CSkinLibrary::Instance();
    m_skin = skin.GetBitmapRes("2dCode");
    if (m_skin && skin.GetBitmapSize(m_skin, m_width, m_height) && m_width > 0 && m_height > 0) {
        SetWindowPos(nullptr, 0, 0, m_width, m_height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        if (HRGN shape = skin.CreateRgnFromBitmap(m_skin, kShapeKey)) {
            // Once set, the region is the system's: it is never deleted here.
            m_shaped = SetWindowRgn(shape, TRUE) != 0;
            if (!m_shaped) ::DeleteObject(shape);
        }
        m_memory = ::CreateCompatibleDC(nullptr);
        if (m_memory) m_memoryOld = ::SelectObject(m_memory, m_skin);
        const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
        // Both buttons hang on the right edge, this one also on the bottom: a skin of 200 x 180
        // puts it at 115, 138.
        if (CWnd* page = GetDlgItem(IDC_CODE_PAGE)) page->SetWindowPos(nullptr, m_width - 85, m_height - 42, 60, 22, flags);
        if (CWnd* close = GetDlgItem(IDC_CODE_CLOSE)) close->SetWindowPos(nullptr, m_width - 25, 5, 19, 16, flags);
    } else {
        // Without its picture the popup has no size and nothing to show.
        m_width = m_height = 0;
        if (m_skin) ::DeleteObject(m_skin);
        m_skin = nullptr;
        LogWriteLine("two-dimensional code: the skin has no picture \"2dCode\"");
    }
    return TRUE;
}

void C2DCodeDlg::Paint(HDC dc)
{
    // The skin goes down first, since the code is drawn over part of it. Without a code bitmap the
    // skin alone is shown.
    if (m_memory) ::BitBlt(dc, 0, 0, m_width, m_height, m_memory, 0, 0, SRCCOPY);
    if (!m_code) return;
    BITMAP info{};
    if (!::GetObjectA(m_code, sizeof(info), &info) || info.bmWidth <= 0 || info.bmHeight <= 0) return;
    HDC source = ::CreateCompatibleDC(dc);
    if (!source) return;
    HGDIOBJ old = ::SelectObject(source, m_code);
    ::SetStretchBltMode(dc, COLORONCOLOR);
    ::StretchBlt(dc, kCodeX, kCodeY, kCodeSize, kCodeSize, source, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
    ::SelectObject(source, old);
    ::DeleteDC(source);
}

void C2DCodeDlg::OpenPage()
{
    const std::string url = GetPageUrl();
    if (url.empty()) {
        LogWriteLine("two-dimensional code: no home page to open");
        return;
    }
    GetApplicationUrlOpener().OpenInBrowser(url, false);
}

BOOL C2DCodeDlg::OnCommand(WPARAM wp, LPARAM lp)
{
    if (HIWORD(wp) == BN_CLICKED) {
        switch (LOWORD(wp)) {
        case IDC_CODE_PAGE:
            OpenPage();
            return TRUE;
        case IDC_CODE_CLOSE:
            // Hiding keeps the window, its skin and its region for the next time it is shown.
            ShowWindow(SW_HIDE);
            return TRUE;
        default:
            break;
        }
    }
    return CDialog::OnCommand(wp, lp);
}

BOOL C2DCodeDlg::OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result)
{
    switch (msg) {
    case WM_PAINT:
        if (IsIconic()) break;
        {
            PAINTSTRUCT ps;
            HDC dc = ::BeginPaint(m_hWnd, &ps);
            Paint(dc);
            ::EndPaint(m_hWnd, &ps);
        }
        *result = 0;
        return TRUE;
    case WM_PRINTCLIENT:
        // The caller supplies the DC in wp, so there is no BeginPaint here.
        Paint(reinterpret_cast<HDC>(wp));
        *result = 0;
        return TRUE;
    case WM_ERASEBKGND:
        // The skin's picture covers the whole face.
        if (!m_memory) break;
        *result = TRUE;
        return TRUE;
    case WM_SHOWWINDOW:
        // Reported on showing only, not on hiding; the message still goes on to the base class.
        if (wp) TableTestHooks::On2DCodeShown(m_hWnd);
        break;
    default:
        break;
    }
    return CDialog::OnWndMsg(msg, wp, lp, result);
}
