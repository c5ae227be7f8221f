#pragma once

// The player list's menu and the skin menu, as the panes load them.
#define IDR_PLAYER_MENU 130
#define IDR_SKIN_MENU 131
#define IDR_ACCEL_MENU 140
#define IDR_NESTED_MENU 141
#define IDR_BROKEN_MENU 142

#define ID_PLAYER_HELLO 1900
#define ID_PLAYER_DETAILS 1901
#define ID_PLAYER_LEVEL 1902
#define ID_PLAYER_SCORE 1903
#define ID_PLAYER_SILVER 1904
#define ID_PLAYER_CALL 1905
#define ID_PLAYER_ALLOW_LOOK 32782
#define ID_SKIN_MORE 2100

#define ID_ACCEL_SAVE 2201
#define ID_ACCEL_LOAD 2202
#define ID_ACCEL_PLAIN 2203

#define ID_NESTED_A 2301
#define ID_NESTED_B 2302
#define ID_NESTED_C 2303
#define ID_NESTED_TWICE 2304
