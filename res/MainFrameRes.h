#pragma once
// Resource numbers of the game's main frame and its points and record pane.

// The frame's dialog bar at the top.
#define IDD_MAIN_DIALOG_BAR 141
// The points and record pane: the tab strip's place and the web pane's static.
#define IDD_POINTS_PANE 266
#define IDC_POINTS_TABS 1072
#define IDC_POINTS_WEB 136
// The table view's stand-in in the left column.
#define IDD_MAIN_TABLE_PLACEHOLDER 2660
