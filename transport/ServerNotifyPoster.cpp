#include "transport/ServerNotifyPoster.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

class CWindowMessagePoster : public IServerNotifyPoster {
public:
    bool PostToWindow(NotifyWindow window, MessageContext* context, MessageRecord* record) override
    {
#ifdef _WIN32
        return PostMessageA(reinterpret_cast<HWND>(window), WM_SERVER_NOTIFY, reinterpret_cast<WPARAM>(context),
                            reinterpret_cast<LPARAM>(record)) != FALSE;
#else
        (void)window, (void)context, (void)record;
        return false;
#endif
    }

    bool PostToThread(NotifyThreadId thread, MessageContext* context, MessageRecord* record) override
    {
#ifdef _WIN32
        return PostThreadMessageA(static_cast<DWORD>(thread), WM_SERVER_NOTIFY, reinterpret_cast<WPARAM>(context),
                                  reinterpret_cast<LPARAM>(record)) != FALSE;
#else
        (void)thread, (void)context, (void)record;
        return false;
#endif
    }
};

}  // namespace

IServerNotifyPoster& GetWindowMessagePoster()
{
    static CWindowMessagePoster poster;
    return poster;
}

void FreeServerNotify(MessageContext* context, MessageRecord* record)
{
    delete context;
    MessageRecordDeleter()(record);
}
