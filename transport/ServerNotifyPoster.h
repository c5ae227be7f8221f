#pragma once
// Where a connection's WM_SERVER_NOTIFY messages go. On Windows the platform's
// poster hands them to a window (PostMessage) or a thread (PostThreadMessage);
// tests put a queue in its place.

#include <cstdint>

#include "transport/Message.h"

using NotifyWindow = std::uintptr_t;   // a window handle, 0 for none
using NotifyThreadId = std::uint32_t;  // a thread id, 0 for none

class IServerNotifyPoster {
public:
    virtual ~IServerNotifyPoster() = default;
    // Each hands over a heap context and a heap record (with its data) as
    // WM_SERVER_NOTIFY. True: the post went out and the receiver frees them from
    // now on (FreeServerNotify). False: they still belong to the caller.
    virtual bool PostToWindow(NotifyWindow window, MessageContext* context, MessageRecord* record) = 0;
    virtual bool PostToThread(NotifyThreadId thread, MessageContext* context, MessageRecord* record) = 0;
};

// The platform's poster. Off Windows there is no message queue: every post fails.
IServerNotifyPoster& GetWindowMessagePoster();

// A receiver's first step with WM_SERVER_NOTIFY's (wParam, lParam): true, and
// the pair is its own from now on, only when this process's poster posted
// exactly that pair and nobody took it yet. Anything else (another program can
// post the same message number) is left alone and never dereferenced.
bool TakeServerNotify(std::uintptr_t wp, std::uintptr_t lp, MessageContext*& context, MessageRecord*& record);

// What the final receiver of WM_SERVER_NOTIFY calls: frees the context, the record
// and the record's data (null pointers are ignored).
void FreeServerNotify(MessageContext* context, MessageRecord* record);
