/*
 * Moves messages between windows: posts return at once, WM_COPYDATA sends wait up to a time-out.
 * SendHallRecord enciphers and goes on through SendCopyData, while ReceiveHallCopyData unpacks the
 * structure and leaves checking and deciphering to OpenHallCopyData. Player details stay within
 * one thread: SendPlayerDetailsToSelf keeps the record's address in t_details during its send, and
 * ExpectedPlayerDetails compares the message's wParam with it.
 */
#include "framework/HallWindow.h"

#include "transport/Log.h"

namespace {

// The record being handed to the frame, on the user-interface thread.
thread_local PlayerRecord* t_details = nullptr;

}  // namespace

HWND HallWindowHandle(int32_t hallWindow)
{
    // Window handles have 32 significant bits even in 64-bit Windows. The cast through intptr_t
    // extends the sign, so 0x80001234 becomes 0xFFFFFFFF80001234 there.
    return reinterpret_cast<HWND>(static_cast<intptr_t>(hallWindow));
}

BOOL PostToHallWindow(HWND hall, UINT message, WPARAM wp, LPARAM lp)
{
    return hall && ::IsWindow(hall) && ::PostMessageA(hall, message, wp, lp);
}

HWND FindHallFrameWindow()
{
    return ::FindWindowA(kHallFrameWindowClass, nullptr);
}

BOOL PostToHallFrame(UINT message, WPARAM wp, LPARAM lp)
{
    HWND frame = FindHallFrameWindow();
    return frame && ::PostMessageA(frame, message, wp, lp);
}

BOOL SendCopyData(HWND target, HWND sender, uint32_t kind, const void* data, size_t size, UINT timeoutMs)
{
    if (!target || !::IsWindow(target) || size > kHallMaxCopyData)
        return FALSE;
    COPYDATASTRUCT copy = {};
    copy.dwData = kind;
    copy.cbData = DWORD(size);
    copy.lpData = const_cast<void*>(data);
    DWORD_PTR result = 0;
    ::SendMessageTimeoutA(target, WM_COPYDATA, reinterpret_cast<WPARAM>(sender), reinterpret_cast<LPARAM>(&copy),
                          SMTO_NORMAL, timeoutMs, &result);
    // The outcome of the send is not looked at: TRUE says only that the target was a window and
    // the size was allowed, not that the receiver took the record.
    return TRUE;
}

BOOL SendHallRecord(HWND target, HWND sender, const CHallCopyDataCipher& cipher, uint32_t kind, const void* record,
                    size_t size, UINT timeoutMs)
{
    const std::vector<uint8_t> payload = cipher.EncipherRecord(record, size);
    if (payload.empty())
        return FALSE;
    return SendCopyData(target, sender, kind, payload.data(), payload.size(), timeoutMs);
}

HallCopyDataCheck ReceiveHallCopyData(const CHallCopyDataCipher& cipher, HallCopyDataReceiver receiver,
                                      int32_t hallWindow, WPARAM wp, LPARAM lp, uint32_t& kind,
                                      std::vector<uint8_t>& plain)
{
    plain.clear();
    const COPYDATASTRUCT* copy = reinterpret_cast<const COPYDATASTRUCT*>(lp);
    // kind is set on this path as well, so the caller can read it whatever the result.
    if (!copy) {
        kind = 0;
        return HallCopyDataCheck::kNoData;
    }
    kind = uint32_t(copy->dwData);
    const HallCopyDataCheck check = OpenHallCopyData(cipher, receiver, uint64_t(wp), hallWindow, kind, copy->lpData,
                                                     copy->cbData, plain);
    if (check != HallCopyDataCheck::kAccepted && check != HallCopyDataCheck::kOtherKind)
        LogWrite("hall: record of kind %u and %u bytes refused: %s", unsigned(kind), unsigned(copy->cbData),
                 HallCopyDataCheckText(check));
    return check;
}

LRESULT SendPlayerDetailsToSelf(HWND frame, PlayerRecord& record)
{
    // Restoring the previous pointer lets sends nest: when an inner one returns, the outer record
    // is the expected one again. The frame must belong to the calling thread, because t_details is
    // thread-local and another thread would see its own null.
    PlayerRecord* const previous = t_details;
    t_details = &record;
    const LRESULT result = ::SendMessageA(frame, kMsgShowPlayerDetails, reinterpret_cast<WPARAM>(&record), 0);
    t_details = previous;
    return result;
}

// The null test matters for wp 0, which would otherwise equal an empty t_details. The pointer is
// good only while the send is running.
PlayerRecord* ExpectedPlayerDetails(WPARAM wp)
{
    // Only this thread's own send carries our record. No InSendMessage test: the
    // record is handed on while the hall's WM_COPYDATA, sent from its program, is handled.
    if (!t_details || wp != reinterpret_cast<WPARAM>(t_details))
        return nullptr;
    return t_details;
}
