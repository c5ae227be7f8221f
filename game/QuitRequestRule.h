#pragma once
// How often a player may ask the others to let him leave a running game, and
// the quit dialog's button row. Platform-neutral.

#include <string>

#include "rules/GameRequests.h"
#include "rules/HandRecords.h"

// Requests per chair and hand.
constexpr int kMaxQuitRequests = 2;
// The reason travels in kQuitReasonSize bytes; the edit takes at most 60 (30 Chinese characters).
constexpr int kQuitReasonMaxInput = 60;
static_assert(kQuitReasonMaxInput < kQuitReasonSize);

// The chair's request count from the table state; 0 for a chair outside 0..3.
int QuitRequestCount(const TableInfoRecord& record, int chair);
// Counts one more request of the chair; false (nothing changed) for a chair outside 0..3.
bool CountQuitRequest(TableInfoRecord& record, int chair);
// Whether a chair that made count requests may ask again.
bool MayRequestQuit(int count);
// "请求退出(%d)" with the requests left (0 once none is left).
std::string QuitRequestCaption(int count);

// Positions of the three buttons in pixels; the forced quit is hidden while blocked.
struct QuitButtonLayout {
    bool forceQuitShown;
    int requestX, forceQuitX, continueX;
    int y;
    int requestWidth, buttonWidth, height;
};
QuitButtonLayout LayOutQuitButtons(bool forceQuitBlocked);

constexpr int kQuitChatColour = 2906200;
// The chat line " <c=%d>%s请求退出 \r\n" in the quit requests' colour, the name
// shown as plain text.
std::string QuitRequestChatLine(const std::string& userName);
