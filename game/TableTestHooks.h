#pragma once
// The test hooks of a hand played without a user, each off unless the
// environment asks for it: HZQ_CAPTURE_DIR saves a picture of the main window
// at each phase of a hand (once per phase and hand), HZQ_TEST_AUTOSTART=1
// presses the start button when it is shown, and HZQ_CLOSE_AFTER_HANDS=N closes
// the main window a few seconds after the Nth hand's result, as the user's close
// box would. User-interface thread only.

#include <windows.h>

namespace TableTestHooks {

// A new hand: every phase may be captured again.
void OnNewHand();
// The picture of the window's top-level window, once per hand for this name.
void CapturePhase(HWND window, const char* name);
// The same for a window of its own (a dialog), once per hand.
void CaptureWindow(HWND window, const char* name);
bool AutoStart();
// Counts a hand's result; after the Nth, WM_CLOSE goes to the window's top-level window.
void OnResult(HWND window);

}  // namespace TableTestHooks
