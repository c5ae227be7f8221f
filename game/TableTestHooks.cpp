#include "game/TableTestHooks.h"

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "framework/WindowCapture.h"
#include "transport/Log.h"

namespace {

constexpr UINT kCloseDelayMs = 4000;  // the result and its dialog stay up that long
constexpr long kMaxHands = 1000;

std::set<std::string>& Taken()
{
    static std::set<std::string> taken;
    return taken;
}

HWND g_closing = nullptr;
int g_results = 0;

void CALLBACK CloseNow(HWND, UINT, UINT_PTR id, DWORD)
{
    KillTimer(nullptr, id);
    if (g_closing && IsWindow(g_closing)) {
        LogWrite("Test hook: closing the main window after %d hands", g_results);
        PostMessageA(g_closing, WM_CLOSE, 0, 0);
    }
    g_closing = nullptr;
}

// HZQ_CLOSE_AFTER_HANDS as a count of 1 to kMaxHands; 0 when unset or malformed.
long HandsBeforeClose()
{
    const char* value = std::getenv("HZQ_CLOSE_AFTER_HANDS");
    if (!value || !*value)
        return 0;
    char* end = nullptr;
    const long hands = std::strtol(value, &end, 10);
    return *end == 0 && hands >= 1 && hands <= kMaxHands ? hands : 0;
}

}  // namespace

namespace TableTestHooks {

void OnNewHand()
{
    Taken().clear();
}

void CaptureWindow(HWND window, const char* name)
{
    if (!window || !name || CaptureFolder().empty() || !Taken().insert(name).second)
        return;
    ::CapturePhase(window, name);
}

void CapturePhase(HWND window, const char* name)
{
    CaptureWindow(window ? GetAncestor(window, GA_ROOT) : nullptr, name);
}

bool AutoStart()
{
    const char* value = std::getenv("HZQ_TEST_AUTOSTART");
    return value && std::strcmp(value, "1") == 0;
}

void OnResult(HWND window)
{
    ++g_results;
    const long hands = HandsBeforeClose();
    if (hands == 0 || g_results < hands || g_closing || !window)
        return;
    g_closing = GetAncestor(window, GA_ROOT);
    SetTimer(nullptr, 0, kCloseDelayMs, CloseNow);
}

}  // namespace TableTestHooks
