/*
 * Stores link runs by their visible text and finds them again; the transparent comparator lets
 * Lookup search without building a string.
 */
#include "controls/ChatLinkMap.h"

bool CChatLinkMap::Remember(const ChatRun& run)
{
    if (!(run.style.effects & kChatLink))
        return false;
    m_links.insert_or_assign(run.text, run.style);
    return true;
}

std::string CChatLinkMap::Lookup(std::string_view visibleText, int& signFlag) const
{
    const auto found = m_links.find(visibleText);
    if (found == m_links.end())
        return std::string();
    signFlag = found->second.signFlag;
    return found->second.linkTarget;
}
