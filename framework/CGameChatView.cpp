/*
 * Runs a chat pane: it composes lines for server notifications, appends them to a rich text log,
 * and sends what the user types or the face they pick. A text for the pane travels as a pointer in
 * a window message sent by SendChatText, and OnWndMsg reads it only while that same thread's send
 * is in progress. The notification handlers hand a formatter call to Lines, then append the result
 * to this pane or route it through ShowAppLine. OnInitialUpdate must bind the log and create the
 * other controls before OnSize can lay them out. Typed lines and faces share one throttle, so
 * either can hold back the other.
 */
#include "framework/CGameChatView.h"

#include <cstdio>

#include "framework/AppPaths.h"
#include "framework/CGameApp.h"
#include "framework/ChatLineFaces.h"
#include "framework/ChatLineHallContext.h"
#include "framework/ChatLineText.h"
#include "framework/UrlOpener.h"
#include "framework/UrlShell.h"
#include "transport/GameConnection.h"
#include "transport/GameRequestRecords.h"
#include "transport/Log.h"

namespace {

// The most characters one fgets call takes from the history file. A longer line comes in as
// several entries: 1500 characters give one piece of 1024 and one with the rest.
constexpr size_t kHistoryLineChars = 1024;

// The text being sent by SendChatText on this thread.
thread_local const char* t_chatText = nullptr;

// The text in wParam when SendChatText of this thread sent it; null otherwise. No
// InSendMessage test: a line may be sent while a message from another thread is handled.
const char* OwnChatText(WPARAM wp)
{
    // Only the address is compared, so a foreign wParam is turned away without being read through.
    if (!t_chatText || wp != reinterpret_cast<WPARAM>(t_chatText))
        return nullptr;
    return t_chatText;
}

std::string TrimBlanks(const std::string& text)
{
    // Blanks inside the text stay: a tab, "a b" and a line end give "a b".
    const char* blanks = " \t\r\n";
    const size_t first = text.find_first_not_of(blanks);
    // Text made of blanks alone must leave here, since substr would throw if it were given npos as
    // its start.
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace

// Publishes the pointer in t_chatText for the length of the send, which is how OwnChatText
// recognises it. SendMessage returns only after the window has handled the message, so the text
// need not outlive this call. The variable is per thread: a pane owned by another thread would not
// find the pointer there, and would ignore the text. Returns 0 without a pane or a text.
LRESULT SendChatText(HWND chatPane, UINT message, const char* text, LPARAM lp)
{
    if (!chatPane || !text)
        return 0;
    // Sends can nest, because handling one text may lead to sending another. Putting back the
    // previous pointer instead of null keeps the outer text readable once the inner send is over.
    const char* const previous = t_chatText;
    t_chatText = text;
    const LRESULT result = ::SendMessageA(chatPane, message, reinterpret_cast<WPARAM>(text), lp);
    t_chatText = previous;
    return result;
}

void AppendChatLine(HWND chatPane, const char* line)
{
    SendChatText(chatPane, WM_CHAT_APPEND_LINE, line);
}

CGameChatView::CGameChatView(UINT templateId) : CGameFormView(templateId) {}

// The face panel gets a window only when the face button is first used, hence the test.
CGameChatView::~CGameChatView()
{
    if (m_facePanel.m_hWnd)
        m_facePanel.DestroyWindow();
}

// Calls make with a formatter built on a fresh context, so each line is composed from the
// application's present state. The formatter is built from the context by reference, so both stay
// alive until make has returned. The template's body is in this source file, so its uses belong
// here too.
template <typename Make>
ChatLines CGameChatView::Lines(Make make) const
{
    // An empty list lets the callers go on without a test of their own: their loops simply run
    // zero times.
    const std::unique_ptr<IChatLineContext> context = MakeLineContext();
    if (!context)
        return {};
    const ChatLineFormatter formatter(*context);
    return make(formatter);
}

std::unique_ptr<IChatLineContext> CGameChatView::MakeLineContext() const
{
    CGameApp* app = GetApp();
    if (!app)
        return nullptr;
    return std::make_unique<ChatLineHallContext>(app->Players(), app->GetGameId(), app->GetWindowTitle());
}

// A code other than kRequestChat goes out through SendChat2. The result is false without an
// application or a connection.
bool CGameChatView::SendChatRequest(int32_t code, const std::string& text)
{
    CGameApp* app = GetApp();
    CGameConnection* connection = app ? app->GetConnection() : nullptr;
    if (!connection)
        return false;
    return code == kRequestChat ? connection->SendChat(text.c_str()) : connection->SendChat2(text.c_str());
}

uint64_t CGameChatView::GetTickMs() const
{
    // The 64-bit count does not wrap after about 49.7 days as the 32-bit one does, so a later tick
    // never compares as smaller.
    return ::GetTickCount64();
}

// With the default MakeLineContext, Lines gives nothing when there is no application, so the
// fallback to this pane matters to direct callers and to classes that override the context.
void CGameChatView::ShowAppLine(const std::string& line)
{
    if (CGameApp* app = GetApp())
        app->ShowChatLine(line.c_str());
    else
        AppendChatLine(m_hWnd, line.c_str());
}

void CGameChatView::OpenLink(const std::string& target, int signFlag)
{
    CUrlOpener opener;
    // The URL functions and the allow list file are set before OpenInBrowser, the call that acts
    // on them.
    UseApplicationUrlFunctions(opener);
    opener.SetAllowListFile(GetAdvertDomainFile());
    opener.OpenInBrowser(target, signFlag != 0);
}

// OnEnterGame calls this last, so an override starts its work after the entry lines have been sent
// to the log.
void CGameChatView::StartNoticeDownload() {}

// Goes through the window message instead of calling m_log, so a derived OnWndMsg sees these lines
// too. The c_str pointers hold because each send finishes before the loop moves on.
void CGameChatView::AppendLines(const ChatLines& lines)
{
    for (const std::string& line : lines)
        AppendChatLine(m_hWnd, line.c_str());
}

void CGameChatView::ShowAppLines(const ChatLines& lines)
{
    for (const std::string& line : lines)
        ShowAppLine(line);
}

// --- sending ---------------------------------------------------------------------------

void CGameChatView::SendChatLine()
{
    if (!m_input.m_hWnd)
        return;
    const std::string line = ChatInputLine(m_input.GetWindowText());
    const uint64_t now = GetTickMs();
    // A refused line leaves the input as it was and does not reach Accept, so trying too early
    // does not count as a send.
    if (line.empty() || !m_throttle.MaySend(now))
        return;
    SendChatRequest(kRequestChat, line);
    // This way of sending writes its own echo at once, while SendChatLineAlt leaves the line to
    // the server's copy.
    AppendLines({ComposeChatLine(" 我说：<c=%d>%s<>\r\n", {kChatSpeechColour, ChatPlayerText(line)})});
    m_input.SetWindowText("");
    // The combo is created without CBS_SORT, so the history keeps the order of sending, and a line
    // sent twice is listed twice.
    m_input.AddString(line.c_str());
    m_throttle.Accept(now);
}

void CGameChatView::SendChatLineAlt()
{
    if (!m_input.m_hWnd)
        return;
    const std::string line = ChatInputLine(m_input.GetWindowText());
    const uint64_t now = GetTickMs();
    if (line.empty() || !m_throttle.MaySend(now))
        return;  // the text stays in the input
    // No echo: the line comes back from the server (211200).
    SendChatRequest(kRequestChat2, line);
    // Cleared only after the line has passed the throttle, then kept in the history as in
    // SendChatLine.
    m_input.SetWindowText("");
    m_input.AddString(line.c_str());
    m_throttle.Accept(now);
}

// Sends a face as a chat text over the same request as SendChatLine and echoes it locally. The
// input line and its history are left alone, so a half-typed line survives.
void CGameChatView::SendEmoticon(int face)
{
    const std::string text = ChatLineFormatter::EmoticonText(face);
    const uint64_t now = GetTickMs();
    // A face for which EmoticonText gives no text ends here, before anything is sent or counted.
    if (text.empty() || !m_throttle.MaySend(now))
        return;
    SendChatRequest(kRequestChat, text);
    AppendLines({ChatLineFormatter::EmoticonEcho(face)});
    m_throttle.Accept(now);
}

void CGameChatView::ShowNotice(const char* markup)
{
    if (!markup)
        return;
    // The wider settings must be in force while the markup is appended. AppendChatLine returns
    // only after the log has taken the text, so restoring them below cannot overtake the notice;
    // with a posted message it could.
    SetMaxMarkupSize(kNoticeSizeLimit);
    EnableLinks(TRUE);
    AppendChatLine(m_hWnd, markup);
    EnableLinks(FALSE);
    SetMaxMarkupSize(kChatSizeLimit);
}

// --- the lines -------------------------------------------------------------------------

void CGameChatView::OnLookerArrived(const PlayerRecord& record)
{
    // The lambda runs before Lines returns, so it may capture the arguments by reference. The
    // handlers below follow the same shape and differ in the formatter method and in where the
    // lines go.
    AppendLines(Lines([&](const ChatLineFormatter& f) { return f.LookerArrived(record); }));
}

void CGameChatView::OnLookerLeft(const PlayerRecord& record)
{
    AppendLines(Lines([&](const ChatLineFormatter& f) { return f.LookerLeft(record); }));
}

void CGameChatView::OnChatReceived(const void* data, size_t size)
{
    AppendLines(Lines([&](const ChatLineFormatter& f) { return f.ChatReceived(data, size); }));
}

void CGameChatView::OnChatReceivedAlt(const void* data, size_t size)
{
    AppendLines(Lines([&](const ChatLineFormatter& f) { return f.ChatReceivedAlt(data, size); }));
}

void CGameChatView::OnSafeBoxNotice(const void* data, size_t size)
{
    AppendLines(Lines([&](const ChatLineFormatter& f) { return f.SafeBoxNotice(data, size); }));
}

void CGameChatView::OnRecharge(const void* data, size_t size)
{
    AppendLines(Lines([&](const ChatLineFormatter& f) { return f.Recharge(data, size); }));
}

void CGameChatView::OnGameResult(const void* data, size_t size)
{
    AppendLines(Lines([&](const ChatLineFormatter& f) { return f.GameResult(data, size); }));
}

void CGameChatView::OnMovedTable(const void*, size_t)
{
    // The payload is not looked at: the arrival of the notification is enough to compose the line.
    AppendLines(Lines([&](const ChatLineFormatter& f) { return f.MovedTable(); }));
}

void CGameChatView::OnCall(const void* data, size_t size)
{
    AppendLines(Lines([&](const ChatLineFormatter& f) { return f.Call(data, size); }));
}

void CGameChatView::OnPlayerEntered(const PlayerRecord& record)
{
    AppendLines(Lines([&](const ChatLineFormatter& f) { return f.PlayerEntered(record); }));
}

void CGameChatView::OnPlayerLeft(const PlayerRecord& record)
{
    AppendLines(Lines([&](const ChatLineFormatter& f) { return f.PlayerLeft(record); }));
}

void CGameChatView::OnSeatList(const void*, size_t)
{
    AppendLines(Lines([&](const ChatLineFormatter& f) { return f.SeatList(); }));
}

void CGameChatView::OnMemberAmulet(const void* data, size_t size)
{
    AppendLines(Lines([&](const ChatLineFormatter& f) { return f.MemberAmulet(data, size); }));
}

// A names update puts no line in the log.
void CGameChatView::OnNamesUpdate(const void*, size_t) {}

void CGameChatView::OnClothingChanged(const void* data, size_t size)
{
    AppendLines(Lines([&](const ChatLineFormatter& f) { return f.ClothingChanged(data, size); }));
}

void CGameChatView::OnMembershipChanged(const void* data, size_t size)
{
    AppendLines(Lines([&](const ChatLineFormatter& f) { return f.MembershipChanged(data, size); }));
}

// Unlike the handlers above, this one and those after it go through ShowAppLine, so CGameApp
// decides where the lines appear.
void CGameChatView::OnLotteryNotice(const void* data, size_t size)
{
    ShowAppLines(Lines([&](const ChatLineFormatter& f) { return f.LotteryNotice(data, size); }));
}

void CGameChatView::OnLotteryNotice2(const void* data, size_t size)
{
    ShowAppLines(Lines([&](const ChatLineFormatter& f) { return f.LotteryNotice2(data, size); }));
}

void CGameChatView::OnLotteryWin(const void* data, size_t size)
{
    ShowAppLines(Lines([&](const ChatLineFormatter& f) { return f.LotteryWin(data, size); }));
}

void CGameChatView::OnLotteryBroadcast(const void* data, size_t size)
{
    ShowAppLines(Lines([&](const ChatLineFormatter& f) { return f.LotteryBroadcast(data, size); }));
}

void CGameChatView::OnSystemText(const void* data, size_t size)
{
    ShowAppLines(Lines([&](const ChatLineFormatter& f) { return f.SystemText(data, size); }));
}

// --- settings --------------------------------------------------------------------------

void CGameChatView::SetMaxMarkupSize(int twips)
{
    // A twip is a twentieth of a point, so kChatSizeLimit of 300 is 15 points and kNoticeSizeLimit
    // of 3000 is 150.
    m_log.SetSizeLimit(twips);
}

void CGameChatView::SetEmoticonIcons(UINT iconId)
{
    m_emoticonButton.SetIconIds(iconId, 0);
}

// Panel and log get the same folder, so that the faces offered and the faces shown in lines come
// from one place.
void CGameChatView::SetFaceDir(const std::string& folder)
{
    m_facePanel.SetFaceDir(folder);
    m_log.SetFaceDir(folder);
}

// Adds the file's lines to the input's drop-down list after those already there. It needs the
// combo's window, so call it after OnInitialUpdate; a file that cannot be opened leaves the list
// unchanged.
void CGameChatView::LoadInputHistory(const std::string& file)
{
    if (!m_input.m_hWnd)
        return;
    FILE* f = std::fopen(file.c_str(), "r");
    if (!f)
        return;
    // The extra byte holds the terminating null that fgets writes.
    char buffer[kHistoryLineChars + 1];
    while (std::fgets(buffer, sizeof(buffer), f)) {
        const std::string line = TrimBlanks(buffer);
        if (!line.empty())
            m_input.AddString(line.c_str());
    }
    std::fclose(f);
}

void CGameChatView::EnableLinks(BOOL enable)
{
    m_log.EnableLinks(enable);
    if (m_log.m_hWnd) {
        // ENM_LINK is added to the mask and not taken out when links are disabled. ShowNotice
        // disables them right after its append, and links already in the log must still report
        // clicks to OnNotify.
        m_log.SetEventMask(m_log.GetEventMask() | ENM_LINK);
        m_log.SetAutoUrlDetect(enable);
    }
}

// Lays the row out again from the stored client size. If that is still zero or a control is
// missing, OnSize stops early and just the flag is kept for the next layout.
void CGameChatView::ShowEmoticonButton(BOOL show)
{
    m_emoticonShown = show != FALSE;
    OnSize(SIZE_RESTORED, m_clientWidth, m_clientHeight);
}

void CGameChatView::CreateFont()
{
    LOGFONTA logFont{};
    ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof(logFont), &logFont);
    // Frees the font of an earlier call, so that a new one can take its place.
    m_font.DeleteObject();
    m_font.CreateFontIndirect(&logFont);
}

void CGameChatView::CreateInputCombo()
{
    // For a drop-down combo the height covers the opened list, not the edit line alone.
    const RECT rect{0, 0, 0, kInputDropHeight};
    // WS_VISIBLE is left out: the input stays hidden until OnEnterGame shows it.
    m_input.Create(WS_CHILD | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL | CBS_NOINTEGRALHEIGHT, rect, this,
                   kInputId);
}

void CGameChatView::CreateEmoticonButton()
{
    const RECT rect{0, 0, 0, 0};
    m_emoticonButton.Create("", WS_CHILD | WS_VISIBLE, rect, this, kFaceButtonId);
}

// --- window ----------------------------------------------------------------------------

void CGameChatView::OnInitialUpdate()
{
    CGameFormView::OnInitialUpdate();
    SetScrollSizes(MM_TEXT, SIZE{0, 0});
    // The log is the template's own control, taken over here; the window test keeps a second call
    // from subclassing it again. Without it the pane still runs, but appended lines are dropped
    // and OnSize lays nothing out.
    if (!m_log.m_hWnd && !m_log.SubclassDlgItem(m_logId, this))
        LogWrite("chat pane: the template has no log control %d", m_logId);

    CreateFont();
    CreateEmoticonButton();
    CreateInputCombo();
    m_facePanel.SetOwner(this);

    if (m_log.m_hWnd) {
        m_log.SetReadOnly(TRUE);
        // Ordinary chat starts with the small size limit and without links, the state ShowNotice
        // returns to.
        SetMaxMarkupSize(kChatSizeLimit);
        m_log.SetDefaultFont();
        EnableLinks(FALSE);
    }
    m_input.SetFont(&m_font);
    m_emoticonButton.SetFont(&m_font);
    m_input.SetFocus();
    SetFaceDir(FaceFolderOf(GetHallDir()));

    // The size came before the controls: lay them out now.
    RECT client;
    GetClientRect(&client);
    m_clientWidth = m_clientHeight = 0;
    OnSize(SIZE_RESTORED, client.right, client.bottom);
}

// Gives the bottom row to the input and the face button and the rest to the log. With a client of
// 400 by 300 and a row of 20, the log is 400 by 280, the input 380 wide at y 280, and the button a
// 20 by 20 square at x 380. Returns false, with nothing moved, while a control is missing or a
// side is zero.
bool CGameChatView::OnSize(UINT type, int cx, int cy)
{
    CGameFormView::OnSize(type, cx, cy);
    if (cx == 0 || cy == 0 || !m_log.m_hWnd || !m_input.m_hWnd || !m_emoticonButton.m_hWnd)
        return false;
    RECT inputRect;
    m_input.GetWindowRect(&inputRect);
    int row = inputRect.bottom - inputRect.top;
    // A combo that reports no height would otherwise get a row of no height, and the log would
    // cover the whole pane.
    if (row == 0)
        row = 20;
    m_log.MoveWindow(0, 0, cx, cy - row);
    if (m_emoticonShown) {
        m_input.MoveWindow(0, cy - row, cx - row, row);
        m_emoticonButton.MoveWindow(cx - row, cy - row, row, row);
    } else {
        m_input.MoveWindow(0, cy - row, cx, row);
        // The hidden button is shrunk to nothing instead of being destroyed, so the window test
        // above still passes.
        m_emoticonButton.MoveWindow(0, 0, 0, 0);
    }
    // Moving a drop-down combo also sets the extent of its opened list, so the row height just
    // given would leave no room for the list.
    m_input.SetDroppedHeight(kInputDropHeight);
    return true;
}

void CGameChatView::OnEnterGame()
{
    if (m_input.m_hWnd)
        m_input.ShowWindow(SW_SHOW);
    AppendLines(Lines([](const ChatLineFormatter& f) { return f.EnterGame(); }));
    StartNoticeDownload();
}

void CGameChatView::OnEmoticonButton()
{
    // The panel's window is made on the first press and reused afterwards.
    if (!m_facePanel.m_hWnd) {
        HCURSOR previous = ::SetCursor(::LoadCursorA(nullptr, IDC_WAIT));
        const BOOL made = m_facePanel.CreateEx(0, CWnd::RegisterWndClass(0), "",
                                               WS_POPUP | WS_CHILD | WS_BORDER | WS_SYSMENU, 0, 0, 0, 0, m_hWnd,
                                               nullptr);
        ::SetCursor(previous);
        if (!made) {
            LogWrite("chat pane: the face panel could not be made");
            return;
        }
    }
    const SIZE size = m_facePanel.GetPanelSize();
    RECT button;
    m_emoticonButton.GetWindowRect(&button);
    // Lines up the right edges and rests the panel on top of the button. With the button's right
    // at 800 and top at 600, a panel of 300 by 200 goes to 500, 400.
    m_facePanel.SetWindowPos(nullptr, button.right - size.cx, button.top - size.cy, size.cx, size.cy,
                             SWP_NOZORDER | SWP_NOACTIVATE);
    m_facePanel.ShowWindow(SW_SHOW);
    m_facePanel.SetFocus();
}

// Opens the target behind a clicked text. The text is null when OwnChatText did not recognise the
// pointer, and then nothing is opened.
void CGameChatView::OnLinkClicked(const char* text, long)
{
    ::ReleaseCapture();
    if (!text)
        return;
    int signFlag = 0;
    // When the log has no target stored for this text, the visible text itself serves as the
    // address.
    std::string target = m_log.LookupLink(text, signFlag);
    if (target.empty())
        target = text;
    target = TrimBlanks(target);
    if (target.empty())
        return;
    HCURSOR previous = ::SetCursor(::LoadCursorA(nullptr, IDC_WAIT));
    OpenLink(target, signFlag);
    ::SetCursor(previous);
}

BOOL CGameChatView::OnCommand(WPARAM wp, LPARAM lp)
{
    const UINT id = LOWORD(wp);
    const UINT code = HIWORD(wp);
    // The Enter key reaches the form as command 1 with code 0; the input's own
    // notifications carry their CBN_ codes.
    if (id == kInputId && code == 0) {
        // Enter uses the request without a local echo, so the user's own line shows when the
        // server sends it back.
        SendChatLineAlt();
        return TRUE;
    }
    if (id == kFaceButtonId && code == BN_CLICKED) {
        OnEmoticonButton();
        return TRUE;
    }
    return CGameFormView::OnCommand(wp, lp);
}

BOOL CGameChatView::OnNotify(WPARAM wp, LPARAM lp, LRESULT* result)
{
    const NMHDR* header = reinterpret_cast<const NMHDR*>(lp);
    if (header && int(header->idFrom) == m_logId && header->code == EN_LINK && m_log.m_hWnd) {
        const ENLINK* link = reinterpret_cast<const ENLINK*>(lp);
        if (link->msg == WM_LBUTTONDOWN) {
            CHARRANGE saved;
            // The selection is put back after the text is read, so a click on a link does not
            // disturb what the user had selected.
            m_log.GetSel(saved);
            const std::string text = m_log.GetTextRange(link->chrg.cpMin, link->chrg.cpMax);
            m_log.SetSel(saved);
            // The click becomes a message of the pane, handled before this call returns, so the
            // local string lives long enough. The link's first character position goes along in
            // lParam.
            SendChatText(m_hWnd, WM_CHAT_LINK_CLICKED, text.c_str(), LPARAM(link->chrg.cpMin));
            *result = 1;
            return TRUE;
        }
        if (link->msg == WM_LBUTTONUP) {
            *result = 1;
            return FALSE;
        }
    }
    return CGameFormView::OnNotify(wp, lp, result);
}

BOOL CGameChatView::OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result)
{
    switch (msg) {
    case WM_CHAT_ENTER_GAME:
        OnEnterGame();
        *result = 0;
        return TRUE;
    case WM_CHAT_CLEAR_LOG:
        if (m_log.m_hWnd) {
            // A read-only rich edit control refuses WM_CLEAR, so the lock is lifted for the
            // moment; the range 0 to -1 selects everything.
            m_log.SetReadOnly(FALSE);
            m_log.SetSel(0, -1);
            m_log.SendMessage(WM_CLEAR);
            m_log.SetReadOnly(TRUE);
        }
        *result = 0;
        return TRUE;
    case WM_CHAT_APPEND_LINE:
        // An unrecognised pointer leaves the log unchanged, yet the message still counts as
        // handled and goes no further.
        if (const char* line = OwnChatText(wp); line && m_log.m_hWnd)
            m_log.AppendMarkup(line);
        *result = 0;
        return TRUE;
    case WM_CHAT_SET_INPUT:
        if (const char* text = OwnChatText(wp); text && m_input.m_hWnd)
            m_input.SetWindowText(text);
        *result = 0;
        return TRUE;
    case WM_CHAT_FACE_CHOSEN:
        // The face number is a plain value, not a pointer, so it needs no OwnChatText test.
        SendEmoticon(int(wp));
        *result = 0;
        return TRUE;
    case WM_CHAT_LINK_CLICKED:
        OnLinkClicked(OwnChatText(wp), long(lp));
        *result = 0;
        return TRUE;
    case WM_ERASEBKGND: {
        RECT client;
        GetClientRect(&client);
        // The brush lives for this one erase only. The TRUE result tells Windows that the
        // background is already painted.
        HBRUSH brush = ::CreateSolidBrush(kBackground);
        ::FillRect(reinterpret_cast<HDC>(wp), &client, brush);
        ::DeleteObject(brush);
        *result = TRUE;
        return TRUE;
    }
    default:
        break;
    }
    return CGameFormView::OnWndMsg(msg, wp, lp, result);
}
