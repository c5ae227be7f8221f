#pragma once
// The window calls of the hall's messages: posts and WM_COPYDATA sends to the
// hall's window, posts to the hall's frame of class kHallFrameWindowClass, and
// the receiving of the hall's records through the checks of HallCopyData.

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/HallCopyData.h"
#include "framework/HallMessages.h"

// The class of the hall's frame window, which opens the clothing and membership pages.
inline constexpr char kHallFrameWindowClass[] = "ZivaVuzoZirud";

// The launch line's hall window as a handle.
HWND HallWindowHandle(int32_t hallWindow);

// Posts to hall when it is a window; false otherwise or when the post failed.
BOOL PostToHallWindow(HWND hall, UINT message, WPARAM wp, LPARAM lp);

// The hall's frame window, or null.
HWND FindHallFrameWindow();
// Posts to the hall's frame window when there is one.
BOOL PostToHallFrame(UINT message, WPARAM wp, LPARAM lp);

// A plain record sent to target with SendMessageTimeout (normal, timeoutMs); a
// time-out counts as sent. False when target is no window.
BOOL SendCopyData(HWND target, HWND sender, uint32_t kind, const void* data, size_t size, UINT timeoutMs);
// The same, enciphered with the hall key (the hall's side, and tests).
BOOL SendHallRecord(HWND target, HWND sender, const CHallCopyDataCipher& cipher, uint32_t kind, const void* record,
                    size_t size, UINT timeoutMs);

// A WM_COPYDATA (wp, lp) checked against the hall's window and deciphered;
// kind gets the record's kind.
HallCopyDataCheck ReceiveHallCopyData(const CHallCopyDataCipher& cipher, HallCopyDataReceiver receiver,
                                      int32_t hallWindow, WPARAM wp, LPARAM lp, uint32_t& kind,
                                      std::vector<uint8_t>& plain);

// Kind 7: the frame sends itself kMsgShowPlayerDetails with the record. Another
// program can send that message number too, so the receiver takes the record
// only through ExpectedPlayerDetails, which knows the one it is handed now.
LRESULT SendPlayerDetailsToSelf(HWND frame, PlayerRecord& record);
// The record being handed to the frame when wp names it; null otherwise.
PlayerRecord* ExpectedPlayerDetails(WPARAM wp);
