#pragma once
// The test hooks of hands played without a user, each off unless the
// environment asks for it. User-interface thread only. Every hook acts as the
// user would: buttons get their click (BM_CLICK), link labels and the tab strip
// the mouse's messages, edits the typed text; what a hook saw and did goes to
// the daily log as a line "Test hook: ...".
//
// HZQ_CAPTURE_DIR=FOLDER   a picture of the main window at each phase of a hand,
//                          and of the dialogs below, once per phase and hand
// HZQ_TEST_AUTOSTART=1     presses the start button whenever it is shown;
//                  =first  only before the first result (later hands start as the result asks)
// HZQ_CLOSE_AFTER_HANDS=N  closes the main window a few seconds after the Nth result,
//                          logging the chat pane's lines first
// HZQ_TEST_RESULT_OK_MS=N  presses the result dialog's OK N ms after it shows
//                          (not after the hand the window closes on)
// HZQ_TEST_RECORD_PANE=1   logs the record list as the pane shows it after each hand
//                          and clicks its tab "战绩榜", so that the pane's picture shows it
// HZQ_TEST_QUIT=H:R1|R2    in hand H presses "退出" and asks the others to let it leave
//                          with reason R1, then again with R2 (the quit dialog's "请求退出")
// HZQ_TEST_QUIT_ANSWERS=agree,refuse,...
//                          answers the quit popups in the order they rise
// HZQ_TEST_2DCODE=1        presses the two-dimensional code's button when the code
//                          comes, and closes the popup after its picture
// HZQ_TEST_SETTINGS=change:RRGGBB
//                          once the table is entered presses "设置", toggles the three
//                          check boxes, picks the banker's colour in the colour chooser,
//                          presses OK and closes the main window;
//                  =show   opens the dialog, logs what it shows, cancels and closes;
//                          with either, the options loaded at start and the seat
//                          board's banker colour are logged

#include <windows.h>

#include <string>

#include "game/GameOptions.h"

namespace TableTestHooks {

// A new hand: every phase may be captured again.
void OnNewHand();
// The picture of the window's top-level window, once per hand for this name.
void CapturePhase(HWND window, const char* name);
// The same for a window of its own (a dialog), once per hand.
void CaptureWindow(HWND window, const char* name);
// The start button is shown: true when it is to be pressed. The first call
// also starts the settings hook.
bool AutoStart();
// Counts a hand's result; after the Nth, WM_CLOSE goes to the window's top-level window.
void OnResult(HWND window);
// The result dialog is up.
void OnResultShown(HWND dialog);
// The record pane added a hand's column: its tab strip and list.
void OnRecordList(HWND pane, HWND tabStrip, HWND list);
// The quit dialog is up (modal), and a quit popup has risen.
void OnQuitDialog(HWND dialog);
void OnQuitPopupRisen(HWND popup);
// The two-dimensional code's text came; its popup is shown.
void On2DCodeText(const std::string& text);
void On2DCodeShown(HWND dialog);
// The settings dialog is up; the options as the program loaded them (and
// whether the table selects by dragging); the seat board's banker colour.
void OnSettingsDialog(HWND dialog);
void OnGameOptionsLoaded(const GameOptions& options, bool slideSelection);
void OnSeatColours(COLORREF banker);

}  // namespace TableTestHooks
