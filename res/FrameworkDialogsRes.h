#pragma once
// Resource numbers of the framework's dialogs.

#define IDD_WAITING_DIALOG 142
#define IDD_TIMED_MSGBOX 143
#define IDD_WATCH_REQUEST 148
#define IDB_DEFAULT_PORTRAIT 162

// Waiting dialog
#define IDC_WAIT_BAR 1008
#define IDC_WAIT_TEXT 1009
// Countdown box
#define IDC_TIMED_MESSAGE 1010
#define IDC_TIMED_COUNTDOWN 1011
#define IDC_TIMED_ICON 1012
// Watch-request popup
#define IDC_WATCH_NAME 1015
#define IDC_WATCH_PORTRAIT 1016
#define IDC_WATCH_AGREE 1017
#define IDC_WATCH_REFUSE 1018
