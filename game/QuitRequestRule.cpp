#include "game/QuitRequestRule.h"

#include "framework/ChatLineText.h"

namespace {

bool IsChair(int chair)
{
    return chair >= 0 && chair < kInfoChairs;
}

}  // namespace

int QuitRequestCount(const TableInfoRecord& record, int chair)
{
    return IsChair(chair) ? record.quitCounters[chair] : 0;
}

bool CountQuitRequest(TableInfoRecord& record, int chair)
{
    if (!IsChair(chair)) return false;
    // A counter past the limit stays there instead of wrapping round to "may ask".
    if (record.quitCounters[chair] < kMaxQuitRequests) ++record.quitCounters[chair];
    return true;
}

bool MayRequestQuit(int count)
{
    return count >= 0 && count < kMaxQuitRequests;
}

std::string QuitRequestCaption(int count)
{
    const int left = MayRequestQuit(count) ? kMaxQuitRequests - count : 0;
    return "请求退出(" + std::to_string(left) + ")";
}

QuitButtonLayout LayOutQuitButtons(bool forceQuitBlocked)
{
    if (forceQuitBlocked) return {false, 62, 0, 187, 115, 82, 80, 25};
    return {true, 22, 127, 227, 115, 82, 80, 25};
}

std::string QuitRequestChatLine(const std::string& userName)
{
    // The name is the hall's text: shown, never read as markup.
    return ComposeChatLine(" <c=%d>%s请求退出 \r\n", {kQuitChatColour, ChatPlainName(userName)});
}
