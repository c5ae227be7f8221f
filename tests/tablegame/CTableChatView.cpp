/*
 * Hands each chat event to the framework's pane and then copies the end of the pane's log to the
 * client's log with a word saying what caused it. The base call has to come first, because the
 * text is read back from the control and would otherwise lack the new line.
 */
#include "tests/tablegame/CTableChatView.h"

#include <string>

#include <richedit.h>

#include "res/ChatPaneRes.h"
#include "transport/Log.h"

namespace {

// The end of the log's text: the newest lines.
constexpr size_t kLoggedTail = 600;

}  // namespace

CTableChatView::CTableChatView() : CGameChatView(IDD_CHAT_PANE)
{
    m_bAutoDelete = FALSE;
}

void CTableChatView::LogText(const char* why)
{
    // The log's text in code page 936, as the client's log is written.
    std::string text(65536, '\0');
    GETTEXTEX get{};
    get.cb = DWORD(text.size());
    get.flags = GT_DEFAULT;
    get.codepage = 936;
    const LRESULT n = GetLog().GetSafeHwnd() ? GetLog().SendMessage(EM_GETTEXTEX, reinterpret_cast<WPARAM>(&get),
                                                                    reinterpret_cast<LPARAM>(text.data()))
                                             : 0;
    // The message returns how much it copied, so this cuts off the unused zeros. Without a log
    // window the text becomes empty.
    text.resize(size_t(n > 0 ? n : 0));
    // Line breaks become blanks so that the copied text stays on one line.
    for (char& c : text)
        if (c == '\r' || c == '\n')
            c = ' ';
    // Counts bytes, and a character in this code page can take two.
    if (text.size() > kLoggedTail)
        text = text.substr(text.size() - kLoggedTail);
    LogWrite("Chat pane (%s): %s", why, text.c_str());
}

void CTableChatView::ShowNotice(const char* markup)
{
    CGameChatView::ShowNotice(markup);
    LogText("notice");
}

void CTableChatView::OnChatReceived(const void* data, size_t size)
{
    CGameChatView::OnChatReceived(data, size);
    LogText("chat");
}

void CTableChatView::OnLookerArrived(const PlayerRecord& record)
{
    CGameChatView::OnLookerArrived(record);
    LogText("looker arrived");
}

void CTableChatView::OnLookerLeft(const PlayerRecord& record)
{
    CGameChatView::OnLookerLeft(record);
    LogText("looker left");
}

void CTableChatView::OnPlayerEntered(const PlayerRecord& record)
{
    CGameChatView::OnPlayerEntered(record);
    LogText("player entered");
}

void CTableChatView::OnPlayerLeft(const PlayerRecord& record)
{
    CGameChatView::OnPlayerLeft(record);
    LogText("player left");
}
