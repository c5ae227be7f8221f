/*
 * Builds the test game's window from panes that are members of the frame, places them at each
 * layout, and saves bitmaps of the window when a capture folder is set. OnCreateClient makes the
 * pane windows, and until they exist the getters return null and RecalcLayout stops after the base
 * class's part. OnEnteredTable tells the panes first, then lays out, logs the player rows and
 * captures, so the picture shows the entered state. OnWndMsg adds one more picture after the first
 * downloaded notice, guarded by m_noticeCaptured.
 */
#include "tests/tablegame/CTableGameFrame.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "framework/WindowCapture.h"
#include "platform/CView.h"
#include "res/ChatPaneRes.h"
#include "res/PlayerListRes.h"
#include "res/TablePaneRes.h"
#include "transport/Log.h"

CTableGameFrame::CTableGameFrame() : m_table(IDD_TABLE_PANE)
{
    // Members of the frame: they go with it, not with their windows.
    m_table.m_bAutoDelete = FALSE;
}

// Null before the pane's window is made and after it is destroyed, so callers must test the result
// even though the member itself lives as long as the frame. The two getters below follow the same
// rule.
CGameTableView* CTableGameFrame::GetTableView()
{
    return m_table.GetSafeHwnd() ? &m_table : nullptr;
}

CGameChatView* CTableGameFrame::GetChatView()
{
    return m_chat.GetSafeHwnd() ? &m_chat : nullptr;
}

CGamePlayerView* CTableGameFrame::GetPlayerView()
{
    return m_players.GetSafeHwnd() ? &m_players : nullptr;
}

BOOL CTableGameFrame::OnCreateClient(CREATESTRUCTA* cs, CCreateContext* context)
{
    // The document's view stays as the frame's pane, hidden behind the game's own.
    if (!CGameFrameWnd::OnCreateClient(cs, context))
        return FALSE;
    if (CView* view = GetActiveView())
        view->ShowWindow(SW_HIDE);
    // A placeholder size: RecalcLayout gives the panes their real places.
    const RECT none = {0, 0, 10, 10};
    const DWORD style = WS_CHILD | WS_VISIBLE;
    // The chain stops at the first pane that fails, so the ones after it are not attempted.
    if (!m_table.Create(nullptr, nullptr, style, none, this, kTableId) ||
        !m_players.Create(nullptr, nullptr, style, none, this, kPlayersId) ||
        !m_chat.Create(nullptr, nullptr, style, none, this, kChatId)) {
        LogWrite("Table game: a pane could not be made");
        return FALSE;
    }
    return TRUE;
}

void CTableGameFrame::RecalcLayout()
{
    CGameFrameWnd::RecalcLayout();
    // A layout can be asked for before OnCreateClient has made the panes, and MoveWindow needs a
    // window.
    if (!m_hWnd || !m_table.GetSafeHwnd() || !m_players.GetSafeHwnd() || !m_chat.GetSafeHwnd())
        return;
    RECT client = {};
    GetClientRect(&client);
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    // At a client width of 1001 the table gets 750, and the right column takes the remaining 251,
    // so rounding leaves no gap.
    const int left = width * 3 / 4;
    int listHeight = GetPlayerPaneHeight();
    // A missing or oversized pane height falls back to a third. With a client height of 600, a
    // wanted 350 is above 300 and becomes 200.
    if (listHeight <= 0 || listHeight > height / 2)
        listHeight = height / 3;
    m_table.MoveWindow(0, 0, left, height);
    m_players.MoveWindow(left, 0, width - left, listHeight);
    m_chat.MoveWindow(left, listHeight, width - left, height - listHeight);
}

void CTableGameFrame::OnEnteredTable()
{
    // SendMessage returns only when the pane has handled the message, so the steps below see its
    // result.
    for (CWnd* pane : {static_cast<CWnd*>(&m_table), static_cast<CWnd*>(&m_players), static_cast<CWnd*>(&m_chat)})
        pane->SendMessage(WM_FRAME_ENTERED_TABLE);
    const char* clock = std::getenv("HZQ_TEST_CLOCK");
    if (clock && std::strcmp(clock, "1") == 0)
        m_table.StartClock();
    RecalcLayout();
    m_players.LogRows("entered");
    Capture("frame-entered");
}

BOOL CTableGameFrame::OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result)
{
    const BOOL handled = CGameFrameWnd::OnWndMsg(msg, wp, lp, result);
    // The first notice only: the test reads the picture while later ones come.
    if (msg == WM_NOTICE_DOWNLOADED && !m_noticeCaptured) {
        // Set before Capture, whose forced redraw sends further messages through this method.
        m_noticeCaptured = true;
        Capture("frame-notice");
    }
    return handled;
}

void CTableGameFrame::Capture(const char* name)
{
    const std::string folder = CaptureFolder();
    // Without a folder, capturing is off and the window is not even redrawn.
    if (folder.empty() || !m_hWnd)
        return;
    // RDW_UPDATENOW makes the frame and its children paint before the call returns, so the copy
    // below is current.
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_ERASE);
    const bool saved = SaveFramePicture(folder + "\\" + name + ".bmp");
    LogWrite("Capture: %s%s", name, saved ? "" : " (not saved)");
}

bool CTableGameFrame::SaveFramePicture(const std::string& path)
{
    // The panes paint only on WM_PAINT, so the picture is read from the frame's
    // own window surface, where they have painted.
    RECT rect = {};
    ::GetWindowRect(m_hWnd, &rect);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0)
        return false;
    // The window DC covers title bar and borders too, which matches the size taken from
    // GetWindowRect.
    HDC window = ::GetWindowDC(m_hWnd);
    HDC memory = ::CreateCompatibleDC(window);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    // A positive height means rows run bottom-up, the order a bitmap file uses, so the bits can be
    // written unchanged.
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bool saved = false;
    if (window && memory && bitmap && bits) {
        // The old object is kept because a bitmap still selected into a DC cannot be deleted.
        // GdiFlush completes the batched copy before the bits are read directly.
        HGDIOBJ old = ::SelectObject(memory, bitmap);
        ::BitBlt(memory, 0, 0, width, height, window, 0, 0, SRCCOPY | CAPTUREBLT);
        ::GdiFlush();
        // Rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes 16.
        const DWORD stride = (DWORD(width) * 3 + 3) & ~3u;
        BITMAPFILEHEADER file = {};
        file.bfType = 0x4D42;
        file.bfOffBits = sizeof(file) + sizeof(info.bmiHeader);
        file.bfSize = file.bfOffBits + stride * DWORD(height);
        std::FILE* out = std::fopen(path.c_str(), "wb");
        if (out) {
            saved = std::fwrite(&file, sizeof(file), 1, out) == 1 &&
                    std::fwrite(&info.bmiHeader, sizeof(info.bmiHeader), 1, out) == 1 &&
                    std::fwrite(bits, stride * DWORD(height), 1, out) == 1;
            // fclose stands first so that it runs even after a failed write. It can itself fail
            // while flushing, and then the picture does not count as saved.
            saved = std::fclose(out) == 0 && saved;
        }
        ::SelectObject(memory, old);
    }
    if (bitmap)
        ::DeleteObject(bitmap);
    if (memory)
        ::DeleteDC(memory);
    if (window)
        ::ReleaseDC(m_hWnd, window);
    return saved;
}
