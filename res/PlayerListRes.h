#pragma once
// Resource numbers of the player list.

#define IDR_PLAYER_LIST_MENU 130
#define IDD_PLAYER_PANE 174
// The row menu's items.
#define ID_PLAYER_LIST_HELLO 1900
#define ID_PLAYER_LIST_DETAILS 1901
#define ID_PLAYER_LIST_LEVEL 1902
#define ID_PLAYER_LIST_SCORE 1903
#define ID_PLAYER_LIST_SILVER 1904
#define ID_PLAYER_LIST_CALL 1905
#define ID_PLAYER_LIST_ALLOW_WATCH 32782
