/*
 * Plays the local user during test runs at a real table, steered by environment variables, and
 * writes what it sees to the log. The table's windows call the hooks in TableTestHooks at certain
 * moments; a hook reads its variable, does nothing when that is unset, and otherwise mostly arms a
 * one-shot timer whose action presses buttons, types or captures a window. Chains such as the quit
 * request run from timer to button to dialog hook to the next timer, linked by the file's counters
 * and flags. That state has no locks, so the hooks belong on the one thread whose message loop
 * runs the timers.
 */
#include "game/TableTestHooks.h"

#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "controls/CCustomTabCtrl.h"
#include "framework/WindowCapture.h"
#include "platform/CWinThread.h"
#include "res/GameDialogsRes.h"
#include "res/GamePanesRes.h"
#include "res/TableViewRes.h"
#include "transport/Log.h"

namespace {

constexpr UINT kCloseDelayMs = 4000;  // the result and its dialog stay up that long
constexpr long kMaxHands = 1000;
constexpr long kMaxDelayMs = 60000;
constexpr UINT kSettleMs = 500;        // a dialog or popup is up and painted
constexpr UINT kQuitAfterStartMs = 3000;
constexpr UINT kNextQuitMs = 10000;    // the others have answered the first request by then
constexpr UINT kRetryMs = 250;
// With kRetryMs this bounds the wait for the colour chooser: 40 retries of 250 ms, about 10
// seconds after the first look.
constexpr int kRetries = 40;
constexpr int kRecordTab = 1;

// Capture names used since the last new hand. CaptureWindow adds to the set and OnNewHand empties
// it, so a name yields at most one picture a hand.
std::set<std::string>& Taken()
{
    static std::set<std::string> taken;
    return taken;
}

HWND g_closing = nullptr;
// Results seen, counted by OnResult whether or not a closing is asked for; AutoStart reads it to
// tell the first hand from later ones.
int g_results = 0;
// Hands begun, counted by OnNewHand. The first is hand 1, so a plan whose hand is 0 never matches.
int g_hands = 0;
bool g_started = false;        // AutoStart was called: the table is entered
int g_quitAsked = 0;           // quit requests made
bool g_quitPressing = false;   // "退出" pressed, its dialog not handled yet
int g_popups = 0;              // quit popups risen

// --- the environment ----------------------------------------------------------------

std::string Env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// A whole number from first to last; 0 when unset or malformed.
long EnvNumber(const char* name, long first, long last)
{
    const std::string value = Env(name);
    if (value.empty())
        return 0;
    // The whole text must be digits that strtol takes: "12" gives 12, while "12x" stops at the x
    // and gives 0. A number too large for a long is clamped by strtol and then fails the range
    // check. Since the callers pass 1 as the first valid number, 0 can stand for "not set".
    char* end = nullptr;
    const long n = std::strtol(value.c_str(), &end, 10);
    return *end == 0 && n >= first && n <= last ? n : 0;
}

bool EnvOn(const char* name)
{
    return Env(name) == "1";
}

// Empty parts are kept and the result always has at least one part: "a||b" gives "a", "" and "b",
// and an empty text gives one empty string. Positions therefore stay in step with the request or
// popup they belong to.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return parts;
        start = end + 1;
    }
}

// HZQ_TEST_QUIT as its hand and reasons; hand 0 when unset or malformed.
struct QuitPlan {
    int hand = 0;
    std::vector<std::string> reasons;
};

QuitPlan ReadQuitPlan()
{
    QuitPlan plan;
    const std::string value = Env("HZQ_TEST_QUIT");
    const size_t colon = value.find(':');
    // A colon is required with something before it. Only the first one separates, so a reason may
    // contain colons itself.
    if (colon == std::string::npos || colon == 0)
        return plan;
    const int hand = std::atoi(value.substr(0, colon).c_str());
    if (hand < 1 || hand > kMaxHands)
        return plan;
    // "2:late|tired" gives hand 2 with the reasons "late" and "tired", used one a request in that
    // order. "2:" still gives one reason, an empty one.
    plan.hand = hand;
    plan.reasons = Split(value.substr(colon + 1), '|');
    return plan;
}

// HZQ_TEST_SETTINGS: "show", or "change:RRGGBB" with the banker's colour.
struct SettingsPlan {
    bool on = false;
    bool change = false;
    int red = 0, green = 0, blue = 0;
};

SettingsPlan ReadSettingsPlan()
{
    SettingsPlan plan;
    const std::string value = Env("HZQ_TEST_SETTINGS");
    if (value == "show") {
        plan.on = true;
        return plan;
    }
    unsigned rgb = 0;
    char rest = 0;
    // Thirteen characters are the seven of "change:" and six digits. The %c catches a digit that
    // is not hexadecimal: in "12345g" the number stops at the g, sscanf then fills two values
    // instead of one, and the plan stays off.
    if (value.rfind("change:", 0) == 0 && value.size() == 13 &&
        std::sscanf(value.c_str() + 7, "%6x%c", &rgb, &rest) == 1) {
        plan.on = plan.change = true;
        // The digits run red, green, blue from the top byte down: FF8000 gives 255, 128 and 0.
        plan.red = int(rgb >> 16 & 0xFF);
        plan.green = int(rgb >> 8 & 0xFF);
        plan.blue = int(rgb & 0xFF);
    }
    return plan;
}

// --- timers -------------------------------------------------------------------------

std::map<UINT_PTR, std::function<void()>>& Pending()
{
    static std::map<UINT_PTR, std::function<void()>> pending;
    return pending;
}

void CALLBACK RunPending(HWND, UINT, UINT_PTR id, DWORD)
{
    // A Windows timer repeats until it is killed; killing it first makes the action run once.
    KillTimer(nullptr, id);
    auto found = Pending().find(id);
    if (found == Pending().end())
        return;
    // The action is moved out and its entry erased before the call. A modal loop inside the action
    // dispatches further timers, which add and erase entries here, so no iterator into the map may
    // be in use by then.
    std::function<void()> action = std::move(found->second);
    Pending().erase(found);
    action();  // may run a modal loop of its own
}

// The action once, ms from now, on this thread.
void After(UINT ms, std::function<void()> action)
{
    // With no window, Windows picks a new id and calls RunPending from the thread's message loop.
    // The callback cannot come before this function has stored the action, as nothing here
    // dispatches messages.
    const UINT_PTR id = SetTimer(nullptr, 0, ms, RunPending);
    if (id)
        Pending()[id] = std::move(action);
    else
        LogWrite("Test hook: no timer");
}

// --- windows ------------------------------------------------------------------------

HWND MainWindow()
{
    CWnd* main = AfxGetMainWnd();
    return main ? main->m_hWnd : nullptr;
}

std::string TextOf(HWND window)
{
    if (!window)
        return std::string();
    // A rich edit counts characters, not the bytes of their double-byte text.
    const int length = GetWindowTextLengthA(window);
    // Two bytes for each counted character plus the terminator: a count of 10 gives 21 bytes. The
    // text is then cut to the bytes really copied.
    std::string text(2 * size_t(length > 0 ? length : 0) + 1, '\0');
    const int got = GetWindowTextA(window, text.data(), int(text.size()));
    text.resize(size_t(got > 0 ? got : 0));
    return text;
}

std::string ClassOf(HWND window)
{
    char name[64] = "";
    GetClassNameA(window, name, sizeof(name));
    return name;
}

// What FindControl looks for, and where MatchControl leaves the window it finds; found stays null
// when nothing matches.
struct ControlSearch {
    int id;
    const char* className;
    HWND found;
};

BOOL CALLBACK MatchControl(HWND child, LPARAM lp)
{
    auto* search = reinterpret_cast<ControlSearch*>(lp);
    // Class names on Windows ignore case, hence _stricmp. IsWindowVisible also fails for a control
    // whose parent is hidden, so a control on a hidden pane is passed over.
    if (GetDlgCtrlID(child) == search->id && _stricmp(ClassOf(child).c_str(), search->className) == 0 &&
        IsWindowVisible(child)) {
        search->found = child;
        // FALSE ends the enumeration, so the first match wins.
        return FALSE;
    }
    return TRUE;
}

// The visible control of that id and window class anywhere below root.
HWND FindControl(HWND root, int id, const char* className)
{
    ControlSearch search{id, className, nullptr};
    if (root)
        EnumChildWindows(root, MatchControl, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Sent, so the button's handler has run when this returns. If the handler opens a modal dialog,
// the call returns only after that dialog has closed. A null button is ignored.
void PressButton(HWND button)
{
    if (button)
        SendMessageA(button, BM_CLICK, 0, 0);
}

// Posted, so this returns before the button's handler runs. Used where the press opens or ends a
// dialog and the caller must go on or leave first.
void PressButtonLater(HWND button)
{
    if (button)
        PostMessageA(button, BM_CLICK, 0, 0);
}

// The mouse over the point, its left button down and up there, as a user's click.
void ClickAt(HWND window, POINT at)
{
    // The point is in the window's client coordinates. The real cursor does not move; only the
    // messages carry the position.
    const LPARAM point = MAKELPARAM(at.x, at.y);
    SendMessageA(window, WM_MOUSEMOVE, 0, point);
    SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, point);
    SendMessageA(window, WM_LBUTTONUP, 0, point);
}

void ClickCentre(HWND window)
{
    RECT client{};
    GetClientRect(window, &client);
    ClickAt(window, POINT{client.right / 2, client.bottom / 2});
}

// Typed into an edit: its text selected and replaced, as a paste would.
void TypeInto(HWND edit, const std::string& text)
{
    // The message is sent straight to the edit, so its own focus handling runs although the
    // keyboard focus does not move.
    SendMessageA(edit, WM_SETFOCUS, 0, 0);
    SendMessageA(edit, EM_SETSEL, 0, -1);
    SendMessageA(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
}

// Digits typed key by key over the edit's text.
void TypeDigits(HWND edit, int value)
{
    // The whole text is selected first, so the first digit replaces it and the others follow: 128
    // arrives as the keys 1, 2 and 8.
    SendMessageA(edit, EM_SETSEL, 0, -1);
    for (const char c : std::to_string(value))
        SendMessageA(edit, WM_CHAR, WPARAM(c), 1);
}

// The chat pane's lines, from each rich edit of the main window that holds text.
BOOL CALLBACK LogRichEdit(HWND child, LPARAM)
{
    // Only the start of the class name is compared, because the rich edit versions differ in its
    // ending, as in RichEdit20A and RichEdit50W. TRUE is returned in either case so that the
    // enumeration reaches each child.
    if (_strnicmp(ClassOf(child).c_str(), "RichEdit", 8) != 0)
        return TRUE;
    for (const std::string& line : Split(TextOf(child), '\r')) {
        std::string shown = line;
        while (!shown.empty() && (shown.back() == '\n' || shown.back() == ' '))
            shown.pop_back();
        // Only the end was trimmed so far, so start is still a valid offset into shown. A line of
        // nothing but blanks has no such position and is not logged.
        const size_t start = shown.find_first_not_of(" \n");
        if (start != std::string::npos)
            LogWrite("Test hook: chat pane %d: %s", GetDlgCtrlID(child), shown.c_str() + start);
    }
    return TRUE;
}

void LogChatPane(HWND root)
{
    if (root)
        EnumChildWindows(root, LogRichEdit, 0);
}

void CALLBACK CloseNow(HWND, UINT, UINT_PTR id, DWORD)
{
    KillTimer(nullptr, id);
    // The window may have been destroyed during the delay, so it is checked before use. The chat
    // pane is logged first because its text goes with the window.
    if (g_closing && IsWindow(g_closing)) {
        LogChatPane(g_closing);
        LogWrite("Test hook: closing the main window after %d hands", g_results);
        PostMessageA(g_closing, WM_CLOSE, 0, 0);
    }
    g_closing = nullptr;
}

// --- the quit request ---------------------------------------------------------------

void PressQuit()
{
    HWND quit = FindControl(MainWindow(), IDC_OPERATE_QUIT, "Button");
    if (!quit) {
        LogWrite("Test hook: no 退出 button to press");
        return;
    }
    // Set before the press is posted: OnQuitDialog answers a dialog only when this flag is up, and
    // so leaves alone one that the user opened himself.
    g_quitPressing = true;
    LogWrite("Test hook: pressing 退出 in hand %d (request %d)", g_hands, g_quitAsked + 1);
    PressButtonLater(quit);
}

void AnswerQuitDialog(HWND dialog)
{
    const QuitPlan plan = ReadQuitPlan();
    // Runs from a timer, so the dialog may be gone by now. g_quitAsked is both the count of
    // requests made and the index of the next reason; once it reaches the number of reasons there
    // is nothing left to ask.
    if (!IsWindow(dialog) || g_quitAsked >= int(plan.reasons.size()))
        return;
    HWND ask = GetDlgItem(dialog, IDC_QUIT_ASK);
    const bool enabled = ask && IsWindowEnabled(ask);
    LogWrite("Test hook: quit dialog %d shows [%s] %s, force quit %s", g_quitAsked + 1, TextOf(ask).c_str(),
             enabled ? "enabled" : "disabled",
             IsWindowVisible(GetDlgItem(dialog, IDOK)) ? "shown" : "hidden");
    const std::string& reason = plan.reasons[size_t(g_quitAsked)];
    TypeInto(GetDlgItem(dialog, IDC_QUIT_REASON), reason);
    char name[32];
    std::snprintf(name, sizeof(name), "quit-dialog-%d", g_quitAsked + 1);
    TableTestHooks::CaptureWindow(dialog, name);
    // A disabled button ends the chain: the dialog is cancelled, the count stays and no further
    // press is armed.
    if (!enabled) {
        LogWrite("Test hook: no request left; 继续游戏");
        PressButton(GetDlgItem(dialog, IDCANCEL));
        return;
    }
    // Counted before the press, since the click runs the dialog's handler to its end before it
    // returns.
    ++g_quitAsked;
    LogWrite("Test hook: asking the others to let me leave: %s", reason.c_str());
    PressButton(ask);
    // With two reasons the first pass leaves the count at 1 and arms another press 10 seconds on;
    // the second leaves it at 2 and the chain stops.
    if (g_quitAsked < int(plan.reasons.size()))
        After(kNextQuitMs, PressQuit);
}

// --- the settings -------------------------------------------------------------------

struct ThreadWindowSearch {
    HWND owner;
    HWND found;
};

BOOL CALLBACK MatchOwnedDialog(HWND window, LPARAM lp)
{
    auto* search = reinterpret_cast<ThreadWindowSearch*>(lp);
    // "#32770" is the window class Windows gives its standard dialogs, the colour chooser among
    // them. The owner test keeps out other dialogs of the thread.
    if (window != search->owner && GetWindow(window, GW_OWNER) == search->owner && IsWindowVisible(window) &&
        ClassOf(window) == "#32770") {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

constexpr int kChooserRed = 706;  // the colour chooser's edits for red, green and blue
constexpr int kChooserGreen = 707;
constexpr int kChooserBlue = 708;

// The colour chooser the settings dialog opened: red, green and blue typed, then OK.
void DriveChooser(HWND settings, int tries)
{
    ThreadWindowSearch search{settings, nullptr};
    // The chooser is a top-level window owned by the settings dialog and not its child, so the
    // thread's windows are searched. This runs from a timer dispatched inside the chooser's own
    // modal loop.
    EnumThreadWindows(GetCurrentThreadId(), MatchOwnedDialog, reinterpret_cast<LPARAM>(&search));
    if (!search.found) {
        if (tries < kRetries)
            After(kRetryMs, [settings, tries] { DriveChooser(settings, tries + 1); });
        else
            LogWrite("Test hook: no colour chooser came");
        return;
    }
    const SettingsPlan plan = ReadSettingsPlan();
    TypeDigits(GetDlgItem(search.found, kChooserRed), plan.red);
    TypeDigits(GetDlgItem(search.found, kChooserGreen), plan.green);
    TypeDigits(GetDlgItem(search.found, kChooserBlue), plan.blue);
    LogWrite("Test hook: colour chooser given red %d, green %d, blue %d", plan.red, plan.green, plan.blue);
    // OK ends the chooser's loop, which lets the click in DriveSettings that opened it return.
    PressButton(GetDlgItem(search.found, IDOK));
}

// The colour the owner-drawn colour button shows: its face printed into a bitmap.
COLORREF ShownColour(HWND button)
{
    RECT rect{};
    GetClientRect(button, &rect);
    // Stays CLR_INVALID when the memory context or the bitmap could not be made.
    COLORREF colour = CLR_INVALID;
    HDC screen = GetDC(button);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, rect.right, rect.bottom);
    if (dc && bitmap) {
        HGDIOBJ old = SelectObject(dc, bitmap);
        // An owner-drawn button has no message that tells its colour, so it is asked to paint into
        // the bitmap and the pixel at the centre is taken.
        SendMessageA(button, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
        colour = GetPixel(dc, rect.right / 2, rect.bottom / 2);
        // A bitmap cannot be deleted while a device context holds it, so the old one goes back
        // first.
        SelectObject(dc, old);
    }
    if (bitmap)
        DeleteObject(bitmap);
    if (dc)
        DeleteDC(dc);
    ReleaseDC(button, screen);
    return colour;
}

bool Checked(HWND dialog, int id)
{
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

void LogSettingsDialog(HWND dialog, const char* what)
{
    // The colour is logged as a COLORREF in decimal, red in the lowest byte: red 255, green 128,
    // blue 0 is 255 + 128 * 256 = 33023. OnGameOptionsLoaded logs the same four names, so the two
    // lines can be compared.
    LogWrite("Test hook: settings dialog %s: Silence=%d BankerColor=%lu RejectKanPaiAsk=%d SupportSlide=%d", what,
             Checked(dialog, IDC_SET_QUIET) ? 1 : 0,
             static_cast<unsigned long>(ShownColour(GetDlgItem(dialog, IDC_SET_BANKER_COLOUR))),
             Checked(dialog, IDC_SET_REFUSE_WATCH) ? 1 : 0, Checked(dialog, IDC_SET_DRAG_SELECT) ? 1 : 0);
}

// Once the dialog is gone (its OK or Cancel carried out), the main window closes.
void CloseAfterDialog(HWND dialog)
{
    // Looks again every 250 ms for as long as the dialog exists; there is no limit on the tries.
    if (IsWindow(dialog)) {
        After(kRetryMs, [dialog] { CloseAfterDialog(dialog); });
        return;
    }
    LogChatPane(MainWindow());
    LogWrite("Test hook: closing the main window after the settings");
    PostMessageA(MainWindow(), WM_CLOSE, 0, 0);
}

void DriveSettings(HWND dialog)
{
    if (!IsWindow(dialog))
        return;
    const SettingsPlan plan = ReadSettingsPlan();
    LogSettingsDialog(dialog, "opened");
    if (plan.change) {
        // One click for each box, starting from whatever the loaded options show; the "opened" and
        // "changed" lines in the log give the states before and after.
        for (int id : {IDC_SET_QUIET, IDC_SET_REFUSE_WATCH, IDC_SET_DRAG_SELECT})
            PressButton(GetDlgItem(dialog, id));
        // Must be armed before the click below. That click returns only when the chooser has
        // closed, so a timer armed after it would find no chooser to fill in.
        After(kSettleMs, [dialog] { DriveChooser(dialog, 0); });
        // The chooser's own modal loop runs inside the click.
        PressButton(GetDlgItem(dialog, IDC_SET_BANKER_COLOUR));
        LogSettingsDialog(dialog, "changed");
    }
    TableTestHooks::CaptureWindow(dialog, "settings-dialog");
    LogWrite("Test hook: settings dialog %s", plan.change ? "OK" : "Cancel");
    // Posted, so that this function can arm the wait for the dialog's end before OK or Cancel is
    // carried out.
    PressButtonLater(GetDlgItem(dialog, plan.change ? IDOK : IDCANCEL));
    After(kSettleMs, [dialog] { CloseAfterDialog(dialog); });
}

void OpenSettings()
{
    HWND settings = FindControl(MainWindow(), IDC_OPERATE_SETTINGS, "Button");
    if (!settings) {
        LogWrite("Test hook: no 设置 button to press");
        return;
    }
    LogWrite("Test hook: pressing 设置");
    // The dialog that the press opens reports itself through OnSettingsDialog, which carries the
    // plan on.
    PressButtonLater(settings);
}

}  // namespace

namespace TableTestHooks {

void OnNewHand()
{
    // Frees the capture names, so the new hand gets its own set of pictures.
    Taken().clear();
    ++g_hands;
    const QuitPlan plan = ReadQuitPlan();
    if (plan.hand == g_hands && !plan.reasons.empty())
        After(kQuitAfterStartMs, PressQuit);
}

void CaptureWindow(HWND window, const char* name)
{
    // The insertion stands last, so a call without a window, a name or a capture folder does not
    // use the name up. A name already in the set makes second false and the call ends. The ::
    // below picks the global function, not this namespace's CapturePhase, which itself calls
    // CaptureWindow.
    if (!window || !name || CaptureFolder().empty() || !Taken().insert(name).second)
        return;
    ::CapturePhase(window, name);
}

void CapturePhase(HWND window, const char* name)
{
    // Captures the whole top-level window that holds the given one, under the same rule of one
    // picture a name and hand.
    CaptureWindow(window ? GetAncestor(window, GA_ROOT) : nullptr, name);
}

bool AutoStart()
{
    // The first call is taken as the moment the table is entered and arms the settings plan once,
    // whatever the answer about the start button is.
    if (!g_started) {
        g_started = true;
        if (ReadSettingsPlan().on)
            After(kSettleMs, OpenSettings);
    }
    const std::string value = Env("HZQ_TEST_AUTOSTART");
    // "1" presses at each call; "first" presses only until a result has been counted, so later
    // hands are left to be started another way.
    const bool press = value == "1" || (value == "first" && g_results == 0);
    if (press)
        LogWrite("Test hook: pressing the start button");
    return press;
}

void OnResult(HWND window)
{
    ++g_results;
    const long hands = EnvNumber("HZQ_CLOSE_AFTER_HANDS", 1, kMaxHands);
    // With HZQ_CLOSE_AFTER_HANDS=3 the first two results return here and the third arms the
    // closing. A set g_closing means the timer is already running, so a further result does not
    // arm a second one.
    if (hands == 0 || g_results < hands || g_closing || !window)
        return;
    // Besides naming the window to close, this tells the timer in OnResultShown not to press OK on
    // the last result.
    g_closing = GetAncestor(window, GA_ROOT);
    SetTimer(nullptr, 0, kCloseDelayMs, CloseNow);
}

void OnResultShown(HWND dialog)
{
    const long ms = EnvNumber("HZQ_TEST_RESULT_OK_MS", 1, kMaxDelayMs);
    if (ms == 0 || !dialog)
        return;
    // The state is checked when the timer fires, not now, because the user may have closed the
    // result in the meantime.
    After(UINT(ms), [dialog] {
        // The window closing after this hand keeps its result up.
        if (g_closing || !IsWindow(dialog) || !IsWindowVisible(dialog))
            return;
        LogWrite("Test hook: pressing OK on the result of hand %d", g_results);
        PressButton(GetDlgItem(dialog, IDOK));
    });
}

void OnRecordList(HWND pane, HWND tabStrip, HWND list)
{
    if (!EnvOn("HZQ_TEST_RECORD_PANE") || !list)
        return;
    HWND header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
    const int columns = header ? int(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
    // One line of the list, '|' between cells: the column titles for row -1.
    const auto line = [&](int row) {
        std::string cells;
        for (int c = 0; c < columns; ++c) {
            // A cell longer than 63 bytes is cut by the list to fit this buffer.
            char text[64] = "";
            if (row < 0) {
                LVCOLUMNA column{};
                column.mask = LVCF_TEXT;
                column.pszText = text;
                column.cchTextMax = sizeof(text);
                SendMessageA(list, LVM_GETCOLUMNA, WPARAM(c), reinterpret_cast<LPARAM>(&column));
            } else {
                LVITEMA item{};
                item.iSubItem = c;
                item.pszText = text;
                item.cchTextMax = sizeof(text);
                SendMessageA(list, LVM_GETITEMTEXTA, WPARAM(row), reinterpret_cast<LPARAM>(&item));
            }
            cells += (c ? "|" : "") + std::string(text);
        }
        return cells;
    };
    LogWrite("Test hook: record list columns %s", line(-1).c_str());
    const int rows = int(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    for (int r = 0; r < rows; ++r)
        LogWrite("Test hook: record list row %d %s", r, line(r).c_str());
    // The record tab clicked where the strip shows it.
    auto* strip = dynamic_cast<CCustomTabCtrl*>(CWnd::FromHandlePermanent(tabStrip));
    RECT client{};
    // Without a strip the rectangle stays empty, so the loop below makes no pass and never uses
    // the null pointer.
    if (strip)
        GetClientRect(tabStrip, &client);
    // Tries every second pixel along the strip's middle until HitTest names the record tab. The
    // click goes 4 pixels further right, inside the tab and off its edge.
    for (int x = 0; x < client.right; x += 2) {
        const POINT at{x, client.bottom / 2};
        if (strip->HitTest(at) != kRecordTab)
            continue;
        ClickAt(tabStrip, POINT{x + 4, at.y});
        break;
    }
    // The click's messages were sent, so they have been handled by now and the selection and
    // visibility show their outcome.
    LogWrite("Test hook: record tab %s, the list %s", strip && strip->GetCurSel() == kRecordTab ? "chosen" : "not chosen",
             IsWindowVisible(list) ? "shown" : "hidden");
    // Carries out the pane's pending painting at once, so that the picture shows the list after
    // the click.
    UpdateWindow(pane);
    CaptureWindow(pane, "record-pane");
}

void OnQuitDialog(HWND dialog)
{
    if (ReadQuitPlan().hand == 0 || !g_quitPressing)
        return;
    g_quitPressing = false;
    After(kSettleMs, [dialog] { AnswerQuitDialog(dialog); });
}

void OnQuitPopupRisen(HWND popup)
{
    const std::string answers = Env("HZQ_TEST_QUIT_ANSWERS");
    if (answers.empty() || !popup)
        return;
    // The number is fixed now and copied into the action, since another popup may rise and raise
    // g_popups before the timer fires.
    const int number = ++g_popups;
    const std::vector<std::string> list = Split(answers, ',');
    After(kSettleMs, [popup, number, list] {
        if (!IsWindow(popup))
            return;
        char name[32];
        std::snprintf(name, sizeof(name), "quit-popup-%d", number);
        CaptureWindow(popup, name);
        // With "agree,refuse" popup 1 is agreed to, popup 2 refused, and popup 3 has no entry and
        // is left alone. An empty entry, as in "agree,,refuse", leaves its popup alone too.
        const std::string answer = size_t(number) <= list.size() ? list[size_t(number - 1)] : std::string();
        LogWrite("Test hook: quit popup %d from [%s] with [%s]: %s", number,
                 TextOf(GetDlgItem(popup, IDC_QUITPOP_NAME)).c_str(), TextOf(GetDlgItem(popup, IDC_QUITPOP_REASON)).c_str(),
                 answer.empty() ? "left alone" : answer.c_str());
        if (answer == "agree" || answer == "refuse")
            ClickCentre(GetDlgItem(popup, answer == "agree" ? IDC_QUITPOP_AGREE : IDC_QUITPOP_REFUSE));
    });
}

void On2DCodeText(const std::string& text)
{
    if (!EnvOn("HZQ_TEST_2DCODE"))
        return;
    LogWrite("Test hook: two-dimensional code text %s", text.c_str());
    // The button is looked up only after the delay, which gives the view time to show it. A
    // missing button is logged, and PressButtonLater ignores the null.
    After(kSettleMs, [] {
        HWND button = FindControl(MainWindow(), IDC_TV_CODE_2D, "Button");
        LogWrite("Test hook: %s", button ? "pressing the code button" : "no code button shown");
        PressButtonLater(button);
    });
}

void On2DCodeShown(HWND dialog)
{
    if (!EnvOn("HZQ_TEST_2DCODE") || !dialog)
        return;
    After(kSettleMs, [dialog] {
        if (!IsWindow(dialog))
            return;
        // Captured before the close button is pressed, as the press ends the dialog.
        CaptureWindow(dialog, "2dcode-dialog");
        LogWrite("Test hook: closing the code popup");
        PressButton(GetDlgItem(dialog, IDC_CODE_CLOSE));
    });
}

void OnSettingsDialog(HWND dialog)
{
    if (!ReadSettingsPlan().on || !dialog)
        return;
    // The delay lets the dialog come up and paint; its modal loop then dispatches the timer, so
    // DriveSettings works on the open dialog.
    After(kSettleMs, [dialog] { DriveSettings(dialog); });
}

void OnGameOptionsLoaded(const GameOptions& options, bool slideSelection)
{
    if (!ReadSettingsPlan().on)
        return;
    // slideSelection is logged beside the stored option, so the log shows both the loaded setting
    // and the mode passed in with it.
    LogWrite("Test hook: game options loaded: Silence=%d BankerColor=%d RejectKanPaiAsk=%d SupportSlide=%d, "
             "drag selection %s",
             int(options.silence), int(options.bankerColor), int(options.rejectWatch), int(options.supportSlide),
             slideSelection ? "on" : "off");
}

void OnSeatColours(COLORREF banker)
{
    // The same decimal COLORREF form as in the settings lines, so a changed banker colour can be
    // followed from the dialog to the seat board.
    if (ReadSettingsPlan().on)
        LogWrite("Test hook: seat board banker colour %lu", static_cast<unsigned long>(banker));
}

}  // namespace TableTestHooks
