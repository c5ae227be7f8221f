#pragma once
// Resource numbers of the game's side panes and seat board.

// The operations pane and its four buttons.
#define IDD_OPERATE_PANE 257
#define IDC_OPERATE_GAME_PAGE 1001
#define IDC_OPERATE_SETTINGS 1002
#define IDC_OPERATE_SERVICE 1003
#define IDC_OPERATE_QUIT 1004
// The game's player list and chat pane, and the chat row's empty stand-in.
#define IDD_GAME_PLAYER_PANE 144
#define IDD_GAME_CHAT_PANE 147
#define IDD_GAME_CHAT_FALLBACK 259
#define IDI_GAME_CHAT_FACE 152
// The seat board: the clock's digit strip and the auto-play marks.
#define IDB_SEAT_CLOCK_DIGITS 160
#define IDB_AUTO_PLAY_MARK 267
#define IDB_AUTO_PLAY_MARK_OFF 268
