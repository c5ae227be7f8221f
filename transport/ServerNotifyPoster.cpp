/*
 * Posts context and record pointers as Windows messages and lets a receiver claim a pair only if
 * this process posted it. A pair enters a map, guarded by one lock, before its post, and leaves it
 * when the post fails, when TakeServerNotify claims it or when FreeServerNotify frees its context.
 * Off Windows the posts fail and the map stays empty.
 */
#include "transport/ServerNotifyPoster.h"

#include <map>
#include <mutex>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// The pairs that this process posted and nobody has taken yet. Another program
// can post WM_SERVER_NOTIFY too; only a pair found here is ever dereferenced.
struct PostedPairs {
    std::mutex lock;
    std::map<const MessageContext*, const MessageRecord*> pairs;
};

PostedPairs& Posted()
{
    static PostedPairs posted;
    return posted;
}

// Only the Windows poster posts pairs; the native build has nothing to remember.
[[maybe_unused]] void Remember(MessageContext* context, MessageRecord* record)
{
    PostedPairs& posted = Posted();
    std::lock_guard<std::mutex> guard(posted.lock);
    // The context is the key, so posting the same context again replaces its record.
    posted.pairs[context] = record;
}

void Forget(const MessageContext* context)
{
    PostedPairs& posted = Posted();
    std::lock_guard<std::mutex> guard(posted.lock);
    posted.pairs.erase(context);
}

class CWindowMessagePoster : public IServerNotifyPoster {
public:
    bool PostToWindow(NotifyWindow window, MessageContext* context, MessageRecord* record) override
    {
#ifdef _WIN32
        // Must precede the post: the receiving thread may call TakeServerNotify before
        // PostMessageA returns and would not find the pair.
        Remember(context, record);
        if (PostMessageA(reinterpret_cast<HWND>(window), WM_SERVER_NOTIFY, reinterpret_cast<WPARAM>(context),
                         reinterpret_cast<LPARAM>(record)))
            return true;
        Forget(context);
        return false;
#else
        (void)window, (void)context, (void)record;
        return false;
#endif
    }

    bool PostToThread(NotifyThreadId thread, MessageContext* context, MessageRecord* record) override
    {
#ifdef _WIN32
        // Same order as in PostToWindow. The post fails if the thread has no message queue; the
        // entry is then withdrawn and the caller keeps both objects.
        Remember(context, record);
        if (PostThreadMessageA(static_cast<DWORD>(thread), WM_SERVER_NOTIFY, reinterpret_cast<WPARAM>(context),
                               reinterpret_cast<LPARAM>(record)))
            return true;
        Forget(context);
        return false;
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

bool TakeServerNotify(std::uintptr_t wp, std::uintptr_t lp, MessageContext*& context, MessageRecord*& record)
{
    context = nullptr;
    record = nullptr;
    PostedPairs& posted = Posted();
    std::lock_guard<std::mutex> guard(posted.lock);
    const auto found = posted.pairs.find(reinterpret_cast<const MessageContext*>(wp));
    // Both halves must match. A known context with a different lParam is refused, and its entry
    // stays for the genuine message.
    if (found == posted.pairs.end() || reinterpret_cast<std::uintptr_t>(found->second) != lp)
        return false;
    // Erased under the same lock as the search, so two receivers cannot both claim the pair.
    posted.pairs.erase(found);
    context = reinterpret_cast<MessageContext*>(wp);
    record = reinterpret_cast<MessageRecord*>(lp);
    return true;
}

void FreeServerNotify(MessageContext* context, MessageRecord* record)
{
    // Comes before the delete: once freed, the address may be given to a new context, whose entry
    // would then be erased by mistake.
    if (context)
        Forget(context);
    delete context;
    MessageRecordDeleter()(record);
}
