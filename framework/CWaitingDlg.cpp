/*
 * Shows a text over a stretched skin picture with a moving bar on top, and passes on answers that
 * arrive by WM_COPYDATA. A skin change comes as a message carrying a heap block: OnSkinPath takes
 * the block over, stores its path and calls LoadSkin, which replaces the picture and the bar's
 * colours for the next paint. WM_SHOWWINDOW starts and stops the bar, and a timer set by Show ends
 * in Hide. Blocks may be made and freed on different threads, so the set that records them has its
 * own lock.
 */
#include "framework/CWaitingDlg.h"

#include <cstring>
#include <mutex>
#include <set>
#include <vector>

#include "controls/ControlGeometry.h"
#include "framework/DialogHost.h"
#include "framework/FrameworkPaths.h"
#include "framework/FrameworkText.h"
#include "platform/CPaintDC.h"
#include "transport/Log.h"
#include "transport/PlatformProfile.h"

namespace {

// Longest name read, without its terminator: the buffer in LoadSkin is one byte larger.
constexpr size_t kMaxBackgroundName = 257;
// Bounds the buffer that OnCopyData allocates from a length another process chose.
constexpr size_t kMaxHallPayload = 4096;
// Timers take at most USER_TIMER_MAXIMUM milliseconds.
constexpr int kMaxHideSeconds = 2000000;

// The blocks made here and not yet freed: any process can post the message, so
// only a block of this program's own is read and freed.
std::mutex g_blocksLock;
std::set<char*> g_blocks;

// Looks the block up and removes it in one step under the lock, so of two callers with the same
// pointer just one gets true and may delete it. The pointer is compared, not followed, so a stray
// value can be tested.
bool ForgetBlock(char* block)
{
    std::lock_guard<std::mutex> guard(g_blocksLock);
    return g_blocks.erase(block) != 0;
}

COLORREF ReadColour(const char* key, ColourRef defaultColour, const std::string& ini)
{
    char text[64] = "";
    ReadPrivateProfileString("CommColors", key, "", text, sizeof(text), ini.c_str());
    return ParseColor(text, defaultColour);
}

} // namespace

char* NewSkinPathBlock(const std::string& path)
{
    // The () zeroes the block, so after at most 259 copied bytes a terminator always remains.
    char* block = new char[kSkinPathBlockSize]();
    const size_t n = path.size() < kSkinPathBlockSize - 1 ? path.size() : kSkinPathBlockSize - 1;
    std::memcpy(block, path.data(), n);
    // Until this point no other thread knows the block, so the copy above needs no lock.
    std::lock_guard<std::mutex> guard(g_blocksLock);
    g_blocks.insert(block);
    return block;
}

void FreeSkinPathBlock(char* block)
{
    // A null pointer, or one already taken over by OnSkinPath, is left alone.
    if (block && ForgetBlock(block)) delete[] block;
}

CWaitingDlg::CWaitingDlg() : CDialog(IDD_WAITING_DIALOG) {}

// WM_DESTROY may have deleted the picture already; the handle is null then and nothing happens.
CWaitingDlg::~CWaitingDlg() { DeleteBackground(); }

BOOL CWaitingDlg::Create(CWnd* parent) { return CDialog::Create(IDD_WAITING_DIALOG, parent); }

void CWaitingDlg::Show(const char* text, int seconds)
{
    if (!m_hWnd) return;
    // The text is drawn without a background of its own, so the dialog behind it is repainted too,
    // or the old text would show through.
    Invalidate(TRUE);
    SetDlgItemText(IDC_WAIT_TEXT, text ? text : "");
    SetForegroundWindow();
    ShowWindow(SW_SHOWNORMAL);
    // A new text replaces the old one's time: a text shown to stay is not hidden
    // by the timer of the one before.
    KillTimer(kHideTimer);
    m_hideTimer = 0;
    if (seconds > 0) {
        // The cut also keeps the product in range: 2000000 * 1000 is 2,000,000,000, below the
        // timer limit of 2,147,483,647.
        if (seconds > kMaxHideSeconds) seconds = kMaxHideSeconds;
        m_hideTimer = SetTimer(kHideTimer, static_cast<UINT>(seconds) * 1000u);
    }
}

void CWaitingDlg::Hide()
{
    if (!m_hWnd) return;
    ShowWindow(SW_HIDE);
    // A Windows timer repeats until killed, so it is ended here also when the timer itself led to
    // this call.
    KillTimer(kHideTimer);
    m_hideTimer = 0;
}

BOOL CWaitingDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The bar must be attached before the skin message below, which sets its colours.
    m_bar.SubclassDlgItem(IDC_WAIT_BAR, this);
    if (IsWindowVisible()) m_bar.SetSpeed(kBarSpeedMs);
    // Sent, not posted: OnSkinPath has loaded the skin and freed the block by the time this
    // returns.
    SendMessage(WM_WAITING_SKIN_PATH, reinterpret_cast<WPARAM>(NewSkinPathBlock(GetDialogHost().GetSkinPath())));
    return TRUE;
}

void CWaitingDlg::DeleteBackground()
{
    if (m_background) ::DeleteObject(m_background);
    // Clearing the handle lets LoadSkin, WM_DESTROY and the destructor each call this without
    // deleting twice.
    m_background = nullptr;
}

// Takes ownership of a block made by NewSkinPathBlock. Null means no skin and clears the path; an
// unknown pointer is neither read nor freed, and the current skin stays.
void CWaitingDlg::OnSkinPath(char* block)
{
    if (block && !ForgetBlock(block)) {
        LogWrite("waiting dialog: a skin path block it did not make was ignored");
        return;
    }
    if (block) {
        // The length is bounded by the block's size, in case its terminator was overwritten after
        // it was made.
        m_skinIniPath.assign(block, ::strnlen(block, kSkinPathBlockSize));
        delete[] block;
    } else {
        m_skinIniPath.clear();
    }
    LoadSkin();
    Invalidate(TRUE);
}

void CWaitingDlg::LoadSkin()
{
    // The old picture goes first, so when a later step fails the dialog has none and is painted
    // plain.
    DeleteBackground();
    const std::string& ini = m_skinIniPath;
    if (!ini.empty()) {
        char name[kMaxBackgroundName + 1] = "";
        ReadPrivateProfileString("BitmapResource", "CommDlgBK", "", name, sizeof(name), ini.c_str());
        // The name is a file of the skin's own folder, nothing else.
        std::string file;
        if (name[0] && JoinInsideFolder(FolderOf(ini), name, file)) {
            m_background = static_cast<HBITMAP>(
                ::LoadImageA(nullptr, file.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
        } else if (name[0]) {
            LogWrite("waiting dialog: background name refused: %s", name);
        }
    }
    const COLORREF foreground = ini.empty() ? MakeColour(46, 70, 26) : ReadColour("WaitBarfg", MakeColour(46, 70, 26), ini);
    const COLORREF background =
        ini.empty() ? MakeColour(115, 148, 66) : ReadColour("WaitBarbg", MakeColour(115, 148, 66), ini);
    m_bar.SetColors(foreground, background);
}

void CWaitingDlg::PaintBackground(HDC dc) const
{
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    BITMAP info{};
    // A picture whose size cannot be read counts as none and gives the plain fill below.
    if (m_background && ::GetObjectA(m_background, sizeof(info), &info) && info.bmWidth > 0) {
        HDC memory = ::CreateCompatibleDC(dc);
        // GDI does not delete a bitmap that is selected into a DC, so the old one is put back
        // before the DC goes.
        HGDIOBJ old = ::SelectObject(memory, m_background);
        ::SetStretchBltMode(dc, COLORONCOLOR);
        ::StretchBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
        ::SelectObject(memory, old);
        ::DeleteDC(memory);
        return;
    }
    ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_BTNFACE));
}

void CWaitingDlg::OnCopyData(WPARAM sender, const COPYDATASTRUCT* data)
{
    if (!data || data->dwData != kHallCopyDataSignAnswer) return;
    IDialogHost& host = GetDialogHost();
    if (!host.IsHallSender(sender)) {
        LogWrite("waiting dialog: signature answer from another window ignored");
        return;
    }
    const size_t length = data->cbData;
    // The length must hold a whole answer and be a multiple of 16: 40 bytes are refused, since 40
    // % 16 is 8.
    if (!data->lpData || length < sizeof(HallSignAnswer) || length > kMaxHallPayload || length % 16 != 0) {
        LogWrite("waiting dialog: signature answer of %u bytes ignored", static_cast<unsigned>(length));
        return;
    }
    std::vector<uint8_t> plain(length);
    if (!host.DecipherHallRecord(data->lpData, length, plain.data())) return;
    HallSignAnswer answer;
    // Copied out of the byte buffer rather than cast; bytes after the answer are ignored.
    std::memcpy(&answer, plain.data(), sizeof(answer));
    host.OnHallSignAnswer(answer);
}

BOOL CWaitingDlg::OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result)
{
    switch (msg) {
    case WM_WAITING_SKIN_PATH:
        OnSkinPath(reinterpret_cast<char*>(wp));
        *result = 0;
        return TRUE;
    case WM_COPYDATA:
        OnCopyData(wp, reinterpret_cast<const COPYDATASTRUCT*>(lp));
        // The base class still gets the message and sets the result.
        break;
    case WM_TIMER:
        if (wp != kHideTimer) break;
        Hide();
        *result = 0;
        return TRUE;
    case WM_ERASEBKGND:
        // Without a picture the base class erases the background.
        if (!m_background) break;
        PaintBackground(reinterpret_cast<HDC>(wp));
        *result = TRUE;
        return TRUE;
    case WM_PAINT: {
        CPaintDC dc(this);
        PaintBackground(dc);
        // The background may just have been drawn over the bar, so it is painted again at once.
        m_bar.PaintNow();
        *result = 0;
        return TRUE;
    }
    case WM_PRINTCLIENT:
        PaintBackground(reinterpret_cast<HDC>(wp));
        *result = 0;
        return TRUE;
    case WM_CTLCOLORSTATIC:
        // Texts stand on the picture.
        ::SetBkMode(reinterpret_cast<HDC>(wp), TRANSPARENT);
        *result = reinterpret_cast<LRESULT>(::GetStockObject(NULL_BRUSH));
        return TRUE;
    // The default handling runs here for its result; returning TRUE keeps the base class from
    // handling the message twice.
    case WM_SHOWWINDOW:
        *result = Default();
        if (wp) m_bar.SetSpeed(kBarSpeedMs);
        else m_bar.Stop();
        return TRUE;
    // The timer is killed while the window handle is still valid; the base class then does its own
    // part.
    case WM_DESTROY:
        DeleteBackground();
        KillTimer(kHideTimer);
        m_hideTimer = 0;
        break;
    default:
        break;
    }
    return CDialog::OnWndMsg(msg, wp, lp, result);
}
