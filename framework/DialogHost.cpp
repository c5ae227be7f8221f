/*
 * Keeps the pointer to the one installed dialog host, which it does not own, and falls back on a
 * default host while none is set.
 */
#include "framework/DialogHost.h"

#include <shellapi.h>

#include <atomic>

#include "framework/AppPaths.h"

namespace {

// Atomic because the communication thread reads it as well.
std::atomic<IDialogHost*> g_host{nullptr};

} // namespace

INT_PTR IDialogHost::ShellExecute(const char* verb, const char* file, const char* parameters, int show)
{
    return reinterpret_cast<INT_PTR>(::ShellExecuteA(nullptr, verb, file, parameters, nullptr, show));
}

// The leading :: picks the free function; without it the method would call itself.
std::string IDialogHost::GetPortraitDir() { return ::GetPortraitDir(); }

IDialogHost& GetDialogHost()
{
    static IDialogHost defaults;
    IDialogHost* host = g_host.load();
    return host ? *host : defaults;
}

void SetDialogHost(IDialogHost* host) { g_host.store(host); }
