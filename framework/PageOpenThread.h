#pragma once
// A web page opened in the user's browser on a short thread of its own, so the
// shell's wait never holds the user-interface thread. The address is checked
// and signed first, on the calling thread, by the URL opener; the thread hands
// the opener's checked address to the shell and then posts its job back to the
// main window with WM_PAGE_OPENED. Only jobs this program started are taken
// back: the message's wParam is looked up among them, never dereferenced first.

#include <windows.h>

#include <string>
#include <string_view>

class CUrlOpener;

constexpr UINT WM_PAGE_OPENED = WM_USER + 33304;   // wParam: the job

// What the caller shows while the page opens; a null text hides it.
using PageWaitingText = void (*)(void* context, const char* text, int seconds);

// Checks and signs url (sign: the hall's signature for listed hosts), shows
// "正在打开..." for 15 s and starts the thread. False, with the text hidden
// again, when the address is refused or no thread could start. opener must
// outlive the thread (the application's opener does).
bool OpenPageInBrowser(const CUrlOpener& opener, HWND mainWindow, std::string_view url, bool sign,
                       PageWaitingText waiting = nullptr, void* context = nullptr);

// The main window's handling of WM_PAGE_OPENED: true, and the job freed, when
// wp names a job of this program's that has ended.
bool TakeOpenedPage(WPARAM wp);

// Jobs started and not yet taken back.
size_t PendingPageJobs();
